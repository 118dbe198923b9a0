#pragma once
// What the Windows window tests share: their checks and the count of them, the texts of
// windows, lists and message boxes, the open dialog's file name, the screen capture, and
// the clock of their timings.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vantorel::testing {

// Counts the check; a failed one is printed with what it checked.
void Check(bool ok, const std::string& what);
// Compares code page texts; a failure prints both as UTF-8.
void CheckEqual(const std::string& actual, const std::string& expected, const std::string& what);
// Prints how many checks passed and failed; the exit status: 0 when none failed.
int Summary();

std::string WindowText(HWND window);
std::string ListRow(HWND list, int row);
// A dialog box: a message box, the open dialog.
bool IsDialogBox(HWND window);
// The message of a message box: its longest static text.
std::string BoxText(HWND box);
// Enters the file into the open dialog's file name box (a combo box, or an edit in the
// old style); false while the dialog has neither.
bool EnterFileName(HWND dialog, const std::string& file);

// What the screen shows of the window, as a person sees it: the pixels of its rectangle,
// row by row, each as red, green and blue.
std::vector<std::uint8_t> ScreenPixels(HWND window);
// Writes what the screen shows of the window as a PNG file.
bool Screenshot(HWND window, const std::string& path);

// The performance counter, and a span of it in milliseconds.
LONGLONG Ticks();
double Milliseconds(LONGLONG ticks);

// Timings of one thing done several times: their median and their range.
struct Spread {
    double median, least, most;
};
Spread SpreadOf(std::vector<double> times);

// A closed main window leaves a quit message for the thread; the next window of the
// test takes no notice of it.
void ForgetQuit();

}  // namespace vantorel::testing

/*
 * Helpers for the window tests. Check and CheckEqual add to file-local pass and fail counters, and
 * Summary reports those counters and turns them into the exit status, so Summary belongs after the
 * last check. The text readers copy into fixed buffers through the ANSI calls, so longer texts
 * come back cut short. ScreenPixels copies the window's screen rectangle into a 24-bit DIB section
 * and repacks it as RGB, which Screenshot passes to WritePng. Ticks, Milliseconds and SpreadOf
 * turn counter readings into timings and summarise them.
 */
#include "tests/win32/win32_test_support.h"

#include "tests/win32/png.h"
#include "text/codepage.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace vantorel::testing {

namespace {

// Shared by Check and Summary for the whole run; nothing resets them.
int passed = 0;
int failed = 0;

std::string ClassName(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

BOOL CALLBACK LongestStatic(HWND child, LPARAM result) {
    auto& longest = *reinterpret_cast<std::string*>(result);
    const std::string name = ClassName(child), text = WindowText(child);
    // Both spellings of the class name count. Only a strictly longer text replaces the current
    // one, so among texts of equal length the first one enumerated wins.
    if ((name == "Static" || name == "STATIC") && text.size() > longest.size()) longest = text;
    return TRUE;
}

}  // namespace

void Check(bool ok, const std::string& what) {
    // The ternary picks which counter is incremented.
    ++(ok ? passed : failed);
    if (!ok) std::printf("FAILED: %s\n", what.c_str());
}

void CheckEqual(const std::string& actual, const std::string& expected, const std::string& what) {
    // Both texts are converted from the system code page to UTF-8 so that the console prints them
    // readably.
    Check(actual == expected, what + ": '" + SystemCodePage().ToUtf8(actual) + "', expected '" + SystemCodePage().ToUtf8(expected) + "'");
}

int Summary() {
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}

std::string WindowText(HWND window) {
    char text[2048] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string ListRow(HWND list, int row) {
    char text[2048] = {};
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
    return text;
}

bool IsDialogBox(HWND window) { return ClassName(window) == "#32770"; }

std::string BoxText(HWND box) {
    std::string text;
    EnumChildWindows(box, LongestStatic, reinterpret_cast<LPARAM>(&text));
    return text;
}

bool EnterFileName(HWND dialog, const std::string& file) {
    // The second id is tried only when setting the first one fails; false means neither control
    // took the text.
    return SetDlgItemTextA(dialog, 0x47C, file.c_str()) || SetDlgItemTextA(dialog, 0x480, file.c_str());
}

std::vector<std::uint8_t> ScreenPixels(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    // A negative height makes the DIB top-down, so row 0 of bits is the window's top row.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    GdiFlush();
    // DIB rows are padded to 4 bytes: a width of 5 gives 15 bytes, and (15 + 3) & ~3 gives 16.
    const int stride = (width * 3 + 3) & ~3;
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto* pixel = static_cast<const std::uint8_t*>(bits) + y * stride + x * 3;
            // The DIB stores blue, green, red, so the bytes are reversed to give RGB.
            rgb.insert(rgb.end(), {pixel[2], pixel[1], pixel[0]});
        }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return rgb;
}

bool Screenshot(HWND window, const std::string& path) {
    RECT rect;
    GetWindowRect(window, &rect);
    return WritePng(path, rect.right - rect.left, rect.bottom - rect.top, ScreenPixels(window));
}

LONGLONG Ticks() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

double Milliseconds(LONGLONG ticks) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(ticks) / static_cast<double>(frequency.QuadPart);
}

Spread SpreadOf(std::vector<double> times) {
    if (times.empty()) return {0, 0, 0};
    std::sort(times.begin(), times.end());
    // For an even count this takes the upper middle element: with four sorted times it picks index
    // 2.
    return {times[times.size() / 2], times.front(), times.back()};
}

void ForgetQuit() {
    MSG message;
    // Removes every WM_QUIT in the thread's queue, not just one.
    while (PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

}  // namespace vantorel::testing

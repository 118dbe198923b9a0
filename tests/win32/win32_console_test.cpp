// vantorel-cli.exe writing into a console and into a file, under Wine with the Chinese
// code page 936: in the console its Chinese text is what the console shows (read back
// from the console's screen buffer), into a file it is the UTF-8 bytes as ever.
//
//     win32_console_test CLI.exe DEMO_DIR
//
// DEMO_DIR holds a copy of the demo game ("Mount&Blade Warband", "Savegames").

#include "tests/win32/win32_test_support.h"
#include "text/console_out.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

using vantorel::testing::Check;

// What the demo's show prints of Borcha's row, as the console's characters and as UTF-8.
const std::wstring kBorcha = L"trp_npc1|\u6CE2 \u5C14 \u67E5";
const std::string kBorchaUtf8 = "trp_npc1|\xE6\xB3\xA2 \xE5\xB0\x94 \xE6\x9F\xA5";

std::wstring Wide(const std::string& text) {
    std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
    wide.resize(wide.size() - 1);
    return wide;
}

// Runs the command line with output as its standard output and error, and waits for it;
// its exit status, or -1 when it does not start or end.
long Run(const std::string& commandLine, HANDLE output) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION process{};
    std::wstring line = Wide(commandLine);
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) return -1;
    DWORD status = static_cast<DWORD>(-1);
    if (WaitForSingleObject(process.hProcess, 120000) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<long>(status);
}

HANDLE Inheritable(const wchar_t* name, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition, 0, nullptr);
}

// Every cell of the console's screen buffer, row after row.
std::wstring ScreenText(HANDLE console) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(console, &info)) return {};
    std::wstring cells(static_cast<std::size_t>(info.dwSize.X) * static_cast<std::size_t>(info.dwSize.Y), L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(console, cells.data(), static_cast<DWORD>(cells.size()), {0, 0}, &read);
    cells.resize(read);
    return cells;
}

std::string ReadAll(const std::string& file) {
    std::string bytes;
    if (FILE* f = std::fopen(file.c_str(), "rb")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: win32_console_test CLI.exe DEMO_DIR\n");
        return 2;
    }
    const std::string demo = argv[2];
    const std::string show = "\"" + std::string(argv[1]) + "\" show \"" + demo + "\\Savegames\\Native\\sg00.sav\" --game \"" +
                             demo + "\\Mount&Blade Warband\"";

    // A console of the test's own, which the program writes into.
    FreeConsole();
    Check(AllocConsole() != 0, "a console made");
    const HANDLE console = Inheritable(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
    Check(console != INVALID_HANDLE_VALUE, "the console's screen buffer opened");
    // Rows long and many enough for the whole output, none wrapped, none scrolled away.
    Check(SetConsoleScreenBufferSize(console, {400, 2000}) != 0, "the console's buffer made large");
    SetStdHandle(STD_OUTPUT_HANDLE, console);
    Check(static_cast<bool>(vantorel::ConsoleSink(vantorel::StandardStream::Output)), "the console found behind the standard output");
    Check(Run(show, console) == 0, "vantorel-cli.exe show into the console");
    const std::wstring screen = ScreenText(console);
    Check(screen.find(L"load: complete (Vantorel)") != std::wstring::npos, "the console shows the load");
    Check(screen.find(kBorcha) != std::wstring::npos, "the console shows Borcha's Chinese name as its characters");

    // Into a file: the UTF-8 bytes, and no console found behind it.
    const std::string file = demo + "\\show.txt";
    const HANDLE output = Inheritable(Wide(file).c_str(), GENERIC_WRITE, CREATE_ALWAYS);
    SetStdHandle(STD_OUTPUT_HANDLE, output);
    Check(!vantorel::ConsoleSink(vantorel::StandardStream::Output), "no console behind a file");
    Check(Run(show, output) == 0, "vantorel-cli.exe show into a file");
    CloseHandle(output);
    SetStdHandle(STD_OUTPUT_HANDLE, console);
    Check(ReadAll(file).find(kBorchaUtf8) != std::string::npos, "the file holds Borcha's name in UTF-8");
    return vantorel::testing::Summary();
}

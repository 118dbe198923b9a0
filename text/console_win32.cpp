// A Windows console shows the characters it is given as UTF-16 (WriteConsoleW) whatever
// its code page; UTF-8 bytes written to it would be read in that code page (936 on the
// players' systems).

#include "text/console_out.h"

#include <windows.h>

#include <algorithm>

namespace vantorel {

namespace {

// WriteConsoleW takes a bounded number of characters a call on older systems.
constexpr std::size_t kMostPerWrite = 8192;

}  // namespace

WideTextBuffer::Sink ConsoleSink(StandardStream which) {
    const HANDLE handle = GetStdHandle(which == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) return {};
    return [handle](std::u16string_view text) {
        while (!text.empty()) {
            const auto part = static_cast<DWORD>(std::min(text.size(), kMostPerWrite));
            DWORD written = 0;
            if (!WriteConsoleW(handle, text.data(), part, &written, nullptr) || written == 0) return;
            text.remove_prefix(written);
        }
    };
}

}  // namespace vantorel

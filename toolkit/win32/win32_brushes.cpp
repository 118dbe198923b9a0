#include "toolkit/win32/win32_brushes.h"

#include <algorithm>

namespace vantorel {

COLORREF NativeColour(std::uint32_t rgb) {
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

Win32Brushes::~Win32Brushes() {
    for (const auto& [colour, brush] : brushes_) DeleteObject(brush);
}

HBRUSH Win32Brushes::Of(COLORREF colour) {
    const auto made = std::find_if(brushes_.begin(), brushes_.end(), [colour](const auto& b) { return b.first == colour; });
    if (made != brushes_.end()) return made->second;
    brushes_.emplace_back(colour, CreateSolidBrush(colour));
    return brushes_.back().second;
}

}  // namespace vantorel

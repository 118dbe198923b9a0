#pragma once
// The colours of a window's design as the window system paints them: a design colour
// (0xRRGGBB) as a native colour, and the solid brushes of the window's colours, one per
// colour, made when first asked for and deleted with the set.

#include <windows.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace vantorel {

COLORREF NativeColour(std::uint32_t rgb);

class Win32Brushes {
public:
    Win32Brushes() = default;
    ~Win32Brushes();
    Win32Brushes(const Win32Brushes&) = delete;
    Win32Brushes& operator=(const Win32Brushes&) = delete;

    // The brush of this colour; it lasts as long as the set.
    HBRUSH Of(COLORREF colour);

private:
    // A window has a few colours: looking them up one by one is quickest.
    std::vector<std::pair<COLORREF, HBRUSH>> brushes_;
};

}  // namespace vantorel

/*
 * Holds the font designs and the button builder that the designs of the editor's windows share;
 * every button built here uses FormFont and an explicit tab order.
 */
#pragma once
// The fonts, colours and buttons the designs of the editor's windows share.

#include "toolkit/design.h"

#include <cstdint>
#include <string>

namespace vantorel {

inline constexpr std::uint32_t kLime = 0x00FF00;

inline FontDesign FormFont() { return {"MS Sans Serif", 11, false, FontCharset::Default, std::nullopt}; }
inline FontDesign Kai() { return {"楷体_GB2312", 15, true, FontCharset::Gb2312, std::nullopt}; }
inline FontDesign Li() { return {"隶书", 21, true, FontCharset::Gb2312, std::nullopt}; }
inline FontDesign Song() { return {"宋体", 13, false, FontCharset::Ansi, std::nullopt}; }

inline ControlDesign Button(std::string name, int left, int top, int width, int height, std::string caption,
                            int tabOrder) {
    // Place, size, caption and FormFont go into the aggregate. The tab order is set afterwards,
    // and every other field keeps its default.
    ControlDesign button{ControlKind::Button, std::move(name), left, top, width, height, std::move(caption), FormFont()};
    button.tabOrder = tabOrder;
    return button;
}

}  // namespace vantorel

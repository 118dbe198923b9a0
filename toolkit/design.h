#pragma once
// A window's design as data: what each backend builds its native window from. Texts of
// the design (captions, font names) are UTF-8, as written in the source.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantorel {

enum class ControlKind { Label, Button, Edit, ListBox };

enum class FontCharset { Default, Ansi, Gb2312 };

struct FontDesign {
    std::string face;  // UTF-8
    int height = 11;   // character height in pixels
    bool bold = false;
    FontCharset charset = FontCharset::Default;
    std::optional<std::uint32_t> color = std::nullopt;  // 0xRRGGBB; the window text colour when absent
};

struct ControlDesign {
    ControlKind kind;
    std::string name;
    int left, top, width, height;  // client pixels at 96 pixels per inch
    std::string caption;           // UTF-8: a label's or button's caption, an edit's text
    FontDesign font;
    std::optional<std::uint32_t> color = std::nullopt;  // background 0xRRGGBB; the default when absent
    int tabOrder = -1;                   // -1: not a tab stop
    bool visible = true;
    bool readOnly = false;
    bool autoSize = false;  // a label that sizes itself to its text
};

struct FormDesign {
    std::string caption;  // UTF-8
    int left, top, width, height;  // outer size in screen pixels
    int backgroundSystemColor;     // Windows system colour index
    int alpha;                     // opacity, 0 to 255
    FontDesign font;
    int listItemHeight;
    int listHorizontalExtent;  // pixels a list's rows can be scrolled sideways
    std::string dialogFilter;  // UTF-8, "description|pattern"
    std::vector<ControlDesign> controls;  // in design order
};

}  // namespace vantorel

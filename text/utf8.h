#pragma once
// UTF-8 structure, shared by the code page implementations of every host.

#include <cstddef>
#include <string_view>

namespace vantorel {

// Length in bytes of the well-formed UTF-8 character at the start of text, or 0 when
// text does not begin with one (cut short, a bad continuation byte, an overlong form,
// a surrogate or a value past U+10FFFF).
std::size_t Utf8CharLength(std::string_view text);

bool IsWellFormedUtf8(std::string_view text);

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace vantorel

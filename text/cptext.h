#pragma once
// Cutting, trimming and searching 8-bit texts by characters of their code page: a
// double-byte character counts as one, is never split, and its second byte never
// matches a single-byte character that is looked for.

#include "text/codepage.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace vantorel {

// Removes characters of codes 0 to 32 at the start, the end, or both.
std::string_view TrimLeft(std::string_view text);
std::string_view TrimRight(std::string_view text);
std::string_view Trim(std::string_view text);

// Byte length of the character that starts at byte index i (1 or 2).
std::size_t CharLengthAt(const CodePage& cp, std::string_view text, std::size_t i);

// Byte index of the first character equal to c, or npos. c is a single-byte character.
std::size_t FindChar(const CodePage& cp, std::string_view text, char c);

// Byte index of the last character that is one of chars, or npos.
std::size_t FindLastCharOf(const CodePage& cp, std::string_view text, std::string_view chars);

// The text with one space inserted between every two adjacent double-byte characters;
// unchanged on a single-byte code page.
std::string SpaceDoubleByteChars(const CodePage& cp, std::string_view text);

}  // namespace vantorel

#pragma once
// Conversions between integers and the decimal texts the editor keeps its values in.

#include <cstdint>
#include <string>
#include <string_view>

namespace vantorel {

// Signed 32-bit conversion: leading spaces, one sign, then decimal digits or hexadecimal
// digits after "$", "x", "X", "0x" or "0X", and nothing after the digits. Hexadecimal
// gives the 32-bit pattern ("$FFFFFFFF" is -1). Throws the conversion error otherwise.
std::int32_t StrToInt(std::string_view text);
// The same for signed 64-bit values: hexadecimal gives the 64-bit pattern.
std::int64_t StrToInt64(std::string_view text);

// The plain decimal text of a value: digits, a minus sign only for negative values.
std::string IntToStr(std::int64_t value);

}  // namespace vantorel

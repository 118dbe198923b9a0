#pragma once
// Conversions between single precision values and the decimal texts the editor shows.

#include <string>
#include <string_view>

namespace vantorel {

// A decimal number: one sign, digits with at most one ".", and nothing else (no blanks,
// no exponent); at least one digit. Rounded to the nearest float; a zero ("-0", "-0.0")
// is +0. Throws "'%s' is not a valid floating point value" otherwise.
float StrToFloat(std::string_view text);

// The shortest decimal text that reads back as the same float.
std::string FloatToStr(float value);

}  // namespace vantorel

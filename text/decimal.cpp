#include "text/decimal.h"

#include "text/error.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vantorel {

namespace {

bool IsDecimal(std::string_view text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    const auto digits = std::count_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    const auto points = std::count(text.begin(), text.end(), '.');
    return digits > 0 && points <= 1 && digits + points == static_cast<std::ptrdiff_t>(text.size());
}

EditorError FloatError(std::string_view text) {
    return EditorError("'" + std::string(text) + "' is not a valid floating point value",
                       {.Kind = ProblemKind::NotADecimal, .Value = std::string(text)});
}

}  // namespace

float StrToFloat(std::string_view text) {
    if (!IsDecimal(text)) throw FloatError(text);
    // from_chars takes no "+"; a "-" it reads itself.
    const std::string_view digits = text.front() == '+' ? text.substr(1) : text;
    float value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value)) throw FloatError(text);
    return value == 0 ? 0.0f : value;  // a zero has no sign: "-0" gives the bytes of 0, not those of -0
}

std::string FloatToStr(float value) {
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return error == std::errc() ? std::string(text, end) : std::string();
}

}  // namespace vantorel

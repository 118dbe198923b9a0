#include "text/integer.h"

#include "text/error.h"

#include <optional>

namespace vantorel {

namespace {

std::optional<unsigned> DigitValue(char c, unsigned base) {
    unsigned value;
    if (c >= '0' && c <= '9') value = static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f') value = static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') value = static_cast<unsigned>(c - 'A' + 10);
    else return std::nullopt;
    if (value >= base) return std::nullopt;
    return value;
}

// Length of the hexadecimal prefix at the start of rest, 0 when there is none.
std::size_t HexPrefixLength(std::string_view rest) {
    if (rest.starts_with("0x") || rest.starts_with("0X")) return 2;
    if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) return 1;
    return 0;
}

}  // namespace

std::int32_t StrToInt(std::string_view text) {
    std::string_view rest = text;
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    const std::size_t prefix = HexPrefixLength(rest);
    const unsigned base = prefix != 0 ? 16 : 10;
    rest.remove_prefix(prefix);
    if (rest.empty()) throw ConversionError(text);

    // Magnitude limit: the whole 32-bit pattern for hexadecimal, 2^31 (negative) or
    // 2^31 - 1 (positive) for decimal.
    const std::uint64_t limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    std::uint64_t magnitude = 0;
    for (char c : rest) {
        const auto digit = DigitValue(c, base);
        if (!digit) throw ConversionError(text);
        magnitude = magnitude * base + *digit;
        if (magnitude > limit) throw ConversionError(text);
    }
    std::uint32_t pattern = static_cast<std::uint32_t>(magnitude);
    if (negative) pattern = 0u - pattern;
    return static_cast<std::int32_t>(pattern);
}

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

}  // namespace vantorel

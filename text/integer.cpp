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

// The bit pattern of a text converted into an integer of the given width: the whole
// pattern for hexadecimal, 2^(bits-1) (negative) or 2^(bits-1) - 1 (positive) at most for
// decimal.
std::uint64_t ParseInteger(std::string_view text, unsigned bits) {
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

    const std::uint64_t sign = std::uint64_t{1} << (bits - 1);
    const std::uint64_t limit = base == 16 ? sign - 1 + sign : (negative ? sign : sign - 1);
    std::uint64_t magnitude = 0;
    for (char c : rest) {
        const auto digit = DigitValue(c, base);
        if (!digit || magnitude > (limit - *digit) / base) throw ConversionError(text);
        magnitude = magnitude * base + *digit;
    }
    return negative ? 0u - magnitude : magnitude;
}

}  // namespace

std::int32_t StrToInt(std::string_view text) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(ParseInteger(text, 32))); }

std::int64_t StrToInt64(std::string_view text) { return static_cast<std::int64_t>(ParseInteger(text, 64)); }

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

}  // namespace vantorel

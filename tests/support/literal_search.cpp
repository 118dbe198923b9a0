/*
 * Finds each landmark by seeking to every offset in a range and reading the pattern there, taking
 * the first offset whose leading bytes match enough of it. The anchor's pattern is the three bytes
 * at size - 24, so with no earlier copy the search returns that tail copy itself.
 */
#include "tests/support/literal_search.h"

#include "save/landmarks.h"

#include <array>
#include <string_view>

namespace vantorel::testing {

namespace {

// Reads pattern.size() bytes at every p in [from, last] and returns the first p whose
// first decisive bytes match, or 0.
std::int32_t Scan(SaveStream& stream, std::int32_t from, std::int32_t last, std::string_view pattern, std::size_t decisive) {
    // The window is 16 bytes, so a pattern must be at most that long.
    std::array<std::uint8_t, 16> window;
    for (std::int32_t p = from; p <= last; ++p) {
        stream.SetPosition(p);
        stream.Read(std::span(window.data(), pattern.size()));
        std::size_t equal = 0;
        while (equal < pattern.size() && window[equal] == static_cast<std::uint8_t>(pattern[equal])) ++equal;
        // A match at offset 0 and no match both return 0.
        if (equal >= decisive) return p;
    }
    return 0;
}

}  // namespace

std::int32_t LiteralFindAnchor(SaveStream& stream) {
    std::array<std::uint8_t, 3> key;
    stream.SetPosition(stream.Size() - 24);
    stream.Read(key);
    const std::string_view pattern(reinterpret_cast<const char*>(key.data()), key.size());
    return Scan(stream, 0, stream.Size() - 3, pattern, 3);
}

std::int32_t LiteralFindPartyName(SaveStream& stream) {
    if (stream.Size() < 6) return 0;
    // The last start is size - 6, and 5 matching leading bytes suffice.
    return Scan(stream, 0, stream.Size() - 6, kPartyNamePattern, 5);
}

std::int32_t LiteralFindPartyGap(SaveStream& stream, std::int32_t from) {
    // With fewer than 15 bytes from from to the end, it returns 0 without reading; otherwise 14
    // leading bytes must match.
    if (stream.Size() - 15 < from) return 0;
    return Scan(stream, from, stream.Size() - 15, kPartyGapPattern, 14);
}

}  // namespace vantorel::testing

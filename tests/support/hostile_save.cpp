#include "tests/support/hostile_save.h"

#include "demo/game_save.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace vantorel::testing {

namespace {

constexpr std::int32_t kStacks = 512;
// The stack records' possible lengths are multiples of 8, from 0 to 32 * 136 + 480 * 8.
constexpr std::size_t kLengthStep = 8;
constexpr std::size_t kLengths = (32 * 136 + 480 * 8) / kLengthStep + 1;

void PutInt(std::string& bytes, std::size_t at, std::int32_t value) { std::memcpy(bytes.data() + at, &value, sizeof value); }

}  // namespace

std::string CraftedWalkSave(std::size_t size) {
    demo::GameSave save(1174);
    for (std::int32_t troop = 1; troop < kStacks; ++troop) save.Stack({troop, 1});
    const demo::BuiltSave built = save.Build();
    const auto partiesEnd = static_cast<std::size_t>(built.stackRecordsPos);
    if (size < partiesEnd + kLengths * kLengthStep + 64 * 1024) throw std::invalid_argument("crafted save too small");
    std::string bytes = built.bytes.substr(0, partiesEnd);
    bytes.resize(size, '\0');
    // Length 16i reads at P its map event count, at P + 4 the events created (0), at
    // P + 8 an invalid record (0) and at P + 12 a valid one, whose id is the next
    // length's count and whose string is empty; its last 48 bytes end at P + 72, the
    // invalid record of length 16i + 64.
    for (std::size_t i = 0; 2 * i < kLengths; ++i) {
        const std::size_t at = partiesEnd + 2 * i * kLengthStep;
        PutInt(bytes, at, static_cast<std::int32_t>((size - at) / 4 - 8));
        PutInt(bytes, at + 12, 1);
    }
    return bytes;
}

}  // namespace vantorel::testing

#include "tests/support/saved_bytes.h"

#include "save/inventory.h"
#include "save/item_slot.h"
#include "save/save_layout.h"

#include <algorithm>
#include <cstring>

namespace vantorel::testing {

namespace {

// The offsets of the bytes that differ, in order; a byte past the end of the shorter
// image differs.
std::vector<std::int32_t> ChangedBytes(std::string_view before, std::string_view after) {
    std::vector<std::int32_t> changed;
    const std::size_t size = std::max(before.size(), after.size());
    for (std::size_t i = 0; i < size; ++i)
        if (i >= before.size() || i >= after.size() || before[i] != after[i]) changed.push_back(static_cast<std::int32_t>(i));
    return changed;
}

}  // namespace

std::string LittleEndian(std::int64_t value, int size) {
    std::string bytes;
    for (int k = 0; k < size; ++k) bytes += static_cast<char>(static_cast<std::uint64_t>(value) >> (8 * k) & 0xFF);
    return bytes;
}

std::vector<BytesAt> GoldAndLeadershipEdit(std::string_view original) {
    const SaveLayout layout = WalkSave(original, [] {});
    if (!layout.Exact) return {};
    return {{layout.Player().GoldPos, LittleEndian(100000, 4)}, {layout.Player().SkillsPos, "\x71"}};
}

std::vector<BytesAt> FactionRelationEdit(std::string_view original, int a, int b, int value) {
    const SaveLayout layout = WalkSave(original, [] {});
    if (!layout.Exact) return {};
    const float relation = static_cast<float>(value) / 100.f;
    std::string bytes(4, '\0');
    std::memcpy(bytes.data(), &relation, 4);
    const auto at = [&](int from, int to) { return layout.Factions[static_cast<std::size_t>(from)].RelationsPos + 4 * to; };
    return {{at(a, b), bytes}, {at(b, a), bytes}};
}

std::vector<BytesAt> EquippedItemEdit(std::string_view original, std::int32_t troop, int k, std::int32_t item) {
    const SaveLayout layout = WalkSave(original, [] {});
    const HeroTroop* hero = layout.Exact ? layout.Hero(troop) : nullptr;
    if (!hero) return {};
    // The equipped slots follow the 96 carried ones.
    return {{hero->InventoryPos + kSlotRecordSize * (kSlotCount + k - 1), LittleEndian(item, 4) + std::string(4, '\0')}};
}

std::vector<BytesAt> FaceEdit(std::string_view original, std::int32_t troop, const std::array<std::uint64_t, 4>& words) {
    const SaveLayout layout = WalkSave(original, [] {});
    const HeroTroop* hero = layout.Exact ? layout.Hero(troop) : nullptr;
    if (!hero) return {};
    std::string bytes;
    for (const std::uint64_t word : words) bytes += LittleEndian(static_cast<std::int64_t>(word), 8);
    std::vector<BytesAt> changes = {{hero->FaceKeysPos, bytes}};
    if (troop == 0) changes.push_back({static_cast<std::int32_t>(original.size()) - 32, bytes.substr(0, 16)});
    return changes;
}

std::string SaveProblems(std::string_view original, std::string_view saved, const std::vector<BytesAt>& changes,
                         Walk walk) {
    std::string problems;
    if (walk == Walk::Required) {
        const SaveLayout layout = WalkSave(saved, [] {});
        if (!layout.Exact)
            problems += "the walk stopped at " + std::to_string(layout.StoppedPos) + ": " + layout.StoppedField + "; ";
    }
    std::string intended(original);
    for (const BytesAt& change : changes) {
        if (static_cast<std::size_t>(change.offset) + change.bytes.size() > intended.size())
            return problems + "a change at " + std::to_string(change.offset) + " lies past the end";
        intended.replace(static_cast<std::size_t>(change.offset), change.bytes.size(), change.bytes);
    }
    if (saved.size() != intended.size())
        return problems + "the size is " + std::to_string(saved.size()) + ", intended " + std::to_string(intended.size());
    for (const std::int32_t offset : ChangedBytes(intended, saved)) {
        const auto at = static_cast<std::size_t>(offset);
        problems += "byte " + std::to_string(offset) + " is " + std::to_string(static_cast<unsigned char>(saved[at])) +
                    ", intended " + std::to_string(static_cast<unsigned char>(intended[at])) + "; ";
    }
    return problems;
}

}  // namespace vantorel::testing

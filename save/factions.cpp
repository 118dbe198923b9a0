#include "save/factions.h"

#include "text/error.h"
#include "text/integer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>

namespace vantorel {

namespace {

// A shown relation stays within this, whatever float a damaged save holds.
constexpr double kMostShown = 1e9;

std::size_t Entry(const FactionRelations& factions, int a, int b) {
    return static_cast<std::size_t>(a) * static_cast<std::size_t>(factions.Count()) + static_cast<std::size_t>(b);
}

std::span<const std::uint8_t> EntryBytes(const FactionRelations& factions, std::size_t entry) {
    return std::span(factions.RelationBytes).subspan(4 * entry, 4);
}

std::string FactionText(const FactionRelations& factions, int f) {
    const std::string& name = factions.Records[static_cast<std::size_t>(f)].Name;
    return "faction " + IntToStr(f) + (name.empty() ? "" : " (" + name + ")");
}

void RequireFaction(const FactionRelations& factions, int f) {
    if (f >= 0 && f < factions.Count()) return;
    throw EditorError("There is no faction " + IntToStr(f) + " in this save: its factions are 0 to " +
                      IntToStr(factions.Count() - 1));
}

void SetEntry(FactionRelations& factions, int a, int b, int value) {
    if (RelationIsNumber(factions, a, b) && FactionRelation(factions, a, b) == value) return;
    const float relation = static_cast<float>(value) / 100.f;
    const std::size_t entry = Entry(factions, a, b);
    std::memcpy(factions.RelationBytes.data() + 4 * entry, &relation, 4);
    factions.Set[entry] = true;
}

int PlayerFactionOf(SaveStream& stream, const SaveLayout& layout, const Pump& pump) {
    std::array<std::uint8_t, 4> bytes{};
    ReadRegion(stream, layout.Player().FactionIdPos, bytes, pump);
    std::int32_t faction;
    std::memcpy(&faction, bytes.data(), 4);
    return faction >= 0 && static_cast<std::size_t>(faction) < layout.Factions.size() ? faction : -1;
}

}  // namespace

int ShownRelation(float value) {
    const double hundredfold = std::round(100.0 * static_cast<double>(value));
    return std::isnan(hundredfold) ? 0 : static_cast<int>(std::clamp(hundredfold, -kMostShown, kMostShown));
}

void LoadFactionRelations(SaveStream& stream, const SaveLayout& layout, FactionRelations& factions, const Pump& pump) {
    factions = FactionRelations{};
    factions.Records = layout.Factions;
    const std::size_t count = factions.Records.size();
    factions.RelationBytes.resize(4 * count * count);
    factions.Set.assign(count * count, false);
    for (std::size_t a = 0; a < count; ++a)
        ReadRegion(stream, factions.Records[a].RelationsPos, std::span(factions.RelationBytes).subspan(4 * count * a, 4 * count), pump);
    factions.PlayerFaction = PlayerFactionOf(stream, layout, pump);
    factions.Offered = true;
}

namespace {

float StoredRelation(const FactionRelations& factions, int a, int b) {
    float value;
    std::memcpy(&value, EntryBytes(factions, Entry(factions, a, b)).data(), 4);
    return value;
}

}  // namespace

int FactionRelation(const FactionRelations& factions, int a, int b) { return ShownRelation(StoredRelation(factions, a, b)); }

bool RelationIsNumber(const FactionRelations& factions, int a, int b) { return !std::isnan(StoredRelation(factions, a, b)); }

std::string FactionRelationText(const FactionRelations& factions, int a, int b) {
    return RelationIsNumber(factions, a, b) ? IntToStr(FactionRelation(factions, a, b)) : "nan";
}

void CheckFactionRelation(const FactionRelations& factions, int a, int b, int value) {
    RequireFaction(factions, a);
    RequireFaction(factions, b);
    if (a == b) throw EditorError("A faction has no relation with itself to set: " + FactionText(factions, a));
    if (value < kLowestRelation || value > kHighestRelation)
        throw EditorError("The relation of " + FactionText(factions, a) + " and " + FactionText(factions, b) +
                          " must be from " + IntToStr(kLowestRelation) + " to " + IntToStr(kHighestRelation) + ", not " +
                          IntToStr(value), OutOfRange(IntToStr(value), kLowestRelation, kHighestRelation));
}

void SetFactionRelation(FactionRelations& factions, int a, int b, int value) {
    CheckFactionRelation(factions, a, b, value);
    SetEntry(factions, a, b, value);
    SetEntry(factions, b, a, value);
}

std::vector<EditedRegion> FactionRelationRegions(const FactionRelations& factions) {
    std::vector<EditedRegion> regions;
    for (int a = 0; a < factions.Count(); ++a)
        for (int b = 0; b < factions.Count(); ++b) {
            const std::size_t entry = Entry(factions, a, b);
            if (!factions.Set[entry]) continue;
            regions.push_back({"the relation of " + FactionText(factions, a) + " with " + FactionText(factions, b),
                               factions.Records[static_cast<std::size_t>(a)].RelationsPos + 4 * b, EntryBytes(factions, entry)});
        }
    return regions;
}

}  // namespace vantorel

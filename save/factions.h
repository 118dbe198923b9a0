#pragma once
// The relations between factions: every faction record holds a float for each faction,
// -1 to 1, which the game shows as a whole number from -100 to 100; below zero the two
// are at war. An edit sets a pair both ways, in place where the save's structure puts
// the floats.

#include "save/region.h"
#include "save/save_layout.h"
#include "save/save_stream.h"
#include "text/pump.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vantorel {

inline constexpr int kLowestRelation = -100;
inline constexpr int kHighestRelation = 100;

struct FactionRelations {
    bool Offered = false;                // only a save whose structure was recognised has them
    std::vector<FactionLayout> Records;  // per faction: where its relations lie, its name
    // Faction a's entry for faction b at 4 * (a * Count() + b), as read or as set.
    std::vector<std::uint8_t> RelationBytes;
    std::vector<bool> Set;               // per entry: an edit gave it its bytes
    int PlayerFaction = -1;              // the faction of the player's troop record; -1 for none of them

    int Count() const { return static_cast<int>(Records.size()); }
};

// Reads every faction's relations where the layout puts them, and the player's faction.
void LoadFactionRelations(SaveStream& stream, const SaveLayout& layout, FactionRelations& factions, const Pump& pump);
// A stored relation as the game shows it: 100 times the float, rounded; 0 for a float
// that is not a number.
int ShownRelation(float value);
// Faction a's relation with faction b (both below Count()) as the game shows it: 100
// times the stored float, rounded. A faction's relation with itself is shown too.
// A stored NaN is no number: it gives 0 here, and RelationIsNumber tells it apart.
int FactionRelation(const FactionRelations& factions, int a, int b);
bool RelationIsNumber(const FactionRelations& factions, int a, int b);
// The relation as the windows show it: its number, or "nan".
std::string FactionRelationText(const FactionRelations& factions, int a, int b);
// Throws an error naming the factions for a pair that cannot be set: a faction that does
// not exist, a faction with itself, a value outside -100 to 100.
void CheckFactionRelation(const FactionRelations& factions, int a, int b, int value);
// Checks, then gives a's entry for b and b's entry for a the float value / 100. An entry
// that already shows the value keeps its bytes; a NaN shows no value and is written.
void SetFactionRelation(FactionRelations& factions, int a, int b, int value);
// Every entry an edit set, where it lies.
std::vector<EditedRegion> FactionRelationRegions(const FactionRelations& factions);

}  // namespace vantorel

#pragma once
// The fiefs: every town, castle and village of the map, a party record whose slot 0 says
// so and whose identifier agrees, with its lord (slot 7), its kingdom (the record's
// faction field), its prosperity, wealth and relation with the player (slots 50, 49, 26),
// a village's town or castle (slot 120) and farmer party (slot 122), and a town's or
// castle's banner icon. A party in a slot is named by its id, the record's second int32.
//
// A new lord takes a fief by the game's own rule (GiveFief); the other values are set
// within their ranges. Every field an edit sets is written in place.

#include "save/global_variables.h"
#include "save/region.h"
#include "save/save_layout.h"
#include "save/save_stream.h"
#include "text/error.h"
#include "text/pump.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

enum class FiefKind { Town, Castle, Village };

// "town", "castle", "village".
std::string_view FiefKindName(FiefKind kind);
// The kind of a party record whose slot 0 (its type) and identifier both say it is a fief;
// nullopt for any other.
std::optional<FiefKind> FiefKindOf(std::int64_t partyType, std::string_view identifier);

// A lord's troop where slot 7 holds the player or nobody.
inline constexpr std::int32_t kPlayerLord = 0;
inline constexpr std::int32_t kNoLord = -1;

struct Fief {
    std::int32_t Party = 0;   // the record's id
    std::string Identifier;   // "p_castle_1"
    std::string Name;         // the save's own name, in the code page
    FiefKind Kind = FiefKind::Village;
    std::int64_t Lord = kNoLord;
    std::int32_t Faction = 0;
    std::int64_t Prosperity = 0, Wealth = 0, Relation = 0;
    std::int64_t BoundTo = -1;  // a village's town or castle; -1 for a town or castle
    std::int32_t Banner = 0;    // a town's or castle's banner icon
    // Where the fields lie.
    std::int32_t FactionPos = 0, BannerPos = 0;
    SlotsLayout Slots;
    // A village's farmer party: where its faction field lies; -1 without one.
    std::int32_t FarmersFactionPos = -1;
};

// What the rule of a new lord needs of a hero: his faction (the faction field of his
// record), his banner (troop slot 13) and what he is (troop slot 2).
struct FiefLord {
    std::int32_t Troop = 0;
    std::int32_t Faction = 0;
    std::int64_t Banner = 0;
    std::int64_t Occupation = 0;
};

// The kingdom that a fief given to the player joins; a refusal naming what is missing
// when there is none.
struct PlayerKingdom {
    std::int32_t Faction = -1;
    std::string Refusal;
    Rule Why = Rule::None;  // the rule of the refusal
};

// The player's kingdom: the value of players_kingdom when it is above 0, else the
// player's supporters' faction (-1 for none). Without the variables' names, or without
// either, the refusal names the missing file.
PlayerKingdom FindPlayerKingdom(bool variablesNamed, std::optional<std::int64_t> playersKingdom, int supportersFaction);

// Where the player's kingdom comes from, as the module's files say: whether they name the
// global variables, which value is players_kingdom (-1 for none) and the faction of the
// player's supporters (-1 for none). The kingdom itself is found from the values as they
// are when a fief is given, an edit of players_kingdom made before included.
struct KingdomSource {
    bool VariablesNamed = false;
    int PlayersKingdom = -1;
    int SupportersFaction = -1;
};


struct Fiefs {
    bool Offered = false;      // only a save whose structure was recognised has them
    std::vector<Fief> List;    // in record order
    std::vector<FiefLord> Lords;  // the player and every hero, in troop order
    // A town's or castle's banner icon is its lord's banner plus this: the value the
    // lords' towns and castles agree on (the player's own are not counted), Native's rule
    // (kNativeBannerOffset) when none of them has a lord with a banner, none when they
    // disagree.
    std::optional<std::int64_t> BannerOffset;
    KingdomSource Kingdom;     // set by the load, from the module's files
    // The fields the edits set, by offset: their name and bytes.
    struct Field {
        std::string Name;
        std::vector<std::uint8_t> Bytes;
    };
    std::map<std::int32_t, Field> Written;

    // The fief whose record's id is party; -1 for none.
    int Find(std::int64_t party) const;
    // The hero troop's entry; nullptr for a troop that is not a hero.
    const FiefLord* Lord(std::int64_t troop) const;
};

// Reads every fief where the layout puts it, and what the rule needs of the heroes.
void LoadFiefs(SaveStream& stream, const SaveLayout& layout, Fiefs& fiefs, const Pump& pump);

// A fief as messages name it: "p_castle_1 (Culmarr Castle)".
std::string FiefText(const Fief& fief);

// The player's kingdom by the global variables as they are now.
PlayerKingdom PlayerKingdomOf(const Fiefs& fiefs, const GlobalVariables& globals);

// The kingdom fief takes with lord by the rule of GiveFief: the lord's faction, the
// player's kingdom by the global variables as they are now; its own for nobody, and for
// a lord the check refuses.
std::int32_t KingdomWithLord(const Fiefs& fiefs, const Fief& fief, std::int64_t lord, const GlobalVariables& globals);

// Throws EditorError when fief f cannot be given to lord: a troop that is neither a hero,
// the player (0) nor nobody (-1); the player without a kingdom by the global variables.
void CheckFiefLord(const Fiefs& fiefs, int f, std::int64_t lord, const GlobalVariables& globals);
// Gives fief f to lord by the game's rule: the kingdom follows the lord (the lord's
// faction, the player's kingdom; nobody leaves it as it is); slot 7 and the faction
// field change; a village's farmer party joins the kingdom; a town's or castle's banner
// becomes the lord's banner plus the save's constant (nobody: 0), and every village bound
// to it of another kingdom goes to the same lord. Checks first.
void GiveFief(Fiefs& fiefs, int f, std::int64_t lord, const GlobalVariables& globals);

// The values an edit sets within a range.
enum class FiefValue { Prosperity, Wealth, Relation };
// "prosperity", "wealth", "relation"; nullopt for another name.
std::optional<FiefValue> FindFiefValue(std::string_view name);
// Throws EditorError naming the fief, the value and its range for a value outside it:
// prosperity 0 to 100, wealth 0 to 2147483647, relation -100 to 100.
void CheckFiefValue(const Fiefs& fiefs, int f, FiefValue value, std::int64_t v);
void SetFiefValue(Fiefs& fiefs, int f, FiefValue value, std::int64_t v);
std::int64_t FiefValueOf(const Fief& fief, FiefValue value);

// Every field the edits set, where it lies.
std::vector<EditedRegion> FiefRegions(const Fiefs& fiefs);

}  // namespace vantorel

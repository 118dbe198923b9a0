// Writes two saves of one generated campaign, a few days of play apart, for timing the diff
// of saves that differ as a campaign's do: make_campaign_pair FOLDER writes FOLDER/sg01.sav
// and FOLDER/sg02.sav.
//
// The campaign is the demo's save grown to a real one's size (about 4 MB: 1,000 troops of
// which 400 heroes, 33 factions, 1,259 global variables, 180 fiefs and 1,200 other
// parties with their stacks). Between the two days every party moves; most change a
// stack, some gain or lose one (so that the parties' records no longer lie at the same
// places) or change sides, and their positions, morale and hunger change (bytes that no
// change lists); the fiefs' prosperity and wealth change, some change hands;
// the heroes earn gold and experience and heal; global variables and relations drift.
// The diff lists about 5,000 changes.

#include "demo/game_save.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

namespace {

using namespace vantorel;
using namespace vantorel::demo;

constexpr std::int32_t kTroops = 1000;
constexpr std::int32_t kHeroes = 400;  // troops 100 to 499
constexpr std::int32_t kFirstHero = 100;
constexpr std::int32_t kFactions = 33;
constexpr std::int32_t kGlobals = 1259;
constexpr std::int32_t kFiefs = 180;
constexpr std::int32_t kParties = 1200;
constexpr std::int32_t kPartySlots = 100;

// A random number of [low, high].
std::int32_t Pick(std::mt19937& random, std::int32_t low, std::int32_t high) {
    return std::uniform_int_distribution<std::int32_t>(low, high)(random);
}

bool Chance(std::mt19937& random, int percent) { return Pick(random, 1, 100) <= percent; }

// A value that looks random, the same for the same numbers.
std::int32_t Scattered(std::int32_t a, std::int32_t b, std::int32_t range) {
    const auto h = (static_cast<std::uint32_t>(a) * 2654435761u) ^ (static_cast<std::uint32_t>(b) * 40503u + 0x9E3779B9u);
    return static_cast<std::int32_t>((h ^ (h >> 15)) % static_cast<std::uint32_t>(range));
}

// The relations on a day: one pair in twenty drifts a point a day.
std::vector<FactionFields> Factions(std::int32_t day) {
    std::vector<FactionFields> factions;
    for (std::int32_t f = 0; f < kFactions; ++f) {
        FactionFields faction{"Faction " + std::to_string(f), false, 0xAAAAAA, {}};
        for (std::int32_t g = 0; g < kFactions; ++g) {
            const std::int32_t low = std::min(f, g), high = std::max(f, g);
            const std::int32_t drift = Scattered(low, high, 20) == 0 ? day : 0;
            faction.relations.push_back(f == g ? 1.f : static_cast<float>(Scattered(low, high, 161) - 80 + drift) / 100.f);
        }
        factions.push_back(std::move(faction));
    }
    return factions;
}

// The global variables on a day: one in four counts the days.
std::vector<std::int64_t> Globals(std::int32_t day) {
    std::vector<std::int64_t> globals;
    for (std::int32_t v = 0; v < kGlobals; ++v) globals.push_back(Scattered(v, 0, 1000) + (v % 4 == 0 ? day : 0));
    return globals;
}

StackFields RegularStack(std::mt19937& random) {
    const std::int32_t count = Pick(random, 1, 60);
    return {Pick(random, kFirstHero + kHeroes, kTroops - 1), count, Pick(random, 0, count / 4), Chance(random, 10) ? 1 : 0};
}

GameSave FirstDay() {
    std::mt19937 random(40);
    GameSave save = DemoSaveFields();
    for (std::int32_t troop = kFirstHero; troop < kFirstHero + kHeroes; ++troop) {
        TroopFields& hero = save.TroopAt(troop);
        hero.flags = kHeroFlag;
        hero.slots.assign(256, 0);
        hero.gold = static_cast<std::uint32_t>(Pick(random, 0, 50000));
        hero.experience = Pick(random, 0, 2'000'000);
        hero.health = static_cast<float>(Pick(random, 20, 100));
        hero.level = Pick(random, 1, 40);
        for (std::size_t k = 0; k < 4; ++k) hero.equipped[k] = {Pick(random, 1, 23), 0};
    }
    save.TroopAt(kTroops - 1);
    save.Factions(Factions(0)).GlobalVariables(Globals(0));
    for (std::int32_t f = 0; f < kFiefs; ++f) {
        const std::int32_t kind = f < 20 ? kTownParty : f < 60 ? kCastleParty : kVillageParty;
        const std::int32_t lord = Pick(random, kFirstHero, kFirstHero + kHeroes - 1);
        const char* prefix = kind == kTownParty ? "p_town_" : kind == kCastleParty ? "p_castle_" : "p_village_";
        PartyFields fief = FiefParty({prefix + std::to_string(f), "Fief " + std::to_string(f), kind, Pick(random, 3, kFactions - 1),
                                      lord, Pick(random, 20, 80), Pick(random, 0, 9000), Pick(random, -20, 20),
                                      kind == kVillageParty ? 0 : Pick(random, 100, 300)});
        for (std::int32_t s = Pick(random, 0, 6); s > 0; --s) fief.stacks.push_back(RegularStack(random));
        save.Party(std::move(fief));
    }
    for (std::int32_t p = 0; p < kParties; ++p) {
        std::vector<StackFields> stacks;
        for (std::int32_t s = Pick(random, 1, 8); s > 0; --s) stacks.push_back(RegularStack(random));
        save.Party("p_party_" + std::to_string(p % 300), "Party " + std::to_string(p), std::move(stacks));
        PartyFields& party = save.PartyAt(save.PartyCount() - 1);
        party.ids[2] = Pick(random, 0, kFactions - 1);
        party.tail.slots.assign(kPartySlots, 0);
        party.positions[4] = static_cast<float>(Pick(random, -200, 200));
        party.positions[5] = static_cast<float>(Pick(random, -200, 200));
    }
    return save;
}

// The same campaign days later.
GameSave DaysLater(GameSave save, std::int32_t days) {
    std::mt19937 random(41);
    for (std::int32_t troop = kFirstHero; troop < kFirstHero + kHeroes; ++troop) {
        TroopFields& hero = save.TroopAt(troop);
        hero.gold += static_cast<std::uint32_t>(Pick(random, 1, 900));
        hero.experience += Pick(random, 1, 5000);
        if (Chance(random, 50)) hero.health = static_cast<float>(Pick(random, 20, 100));
        if (Chance(random, 20)) hero.equipped[Pick(random, 0, 3)] = {Pick(random, 1, 23), 0};
    }
    save.Factions(Factions(days)).GlobalVariables(Globals(days));
    const std::int32_t firstFief = save.PartyCount() - kParties - kFiefs;
    for (std::int32_t record = firstFief; record < save.PartyCount(); ++record) {
        PartyFields& party = save.PartyAt(record);
        // It moves towards a new target, and its morale and hunger change: bytes that no
        // change lists.
        for (const std::size_t k : {2, 3, 4, 5}) party.positions[k] += static_cast<float>(Pick(random, 1, 99999)) / 7919.f;
        for (const std::size_t k : {0, 1}) party.tail.state[k] += static_cast<float>(Pick(random, 1, 9999)) / 7919.f;
        if (record < firstFief + kFiefs) {
            party.tail.slots[static_cast<std::size_t>(kPartyProsperitySlot)] += Pick(random, -5, 5);
            party.tail.slots[static_cast<std::size_t>(kPartyWealthSlot)] += Pick(random, -500, 500);
            if (Chance(random, 10)) {
                party.tail.slots[static_cast<std::size_t>(kPartyLordSlot)] = Pick(random, kFirstHero, kFirstHero + kHeroes - 1);
                party.ids[2] = Pick(random, 3, kFactions - 1);
            }
        } else if (Chance(random, 5)) {
            party.ids[2] = Pick(random, 0, kFactions - 1);
        }
        std::vector<StackFields>& stacks = party.stacks;
        if (!stacks.empty() && Chance(random, 60)) {
            StackFields& stack = stacks[static_cast<std::size_t>(Pick(random, 0, static_cast<std::int32_t>(stacks.size()) - 1))];
            stack.count += Pick(random, 1, 10);
            stack.wounded = Pick(random, 0, stack.count / 3);
        }
        if (Chance(random, 20)) stacks.push_back(RegularStack(random));
        else if (stacks.size() > 1 && Chance(random, 12)) stacks.pop_back();
    }
    return save;
}

bool Write(const std::string& file, const GameSave& save) {
    const std::string bytes = save.Build().bytes;
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (out) return true;
    std::fprintf(stderr, "cannot write %s\n", file.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_campaign_pair FOLDER\n");
        return 2;
    }
    const GameSave first = FirstDay();
    const std::string folder = argv[1];
    return Write(folder + "/sg01.sav", first) && Write(folder + "/sg02.sav", DaysLater(first, 3)) ? 0 : 1;
}

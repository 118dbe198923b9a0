#pragma once
// The edits that change the file's length: the names (the player's, a hero's, a party's,
// a faction's) and stacks added to or removed from a party. They are held here until the
// save writes the file anew from its records (save/record_writer.h); every edit that
// keeps the length is written in place by the kinds of region (save/region_kinds.h).

#include "save/party.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantorel {

// A stack added to the main party (before its prisoners when it is a member, last when
// it holds prisoners), or a stack of the load removed, named by its place as read (stack
// k of the file as loaded; the player's is 0): a member made a prisoner or taken into the
// party moves stacks, never that name.
struct MainStackChange {
    std::optional<StackValues> Added;
    int RemovedStack = 0;
};

struct LengthEdits {
    // Every text in UTF-8, as the save stores it.
    std::optional<std::string> PlayerName;             // the header's player_name and the main party's name
    std::map<std::int32_t, std::string> HeroNames;     // by troop: its name and plural name, renamed set
    std::map<std::int32_t, std::string> PartyNames;    // by party id, renamed set
    std::map<std::int32_t, std::string> FactionNames;  // by faction, renamed set
    std::vector<MainStackChange> MainStacks;           // in the order they were made

    bool Empty() const {
        return !PlayerName && HeroNames.empty() && PartyNames.empty() && FactionNames.empty() && MainStacks.empty();
    }
};

}  // namespace vantorel

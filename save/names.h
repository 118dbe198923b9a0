#pragma once
// The rules of a rename: the player's (the header's player name and the main party's),
// a hero's (its two names, and the party it leads), a party's and a faction's. A name is
// kept in UTF-8, as every text of the save, and changes the file's length: it is held in
// SaveData::Resized until the save writes the file anew (save/record_writer.h).

#include "save/save_data.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantorel {

inline constexpr std::size_t kLongestName = 128;  // bytes of UTF-8, as written

// The name as the save stores it: each CJK character followed by a space, as the Chinese
// release writes its texts (a space already typed after one is kept, not doubled).
// Refused (EditorError with the reason): an empty name, text that is not UTF-8, a control
// character, or more than 128 bytes as written.
std::string SavedName(std::string_view utf8);

// Each rename goes into the save's edits (SaveData::Resized), or into edits held apart
// from them (a window's, until its 确定); a refusal leaves the edits as they were.
// The player: the header's player_name and the main party's name (the save's title keeps
// its own, as the game leaves it).
void RenamePlayer(SaveData& data, std::string_view utf8);
void RenamePlayer(const SaveData& data, LengthEdits& edits, std::string_view utf8);
// A hero other than the player: its name and plural name, with its renamed flag set, and
// the name of the party it leads (its troop slot 10), "<name>'s Party", where it leads one.
// Troop 0 is the player.
void RenameHero(SaveData& data, std::int32_t troop, std::string_view utf8);
void RenameHero(const SaveData& data, LengthEdits& edits, std::int32_t troop, std::string_view utf8);
// A party other than the main one, whose name is the player's, with its renamed flag set.
void RenameParty(SaveData& data, std::int32_t id, std::string_view utf8);
void RenameParty(const SaveData& data, LengthEdits& edits, std::int32_t id, std::string_view utf8);
// A faction, with its renamed flag set.
void RenameFaction(SaveData& data, std::int32_t faction, std::string_view utf8);
void RenameFaction(const SaveData& data, LengthEdits& edits, std::int32_t faction, std::string_view utf8);

// The name the save gives them now, in UTF-8: the edit's, or as read.
std::string PlayerNameOf(const SaveData& data);
std::string PlayerNameOf(const SaveData& data, const LengthEdits& edits);
// A hero's own name (troop 0: the player's); nullopt for a hero the save keeps no name
// of, whom the module names.
std::optional<std::string> HeroNameOf(const SaveData& data, const LengthEdits& edits, std::int32_t troop);

}  // namespace vantorel

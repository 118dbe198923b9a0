/*
 * Checks names typed in UTF-8 and records them as pending edits that change the file's length, and
 * reads names back with pending edits taking precedence. Each rename has two forms: one writes
 * into the save's own data.Resized, the other into a given LengthEdits while only reading the
 * save. Every rename requires a recognised structure and passes the text through SavedName.
 * Renaming a kingdom lord can also rename the party it leads.
 */
#include "save/names.h"

#include "save/save_format.h"
#include "save/word.h"
#include "text/codepage.h"
#include "text/error.h"
#include "text/utf8.h"

namespace vantorel {

namespace {

constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";

// A CJK character (the ideographic space is a space, not one of them).
bool IsCjk(char32_t c) {
    // 0x3000, the ideographic space, falls just below the first range.
    return (c >= 0x3001 && c <= 0x303F) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF01 && c <= 0xFF60) || (c >= 0x20000 && c <= 0x2FFFF);
}

void RequireStructure(const SaveData& data) {
    // Both an exact layout and region placement by structure are required; if either is missing,
    // every rename is refused.
    if (!data.Layout.Exact || !data.RegionPlacement.ByStructure)
        throw EditorError("the structure of this save was not recognised, so nothing in it can be renamed");
}

bool HoldsCjk(std::string_view utf8) {
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t c = 0;
        const std::size_t length = DecodeUtf8Char(utf8.substr(at), c);
        // Undecodable text counts as holding no CJK character.
        if (length == 0) return false;
        if (IsCjk(c)) return true;
        at += length;
    }
    return false;
}

// The name of the party a lord leads: "Borcha's Party" in Native's style, and in the
// Chinese release's "<name>　的 部 队 " (the name ends in an ideographic space there).
std::string PartyNameOfLord(std::string name) {
    if (!HoldsCjk(name)) return name + "'s Party";
    // SavedName ends a CJK name in an ASCII space, which is dropped so the ideographic space takes
    // its place: two CJK characters saved as X space Y space become X space Y ideographic-space
    // before the suffix.
    if (name.ends_with(' ')) name.pop_back();
    if (!name.ends_with(kIdeographicSpace)) name += kIdeographicSpace;
    return name + "的 部 队 ";
}

}  // namespace

std::string SavedName(std::string_view utf8) {
    if (utf8.empty()) throw EditorError("a name cannot be empty", Refused(Rule::EmptyName));
    std::string saved;
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t c = 0;
        const std::size_t length = DecodeUtf8Char(utf8.substr(at), c);
        if (length == 0) throw EditorError("the name is not UTF-8 text", Refused(Rule::NameNotUtf8));
        // Refuses C0 controls, DEL and C1 controls; the message gives the character's byte offset
        // in the typed text.
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0))
            throw EditorError("a name cannot hold a control character (byte " + std::to_string(at) + ")",
                              {.Kind = ProblemKind::Refused, .Refusal = Rule::ControlCharacter, .Value = std::to_string(at)});
        saved.append(utf8.substr(at, length));
        at += length;
        const std::string_view rest = utf8.substr(at);
        // Each CJK character not already followed by a space or an ideographic space gets an ASCII
        // space after it, so three 3-byte CJK characters are saved as 12 bytes.
        if (IsCjk(c) && !rest.starts_with(' ') && !rest.starts_with(kIdeographicSpace)) saved += ' ';
    }
    // The limit applies to the bytes as saved, added spaces included.
    if (saved.size() > kLongestName)
        throw EditorError("the name is " + std::to_string(saved.size()) + " bytes as the save writes it; at most " +
                              std::to_string(kLongestName) + " fit",
                          {.Kind = ProblemKind::Refused, .Refusal = Rule::NameTooLong, .Value = std::to_string(saved.size()),
                           .Highest = std::to_string(kLongestName)});
    return saved;
}

// This form records into the save's own pending edits; the const form only reads data and records
// into the given edits.
void RenamePlayer(SaveData& data, std::string_view utf8) { RenamePlayer(data, data.Resized, utf8); }

void RenamePlayer(const SaveData& data, LengthEdits& edits, std::string_view utf8) {
    RequireStructure(data);
    edits.PlayerName = SavedName(utf8);
}

void RenameHero(SaveData& data, std::int32_t troop, std::string_view utf8) { RenameHero(data, data.Resized, troop, utf8); }

void RenameHero(const SaveData& data, LengthEdits& edits, std::int32_t troop, std::string_view utf8) {
    RequireStructure(data);
    // Troop 0 is the player, renamed through the player's name instead.
    if (troop == 0) return RenamePlayer(data, edits, utf8);
    const HeroTroop* hero = data.Layout.Hero(troop);
    if (hero == nullptr) throw EditorError("troop " + std::to_string(troop) + " is not a hero");
    if (hero->RenamedPos < 0) throw EditorError("a troop of this version of the game keeps no name of its own");
    const std::string name = SavedName(utf8);
    edits.HeroNames[troop] = name;
    // Only a lord leads a party by that slot; other heroes keep other values there.
    if (!hero->HasSlot(kLedPartySlot) || !hero->HasSlot(kOccupationSlot)) return;
    const auto occupation = ImageValue<std::int64_t>(data.Stream.Bytes(), hero->SlotPos(kOccupationSlot));
    // An occupation missing from the image compares unequal and stops here, as does any occupation
    // other than a kingdom hero's.
    if (occupation != kKingdomHeroOccupation) return;
    const auto led = ImageValue<std::int64_t>(data.Stream.Bytes(), hero->SlotPos(kLedPartySlot));
    const PartyLayout* party = led && *led > 0 ? data.Layout.Party(static_cast<std::int32_t>(*led)) : nullptr;
    // The led party is renamed too only when the slot holds a positive id of a known party that is
    // neither the main party (Record 0) nor a fief on the map.
    if (party != nullptr && party->Record != 0 && data.MapFiefs.Find(party->Id) < 0) edits.PartyNames[party->Id] = PartyNameOfLord(name);
}

void RenameParty(SaveData& data, std::int32_t id, std::string_view utf8) { RenameParty(data, data.Resized, id, utf8); }

void RenameParty(const SaveData& data, LengthEdits& edits, std::int32_t id, std::string_view utf8) {
    RequireStructure(data);
    const PartyLayout* party = data.Layout.Party(id);
    if (party == nullptr) throw EditorError("party " + std::to_string(id) + " does not exist in this save");
    if (party->Record == 0) throw EditorError("the main party carries the player's name: rename the player instead");
    edits.PartyNames[id] = SavedName(utf8);
}

void RenameFaction(SaveData& data, std::int32_t faction, std::string_view utf8) { RenameFaction(data, data.Resized, faction, utf8); }

void RenameFaction(const SaveData& data, LengthEdits& edits, std::int32_t faction, std::string_view utf8) {
    RequireStructure(data);
    // Valid factions are 0 to one less than the layout's faction count.
    if (faction < 0 || static_cast<std::size_t>(faction) >= data.Layout.Factions.size())
        throw EditorError("faction " + std::to_string(faction) + " does not exist in this save");
    edits.FactionNames[faction] = SavedName(utf8);
}

std::string PlayerNameOf(const SaveData& data) { return PlayerNameOf(data, data.Resized); }

std::string PlayerNameOf(const SaveData& data, const LengthEdits& edits) {
    // A pending rename wins; otherwise the stored name is converted from the system code page.
    return edits.PlayerName ? *edits.PlayerName : SystemCodePage().ToUtf8(data.Layout.PlayerName);
}

std::optional<std::string> HeroNameOf(const SaveData& data, const LengthEdits& edits, std::int32_t troop) {
    if (troop == 0) return PlayerNameOf(data, edits);
    if (const auto renamed = edits.HeroNames.find(troop); renamed != edits.HeroNames.end()) return renamed->second;
    const HeroTroop* hero = data.Layout.Hero(troop);
    // No name for a troop that is not a hero or whose stored name is empty.
    if (hero == nullptr || hero->Name.empty()) return std::nullopt;
    return SystemCodePage().ToUtf8(hero->Name);
}

}  // namespace vantorel

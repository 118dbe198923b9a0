/*
 * Turns command-line flags into edits of a loaded save. Each CliAction entry pairs a flag, its
 * syntax and its help with a check. The check parses the flag's value against the save and the
 * editor's lists, refuses bad input with a CliUsageError, and returns an Action. Most actions
 * replay the edit through the headless window, selecting rows, typing and clicking as a user
 * would. Names, stacks of parties other than the main one, and added or removed stacks are instead
 * edited in the save during the check, which then returns an action that does nothing.
 * ApplyActions walks the flags in order: entries with a start function (--hero, --party,
 * --faction) set the subject for the flags after them, and that entry's takes list can replace a
 * later flag's check.
 */
#include "app/cli_actions.h"

#include "app/Unit1.h"
#include "app/kind_parts.h"
#include "app/kind_view.h"
#include "app/ui_texts.h"
#include "app/windows/character_window.h"
#include "app/windows/factions_window.h"
#include "app/windows/fiefs_window.h"
#include "app/windows/globals_window.h"
#include "save/fiefs.h"
#include "save/global_variables.h"
#include "save/hero_item_edits.h"
#include "save/names.h"
#include "save/party_edits.h"
#include "save/save_load.h"
#include "save/stack_list_edits.h"
#include "text/codepage.h"
#include "text/error.h"
#include "text/integer.h"
#include "toolkit/headless/headless_app.h"
#include "toolkit/user_input.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace vantorel {

namespace {

// Kind of the subject PartySubject makes; OtherPartySubject and IsFor compare a subject's kind
// with it.
constexpr SubjectKind kPartySubject = "party";  // --party's
// Kind of the subject FactionSubject makes; that subject carries the faction's index, not a party
// or troop.
constexpr SubjectKind kFactionSubject = "faction";  // --faction's

// Whole-text decimal parse: "-3" gives -3, while "7x", "+3", " 3", "" and values beyond int are
// all refused.
int Number(const std::string& text, const std::string& argument) {
    int value = 0;
    // from_chars stops at the first character that is not part of the number, so the end check is
    // what refuses trailing text.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        throw CliUsageError("'" + argument + "': '" + text + "' is not a number");
    return value;
}

// "K=A" or "K=A:B" split into its parts; B is absent without a ":".
struct Assignment {
    // key is everything before the first "="; first runs from there to the first ":" after that
    // "=".
    std::string key, first;
    // Everything after that ":", further colons included, so "5=a:b:c" gives first "a" and second
    // "b:c".
    std::optional<std::string> second;
};

// "3=itm_long_sword:imod_balanced" splits into key "3", first "itm_long_sword" and second
// "imod_balanced". A ":" before the "=" stays in the key, and an "=" after the first one stays in
// first.
Assignment SplitAssignment(const std::string& value, const std::string& argument) {
    // The first "=" splits, so the value side may itself contain "=".
    const std::size_t equals = value.find('=');
    if (equals == std::string::npos) throw CliUsageError("'" + argument + "' needs the form K=VALUE");
    // second starts empty and is filled only when the value side holds a colon.
    Assignment parts{value.substr(0, equals), value.substr(equals + 1), std::nullopt};
    if (const std::size_t colon = parts.first.find(':'); colon != std::string::npos) {
        // The colon is looked for only in the value side, so the key never loses a ":".
        parts.second = parts.first.substr(colon + 1);
        // Cut first at the colon after second has been copied from beyond it.
        parts.first.resize(colon);
    }
    return parts;
}

// The row of that number among count rows; -1 for none.
int RowOfNumber(const std::string& key, int count) {
    // Starts at -1 so that every refusal below returns the same "none".
    int row = -1;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), row);
    // Numbers run from 0, so with count 5 the key "4" gives row 4 while "5", "-1", "04x" and ""
    // give -1.
    if (key.empty() || error != std::errc() || end != key.data() + key.size() || row < 0 || row >= count) return -1;
    return row;
}

// The row of a list that key names: the row whose identifier (the text before its first
// "|" or blank) it is, or the row of that number; -1 for none.
int RowOfKey(const RowList& rows, const std::string& key) {
    // An identifier holds no "|" or blank; a row is the key's when it starts with the key
    // and its identifier ends there. (Each --hero of a long command looks its troop up.)
    if (key.find_first_of("| ") == std::string::npos)
        for (int r = 0; r < rows.Count(); ++r) {
            // Rows are scanned from the top, and the first one that matches wins.
            const std::string_view row = rows.Row(r);
            // The character after the key must end the identifier: key "trp_npc1" matches
            // "trp_npc1|..." but not "trp_npc10|...".
            if (row.starts_with(key) && (row.size() == key.size() || row[key.size()] == '|' || row[key.size()] == ' ')) return r;
        }
    // Reached when no identifier matched, or when the key holds "|" or a blank. An identifier
    // match therefore takes precedence over a row number that reads the same.
    return RowOfNumber(key, rows.Count());
}

// The row of a catalogue list that key names, by identifier or number.
int CatalogueRow(const ListBox& list, const std::string& key, const std::string& what, const std::string& argument) {
    // Looks the key up in the list as shown, so its rows are the catalogue's rows.
    const int row = RowOfKey(list.Items(), key);
    if (row < 0)
        throw CliUsageError("'" + argument + "': " + what + " " + key + " does not exist (the list has " +
                         std::to_string(list.Items().Count()) + " rows, numbered from 0, or give an identifier)");
    // A row from 0 to the list's count minus one.
    return row;
}

// Checks --slot K=ITEM[:MOD] now and returns an action that sets the slot in the main window. The
// subject is ignored, so --slot acts on the inventory whatever subject came before.
Action SlotAction(TForm1& form, const Subject&, const std::string& value, const std::string& argument) {
    const Assignment a = SplitAssignment(value, argument);
    // K counts from 1, and the slot list's row is K-1.
    const int slot = Number(a.key, argument);
    // Bounded by kSlotCount.
    if (slot < 1 || slot > kSlotCount) throw CliUsageError("'" + argument + "': slot " + a.key + " is not from 1 to 96");
    const int item = CatalogueRow(form.ListBox1, a.first, "item", argument);
    const std::optional<int> modifier =
        a.second ? std::optional(CatalogueRow(form.ListBox3, *a.second, "modifier", argument)) : std::nullopt;
    // Captures by copy because the action may run after this check's arguments are gone.
    return [=](HeadlessApp& app, TForm1& f) {
        // Selecting the slot selects its modifier: without one the slot keeps its own, as
        // earlier actions left it.
        UserSelect(app, f.ListBox2, slot - 1);
        // The item is selected after the slot, so the slot's selection cannot overwrite it.
        UserSelect(app, f.ListBox1, item);
        if (modifier) UserSelect(app, f.ListBox3, *modifier);
        // Button2 applies the selected item and modifier to the selected slot.
        UserClick(app, f.Button2);
    };
}

// Integer by StrToInt's rules, which signal failure with an EditorError; no other exception is
// caught.
bool IsInteger(const std::string& text) {
    try {
        StrToInt(text);
        return true;
    } catch (const EditorError&) {
        return false;
    }
}

// A member row as loaded: the member list may show the stacks added and removed since.
int MemberRow(TForm1& form, const std::string& text, const std::string& argument) {
    // Rows count from 1, as the help for --member says.
    const int row = Number(text, argument);
    // With the member list hidden no member is offered, so every row is refused. With 5 members,
    // "0" and "6" are refused.
    const int members = form.ListBox4.Visible() ? form.State.Save.Members.MemberCount : 0;
    if (row < 1 || row > members)
        throw CliUsageError("'" + argument + "': member row " + text + " does not exist (the party has " +
                         std::to_string(members) + " members)");
    return row;
}

// Member row R as loaded selected in the member list, which shows the main party's stacks
// now: anew once stacks were added or removed. False, with the error shown, for a row
// removed.
bool SelectLoadedMember(HeadlessApp& app, TForm1& form, int row) {
    // Set inside the dispatched call from what UserSelect reports.
    bool selected = false;
    app.Dispatch([&] {
        // Rebuilds the member list only once the main party's stacks were resized. RowOfMember
        // then maps the row as loaded to its row in the list now.
        if (!form.State.Save.Resized.MainStacks.empty()) form.ShowMembers();
        // RowOfMember gives a row from 1, while the list counts from 0.
        selected = UserSelect(app, form.ListBox4, RowOfMember(form.State.Save, row) - 1);
    });
    return selected;
}

// Whether the subject is a party other than the main one, whose stacks the save's rules
// change directly: the windows show no such party's stacks but a fief's.
bool OtherPartySubject(const TForm1& form, const Subject& subject) {
    // Hero and faction subjects, and the player, are never another party.
    if (subject.kind != kPartySubject) return false;
    const PartyLayout* party = form.State.Save.Layout.Party(subject.party);
    // A party the layout does not know counts as the main one. So does a party whose Record is 0.
    return party != nullptr && party->Record != 0;
}

// A save edit made as it is checked, with the save's refusal naming the argument; the
// save writes it.
Action SaveEdit(const std::string& argument, const std::function<void()>& edit) {
    try {
        // The edit happens here, during the check, before any later flag is checked.
        edit();
    } catch (const EditorError& error) {
        throw CliUsageError("'" + argument + "': " + SystemCodePage().ToUtf8(error.what()));
    }
    // The save already holds the edit, so the returned action has nothing left to do.
    return [](HeadlessApp&, TForm1&) {};
}

// An edit of the subject party's stacks, made as it is checked, so that the rules of each
// see the edits before it.
Action PartyStackEdit(TForm1& form, const Subject& subject, const std::string& argument,
                      const std::function<void(PartyStacks&, const SaveLayout&, const RowList&)>& edit) {
    // A reference, so the edit below changes the form's own save.
    SaveData& save = form.State.Save;
    // [&] is sound because SaveEdit calls the edit before this function returns.
    return SaveEdit(argument, [&] {
        PartyStacks& stacks = LoadedPartyStacks(save, subject.party, [] {});
        // The edit works on a copy.
        PartyStacks changed = stacks;
        edit(changed, save.Layout, form.ListBox5.Items());
        // Reached only when the edit did not throw, so a refused edit leaves the party's stacks as
        // they were.
        stacks = std::move(changed);
    });
}

// Checks --member R=TROOP[:COUNT] and returns its action. For a party other than the main one, the
// stack is changed in the save now. For the main party, the returned action drives the member
// list.
Action MemberAction(TForm1& form, const Subject& subject, const std::string& value, const std::string& argument) {
    const Assignment a = SplitAssignment(value, argument);
    if (OtherPartySubject(form, subject)) {
        // Here R is the party's stack row from 1; RequireStackRow checks it inside the edit
        // against the stacks as loaded.
        const int row = Number(a.key, argument);
        const int troop = CatalogueRow(form.ListBox5, a.first, "troop", argument);
        return PartyStackEdit(form, subject, argument, [&](PartyStacks& stacks, const SaveLayout& layout, const RowList& names) {
            RequireStackRow(stacks, row);
            // A typed count is turned into the code page. Without one, the stack's current count
            // is used, so the troop changes and the count stays.
            const std::string typed = a.second ? CodePageText(*a.second)
                                               : std::to_string(stacks.Stacks[static_cast<std::size_t>(row - 1)].Count);
            // The place is the party and the 0-based stack index, so R=1 is index 0.
            CheckStackChange(form.State.Save, {}, names, {subject.party, row - 1}, troop, typed);
            ChangeStack(StackAtRow(stacks, row), layout, names, troop, KeptHeadCount(typed));
        });
    }
    // Main party: R is checked against the member count as loaded.
    const int row = MemberRow(form, a.key, argument);
    const int troop = CatalogueRow(form.ListBox5, a.first, "troop", argument);
    // Kept so the action can type the count only when one was given.
    const std::optional<std::string> count = a.second;
    // The window checks the world's rules too; here they refuse before the action runs. A
    // party the structure did not place and a count that is no integer are left to the
    // window, which reports them.
    const SaveData& save = form.State.Save;
    // Without a count, the member's own loaded number text is checked, as if retyped.
    const std::string typed = count ? CodePageText(*count) : save.Members.MemberNumber[row];
    try {
        // Checked only when the save's members were placed by structure and the text is an
        // integer. Other cases reach the window, which reports them itself.
        if (save.Members.Structured && IsInteger(typed))
            CheckStackChange(save, {}, form.ListBox5.Items(), MemberPlace(save.Layout, row), troop, typed);
    } catch (const EditorError& error) {
        throw CliUsageError("'" + argument + "': " + SystemCodePage().ToUtf8(error.what()));
    }
    return [=](HeadlessApp& app, TForm1& f) {
        // A removed member's row stops the action after SelectLoadedMember has shown its error;
        // nothing is clicked.
        if (!SelectLoadedMember(app, f, row)) return;
        UserSelect(app, f.ListBox5, troop);
        // Edit4 keeps its earlier text when no count is given.
        if (count) UserType(app, f.Edit4, CodePageText(*count));
        // Button4 applies the troop and count to the selected member.
        UserClick(app, f.Button4);
    };
}

// --prisoner R toggles whether stack R is a prisoner. For another party the save is edited now;
// for the main party the action selects the member and clicks Button5.
Action PrisonerAction(TForm1& form, const Subject& subject, const std::string& value, const std::string& argument) {
    if (OtherPartySubject(form, subject)) {
        // A raw number; TogglePartyPrisoner checks the row against the party's stacks.
        const int row = Number(value, argument);
        return PartyStackEdit(form, subject, argument, [row](PartyStacks& stacks, const SaveLayout& layout, const RowList& names) {
            TogglePartyPrisoner(stacks, layout, names, row);
        });
    }
    // Row as loaded, from 1, checked against the member count.
    const int row = MemberRow(form, value, argument);
    return [=](HeadlessApp& app, TForm1& f) {
        if (SelectLoadedMember(app, f, row)) UserClick(app, f.Button5);
    };
}

// --renown TEXT: refused when the save gave a reason not to offer renown, or when the window shows
// no renown field.
Action RenownAction(TForm1& form, const Subject&, const std::string& value, const std::string& argument) {
    // A non-empty refusal text takes precedence and is passed on to the user.
    if (const std::string& refusal = form.State.Save.RegionPlacement.RenownRefusal; !refusal.empty())
        throw CliUsageError("'" + argument + "': the renown is not offered: " + refusal);
    if (!form.Edit5.Visible()) throw CliUsageError("'" + argument + "': this save has no renown the editor can find");
    return [=](HeadlessApp& app, TForm1& f) {
        // Typed in the code page; Button6 then applies it.
        UserType(app, f.Edit5, CodePageText(value));
        UserClick(app, f.Button6);
    };
}

// The character window opened, the hero picked (the player is shown first), the input
// given there, and 确定.
Action CharacterAction(std::int32_t hero, std::function<void(HeadlessApp&, CharacterWindow&)> input) {
    // The input is moved into the action, which the posted call copies again, so each run has its
    // own.
    return [hero, input = std::move(input)](HeadlessApp& app, TForm1& f) {
        // Work posted before Button9 is clicked; the click then opens the character window. The
        // posted call holds app and f by reference, so both must outlive it.
        app.Post([&app, &f, hero, input] {
            // Hero 0 is skipped because the window shows the player first.
            if (hero != 0) UserSelect(app, f.Window<CharacterWindow>().heroList, f.Window<CharacterWindow>().RowOfHero(hero));
            input(app, f.Window<CharacterWindow>());
            // Confirming the character window after the input.
            UserClick(app, f.Window<CharacterWindow>().confirm);
        });
        UserClick(app, f.Button9);
    };
}

void RequireCharacter(const TForm1& form, const std::string& argument) {
    // Player.Offered false means the character data was not found by structure; every character
    // edit is refused then.
    if (!form.State.Save.Player.Offered)
        throw CliUsageError("'" + argument + "': the structure of this save was not recognised, so its character cannot be edited");
}

// --hero TROOP: a troop row or identifier that names a hero of the save.
Subject HeroSubject(TForm1& form, const std::string& key, const std::string& argument) {
    RequireCharacter(form, argument);
    // Checked as a troop row before the layout is asked whether that troop is a hero.
    const std::int32_t troop = CatalogueRow(form.ListBox5, key, "troop", argument);
    if (form.State.Save.Layout.Hero(troop) == nullptr)
        throw CliUsageError("'" + argument + "': troop " + key + " is not a hero: only heroes have a character to edit");
    // troop holds the hero's troop row; party -1, since no party is chosen.
    return {kHeroSubject, troop, -1, argument};
}

// --party P: a party's id or its identifier, which only one party has.
Subject PartySubject(TForm1& form, const std::string& key, const std::string& argument) {
    const SaveLayout& layout = form.State.Save.Layout;
    // Parties are offered only when the save's regions were placed by structure.
    if (!form.State.Save.RegionPlacement.ByStructure)
        throw CliUsageError("'" + argument + "': the structure of this save was not recognised, so its parties cannot be edited");
    std::vector<std::int32_t> named;
    for (const PartyLayout& party : layout.Parties)
        if (party.Identifier == key) named.push_back(party.Id);
    // Two or more parties with the same identifier are ambiguous, and the user must give the id.
    if (named.size() > 1) throw CliUsageError("'" + argument + "': " + std::to_string(named.size()) + " parties are " + key + ": give its id");
    // -1 until parsed; the from_chars below overwrites it when no identifier matched.
    std::int32_t id = named.empty() ? -1 : named.front();
    if (named.empty()) {
        // Only when no identifier matched: the key is read as a party id, which must exist in the
        // layout.
        const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), id);
        if (key.empty() || error != std::errc() || end != key.data() + key.size() || layout.Party(id) == nullptr)
            throw CliUsageError("'" + argument + "': party " + key + " does not exist (give a party's id or identifier, p_castle_1)");
    }
    // party holds the id; troop 0 is unused for a party subject.
    return {kPartySubject, 0, id, argument};
}

// The fief of the subject; a refusal for a party that is none.
int SubjectFief(const TForm1& form, const Subject& subject, const std::string& argument) {
    const Fiefs& fiefs = form.State.Save.MapFiefs;
    // Find returns a negative index for a party that holds no fief entry.
    const int f = fiefs.Find(subject.party);
    if (f < 0)
        throw CliUsageError("'" + argument + "': party " + std::to_string(subject.party) +
                            " is not a town, castle or village, so it has no lord or values to set");
    return f;
}

// owner=T: a troop row or identifier, trp_player or 0 the player, -1 nobody.
std::int64_t FiefLordOf(TForm1& form, const std::string& key, const std::string& argument) {
    // Compared as text, so only the exact decimal of kNoLord means nobody.
    if (key == std::to_string(kNoLord)) return kNoLord;
    // Any other key is a troop row or identifier, like "trp_player" or "0".
    return CatalogueRow(form.ListBox5, key, "troop", argument);
}

// Same parse as Number but 64-bit, so a value beyond int still parses. CheckFiefValue then judges
// its range, for example wealth up to 2147483647.
std::int64_t FiefNumber(const std::string& text, const std::string& argument) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        throw CliUsageError("'" + argument + "': '" + text + "' is not a number");
    return value;
}

// The fiefs window opened, fief f picked, the input given there, 修改 and 确定.
Action FiefAction(int f, std::function<void(HeadlessApp&, FiefsWindow&)> input) {
    // Same pattern as CharacterAction: the window's steps are posted, then Button11 opens the
    // fiefs window.
    return [f, input = std::move(input)](HeadlessApp& app, TForm1& form) {
        app.Post([&app, &form, f, input] {
            FiefsWindow& window = form.Window<FiefsWindow>();
            UserSelect(app, window.fiefList, f);
            input(app, window);
            // The fief's change is applied before the window is confirmed; confirming alone would
            // not take the input.
            UserClick(app, window.applyFief);
            UserClick(app, window.confirm);
        });
        UserClick(app, form.Button11);
    };
}

// --set owner=T, prosperity=V, wealth=V or relation=V of a fief, checked here by the
// save's rules and given through the fiefs window.
Action FiefSetAction(TForm1& form, const Subject& subject, const std::string& value, const std::string& argument) {
    // Looked up first, so a party that holds no fief is refused before its key is read.
    const int f = SubjectFief(form, subject, argument);
    const Assignment a = SplitAssignment(value, argument);
    const std::optional<FiefValue> field = FindFiefValue(a.key);
    // "owner" is the one key with no FiefValue. A ":" part is refused for every field.
    if ((a.key != "owner" && !field) || a.second)
        throw CliUsageError("'" + argument + "': a fief has no field '" + a.key + "' (owner, prosperity, wealth, relation)");
    const Fiefs& fiefs = form.State.Save.MapFiefs;
    // Each field's value is parsed as a number; owner is parsed as a lord, through FiefLordOf.
    const std::int64_t v = field ? FiefNumber(a.first, argument) : FiefLordOf(form, a.first, argument);
    try {
        if (field) CheckFiefValue(fiefs, f, *field, v);
        else CheckFiefLord(fiefs, f, v, form.State.Save.Globals);
    } catch (const EditorError& error) {
        throw CliUsageError("'" + argument + "': " + SystemCodePage().ToUtf8(error.what()));
    }
    if (!field)
        return FiefAction(f, [v](HeadlessApp& app, FiefsWindow& window) { UserSelect(app, window.lordList, window.RowOfLord(v)); });
    return FiefAction(f, [value = *field, v](HeadlessApp& app, FiefsWindow& window) {
        // Typed as the checked decimal, so "050" goes in as "50".
        UserType(app, window.ValueEdit(value), std::to_string(v));
    });
}

// --set name=TEXT of the player, a hero, a party or a faction: the text as the host gives
// it, which rename gives the subject.
constexpr std::string_view kNameField = "name=";

// Only the exact prefix "name=" counts; "name" alone falls through to the other fields.
bool SetsName(const std::string& value) { return value.starts_with(kNameField); }

Action NameAction(const std::string& value, const std::string& argument, const std::function<void(const std::string& name)>& rename) {
    // The text after "name=" is taken from the host's encoding to UTF-8 before rename gets it.
    const std::string name = HostTextToUtf8(value.substr(kNameField.size()));
    // The rename edits the save during the check, and its refusal names the argument.
    return SaveEdit(argument, [&] { rename(name); });
}

// --set of a --party: its name, or a fief's lord or values.
Action PartySetAction(TForm1& form, const Subject& subject, const std::string& value, const std::string& argument) {
    // A party's name is set whether or not the party holds a fief.
    if (SetsName(value))
        return NameAction(value, argument, [&](const std::string& name) { RenameParty(form.State.Save, subject.party, name); });
    // Any other --set under --party is a fief field.
    return FiefSetAction(form, subject, value, argument);
}

// --set of a --faction: its name alone.
Action FactionSetAction(TForm1& form, const Subject& subject, const std::string& value, const std::string& argument) {
    if (!SetsName(value)) throw CliUsageError("'" + argument + "': a faction has only its name to set (name=TEXT)");
    // record is the faction index that FactionSubject set.
    return NameAction(value, argument, [&](const std::string& name) { RenameFaction(form.State.Save, subject.record, name); });
}

// --set of the player or a --hero: the name, or a field of the character.
Action SetAction(TForm1& form, const Subject& subject, const std::string& value, const std::string& argument) {
    // Renames the hero whose troop the subject holds; this check uses no character window.
    if (SetsName(value))
        return NameAction(value, argument, [&](const std::string& name) { RenameHero(form.State.Save, subject.troop, name); });
    // Taken after the name branch, since a rename needs no recognised character.
    const std::int32_t hero = subject.troop;
    RequireCharacter(form, argument);
    const Assignment a = SplitAssignment(value, argument);
    const int field = FindCharacterField(a.key);
    // A ":" part is refused too, even for a known field.
    if (field < 0 || a.second) throw CliUsageError("'" + argument + "': there is no character field '" + a.key + "'");
    // Typed exactly as given, with no code-page change.
    const std::string text = a.first;
    try {
        // Loads the hero's character, then checks the text for the field before any window opens.
        CheckCharacterField(HeroCharacter(form.State.Save, hero, [] {}), field, text);
    } catch (const EditorError& error) {
        throw CliUsageError("'" + argument + "': " + error.what());
    }
    // Types the text into that field's edit; CharacterAction confirms.
    return CharacterAction(hero, [field, text](HeadlessApp& app, CharacterWindow& form2) { UserType(app, form2.FieldEdit(field), text); });
}

// A skill by its index or identifier.
int SkillIndex(const EditorState& state, const std::string& key, const std::string& argument) {
    // Skill keys follow RowOfKey's rules: identifier first, then index from 0.
    const int skill = RowOfKey(state.SkillNames, key);
    if (skill < 0)
        throw CliUsageError("'" + argument + "': skill " + key + " does not exist (the module has " +
                         std::to_string(state.SkillNames.Count()) + " skills)");
    return skill;
}

Action SkillAction(TForm1& form, const Subject& subject, const std::string& value, const std::string& argument) {
    const std::int32_t hero = subject.troop;
    RequireCharacter(form, argument);
    const Assignment a = SplitAssignment(value, argument);
    const int skill = SkillIndex(form.State, a.key, argument);
    // Indexes at or beyond kSkillCount, and inactive skills, are refused; Skills is indexed only
    // after the bound check.
    if (skill >= kSkillCount || !form.State.Skills[static_cast<std::size_t>(skill)].Active())
        throw CliUsageError("'" + argument + "': skill " + a.key + " is reserved by the game and not offered");
    const int level = Number(a.first, argument);
    // The upper bound is the skill's own limit from SkillLimit.
    if (a.second || level < 0 || level > SkillLimit(form.State.Skills, skill))
        throw CliUsageError("'" + argument + "': the level of skill " + a.key + " must be from 0 to " +
                         std::to_string(SkillLimit(form.State.Skills, skill)));
    return CharacterAction(hero, [skill, level](HeadlessApp& app, CharacterWindow& form2) {
        // The list's rows are not the skill indexes, so each row is asked for its skill. When rows
        // share a skill, the last one stays selected.
        for (int row = 0; row < form2.skillList.Items().Count(); ++row)
            if (form2.SkillOfRow(row) == skill) UserSelect(app, form2.skillList, row);
        UserType(app, form2.skillLevelEdit, std::to_string(level));
        // The level is applied to the selected skill; CharacterAction confirms.
        UserClick(app, form2.applySkill);
    });
}

// A faction by its row or identifier.
int FactionIndex(const EditorState& state, const std::string& key, const std::string& argument) {
    const int count = state.Save.Factions.Count();
    // An identifier is tried before a row number.
    const int found = FindFaction(state.FactionNames, key);
    // Row numbers run from 0 to the save's faction count minus one.
    const int faction = found >= 0 ? found : RowOfNumber(key, count);
    if (faction < 0)
        throw CliUsageError("'" + argument + "': faction " + key + " does not exist (the save has " + std::to_string(count) +
                         " factions, numbered from 0, or give an identifier)");
    return faction;
}

// The relations window opened, the pair chosen there, its value typed and set, and 确定.
Action FactionRelationAction(TForm1& form, const Subject&, const std::string& value, const std::string& argument) {
    // Also used below for the range check of the relation.
    const FactionRelations& relations = form.State.Save.Factions;
    if (!relations.Offered)
        throw CliUsageError("'" + argument + "': the structure of this save was not recognised, so its factions cannot be edited");
    const std::size_t equals = value.find('=');
    const std::size_t colon = value.find(':');
    // npos is the largest size_t, so a missing ":" also fails "colon > equals". "3=5" is refused,
    // and so is "3=5:6".
    if (equals == std::string::npos || colon > equals) throw CliUsageError("'" + argument + "' needs the form A:B=VALUE");
    // "fac_kingdom_1:fac_kingdom_2=-20" gives A "fac_kingdom_1", B "fac_kingdom_2" and relation
    // -20.
    const int a = FactionIndex(form.State, value.substr(0, colon), argument);
    const int b = FactionIndex(form.State, value.substr(colon + 1, equals - colon - 1), argument);
    const int relation = Number(value.substr(equals + 1), argument);
    try {
        // Checks the pair and the value before any window opens.
        CheckFactionRelation(relations, a, b, relation);
    } catch (const EditorError& error) {
        throw CliUsageError("'" + argument + "': " + error.what());
    }
    return [=](HeadlessApp& app, TForm1& f) {
        // Posted before Button10 opens the factions window.
        app.Post([&app, &f, a, b, relation] {
            FactionsWindow& window = f.Window<FactionsWindow>();
            UserSelect(app, window.factionList, a);
            // The relation list is driven by B's faction index as its row.
            UserSelect(app, window.relationList, b);
            UserType(app, window.relationEdit, std::to_string(relation));
            // The relation is applied before the window is confirmed.
            UserClick(app, window.changeRelation);
            UserClick(app, window.confirm);
        });
        UserClick(app, f.Button10);
    };
}

// The equipment window of the hero opened from the character window, the input given
// there, 确定 in both windows.
Action EquipmentAction(std::int32_t hero, std::function<void(HeadlessApp&, EquipmentWindow&)> input) {
    // Each step is queued with its own Post, in order: pick the hero, open the equipment window,
    // give the input and confirm it, then confirm the character window.
    return [hero, input = std::move(input)](HeadlessApp& app, TForm1& f) {
        // Hero 0, the player, is shown first and needs no pick.
        app.Post([&app, &f, hero] {
            if (hero != 0) UserSelect(app, f.Window<CharacterWindow>().heroList, f.Window<CharacterWindow>().RowOfHero(hero));
        });
        app.Post([&app, &f] { UserClick(app, f.Window<CharacterWindow>().showEquipment); });
        app.Post([&app, &f, input] {
            // The equipment window is taken as a member of the form, not through Window.
            input(app, f.equipmentWindow);
            UserClick(app, f.equipmentWindow.confirm);
        });
        app.Post([&app, &f] { UserClick(app, f.Window<CharacterWindow>().confirm); });
        // Button9 opens the character window after the four steps are queued.
        UserClick(app, f.Button9);
    };
}

// --equip K=ITEM[:MOD] (K 1 to 9) or --carry K=ITEM[:MOD] (K 1 to 96) of a hero; the
// player's carried slots are the inventory's, which --slot edits.
Action ItemSlotAction(TForm1& form, const Subject& subject, SlotGroup group, const std::string& value,
                      const std::string& argument) {
    const std::int32_t hero = subject.troop;
    // The player's carried slots are the inventory's, so --carry for the player becomes --slot.
    if (group == SlotGroup::Carried && hero == 0) return SlotAction(form, subject, value, argument);
    RequireCharacter(form, argument);
    const Assignment a = SplitAssignment(value, argument);
    const int k = Number(a.key, argument);
    // Equipped slots run from 1 to kEquippedSlotCount-1 and carried slots from 1 to kSlotCount.
    const int most = group == SlotGroup::Equipped ? kEquippedSlotCount - 1 : kSlotCount;
    if (k < 1 || k > most) throw CliUsageError("'" + argument + "': slot " + a.key + " is not from 1 to " + std::to_string(most));
    const HeroSlot slot{group, k};
    const int item = CatalogueRow(form.ListBox1, a.first, "item", argument);
    SaveData& save = form.State.Save;
    // Loads the hero's items first, because HeroSlotContent and HeroItemSlots below read the
    // loaded slots.
    LoadedHeroItems(save, hero, *save.Layout.Hero(hero), [] {});
    // Without a modifier the slot keeps its own.
    const int modifier =
        a.second ? CatalogueRow(form.ListBox3, *a.second, "modifier", argument) : HeroSlotContent(save, hero, slot).Modifier;
    try {
        // The check sees the item's row, the modifier and the item types, so an item that does not
        // fit the slot is refused.
        CheckHeroSlot(save.HeroItemSlots.at(hero), slot, item, modifier, form.ListBox1.Items(), form.State.ItemTypes);
    } catch (const EditorError& error) {
        throw CliUsageError("'" + argument + "': " + SystemCodePage().ToUtf8(error.what()));
    }
    // The slot list's row of this group and K.
    const int row = HeroSlotRow(slot);
    return EquipmentAction(hero, [row, item, modifier](HeadlessApp& app, EquipmentWindow& form3) {
        UserSelect(app, form3.slotList, row);
        UserSelect(app, form3.itemList, item);
        UserSelect(app, form3.modifierList, modifier);
        UserClick(app, form3.applySlot);
    });
}

// --equip and --carry: the two slot groups of the hero's equipment window.
Action EquipAction(TForm1& form, const Subject& subject, const std::string& value, const std::string& argument) {
    return ItemSlotAction(form, subject, SlotGroup::Equipped, value, argument);
}

Action CarryAction(TForm1& form, const Subject& subject, const std::string& value, const std::string& argument) {
    return ItemSlotAction(form, subject, SlotGroup::Carried, value, argument);
}

// The global variable a key names: the module's name of it, or its index.
int GlobalIndex(const EditorState& state, const std::string& key, const std::string& argument) {
    // A module name takes precedence over reading the key as an index.
    if (const int named = state.NamedVariable(key); named >= 0) return named;
    std::int64_t k = 0;
    const auto [end, parsed] = std::from_chars(key.data(), key.data() + key.size(), k);
    // Any text that is not wholly a number is refused here.
    if (key.empty() || parsed != std::errc() || end != key.data() + key.size())
        throw CliUsageError("'" + argument + "': the module names no global variable '" + key + "' (give its name or its index)");
    try {
        // CheckGlobalIndex bounds the index before it is narrowed to int.
        CheckGlobalIndex(state.Save.Globals, k);
    } catch (const EditorError& error) {
        throw CliUsageError("'" + argument + "': " + error.what());
    }
    return static_cast<int>(k);
}

// The global variables window opened, the value chosen there, typed and set, and 确定.
Action GlobalAction(TForm1& form, const Subject&, const std::string& value, const std::string& argument) {
    const EditorState& state = form.State;
    // Both the save's globals and the module's names must exist before a global is offered.
    if (!state.Save.Globals.Offered)
        throw CliUsageError("'" + argument + "': the structure of this save was not recognised, so its global variables cannot be edited");
    if (!state.GlobalsNamed())
        throw CliUsageError("'" + argument + "': the module has no variables.txt to name the global variables, so they are not offered");
    const std::size_t equals = value.find('=');
    if (equals == std::string::npos) throw CliUsageError("'" + argument + "' needs the form NAME=VALUE");
    // Split at the first "=", so the value may itself hold "=".
    const std::string key = value.substr(0, equals), text = value.substr(equals + 1);
    const int k = GlobalIndex(state, key, argument);
    try {
        // Called only to check the value text; its result is not used.
        GlobalValueOf(key, text);
    } catch (const EditorError& error) {
        throw CliUsageError("'" + argument + "': " + error.what());
    }
    return [=](HeadlessApp& app, TForm1& f) {
        // Posted before Button12 opens the globals window.
        app.Post([&app, &f, k, text] {
            GlobalsWindow& window = f.Window<GlobalsWindow>();
            // The variable list is driven by the index itself as its row.
            UserSelect(app, window.variableList, k);
            UserType(app, window.valueEdit, text);
            // The value is applied before the window is confirmed.
            UserClick(app, window.changeValue);
            UserClick(app, window.confirm);
        });
        UserClick(app, f.Button12);
    };
}

// --faction F: a faction's row or identifier.
Subject FactionSubject(TForm1& form, const std::string& key, const std::string& argument) {
    if (!form.State.Save.Factions.Offered)
        throw CliUsageError("'" + argument + "': the structure of this save was not recognised, so its factions cannot be edited");
    // The faction index goes in the subject's record; troop 0 and party -1 are unused.
    return {kFactionSubject, 0, -1, argument, FactionIndex(form.State, key, argument)};
}

// TROOP[:COUNT], one man when COUNT is left out.
std::pair<int, int> TroopAndCount(TForm1& form, const std::string& value, const std::string& argument) {
    // With no colon, substr(0, npos) below takes the whole value as the troop.
    const std::size_t colon = value.find(':');
    const int troop = CatalogueRow(form.ListBox5, value.substr(0, colon), "troop", argument);
    // "trp_swadian_footman:12" gives the troop's row and 12; without a colon the count is 1. The
    // count's range is left to the add functions.
    return {troop, colon == std::string::npos ? 1 : Number(value.substr(colon + 1), argument)};
}

// A new stack of the subject's party (the main party before any --party).
Action AddStackAction(TForm1& form, const Subject& subject, const std::string& value, const std::string& argument, bool prisoner) {
    // Troop and count are parsed before the edit, so a bad value is refused before the save
    // changes.
    const auto [troop, count] = TroopAndCount(form, value, argument);
    SaveData& save = form.State.Save;
    // Troop and count are copied into named captures, and the edit runs at once inside SaveEdit.
    return SaveEdit(argument, [&, troop = troop, count = count] {
        const RowList& troops = form.ListBox5.Items();
        // For another party, its stacks are loaded and the new stack is added there; otherwise it
        // goes to the main party.
        if (OtherPartySubject(form, subject))
            AddPartyStack(save, {}, troops, subject.party, LoadedPartyStacks(save, subject.party, [] {}), troop, count, prisoner);
        else AddMainPartyStack(save, troops, troop, count, prisoner);
    });
}

Action AddMemberAction(TForm1& form, const Subject& subject, const std::string& value, const std::string& argument) {
    // A member stack, added after the members.
    return AddStackAction(form, subject, value, argument, false);
}

Action AddPrisonerAction(TForm1& form, const Subject& subject, const std::string& value, const std::string& argument) {
    // A prisoner stack, added after the prisoners.
    return AddStackAction(form, subject, value, argument, true);
}

Action RemoveMemberAction(TForm1& form, const Subject& subject, const std::string& value, const std::string& argument) {
    // A raw number: unlike --member, it counts the stacks as they stand after earlier adds and
    // removals. The remove functions check its range.
    const int row = Number(value, argument);
    SaveData& save = form.State.Save;
    return SaveEdit(argument, [&] {
        // Chooses between the other party's stacks and the main party, as AddStackAction does.
        if (OtherPartySubject(form, subject)) RemovePartyStack(LoadedPartyStacks(save, subject.party, [] {}), row);
        else RemoveMainPartyStack(save, row);
    });
}

// The actions of the kinds the editor began with, each kind's by its view (app/kind_views.cpp),
// at the place of its help in the usage text; a kind added since defines its actions with its
// view. A new kind of subject is one more subject-starting entry that makes subjects of
// its kind.
constexpr SubjectKinds kHero{kHeroSubject};
// Entries with these subjects apply after --hero, before any start, or after --party.
constexpr SubjectKinds kHeroOrParty{kHeroSubject, kPartySubject};

// --slot names no subjects.
constexpr CliAction kInventoryActions[] = {
    {.flag = "--slot",
     .syntax = "K=ITEM[:MOD]",
     .help = "slot K (1-96) gets item ITEM and modifier MOD (rows or identifiers:\n"
             "3=itm_long_sword:imod_balanced)",
     .check = SlotAction,
     .place = 10},
};

// The places are spaced so that entries from other views can sort between them.
constexpr CliAction kPartyActions[] = {
    {.flag = "--member",
     .syntax = "R=TROOP[:COUNT]",
     .help = "member row R (from 1) gets troop TROOP (row or identifier) and COUNT men;\n"
             "of a --party P other than the main party: its stack R (row 1 its\n"
             "first stack), COUNT left out keeps the stack's count",
     .subjects = kHeroOrParty,
     .check = MemberAction,
     .place = 20},
    {.flag = "--prisoner",
     .syntax = "R",
     .help = "member row R is made a prisoner, or taken into the party; of a\n"
             "--party P, its stack R, moved to the boundary of its members and prisoners",
     .subjects = kHeroOrParty,
     .check = PrisonerAction,
     .place = 30},
    {.flag = "--add-member",
     .syntax = "TROOP[:COUNT]",
     .help = "a new stack of COUNT men (1 when left out) of TROOP, after the members;\n"
             "of the main party, or of a --party P",
     .subjects = kHeroOrParty,
     .check = AddMemberAction,
     .place = 32},
    {.flag = "--add-prisoner",
     .syntax = "TROOP[:COUNT]",
     .help = "a new stack of COUNT prisoners of TROOP, after the prisoners",
     .subjects = kHeroOrParty,
     .check = AddPrisonerAction,
     .place = 34},
    {.flag = "--remove-member",
     .syntax = "R",
     .help = "stack row R (from 1) is removed; the player's own first stack stays.\n"
             "The rows of the main party count the stacks added and removed before;\n"
             "--member and --prisoner number the rows as loaded",
     .subjects = kHeroOrParty,
     .check = RemoveMemberAction,
     .place = 36},
};

// --renown names no subjects.
constexpr CliAction kRenownActions[] = {
    {.flag = "--renown", .syntax = "TEXT", .help = "the renown becomes TEXT", .check = RenownAction, .place = 40},
};

// --set and --skill are for hero subjects. Under --party or --faction, --set is reached through
// their takes lists instead.
constexpr CliAction kCharacterActions[] = {
    {.flag = "--set",
     .syntax = "FIELD=VALUE",
     .help = "the character's FIELD (gold, experience, health, level, skill_points,\n"
             "attribute_points, proficiency_points, strength, agility, intelligence,\n"
             "charisma, one_handed, two_handed, polearms, archery, crossbows,\n"
             "throwing, firearms, face) becomes VALUE; face=CODE takes the face\n"
             "code of the game's face editor (64 hex digits, with or without 0x);\n"
             "of a --party fief: owner=T (a troop row or identifier, trp_player or 0,\n"
             "-1 for nobody), prosperity=V (0-100), wealth=V (0-2147483647),\n"
             "relation=V (-100 to 100); name=TEXT renames the player (the header\n"
             "and the main party), a --hero (its names, and the party a lord leads),\n"
             "a --party or a --faction (1 to 128 bytes, no control character; a\n"
             "space is put after each Chinese character, as the Chinese release does);",
     .subjects = kHero,
     .check = SetAction,
     .place = 50},
    {.flag = "--skill",
     .syntax = "ID=LEVEL",
     .help = "the character's skill ID (its index or identifier, skl_leadership)\n"
             "gets LEVEL",
     .subjects = kHero,
     .check = SkillAction,
     .place = 60},
    {.flag = "--hero",
     .syntax = "TROOP",
     .help = "the --set and --skill after it are for hero TROOP (a troop row or\n"
             "identifier, trp_npc1), until the next --hero; before any, the player;\n"
             "--set relation=V (-100 to 100) for a hero other than the player",
     .show = true,
     .start = HeroSubject,
     .place = 70},
};

// Under a --party subject, --set runs PartySetAction, and --set's own subject rule is bypassed.
constexpr SubjectCheck kPartyTakes[] = {{.flag = "--set", .check = PartySetAction}};

// The start function makes later flags act on the chosen party.
constexpr CliAction kPartyTroopsActions[] = {
    {.flag = "--party",
     .syntax = "P",
     .help = "the --set, --member and --prisoner after it are for party P (its id or\n"
             "identifier, p_castle_1); --set for a town, castle or village; show\n"
             "--party P shows the party and its stacks",
     .show = true,
     .start = PartySubject,
     .takes = kPartyTakes,
     .place = 80},
};

// Both entries go through ItemSlotAction, which delegates the player's --carry to --slot.
constexpr CliAction kHeroItemSlotsActions[] = {
    {.flag = "--equip",
     .syntax = "K=ITEM[:MOD]",
     .help = "the hero's equipped slot K (1-4 weapons, 5 head, 6 body, 7 feet, 8 hands,\n"
             "9 horse) gets ITEM and MOD (rows or identifiers); the item must fit",
     .subjects = kHero,
     .check = EquipAction,
     .place = 90},
    {.flag = "--carry",
     .syntax = "K=ITEM[:MOD]",
     .help = "the hero's carried slot K (1-96); for the player the same as --slot",
     .subjects = kHero,
     .check = CarryAction,
     .place = 100},
};

// Under a --faction subject, --set runs FactionSetAction, which accepts only name=TEXT.
constexpr SubjectCheck kFactionTakes[] = {{.flag = "--set", .check = FactionSetAction}};

// --faction is a start entry; --faction-relation needs no subject and names factions itself.
constexpr CliAction kFactionsActions[] = {
    {.flag = "--faction",
     .syntax = "F",
     .help = "the --set name=TEXT after it is for faction F (its row or identifier,\n"
             "fac_kingdom_1)",
     .start = FactionSubject,
     .takes = kFactionTakes,
     .place = 105},
    {.flag = "--faction-relation",
     .syntax = "A:B=V",
     .help = "factions A and B (rows or identifiers, fac_kingdom_1) get the\n"
             "relation V (-100 to 100, below 0 at war) with each other",
     .check = FactionRelationAction,
     .place = 110},
};

// --global names no subjects.
constexpr CliAction kGlobalsActions[] = {
    {.flag = "--global",
     .syntax = "NAME=V",
     .help = "the global variable NAME (the module's name, player_honor, or its\n"
             "index) gets V, a 64-bit integer",
     .check = GlobalAction,
     .place = 120},
};


// The current subject as messages name it.
std::string SubjectName(const Subject& subject) {
    // Subjects carry their starting argument, so "--hero trp_npc1" is named "'--hero trp_npc1'".
    // An empty argument is named as the player.
    return subject.argument.empty() ? "the player" : "'" + subject.argument + "'";
}

}  // namespace

// Each table is exposed as a span so that kind views can list its entries.
std::span<const CliAction> InventoryActions() { return kInventoryActions; }
std::span<const CliAction> PartyActions() { return kPartyActions; }
std::span<const CliAction> RenownActions() { return kRenownActions; }
std::span<const CliAction> CharacterActions() { return kCharacterActions; }
std::span<const CliAction> PartyTroopsActions() { return kPartyTroopsActions; }
std::span<const CliAction> HeroItemSlotsActions() { return kHeroItemSlotsActions; }
std::span<const CliAction> FactionsActions() { return kFactionsActions; }
std::span<const CliAction> GlobalsActions() { return kGlobalsActions; }

std::span<const CliAction> CliActions() {
    // Built once, on the first call, from every kind view's actions.
    static const std::vector<CliAction> actions = [] {
        std::vector<CliAction> all;
        for (const KindView* view : KindViews()) all.insert(all.end(), view->Actions.begin(), view->Actions.end());
        // A stable sort by place keeps the view order for equal places: places 30, 32 and 34 sort
        // in that order.
        std::ranges::stable_sort(all, {}, &CliAction::place);
        return all;
    }();
    // The span points into the static vector, so it stays valid for the life of the program.
    return actions;
}

const CliAction* FindCliAction(std::string_view flag) {
    // A linear search; the first entry with the flag is returned.
    const auto found = std::ranges::find(CliActions(), flag, &CliAction::flag);
    return found == std::ranges::end(CliActions()) ? nullptr : &*found;
}

std::string CliActionHelp(const CliAction& entry) {
    // The entry's own help, followed by the help of each takes entry that replaces this flag.
    std::string help(entry.help);
    for (const CliAction& starting : CliActions())
        for (const SubjectCheck& taken : starting.takes)
            if (taken.flag == entry.flag && !taken.help.empty()) help.append("\n").append(taken.help);
    return help;
}

namespace {

// The check that the subjects of the starting entry give the flag's action; null for none.
const SubjectCheck* TakenBy(const CliAction* starting, std::string_view flag) {
    // No starting entry means the player is the subject, and nothing replaces any check.
    if (starting == nullptr) return nullptr;
    // Only the entry that started the current subject is asked.
    const auto found = std::ranges::find(starting->takes, flag, &SubjectCheck::flag);
    return found == starting->takes.end() ? nullptr : &*found;
}

}  // namespace

// Checks the flags in the given order and passes each one's action to apply. A check that throws
// stops the walk, and the flags after it are never checked. Edits made during earlier checks stay
// in the save, and apply has already received earlier actions.
Subject ApplyActions(TForm1& form, const std::vector<GivenAction>& given, const std::function<void(const Action&)>& apply) {
    Subject subject;
    const CliAction* starting = nullptr;  // the entry that started the subject; null for the player
    for (const auto& [entry, value] : given) {
        // "--member 3=trp_x" is the argument that every message quotes.
        const std::string argument = std::string(entry->flag) + " " + value;
        if (entry->start) {
            // A start entry replaces the subject and produces no action.
            subject = entry->start(form, value, argument);
            starting = entry;
            continue;
        }
        // With "--party p_town_1 --set prosperity=50", --set is found in the party's takes list.
        const SubjectCheck* taken = TakenBy(starting, entry->flag);
        // The subject rule is skipped when the starting entry takes the flag. It also does not
        // apply when the entry names no subjects.
        if (taken == nullptr && entry->subjects != kNoSubject && !IsFor(entry->subjects, subject.kind))
            throw CliUsageError("'" + argument + "' does not apply to " + SubjectName(subject));
        // The chosen check runs here, so its parse, its refusals and any direct save edit happen
        // before the next flag is read.
        apply((taken != nullptr ? taken->check : entry->check)(form, subject, value, argument));
    }
    // The subject left by the last start entry, or the initial subject when none came.
    return subject;
}

}  // namespace vantorel

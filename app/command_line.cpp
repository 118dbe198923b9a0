#include "app/command_line.h"

#include "app/Unit1.h"
#include "app/save_report.h"
#include "app/ui_texts.h"
#include "platform/host_fs.h"
#include "save/hero_item_edits.h"
#include "save/save_load.h"
#include "toolkit/headless/headless_app.h"
#include "text/error.h"
#include "text/integer.h"
#include "toolkit/user_input.h"

#include <charconv>
#include <functional>
#include <optional>
#include <stdexcept>

namespace vantorel {

namespace {

constexpr const char* kUsage =
    "usage: vantorel-cli show SAVE [--game DIR] [--json] [--hero TROOP]\n"
    "       vantorel-cli edit SAVE [--game DIR] [--json] ACTION...\n"
    "actions, applied in order before the save:\n"
    "  --slot K=ITEM[:MOD]      slot K (1-96) gets item ITEM and modifier MOD (rows or identifiers:\n"
    "                           3=itm_long_sword:imod_balanced)\n"
    "  --member R=TROOP[:COUNT] member row R (from 1) gets troop TROOP (row or identifier) and COUNT men\n"
    "  --prisoner R             member row R is made a prisoner, or taken into the party\n"
    "  --renown TEXT            the renown becomes TEXT\n"
    "  --set FIELD=VALUE        the character's FIELD (gold, experience, health, level, skill_points,\n"
    "                           attribute_points, proficiency_points, strength, agility, intelligence,\n"
    "                           charisma, one_handed, two_handed, polearms, archery, crossbows,\n"
    "                           throwing, firearms) becomes VALUE\n"
    "  --skill ID=LEVEL         the character's skill ID (its index or identifier, skl_leadership)\n"
    "                           gets LEVEL\n"
    "  --hero TROOP             the --set and --skill after it are for hero TROOP (a troop row or\n"
    "                           identifier, trp_npc1), until the next --hero; before any, the player;\n"
    "                           --set relation=V (-100 to 100) for a hero other than the player\n"
    "  --equip K=ITEM[:MOD]     the hero's equipped slot K (1-4 weapons, 5 head, 6 body, 7 feet, 8 hands,\n"
    "                           9 horse) gets ITEM and MOD (rows or identifiers); the item must fit\n"
    "  --carry K=ITEM[:MOD]     the hero's carried slot K (1-96); for the player the same as --slot\n"
    "  --faction-relation A:B=V factions A and B (rows or identifiers, fac_kingdom_1) get the\n"
    "                           relation V (-100 to 100, below 0 at war) with each other\n"
    "DIR is the game's install folder (default: the folder of vantorel-cli).\n"
    "       vantorel-cli --help | -h     this text\n"
    "       vantorel-cli --version       the editor's version\n";

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

int Number(const std::string& text, const std::string& argument) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        throw UsageError("'" + argument + "': '" + text + "' is not a number");
    return value;
}

// "K=A" or "K=A:B" split into its parts; B is absent without a ":".
struct Assignment {
    std::string key, first;
    std::optional<std::string> second;
};

Assignment SplitAssignment(const std::string& value, const std::string& argument) {
    const std::size_t equals = value.find('=');
    if (equals == std::string::npos) throw UsageError("'" + argument + "' needs the form K=VALUE");
    Assignment parts{value.substr(0, equals), value.substr(equals + 1), std::nullopt};
    if (const std::size_t colon = parts.first.find(':'); colon != std::string::npos) {
        parts.second = parts.first.substr(colon + 1);
        parts.first.resize(colon);
    }
    return parts;
}

// The row of that number among count rows; -1 for none.
int RowOfNumber(const std::string& key, int count) {
    int row = -1;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), row);
    if (key.empty() || error != std::errc() || end != key.data() + key.size() || row < 0 || row >= count) return -1;
    return row;
}

// The row of a list that key names: the row whose identifier (the text before its first
// "|" or blank) it is, or the row of that number; -1 for none.
int RowOfKey(const RowList& rows, const std::string& key) {
    for (int r = 0; r < rows.Count(); ++r) {
        const std::string& row = rows.Row(r);
        if (row.compare(0, row.find_first_of("| "), key) == 0) return r;
    }
    return RowOfNumber(key, rows.Count());
}

// The row of a catalogue list that key names, by identifier or number.
int CatalogueRow(const ListBox& list, const std::string& key, const std::string& what, const std::string& argument) {
    const int row = RowOfKey(list.Items(), key);
    if (row < 0)
        throw UsageError("'" + argument + "': " + what + " " + key + " does not exist (the list has " +
                         std::to_string(list.Items().Count()) + " rows, numbered from 0, or give an identifier)");
    return row;
}

// An action checked against the loaded window, ready to run as a user's input.
using Action = std::function<void(HeadlessApp&, TForm1&)>;

Action SlotAction(TForm1& form, const std::string& value, const std::string& argument) {
    const Assignment a = SplitAssignment(value, argument);
    const int slot = Number(a.key, argument);
    if (slot < 1 || slot > kSlotCount) throw UsageError("'" + argument + "': slot " + a.key + " is not from 1 to 96");
    const int item = CatalogueRow(form.ListBox1, a.first, "item", argument);
    const std::optional<int> modifier =
        a.second ? std::optional(CatalogueRow(form.ListBox3, *a.second, "modifier", argument)) : std::nullopt;
    return [=](HeadlessApp& app, TForm1& f) {
        UserSelect(app, f.ListBox2, slot - 1);
        UserSelect(app, f.ListBox1, item);
        // Without a modifier the slot keeps its own, as earlier actions left it.
        UserSelect(app, f.ListBox3, modifier ? *modifier : StrToInt(f.State.Save.PlayerInventory.SlotModifier[slot]));
        UserClick(app, f.Button2);
    };
}

int MemberRow(TForm1& form, const std::string& text, const std::string& argument) {
    const int row = Number(text, argument);
    if (!form.ListBox4.Visible() || row < 1 || row > form.ListBox4.Items().Count())
        throw UsageError("'" + argument + "': member row " + text + " does not exist (the party has " +
                         std::to_string(form.ListBox4.Visible() ? form.ListBox4.Items().Count() : 0) + " members)");
    return row;
}

Action MemberAction(TForm1& form, const std::string& value, const std::string& argument) {
    const Assignment a = SplitAssignment(value, argument);
    const int row = MemberRow(form, a.key, argument);
    const int troop = CatalogueRow(form.ListBox5, a.first, "troop", argument);
    const std::optional<std::string> count = a.second;
    return [=](HeadlessApp& app, TForm1& f) {
        UserSelect(app, f.ListBox4, row - 1);
        UserSelect(app, f.ListBox5, troop);
        if (count) UserType(app, f.Edit4, CodePageText(*count));
        UserClick(app, f.Button4);
    };
}

Action PrisonerAction(TForm1& form, const std::string& value, const std::string& argument) {
    const int row = MemberRow(form, value, argument);
    return [=](HeadlessApp& app, TForm1& f) {
        UserSelect(app, f.ListBox4, row - 1);
        UserClick(app, f.Button5);
    };
}

Action RenownAction(TForm1& form, const std::string& value, const std::string& argument) {
    if (const std::string& refusal = form.State.Save.RegionPlacement.RenownRefusal; !refusal.empty())
        throw UsageError("'" + argument + "': the renown is not offered: " + refusal);
    if (!form.Edit5.Visible()) throw UsageError("'" + argument + "': this save has no renown the editor can find");
    return [=](HeadlessApp& app, TForm1& f) {
        UserType(app, f.Edit5, CodePageText(value));
        UserClick(app, f.Button6);
    };
}

// The character window opened, the hero picked (the player is shown first), the input
// given there, and 确定.
Action CharacterAction(std::int32_t hero, std::function<void(HeadlessApp&, TForm2&)> input) {
    return [hero, input = std::move(input)](HeadlessApp& app, TForm1& f) {
        app.Post([&app, &f, hero, input] {
            if (hero != 0) UserSelect(app, f.Form2.ListBox2, f.Form2.RowOfHero(hero));
            input(app, f.Form2);
            UserClick(app, f.Form2.Button2);
        });
        UserClick(app, f.Button9);
    };
}

void RequireCharacter(const TForm1& form, const std::string& argument) {
    if (!form.State.Save.Player.Offered)
        throw UsageError("'" + argument + "': the structure of this save was not recognised, so its character cannot be edited");
}

// A troop row or identifier that names a hero of the save.
std::int32_t HeroTroopOf(TForm1& form, const std::string& key, const std::string& argument) {
    RequireCharacter(form, argument);
    const std::int32_t troop = CatalogueRow(form.ListBox5, key, "troop", argument);
    if (form.State.Save.Layout.Hero(troop) == nullptr)
        throw UsageError("'" + argument + "': troop " + key + " is not a hero: only heroes have a character to edit");
    return troop;
}

Action SetAction(TForm1& form, std::int32_t hero, const std::string& value, const std::string& argument) {
    RequireCharacter(form, argument);
    const Assignment a = SplitAssignment(value, argument);
    const int field = FindCharacterField(a.key);
    if (field < 0 || a.second) throw UsageError("'" + argument + "': there is no character field '" + a.key + "'");
    const std::string text = a.first;
    try {
        CheckCharacterField(HeroCharacter(form.State.Save, hero, [] {}), field, text);
    } catch (const EditorError& error) {
        throw UsageError("'" + argument + "': " + error.what());
    }
    return CharacterAction(hero, [field, text](HeadlessApp& app, TForm2& form2) { UserType(app, form2.FieldEdit(field), text); });
}

// A skill by its index or identifier.
int SkillIndex(const EditorState& state, const std::string& key, const std::string& argument) {
    const int skill = RowOfKey(state.SkillNames, key);
    if (skill < 0)
        throw UsageError("'" + argument + "': skill " + key + " does not exist (the module has " +
                         std::to_string(state.SkillNames.Count()) + " skills)");
    return skill;
}

Action SkillAction(const TForm1& form, std::int32_t hero, const std::string& value, const std::string& argument) {
    RequireCharacter(form, argument);
    const Assignment a = SplitAssignment(value, argument);
    const int skill = SkillIndex(form.State, a.key, argument);
    if (skill >= kSkillCount || !form.State.Skills[static_cast<std::size_t>(skill)].Active())
        throw UsageError("'" + argument + "': skill " + a.key + " is reserved by the game and not offered");
    const int level = Number(a.first, argument);
    if (a.second || level < 0 || level > SkillLimit(form.State.Skills, skill))
        throw UsageError("'" + argument + "': the level of skill " + a.key + " must be from 0 to " +
                         std::to_string(SkillLimit(form.State.Skills, skill)));
    return CharacterAction(hero, [skill, level](HeadlessApp& app, TForm2& form2) {
        for (int row = 0; row < form2.ListBox1.Items().Count(); ++row)
            if (form2.SkillOfRow(row) == skill) UserSelect(app, form2.ListBox1, row);
        UserType(app, form2.Edit19, std::to_string(level));
        UserClick(app, form2.Button1);
    });
}

// A faction by its row or identifier.
int FactionIndex(const EditorState& state, const std::string& key, const std::string& argument) {
    const int count = state.Save.Factions.Count();
    const int found = FindFaction(state.FactionNames, key);
    const int faction = found >= 0 ? found : RowOfNumber(key, count);
    if (faction < 0)
        throw UsageError("'" + argument + "': faction " + key + " does not exist (the save has " + std::to_string(count) +
                         " factions, numbered from 0, or give an identifier)");
    return faction;
}

// The relations window opened, the pair chosen there, its value typed and set, and 确定.
Action FactionRelationAction(const TForm1& form, const std::string& value, const std::string& argument) {
    const FactionRelations& relations = form.State.Save.Factions;
    if (!relations.Offered)
        throw UsageError("'" + argument + "': the structure of this save was not recognised, so its factions cannot be edited");
    const std::size_t equals = value.find('=');
    const std::size_t colon = value.find(':');
    if (equals == std::string::npos || colon > equals) throw UsageError("'" + argument + "' needs the form A:B=VALUE");
    const int a = FactionIndex(form.State, value.substr(0, colon), argument);
    const int b = FactionIndex(form.State, value.substr(colon + 1, equals - colon - 1), argument);
    const int relation = Number(value.substr(equals + 1), argument);
    try {
        CheckFactionRelation(relations, a, b, relation);
    } catch (const EditorError& error) {
        throw UsageError("'" + argument + "': " + error.what());
    }
    return [=](HeadlessApp& app, TForm1& f) {
        app.Post([&app, &f, a, b, relation] {
            TForm4& form4 = f.Form4;
            UserSelect(app, form4.ListBox1, a);
            UserSelect(app, form4.ListBox2, b);
            UserType(app, form4.Edit1, std::to_string(relation));
            UserClick(app, form4.Button1);
            UserClick(app, form4.Button2);
        });
        UserClick(app, f.Button10);
    };
}

struct Options {
    std::string command, save, gameDir;  // the paths absolute, in the host's form
    bool json = false;
    std::string hero;  // show: the hero whose character is shown; empty for the player
    std::vector<std::pair<std::string, std::string>> actions;  // flag, value
};

Options Parse(const std::vector<std::string>& args, const std::string& defaultGameDir) {
    if (args.empty() || (args[0] != "show" && args[0] != "edit")) throw UsageError("a command, show or edit, comes first");
    Options options;
    options.command = args[0];
    options.gameDir = host::AbsolutePath(defaultGameDir);
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError("'" + arg + "' needs a value");
            return args[++i];
        };
        if (arg == "--json") options.json = true;
        else if (arg == "--game") options.gameDir = host::AbsolutePath(value());
        else if (options.command == "edit" && (arg == "--slot" || arg == "--member" || arg == "--prisoner" || arg == "--renown" ||
                                                arg == "--set" || arg == "--skill" || arg == "--hero" ||
                                                arg == "--faction-relation" || arg == "--equip" || arg == "--carry"))
            options.actions.emplace_back(arg, value());
        else if (arg == "--hero") options.hero = value();
        else if (arg.starts_with("--")) throw UsageError("unknown option '" + arg + "'");
        else if (options.save.empty()) options.save = host::AbsolutePath(arg);
        else throw UsageError("one save at a time: '" + arg + "' is one too many");
    }
    if (options.save.empty()) throw UsageError("the save file is missing");
    if (options.command == "edit" && options.actions.empty()) throw UsageError("edit needs at least one action");
    return options;
}

// The equipment window of the hero opened from the character window, the input given
// there, 确定 in both windows.
Action EquipmentAction(std::int32_t hero, std::function<void(HeadlessApp&, TForm3&)> input) {
    return [hero, input = std::move(input)](HeadlessApp& app, TForm1& f) {
        app.Post([&app, &f, hero] {
            if (hero != 0) UserSelect(app, f.Form2.ListBox2, f.Form2.RowOfHero(hero));
        });
        app.Post([&app, &f] { UserClick(app, f.Form2.Button5); });
        app.Post([&app, &f, input] {
            input(app, f.Form3);
            UserClick(app, f.Form3.Button3);
        });
        app.Post([&app, &f] { UserClick(app, f.Form2.Button2); });
        UserClick(app, f.Button9);
    };
}

// --equip K=ITEM[:MOD] (K 1 to 9) or --carry K=ITEM[:MOD] (K 1 to 96) of a hero; the
// player's carried slots are the inventory's, which --slot edits.
Action ItemSlotAction(TForm1& form, std::int32_t hero, SlotGroup group, const std::string& value,
                      const std::string& argument) {
    if (group == SlotGroup::Carried && hero == 0) return SlotAction(form, value, argument);
    RequireCharacter(form, argument);
    const Assignment a = SplitAssignment(value, argument);
    const int k = Number(a.key, argument);
    const int most = group == SlotGroup::Equipped ? kEquippedSlotCount - 1 : kSlotCount;
    if (k < 1 || k > most) throw UsageError("'" + argument + "': slot " + a.key + " is not from 1 to " + std::to_string(most));
    const HeroSlot slot{group, k};
    const int item = CatalogueRow(form.ListBox1, a.first, "item", argument);
    SaveData& save = form.State.Save;
    LoadedHeroItems(save, hero, *save.Layout.Hero(hero), [] {});
    // Without a modifier the slot keeps its own.
    const int modifier =
        a.second ? CatalogueRow(form.ListBox3, *a.second, "modifier", argument) : HeroSlotContent(save, hero, slot).Modifier;
    try {
        CheckHeroSlot(save.HeroItemSlots.at(hero), slot, item, modifier, form.ListBox1.Items(), form.State.ItemTypes);
    } catch (const EditorError& error) {
        throw UsageError("'" + argument + "': " + SystemCodePage().ToUtf8(error.what()));
    }
    const int row = HeroSlotRow(slot);
    return EquipmentAction(hero, [row, item, modifier](HeadlessApp& app, TForm3& form3) {
        UserSelect(app, form3.ListBox1, row);
        UserSelect(app, form3.ListBox2, item);
        UserSelect(app, form3.ListBox3, modifier);
        UserClick(app, form3.Button2);
    });
}

struct CheckedActions {
    std::vector<Action> actions;
    std::int32_t lastHero = 0;  // the hero the last --hero named: the report shows its character
};

// The character actions after a --hero apply to that hero, until the next --hero; before
// any, to the player.
CheckedActions CheckActions(TForm1& form, const Options& options) {
    CheckedActions checked;
    std::int32_t& hero = checked.lastHero;
    std::vector<Action>& actions = checked.actions;
    for (const auto& [flag, value] : options.actions) {
        const std::string argument = flag + " " + value;
        if (flag == "--hero") hero = HeroTroopOf(form, value, argument);
        else if (flag == "--slot") actions.push_back(SlotAction(form, value, argument));
        else if (flag == "--member") actions.push_back(MemberAction(form, value, argument));
        else if (flag == "--prisoner") actions.push_back(PrisonerAction(form, value, argument));
        else if (flag == "--set") actions.push_back(SetAction(form, hero, value, argument));
        else if (flag == "--skill") actions.push_back(SkillAction(form, hero, value, argument));
        else if (flag == "--equip") actions.push_back(ItemSlotAction(form, hero, SlotGroup::Equipped, value, argument));
        else if (flag == "--carry") actions.push_back(ItemSlotAction(form, hero, SlotGroup::Carried, value, argument));
        else if (flag == "--faction-relation") actions.push_back(FactionRelationAction(form, value, argument));
        else actions.push_back(RenownAction(form, value, argument));
    }
    if (actions.empty()) throw UsageError("edit needs at least one action besides --hero");
    return checked;
}

int Run(const Options& options, std::ostream& out, std::ostream& err) {
    HeadlessApp app;
    const std::string saveFile = host::ToEditorPath(options.save);
    try {
        host::CheckReadableFile(saveFile);
    } catch (const EditorError& error) {
        err << SystemCodePage().ToUtf8(error.what()) << "\n";
        return kExitFailed;
    }
    app.AnswerDialog(saveFile);
    const std::string programDir = host::ToEditorPath(options.gameDir);
    TForm1 form(app, programDir.ends_with('\\') ? programDir : programDir + "\\");
    UserClick(app, form.Button1);
    int status = form.State.Load.Outcome == LoadOutcome::Complete ? kExitOk : kExitFailed;
    const std::int32_t shownHero =
        status == kExitOk && !options.hero.empty() ? HeroTroopOf(form, options.hero, "--hero " + options.hero) : 0;
    if (shownHero != 0) HeroCharacter(form.State.Save, shownHero, [] {});
    // The report shows the hero's item slots; the save releases the image they are read from.
    const auto loadItems = [&form](std::int32_t hero) {
        if (form.State.Save.Player.Offered) LoadedHeroItems(form.State.Save, hero, *form.State.Save.Layout.Hero(hero), [] {});
    };
    if (status == kExitOk) loadItems(shownHero);
    Report report = MakeReport(form, app.errors, shownHero);
    if (options.command == "edit" && status == kExitOk) {
        const CheckedActions checked = CheckActions(form, options);
        loadItems(checked.lastHero);
        for (const Action& action : checked.actions) {
            action(app, form);
            if (!app.errors.empty()) break;
        }
        // The save releases the image: the heroes not read by then keep what the load read.
        const Report loaded = std::move(report);
        if (app.errors.empty()) UserClick(app, form.Button3);
        report = MakeReport(form, app.errors, checked.lastHero, &loaded);
        const bool saved = app.errors.empty() && !app.messages.empty();
        report.Document["saved"] = saved;
        if (!saved) status = kExitFailed;
    } else if (options.command == "edit") {
        report.Document["saved"] = false;
    }
    // The window ends a load quietly when a names file is missing; here it is said why.
    if (form.State.Load.Outcome == LoadOutcome::Ended) err << SystemCodePage().ToUtf8(form.State.Load.Message) << "\n";
    for (const std::string& message : app.errors) err << SystemCodePage().ToUtf8(message) << "\n";
    if (options.json) WriteJson(report, out);
    else WriteTable(report, out);
    return status;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, const std::string& defaultGameDir, std::ostream& out,
                   std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage;
        return kExitOk;
    }
    if (args.size() == 1 && args[0] == "--version") {
        out << "vantorel-cli " << VANTOREL_VERSION << "\n";
        return kExitOk;
    }
    try {
        return Run(Parse(args, defaultGameDir), out, err);
    } catch (const UsageError& error) {
        err << "vantorel-cli: " << error.what() << "\n" << kUsage;
        return kExitUsage;
    }
}

}  // namespace vantorel

#include "app/save_report.h"

#include "app/kind_parts.h"

#include "catalog/variable_names.h"
#include "save/hero_item_edits.h"
#include "save/region_kinds.h"
#include "save/save_format.h"
#include "text/integer.h"
#include "text/codepage.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <optional>

namespace vantorel {

namespace {

using Json = JsonValue;

std::string Utf8(const std::string& text) { return SystemCodePage().ToUtf8(text); }

// A decimal text of the tables as a number; null when it is none.
Json IntegerOf(const std::string& text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return nullptr;
    return value;
}

// Not a number and the infinities have no JSON form: null.
Json DecimalOf(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return nullptr;
    return value;
}

Json RowText(const ListBox& list, const Json& row) {
    if (!row.is_number_integer()) return nullptr;
    const auto r = row.get<std::int64_t>();
    if (r < 0 || r >= list.Items().Count()) return nullptr;
    return Utf8(list.Items().Row(static_cast<int>(r)));
}

const char* OutcomeName(LoadOutcome outcome) {
    switch (outcome) {
    case LoadOutcome::Complete: return "complete";
    case LoadOutcome::Ended: return "ended";
    case LoadOutcome::NotRun:
    case LoadOutcome::Running:
    case LoadOutcome::Failed: return "failed";
    }
    return "failed";
}

bool FileWasRead(const SaveLayout& layout) { return layout.Version != 0 || layout.Exact || !layout.StoppedField.empty(); }

Json StructureOf(const SaveLayout& layout) {
    Json structure = {{"exact", layout.Exact}, {"version", layout.Version}};
    if (!layout.Exact) {
        structure["stopped_at"] = layout.StoppedPos;
        structure["stopped_field"] = Utf8(layout.StoppedField);
    }
    return structure;
}

void AddPlacement(const Placement& placement, Json& report) {
    report["placement"] = placement.ByStructure ? "structure" : "landmarks";
    Json disagreements = Json::array();
    for (const std::string& d : placement.Disagreements) disagreements.push_back(Utf8(d));
    report["disagreements"] = std::move(disagreements);
    report["renown_refused"] = placement.RenownRefusal.empty() ? Json() : Json(Utf8(placement.RenownRefusal));
}

// Where a field of the character lies in the document below the character's pointer.
std::string FieldPointer(const std::string& character, const CharacterField& field) {
    return character + (field.Group.empty() ? "" : "/" + std::string(field.Group)) + "/" + std::string(field.Name);
}

// A field's text as the document holds it: the face code as it stands, the numbers as
// numbers (null when the text is none).
Json FieldValue(const CharacterField& field, const std::string& text) {
    if (field.Kind == FieldKind::FaceCode) return text;
    return field.Kind == FieldKind::Float ? DecimalOf(text) : IntegerOf(text);
}

// The character at the document's pointer at: its fields in their groups, the relation
// for a hero other than the player, and its skills.
Json CharacterOf(const EditorState& state, const Character& player, const std::string& at, Report& report) {
    if (!player.Offered) return nullptr;
    Json character = Json::object();
    const std::size_t fields = player.Troop == 0 ? kCharacterFields : kHeroFields;
    for (std::size_t i = 0; i < fields; ++i) {
        const CharacterField& field = CharacterFields()[i];
        const std::string& text = player.FieldText[i];
        Json value = FieldValue(field, text);
        if (value.is_null() && player.Has(static_cast<int>(i))) report.UnrepresentedTexts[FieldPointer(at, field)] = Utf8(text);
        Json& group = field.Group.empty() ? character : character[std::string(field.Group)];
        group[std::string(field.Name)] = std::move(value);
    }
    Json skills = Json::array();
    for (int s = 0; s < state.SkillNames.Count() && s < kSkillCount; ++s)
        skills.push_back({{"id", s},
                          {"name", Utf8(state.SkillNames.Row(s))},
                          {"level", player.SkillLevel[static_cast<std::size_t>(s)]},
                          {"max", SkillLimit(state.Skills, s)}});
    character["skills"] = std::move(skills);
    return character;
}

Json SlotsOf(const TForm1& form) {
    const Inventory& inventory = form.State.Save.PlayerInventory;
    Json slots = Json::array();
    for (int k = 1; k <= kSlotCount; ++k) {
        Json slot = {{"slot", k}, {"item", IntegerOf(inventory.SlotItem[k])}, {"modifier", IntegerOf(inventory.SlotModifier[k])}};
        slot["item_text"] = RowText(form.ListBox1, slot["item"]);
        slot["modifier_text"] = RowText(form.ListBox3, slot["modifier"]);
        slot["amount"] = SlotAmount(inventory, k);
        slots.push_back(std::move(slot));
    }
    return slots;
}

Json MembersOf(const TForm1& form) {
    const SaveData& save = form.State.Save;
    const Party& party = save.Members;
    Json members = Json::array();
    for (int k = 1; k <= party.MemberCount && k <= form.ListBox4.Items().Count(); ++k) {
        const Json troop = IntegerOf(party.MemberTroop[k]);
        members.push_back({{"row", k},
                           {"troop", troop},
                           {"count", IntegerOf(party.MemberNumber[k])},
                           {"prisoner", IntegerOf(party.MemberPrisoner[k])},
                           {"wounded", IntegerOf(party.MemberWounded[k])},
                           {"hero", troop.is_number_integer() && save.Layout.IsHero(troop.get<std::int32_t>())},
                           {"text", Utf8(form.ListBox4.Items().Row(k - 1))}});
    }
    return members;
}

// A loaded hero's value of the field, or the one the image holds; null when neither does.
Json HeroValue(const SaveData& save, const HeroTroop& hero, int field) {
    const Character* loaded = hero.Troop == 0 ? &save.Player : nullptr;
    if (const auto other = save.OtherHeroes.find(hero.Troop); other != save.OtherHeroes.end()) loaded = &other->second;
    const std::optional<std::int64_t> value = HeroFieldValue(loaded, save.Stream.Bytes(), hero, field);
    return value ? Json(*value) : Json(nullptr);
}

// Every hero of the save in troop order, with its level and its relation to the player.
Json HeroesOf(const TForm1& form, const Report* loaded) {
    const SaveData& save = form.State.Save;
    if (!save.Player.Offered) return nullptr;
    std::vector<bool> inParty(save.Layout.TroopHero.size(), false);
    for (const StackLayout& stack : save.Layout.Stacks()) {
        const std::int32_t troop = stack.Troop;
        if (troop >= 0 && static_cast<std::size_t>(troop) < inParty.size()) inParty[static_cast<std::size_t>(troop)] = true;
    }
    const RowList& troops = form.ListBox5.Items();
    const int levelField = FindCharacterField("level");
    Json heroes = Json::array();
    for (std::size_t i = 0; i < save.Layout.Heroes.size(); ++i) {
        const HeroTroop& hero = save.Layout.Heroes[i];
        const std::string row = hero.Troop < troops.Count() ? troops.Row(hero.Troop) : std::string();
        Json entry = {{"troop", hero.Troop},
                      {"identifier", Utf8(row.substr(0, row.find_first_of("| ")))},
                      {"name", Utf8(hero.Name.empty() ? row : hero.Name)},
                      {"in_party", inParty[static_cast<std::size_t>(hero.Troop)]},
                      {"level", HeroValue(save, hero, levelField)},
                      {"relation", nullptr}};
        if (hero.Troop != 0 && hero.NumSlots > kRelationSlot)
            entry["relation"] = HeroValue(save, hero, kRelationField);
        if (loaded != nullptr && loaded->Document["heroes"].is_array() && i < loaded->Document["heroes"].size())
            for (const char* key : {"level", "relation"})
                if (entry[key].is_null()) entry[key] = loaded->Document["heroes"][i][key];
        heroes.push_back(std::move(entry));
    }
    return heroes;
}

// A hero's slot as the JSON shows it: like the inventory's slots.
Json SlotOf(const TForm1& form, std::int32_t troop, HeroSlot slot) {
    const SlotContent content = HeroSlotContent(form.State.Save, troop, slot);
    Json entry = {{"slot", slot.K}};
    if (slot.Group == SlotGroup::Equipped) entry["kind"] = std::string(SlotKindName(KindOf(slot)));
    entry["item"] = content.Item;
    entry["modifier"] = content.Modifier;
    entry["amount"] = content.Amount;
    entry["item_text"] = RowText(form.ListBox1, entry["item"]);
    entry["modifier_text"] = RowText(form.ListBox3, entry["modifier"]);
    return entry;
}

// The hero's slots of the group, when its slots were read; null otherwise.
Json ItemSlotsOf(const TForm1& form, std::int32_t troop, SlotGroup group) {
    if (!form.State.Save.HeroItemSlots.contains(troop)) return nullptr;
    Json slots = Json::array();
    const int count = group == SlotGroup::Equipped ? kEquippedSlotCount : kSlotCount;
    for (int k = 1; k <= count; ++k) slots.push_back(SlotOf(form, troop, {group, k}));
    return slots;
}

// The stacks after the player's that the party really has; the members list at most 49.
Json PartyStacksOf(const SaveData& save) {
    if (!save.Members.Structured) return nullptr;
    return static_cast<std::int64_t>(save.Layout.Stacks().size()) - 1;
}

// Every faction with its relation to each, in the save's order; null when the
// relations are not offered, or a failed load left them without their names.
Json FactionsOf(const EditorState& state) {
    const FactionRelations& relations = state.Save.Factions;
    if (!relations.Offered || state.FactionNames.size() != static_cast<std::size_t>(relations.Count())) return nullptr;
    Json factions = Json::array();
    for (int a = 0; a < relations.Count(); ++a) {
        const FactionName& name = state.FactionNames[static_cast<std::size_t>(a)];
        Json row = Json::array();
        for (int b = 0; b < relations.Count(); ++b)
            row.push_back(RelationIsNumber(relations, a, b) ? Json(FactionRelation(relations, a, b)) : Json());  // NaN: null
        factions.push_back({{"faction", a},
                            {"identifier", name.Identifier.empty() ? Json() : Json(name.Identifier)},
                            {"name", Utf8(name.Name)},
                            {"relations", std::move(row)}});
    }
    return factions;
}

Json PlayerFactionOf(const FactionRelations& relations) {
    if (!relations.Offered || relations.PlayerFaction < 0) return nullptr;
    return relations.PlayerFaction;
}

// The module's identifiers are ASCII, the same in the code page and in UTF-8.
bool IsAscii(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Every value the module names, with its index and name; null when the values are not
// offered.
Json GlobalsOf(const EditorState& state) {
    const GlobalVariables& globals = state.Save.Globals;
    if (!globals.Offered) return nullptr;
    Json named = Json::array();
    for (std::size_t k = 0; k < state.VariableNames.size(); ++k) {
        const std::string& name = state.VariableNames[k];
        named.push_back({{"index", k}, {"name", IsAscii(name) ? name : Utf8(name)}, {"value", GlobalValue(globals, static_cast<int>(k))}});
    }
    return named;
}

std::string Text(const Json& value) {
    if (value.is_null()) return "?";
    if (value.is_string()) return value.get<std::string>();
    return value.dump();
}

void WriteTableStructure(const Json& report, std::ostream& out) {
    if (report["structure"].is_null()) return;
    const Json& s = report["structure"];
    out << "structure: " << (s["exact"].get<bool>() ? "exact" : "not recognised") << " (version " << s["version"] << ")";
    if (s.contains("stopped_at")) out << ", the walk stopped at " << s["stopped_at"] << ": " << Text(s["stopped_field"]);
    out << "\nplacement: " << Text(report["placement"]) << "\n";
    for (const Json& d : report["disagreements"]) out << "  landmark disagreed: " << Text(d) << "\n";
}

// A value of the document, or the text it stands for where JSON has no form for it.
std::string Shown(const Report& report, const std::string& pointer) {
    const auto text = report.UnrepresentedTexts.find(pointer);
    return text != report.UnrepresentedTexts.end() ? text->second : Text(report.Document.at(Json::json_pointer(pointer)));
}

void WriteTableCharacter(const Report& report, const std::string& at, std::ostream& out) {
    const Json& c = report.Document.at(Json::json_pointer(at));
    if (c.is_null()) {
        out << "character: (not offered: the save's structure was not recognised)\n";
        return;
    }
    out << "character:\n";
    for (std::size_t i = 0; i < kHeroFields; ++i) {
        const CharacterField& field = CharacterFields()[i];
        if (!c.contains(Json::json_pointer(FieldPointer("", field)))) continue;
        out << "  " << std::left << std::setw(20) << field.Name << std::right << Shown(report, FieldPointer(at, field)) << "\n";
    }
    out << "  skills:\n";
    for (const Json& s : c["skills"])
        out << "    " << std::setw(2) << s["id"] << "  " << std::setw(2) << s["level"] << "/" << s["max"] << "  "
            << Text(s["name"]) << "\n";
}

// The player's global variables the table shows, where the module names them.
void WriteTablePlayerVariables(const Json& report, std::ostream& out) {
    if (!report.contains("globals") || !report["globals"].is_array()) return;
    for (const auto& [name, shown] : {std::pair{"player_honor", "honour"}, std::pair{"player_right_to_rule", "right to rule"}})
        for (const Json& g : report["globals"])
            if (g["name"] == name) out << shown << ": " << g["value"] << " (" << name << ", global variable " << g["index"] << ")\n";
}

// A faction as the window's list shows it: its identifier and name, or the name alone.
std::string FactionText(const Json& faction) {
    return faction["identifier"].is_null() ? Text(faction["name"]) : Text(faction["identifier"]) + "|" + Text(faction["name"]);
}

// The player's faction's relation with each other faction.
void WriteTableFactions(const Json& report, std::ostream& out) {
    const Json& factions = report["factions"];
    if (factions.is_null()) {
        out << "factions: (not offered: the save's structure was not recognised)\n";
        return;
    }
    const Json& player = report["player_faction"];
    if (player.is_null()) {
        out << "factions: " << factions.size() << " (the player's troop names none of them)\n";
        return;
    }
    const Json& own = factions[player.get<std::size_t>()];
    out << "factions: the player's faction " << player << " " << FactionText(own) << ", at war below 0:\n";
    for (const Json& f : factions) {
        const int faction = f["faction"].get<int>();
        if (faction == player) continue;
        const Json& stored = own["relations"][static_cast<std::size_t>(faction)];
        const int relation = stored.is_null() ? 0 : stored.get<int>();
        out << "  " << std::setw(3) << faction << "  " << std::setw(4) << (stored.is_null() ? "nan" : std::to_string(relation))
            << (relation < 0 ? "  war  " : "       ") << FactionText(f) << "\n";
    }
}

// A fief's entry: bound_to null but for a village.
Json FiefOf(const EditorState& state, std::size_t f) {
    const Fief& fief = state.Save.MapFiefs.List[f];
    return {{"party", fief.Party},
            {"identifier", fief.Identifier},
            {"name", Utf8(f < state.FiefNames.size() ? state.FiefNames[f] : fief.Name)},
            {"kind", std::string(FiefKindName(fief.Kind))},
            {"owner", fief.Lord},
            {"faction", fief.Faction},
            {"prosperity", fief.Prosperity},
            {"wealth", fief.Wealth},
            {"relation", fief.Relation},
            {"bound_to", fief.Kind == FiefKind::Village ? Json(fief.BoundTo) : Json()}};
}

// Every fief in record order; null when the save offers none.
Json FiefsOf(const EditorState& state) {
    if (!Offered(state.Save, RegionKindId::Fiefs)) return nullptr;
    Json fiefs = Json::array();
    for (std::size_t f = 0; f < state.Save.MapFiefs.List.size(); ++f) fiefs.push_back(FiefOf(state, f));
    return fiefs;
}

// A stack of a party as the JSON shows it, its troop named by the troop list.
Json StackOf(const TForm1& form, const StackValues& stack) {
    const RowList& troops = form.ListBox5.Items();
    const std::string row = stack.Troop >= 0 && stack.Troop < troops.Count() ? troops.Row(stack.Troop) : std::string();
    return {{"troop", stack.Troop},
            {"identifier", Utf8(row.substr(0, row.find_first_of("| ")))},
            {"name", Utf8(row)},
            {"count", stack.Count},
            {"wounded", stack.Wounded},
            {"prisoner", stack.Flags & 1}};
}

// The party's stacks as edited: the main party's the player's and its members; another
// party's as its edits left them, or as read.
Json StacksOf(const TForm1& form, const PartyLayout& party) {
    const SaveData& save = form.State.Save;
    std::vector<StackValues> stacks;
    if (const auto edited = save.PartyTroops.find(party.Id); edited != save.PartyTroops.end()) stacks = edited->second.Stacks;
    else
        for (const StackLayout& s : party.Stacks) stacks.push_back({s.Troop, s.Count, s.Wounded, s.Flags});
    if (party.Record == 0 && save.Members.Structured && !stacks.empty()) {
        stacks.resize(1);
        const Party& members = save.Members;
        for (int k = 1; k <= members.MemberCount; ++k)
            stacks.push_back({StrToInt(members.MemberTroop[k]), StrToInt(members.MemberNumber[k]),
                              StrToInt(members.MemberWounded[k]), StrToInt(members.MemberPrisoner[k])});
    }
    Json entries = Json::array();
    for (const StackValues& stack : stacks) entries.push_back(StackOf(form, stack));
    return entries;
}

// "war_party" for a lord's war party (party slot 0), null for another party but a fief.
Json PartyKindOf(const SaveData& save, const PartyLayout& party) {
    if (!party.Slots.Has(kPartyTypeSlot)) return nullptr;
    std::int64_t type = 0;
    const std::string_view bytes = save.Stream.Bytes();
    const auto pos = static_cast<std::size_t>(party.Slots.SlotPos(kPartyTypeSlot));
    if (pos + sizeof type > bytes.size()) return nullptr;
    std::memcpy(&type, bytes.data() + pos, sizeof type);
    return type == kLordWarParty ? Json("war_party") : Json();
}

// The party of that id with its stacks: a fief's entry, or what the walk knows of
// another party.
Json PartyOf(const TForm1& form, std::int32_t id) {
    const EditorState& state = form.State;
    const PartyLayout* party = state.Save.Layout.Party(id);
    if (party == nullptr) return nullptr;
    Json entry;
    if (const int f = state.Save.MapFiefs.Find(id); f >= 0) entry = FiefOf(state, static_cast<std::size_t>(f));
    else
        entry = {{"party", party->Id}, {"identifier", party->Identifier}, {"name", Utf8(party->Name)},
                 {"kind", PartyKindOf(state.Save, *party)}, {"faction", party->Faction}};
    entry["stacks"] = StacksOf(form, *party);
    return entry;
}

// A fief's line of the table.
void WriteTableFief(const Json& f, std::ostream& out) {
    out << "  " << std::setw(4) << Text(f["party"]) << "  " << std::left << std::setw(8) << Text(f["kind"]) << std::right
        << "  lord " << std::setw(4) << Text(f["owner"]) << "  faction " << std::setw(2) << Text(f["faction"]) << "  prosperity "
        << std::setw(3) << Text(f["prosperity"]) << "  " << Text(f["identifier"]) << "|" << Text(f["name"]) << "\n";
}

// The player's fiefs, and the party that --party shows.
void WriteTableFiefs(const Json& report, std::ostream& out) {
    if (report.contains("party")) {
        const Json& p = report["party"];
        out << "party:\n";
        if (!p.contains("owner")) out << "  " << p["party"] << "  " << Text(p["identifier"]) << "|" << Text(p["name"]) << "  faction " << p["faction"] << "\n";
        else WriteTableFief(p, out);
        for (std::size_t k = 0; k < p["stacks"].size(); ++k) {
            const Json& stack = p["stacks"][k];
            out << "  " << std::setw(3) << k + 1 << "  " << std::setw(5) << stack["count"] << " (" << stack["wounded"]
                << " wounded)  " << (stack["prisoner"].get<int>() != 0 ? "prisoner  " : "") << Text(stack["name"]) << "\n";
        }
    }
    const Json& fiefs = report["fiefs"];
    if (fiefs.is_null()) {
        out << "fiefs: (none offered)\n";
        return;
    }
    out << "fiefs of the player (of " << fiefs.size() << "):\n";
    for (const Json& f : fiefs)
        if (f["owner"] == kPlayerLord) WriteTableFief(f, out);
}

// ---- the table's lines of each section

void WriteTableRenown(const Report& made, std::ostream& out) {
    const Json& report = made.Document;
    const std::string noRenown = report.contains("renown_refused") && !report["renown_refused"].is_null()
                                     ? "(not offered: " + Text(report["renown_refused"]) + ")"
                                     : "(not found)";
    out << "renown: " << (report["renown"].is_null() ? noRenown : Text(report["renown"])) << "\n";
}

void WriteTablePlayer(const Report& made, std::ostream& out) {
    WriteTableCharacter(made, "/character", out);
    WriteTablePlayerVariables(made.Document, out);
}

void WriteTableSlots(const Report& made, std::ostream& out) {
    out << "slots (empty slots left out):\n";
    int empty = 0;
    for (const Json& s : made.Document["slots"]) {
        if (!s["item"].is_number_integer() || s["item"].get<std::int64_t>() == 0) {
            ++empty;
            continue;
        }
        out << "  " << std::setw(2) << s["slot"] << "  item " << std::setw(5) << s["item"] << "  modifier " << std::setw(3)
            << Text(s["modifier"]) << "  amount " << std::setw(4) << s["amount"] << "  " << Text(s["item_text"]) << "  /  "
            << Text(s["modifier_text"]) << "\n";
    }
    out << "  (" << empty << " empty)\n";
}

void WriteTableMembers(const Report& made, std::ostream& out) {
    const Json& report = made.Document;
    out << "members";
    if (!report["party_stacks"].is_null()) out << " (" << report["members"].size() << " listed of " << report["party_stacks"] << " stacks after the player's)";
    out << ":\n";
    for (const Json& m : report["members"]) {
        const bool prisoner = m["prisoner"] == 1;
        out << "  " << std::setw(2) << m["row"] << "  troop " << std::setw(5) << Text(m["troop"]) << "  x" << Text(m["count"])
            << " (" << Text(m["wounded"]) << " wounded)" << (m["hero"].get<bool>() ? "  hero" : "")
            << (prisoner ? "  prisoner  " : "  ") << Text(m["text"]) << "\n";
    }
}

using Value = std::optional<Json>;
using Sources = ReportSources;

// The sections of the kinds the editor began with, by kind, at their places in the
// document: after the load's own keys, renown, character, equipment, carried, heroes,
// slots, members, party_stacks, player_faction, factions, globals, fiefs, party.

constexpr ReportSection kRenownReport[] = {
    {"renown", 10,
     [](const Sources& s) -> Value {
         const SaveData& save = s.form.State.Save;
         return Offered(save, RegionKindId::Renown) ? IntegerOf(save.PlayerRenown.RenownText) : Json();
     },
     WriteTableRenown},
};

constexpr ReportSection kCharacterReport[] = {
    {"character", 20,
     [](const Sources& s) -> Value {
         const SaveData& save = s.form.State.Save;
         const auto hero = save.OtherHeroes.find(s.subject.troop);
         const Character& shown = s.subject.troop == 0 || hero == save.OtherHeroes.end() ? save.Player : hero->second;
         return CharacterOf(s.form.State, shown, "/character", s.made);
     },
     WriteTablePlayer},
    {"heroes", 50, [](const Sources& s) -> Value { return HeroesOf(s.form, s.loaded); }},
};

constexpr ReportSection kHeroItemSlotsReport[] = {
    {"equipment", 30, [](const Sources& s) -> Value { return ItemSlotsOf(s.form, s.subject.troop, SlotGroup::Equipped); }},
    {"carried", 40,
     [](const Sources& s) -> Value {
         if (s.subject.troop == 0) return std::nullopt;  // the player's carried slots are the inventory's
         return ItemSlotsOf(s.form, s.subject.troop, SlotGroup::Carried);
     }},
};

constexpr ReportSection kInventoryReport[] = {
    {"slots", 60, [](const Sources& s) -> Value { return SlotsOf(s.form); }, WriteTableSlots},
};

constexpr ReportSection kPartyReport[] = {
    {"members", 70, [](const Sources& s) -> Value { return MembersOf(s.form); }, WriteTableMembers},
    {"party_stacks", 80, [](const Sources& s) -> Value { return PartyStacksOf(s.form.State.Save); }},
};

constexpr ReportSection kFactionsReport[] = {
    {"player_faction", 90, [](const Sources& s) -> Value { return PlayerFactionOf(s.form.State.Save.Factions); }},
    {"factions", 100, [](const Sources& s) -> Value { return FactionsOf(s.form.State); },
     [](const Report& made, std::ostream& out) { WriteTableFactions(made.Document, out); }},
};

constexpr ReportSection kGlobalsReport[] = {
    {"globals", 110,
     [](const Sources& s) -> Value {
         if (!VariableNamesFile(s.form.State.Folders)) return std::nullopt;
         return GlobalsOf(s.form.State);
     }},
};

// The fiefs' lines show the party that --party shows too.
constexpr ReportSection kFiefsReport[] = {
    {"fiefs", 120, [](const Sources& s) -> Value { return FiefsOf(s.form.State); },
     [](const Report& made, std::ostream& out) { WriteTableFiefs(made.Document, out); }},
};

constexpr ReportSection kPartyTroopsReport[] = {
    {"party", 130,
     [](const Sources& s) -> Value {
         if (s.subject.party < 0) return std::nullopt;
         return PartyOf(s.form, s.subject.party);
     }},
};

// Every kind's sections, in the order of their places.
const std::vector<const ReportSection*>& Sections() {
    static const std::vector<const ReportSection*> sections = [] {
        std::vector<const ReportSection*> all;
        for (const KindView* view : KindViews())
            for (const ReportSection& section : view->Report) all.push_back(&section);
        std::ranges::stable_sort(all, {}, &ReportSection::Place);
        return all;
    }();
    return sections;
}

}  // namespace

std::span<const ReportSection> RenownReport() { return kRenownReport; }
std::span<const ReportSection> CharacterReport() { return kCharacterReport; }
std::span<const ReportSection> HeroItemSlotsReport() { return kHeroItemSlotsReport; }
std::span<const ReportSection> InventoryReport() { return kInventoryReport; }
std::span<const ReportSection> PartyReport() { return kPartyReport; }
std::span<const ReportSection> FactionsReport() { return kFactionsReport; }
std::span<const ReportSection> GlobalsReport() { return kGlobalsReport; }
std::span<const ReportSection> FiefsReport() { return kFiefsReport; }
std::span<const ReportSection> PartyTroopsReport() { return kPartyTroopsReport; }

Report MakeReport(const TForm1& form, const std::vector<std::string>& errors, const Subject& subject, const Report* loaded) {
    const EditorState& state = form.State;
    const SaveData& save = state.Save;
    Report made;
    Json& report = made.Document;
    // Errors after a complete load are the edit's; the load keeps its own outcome.
    report["load"] = OutcomeName(state.Load.Outcome);
    report["caption"] = Utf8(form.Label4.Caption());
    const std::string& error = !errors.empty() ? errors.back() : state.Load.Message;
    report["error"] = error.empty() ? Json() : Json(Utf8(error));
    const bool read = FileWasRead(save.Layout);
    report["structure"] = read ? StructureOf(save.Layout) : Json();
    if (read) AddPlacement(save.RegionPlacement, report);
    else report["placement"] = nullptr;
    const ReportSources sources{form, subject, loaded, made};
    for (const ReportSection* section : Sections())
        if (std::optional<Json> value = section->Value(sources)) report[section->Key] = std::move(*value);
    return made;
}

void WriteJson(const Report& report, std::ostream& out) {
    // Every text went through the code page's conversion, which replaces what it cannot
    // convert; the replacement here only guards the document itself.
    out << report.Document.dump() << "\n";
}

void WriteTable(const Report& made, std::ostream& out) {
    const Json& report = made.Document;
    out << "load: " << Text(report["load"]) << " (" << Text(report["caption"]) << ")\n";
    if (!report["error"].is_null()) out << "error: " << Text(report["error"]) << "\n";
    WriteTableStructure(report, out);
    for (const ReportSection* section : Sections())
        if (section->Table != nullptr) section->Table(made, out);
    if (report.contains("saved")) out << "saved: " << (report["saved"].get<bool>() ? "yes" : "no") << "\n";
}

}  // namespace vantorel

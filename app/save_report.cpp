#include "app/save_report.h"

#include "app/kind_parts.h"
#include "app/json_writer.h"
#include "catalog/variable_names.h"
#include "save/hero_item_edits.h"
#include "save/region_kinds.h"
#include "save/save_format.h"
#include "text/integer.h"
#include "text/codepage.h"
#include "text/utf8.h"

#include <rapidjson/pointer.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iomanip>
#include <optional>
#include <span>

namespace vantorel {

namespace {

using Node = rapidjson::Value;

// A text of the code page in UTF-8, trimmed.
std::string Utf8(std::string_view text) {
    std::string converted = SystemCodePage().ToUtf8(text);
    const std::string_view trimmed = TrimBlanks(converted);
    return trimmed.size() == converted.size() ? converted : std::string(trimmed);
}

}  // namespace

void PutCodePageText(JsonWriter& w, std::string_view text) {
    if (IsAscii(text)) Put(w, TrimBlanks(text));
    else Put(w, TrimBlanks(SystemCodePage().ToUtf8(text)));
}

namespace {

// A troop list's row ("trp_npc1|Borcha"), or nothing for a troop past the list.
std::string_view TroopRow(const RowList& troops, std::int32_t troop) {
    return troop >= 0 && troop < troops.Count() ? std::string_view(troops.Row(troop)) : std::string_view();
}

// The identifier of a troop list's row: up to its first "|" or blank.
std::string_view RowIdentifier(std::string_view row) { return row.substr(0, std::min(row.find('|'), row.find(' '))); }

// A decimal text of the tables as a number; none when it is none.
std::optional<std::int64_t> IntegerOf(const std::string& text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Not a number and the infinities have no JSON form: none.
std::optional<double> DecimalOf(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<std::string> RowText(const ListBox& list, std::optional<std::int64_t> row) {
    if (!row || *row < 0 || *row >= list.Items().Count()) return std::nullopt;
    return Utf8(list.Items().Row(static_cast<int>(*row)));
}

const char* OutcomeName(LoadOutcome outcome) {
    switch (outcome) {
    case LoadOutcome::Complete: return "complete";
    case LoadOutcome::NotRun:
    case LoadOutcome::Running:
    case LoadOutcome::Failed: return "failed";
    }
    return "failed";
}

bool FileWasRead(const SaveLayout& layout) { return layout.Version != 0 || layout.Exact || !layout.StoppedField.empty(); }

void PutStructure(JsonWriter& w, const SaveLayout& layout) {
    w.StartObject();
    PutMembers(w, "exact", layout.Exact, "version", layout.Version);
    if (!layout.Exact) PutMembers(w, "stopped_at", layout.StoppedPos, "stopped_field", Utf8(layout.StoppedField));
    w.EndObject();
}

void PutPlacement(JsonWriter& w, const Placement& placement) {
    PutMembers(w, "placement", placement.ByStructure ? "structure" : "landmarks", "disagreements", [&](JsonWriter& a) {
        a.StartArray();
        for (const std::string& d : placement.Disagreements) Put(a, Utf8(d));
        a.EndArray();
    });
    PutMembers(w, "renown_refused", placement.RenownRefusal.empty() ? std::nullopt : std::optional(Utf8(placement.RenownRefusal)));
}

// Where a field of the character lies in the document below the character's pointer.
std::string FieldPointer(const std::string& character, const CharacterField& field) {
    return character + (field.Group.empty() ? "" : "/" + std::string(field.Group)) + "/" + std::string(field.Name);
}

// A field's text as the document holds it: the face code as it stands, the numbers as
// numbers (null when the text is none). Writes nothing and says so when it is null.
bool PutField(JsonWriter& w, const CharacterField& field, const std::string& text) {
    if (field.Kind == FieldKind::FaceCode) {
        Put(w, text);
        return true;
    }
    if (field.Kind == FieldKind::Float) {
        const std::optional<double> value = DecimalOf(text);
        Put(w, value);
        return value.has_value();
    }
    const std::optional<std::int64_t> value = IntegerOf(text);
    Put(w, value);
    return value.has_value();
}

// The character at the document's pointer at: its fields in their groups (the fields of
// a group follow each other), the relation for a hero other than the player, and its skills.
void PutCharacter(JsonWriter& w, const EditorState& state, const Character& player, const std::string& at, Report& report) {
    if (!player.Offered) {
        w.Null();
        return;
    }
    w.StartObject();
    const std::size_t fields = player.Troop == 0 ? kCharacterFields : kHeroFields;
    std::string_view group;
    for (std::size_t i = 0; i < fields; ++i) {
        const CharacterField& field = CharacterFields()[i];
        if (field.Group != group) {
            if (!group.empty()) w.EndObject();
            group = field.Group;
            if (!group.empty()) {
                PutKey(w, group);
                w.StartObject();
            }
        }
        const std::string& text = player.FieldText[i];
        PutKey(w, field.Name);
        if (!PutField(w, field, text) && player.Has(static_cast<int>(i))) report.UnrepresentedTexts[FieldPointer(at, field)] = Utf8(text);
    }
    if (!group.empty()) w.EndObject();
    PutMembers(w, "skills", [&](JsonWriter& a) {
        a.StartArray();
        for (int s = 0; s < state.SkillNames.Count() && s < kSkillCount; ++s)
            PutObject(a, "id", s, "name", Utf8(state.SkillNames.Row(s)), "level", player.SkillLevel[static_cast<std::size_t>(s)],
                      "max", SkillLimit(state.Skills, s));
        a.EndArray();
    });
    w.EndObject();
}

void PutSlots(JsonWriter& w, const TForm1& form) {
    const Inventory& inventory = form.State.Save.PlayerInventory;
    w.StartArray();
    for (int k = 1; k <= kSlotCount; ++k) {
        const std::optional<std::int64_t> item = IntegerOf(inventory.SlotItem[k]), modifier = IntegerOf(inventory.SlotModifier[k]);
        PutObject(w, "slot", k, "item", item, "modifier", modifier, "item_text", RowText(form.ListBox1, item), "modifier_text",
                  RowText(form.ListBox3, modifier), "amount", SlotAmount(inventory, k));
    }
    w.EndArray();
}

// The members as loaded, each with its edits and its row's text; of a load that failed,
// those its member list showed.
void PutMembersList(JsonWriter& w, const TForm1& form) {
    const SaveData& save = form.State.Save;
    const Party& party = save.Members;
    const int listed = form.State.Load.Outcome == LoadOutcome::Complete ? party.MemberCount : form.ListBox4.Items().Count();
    w.StartArray();
    for (int k = 1; k <= party.MemberCount && k <= listed; ++k) {
        const std::optional<std::int64_t> troop = IntegerOf(party.MemberTroop[k]);
        const std::optional<std::int64_t> prisoner = IntegerOf(party.MemberPrisoner[k]);
        PutObject(w, "row", k, "troop", troop, "count", IntegerOf(party.MemberNumber[k]), "prisoner",
                  prisoner ? std::optional(*prisoner != 0) : std::nullopt, "wounded", IntegerOf(party.MemberWounded[k]), "hero",
                  troop.has_value() && save.Layout.IsHero(static_cast<std::int32_t>(*troop)), "text",
                  Utf8(form.MemberRowText(k)));
    }
    w.EndArray();
}

// A loaded hero's value of the field, or the one the image holds; none when neither does.
std::optional<std::int64_t> HeroValue(const SaveData& save, const HeroTroop& hero, int field) {
    const Character* loaded = hero.Troop == 0 ? &save.Player : nullptr;
    if (const auto other = save.OtherHeroes.find(hero.Troop); other != save.OtherHeroes.end()) loaded = &other->second;
    return HeroFieldValue(loaded, save.Stream.Bytes(), hero, field);
}

// The member of that key of an object; null when there is none.
const Node& At(const Node& value, const char* key) {
    static const Node none;
    if (!value.IsObject()) return none;
    const auto member = value.FindMember(key);
    return member == value.MemberEnd() ? none : member->value;
}

// The element of an array; null when there is none.
const Node& At(const Node& value, std::size_t index) {
    static const Node none;
    return value.IsArray() && index < value.Size() ? value[static_cast<rapidjson::SizeType>(index)] : none;
}

// The elements of an array; none for any other value.
std::span<const Node> Elements(const Node& value) {
    if (!value.IsArray()) return {};
    return {value.Begin(), value.Size()};
}

// Every hero of the save in troop order, with its level and its relation to the player;
// a value the image no longer holds is the loaded report's.
void PutHeroes(JsonWriter& w, const TForm1& form, const Report* loaded) {
    const SaveData& save = form.State.Save;
    if (!save.Player.Offered) {
        w.Null();
        return;
    }
    rapidjson::Document before;
    if (loaded != nullptr) before.Parse(loaded->Text.data(), loaded->Text.size());
    const Node& loadedHeroes = At(before, "heroes");
    std::vector<bool> inParty(save.Layout.TroopHero.size(), false);
    for (const StackLayout& stack : save.Layout.Stacks()) {
        const std::int32_t troop = stack.Troop;
        if (troop >= 0 && static_cast<std::size_t>(troop) < inParty.size()) inParty[static_cast<std::size_t>(troop)] = true;
    }
    const RowList& troops = form.ListBox5.Items();
    const int levelField = FindCharacterField("level");
    // The value, or the loaded report's of the hero when there is none.
    const auto valueOr = [&](std::size_t i, const char* key, std::optional<std::int64_t> value) {
        return [&loadedHeroes, i, key, value](JsonWriter& v) {
            if (value) Put(v, *value);
            else Put(v, At(At(loadedHeroes, i), key));
        };
    };
    w.StartArray();
    for (std::size_t i = 0; i < save.Layout.Heroes.size(); ++i) {
        const HeroTroop& hero = save.Layout.Heroes[i];
        const std::string_view row = TroopRow(troops, hero.Troop);
        // The player's name is the header's; another hero's as the editor names him.
        const std::string name = hero.Troop == 0 && !save.Layout.PlayerName.empty() ? save.Layout.PlayerName
                                                                                   : form.State.TroopName(troops, hero.Troop);
        const std::optional<std::int64_t> relation =
            hero.Troop != 0 && hero.NumSlots > kRelationSlot ? HeroValue(save, hero, kRelationField) : std::nullopt;
        const auto text = [](std::string_view t) { return [t](JsonWriter& v) { PutCodePageText(v, t); }; };
        PutObject(w, "troop", hero.Troop, "identifier", text(RowIdentifier(row)), "name", text(name),
                  "in_party", static_cast<bool>(inParty[static_cast<std::size_t>(hero.Troop)]), "level",
                  valueOr(i, "level", HeroValue(save, hero, levelField)), "relation", valueOr(i, "relation", relation));
    }
    w.EndArray();
}

// A hero's slot as the JSON shows it: like the inventory's slots.
void PutSlot(JsonWriter& w, const TForm1& form, std::int32_t troop, HeroSlot slot) {
    const SlotContent content = HeroSlotContent(form.State.Save, troop, slot);
    w.StartObject();
    PutMembers(w, "slot", slot.K);
    if (slot.Group == SlotGroup::Equipped) PutMembers(w, "kind", SlotKindName(KindOf(slot)));
    PutMembers(w, "item", content.Item, "modifier", content.Modifier, "amount", content.Amount, "item_text",
               RowText(form.ListBox1, content.Item), "modifier_text", RowText(form.ListBox3, content.Modifier));
    w.EndObject();
}

// The hero's slots of the group, when its slots were read; null otherwise.
void PutItemSlots(JsonWriter& w, const TForm1& form, std::int32_t troop, SlotGroup group) {
    if (!form.State.Save.HeroItemSlots.contains(troop)) {
        w.Null();
        return;
    }
    w.StartArray();
    const int count = group == SlotGroup::Equipped ? kEquippedSlotCount : kSlotCount;
    for (int k = 1; k <= count; ++k) PutSlot(w, form, troop, {group, k});
    w.EndArray();
}

// The stacks after the player's that the party really has; the members list at most 49.
std::optional<std::int64_t> PartyStacksOf(const SaveData& save) {
    if (!save.Members.Structured) return std::nullopt;
    return static_cast<std::int64_t>(save.Layout.Stacks().size()) - 1;
}

// Every faction with its relation to each, in the save's order; null when the
// relations are not offered, or a failed load left them without their names.
void PutFactions(JsonWriter& w, const EditorState& state) {
    const FactionRelations& relations = state.Save.Factions;
    if (!relations.Offered || state.FactionNames.size() != static_cast<std::size_t>(relations.Count())) {
        w.Null();
        return;
    }
    w.StartArray();
    for (int a = 0; a < relations.Count(); ++a) {
        const FactionName& name = state.FactionNames[static_cast<std::size_t>(a)];
        PutObject(w, "faction", a, "identifier", name.Identifier.empty() ? std::nullopt : std::optional(Utf8(name.Identifier)), "name",
                  Utf8(name.Name), "relations", [&](JsonWriter& row) {
                      row.StartArray();
                      for (int b = 0; b < relations.Count(); ++b)  // NaN: null
                          Put(row, RelationIsNumber(relations, a, b) ? std::optional(FactionRelation(relations, a, b)) : std::nullopt);
                      row.EndArray();
                  });
    }
    w.EndArray();
}

std::optional<std::int64_t> PlayerFactionOf(const FactionRelations& relations) {
    if (!relations.Offered || relations.PlayerFaction < 0) return std::nullopt;
    return relations.PlayerFaction;
}

// Every value the module names, with its index and name; null when the values are not
// offered.
void PutGlobals(JsonWriter& w, const EditorState& state) {
    const GlobalVariables& globals = state.Save.Globals;
    if (!globals.Offered) {
        w.Null();
        return;
    }
    w.StartArray();
    for (std::size_t k = 0; k < state.VariableNames.size(); ++k) {
        const std::string_view name = state.VariableNames[k];
        PutObject(w, "index", k, "name", [name](JsonWriter& v) { PutCodePageText(v, name); }, "value",
                  GlobalValue(globals, static_cast<int>(k)));
    }
    w.EndArray();
}

// A fief's members: bound_to null but for a village.
void PutFiefMembers(JsonWriter& w, const EditorState& state, std::size_t f) {
    const Fief& fief = state.Save.MapFiefs.List[f];
    PutMembers(w, "party", fief.Party, "identifier", Utf8(fief.Identifier), "name",
               Utf8(f < state.FiefNames.size() ? state.FiefNames[f] : fief.Name), "kind", FiefKindName(fief.Kind), "owner",
               fief.Lord, "faction", fief.Faction, "prosperity", fief.Prosperity, "wealth", fief.Wealth, "relation",
               fief.Relation, "bound_to", fief.Kind == FiefKind::Village ? std::optional(fief.BoundTo) : std::nullopt);
}

// Every fief in record order; null when the save offers none.
void PutFiefs(JsonWriter& w, const EditorState& state) {
    if (!Offered(state.Save, RegionKindId::Fiefs)) {
        w.Null();
        return;
    }
    w.StartArray();
    for (std::size_t f = 0; f < state.Save.MapFiefs.List.size(); ++f) {
        w.StartObject();
        PutFiefMembers(w, state, f);
        w.EndObject();
    }
    w.EndArray();
}

// A stack of a party as the JSON shows it, its troop named by the troop list.
void PutStack(JsonWriter& w, const TForm1& form, const StackValues& stack) {
    const std::string_view row = TroopRow(form.ListBox5.Items(), stack.Troop);
    PutObject(w, "troop", stack.Troop, "identifier", Utf8(RowIdentifier(row)), "name", Utf8(row), "count",
              stack.Count, "wounded", stack.Wounded, "prisoner", IsPrisonerStack(stack));
}

// The party's stacks as edited: the main party's the player's and its members; another
// party's as its edits left them, or as read.
void PutStacks(JsonWriter& w, const TForm1& form, const PartyLayout& party) {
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
    w.StartArray();
    for (const StackValues& stack : stacks) PutStack(w, form, stack);
    w.EndArray();
}

// "war_party" for a lord's war party (party slot 0), null for another party but a fief.
std::optional<std::string_view> PartyKindOf(const SaveData& save, const PartyLayout& party) {
    return IsLordWarParty(save.Stream.Bytes(), party) ? std::optional<std::string_view>("war_party") : std::nullopt;
}

// The party of that id with its stacks: a fief's entry, or what the walk knows of
// another party.
void PutParty(JsonWriter& w, const TForm1& form, std::int32_t id) {
    const EditorState& state = form.State;
    const PartyLayout* party = state.Save.Layout.Party(id);
    if (party == nullptr) {
        w.Null();
        return;
    }
    w.StartObject();
    if (const int f = state.Save.MapFiefs.Find(id); f >= 0) PutFiefMembers(w, state, static_cast<std::size_t>(f));
    else
        PutMembers(w, "party", party->Id, "identifier", Utf8(party->Identifier), "name", Utf8(party->Name), "kind",
                   PartyKindOf(state.Save, *party), "faction", party->Faction);
    PutMembers(w, "stacks", [&](JsonWriter& s) { PutStacks(s, form, *party); });
    w.EndObject();
}

// A value as the table shows it: a text as it stands, "?" for null.
std::string Text(const Node& value) {
    if (value.IsNull()) return "?";
    if (value.IsString()) return std::string(value.GetString(), value.GetStringLength());
    return JsonText(value);
}

std::int64_t IntegerIn(const Node& value) { return value.IsInt64() ? value.GetInt64() : 0; }

void WriteTableStructure(const Node& report, std::ostream& out) {
    const Node& s = At(report, "structure");
    if (s.IsNull()) return;
    out << "structure: " << (At(s, "exact").IsTrue() ? "exact" : "not recognised") << " (version " << Text(At(s, "version")) << ")";
    if (s.HasMember("stopped_at")) out << ", the walk stopped at " << Text(At(s, "stopped_at")) << ": " << Text(At(s, "stopped_field"));
    out << "\nplacement: " << Text(At(report, "placement")) << "\n";
    for (const Node& d : Elements(At(report, "disagreements"))) out << "  landmark disagreed: " << Text(d) << "\n";
}

// A value of the document, or the text it stands for where JSON has no form for it.
std::string Shown(const Report& report, const Node& document, const std::string& pointer) {
    const auto text = report.UnrepresentedTexts.find(pointer);
    if (text != report.UnrepresentedTexts.end()) return text->second;
    const Node* value = rapidjson::Pointer(pointer.c_str()).Get(document);
    return value == nullptr ? "?" : Text(*value);
}

void WriteTableCharacter(const Report& report, const Node& document, const std::string& at, std::ostream& out) {
    const Node* c = rapidjson::Pointer(at.c_str()).Get(document);
    if (c == nullptr || c->IsNull()) {
        out << "character: (not offered: the save's structure was not recognised)\n";
        return;
    }
    out << "character:\n";
    for (std::size_t i = 0; i < kHeroFields; ++i) {
        const CharacterField& field = CharacterFields()[i];
        if (rapidjson::Pointer(FieldPointer("", field).c_str()).Get(*c) == nullptr) continue;
        out << "  " << std::left << std::setw(20) << field.Name << std::right << Shown(report, document, FieldPointer(at, field)) << "\n";
    }
    out << "  skills:\n";
    for (const Node& s : Elements(At(*c, "skills")))
        out << "    " << Text(At(s, "id")) << "  " << Text(At(s, "level")) << "/" << Text(At(s, "max")) << "  " << Text(At(s, "name"))
            << "\n";
}

// The player's global variables the table shows, where the module names them.
void WriteTablePlayerVariables(const Node& report, std::ostream& out) {
    const Node& globals = At(report, "globals");
    for (const auto& [name, shown] : kPlayerVariables)
        for (const Node& g : Elements(globals))
            if (At(g, "name").IsString() && std::string_view(At(g, "name").GetString()) == name)
                out << shown << ": " << Text(At(g, "value")) << " (" << name << ", global variable " << Text(At(g, "index")) << ")\n";
}

// A faction as the window's list shows it: its identifier and name, or the name alone.
std::string FactionText(const Node& faction) {
    const Node& identifier = At(faction, "identifier");
    return identifier.IsNull() ? Text(At(faction, "name")) : Text(identifier) + "|" + Text(At(faction, "name"));
}

// The player's faction's relation with each other faction.
void WriteTableFactions(const Node& report, std::ostream& out) {
    const Node& factions = At(report, "factions");
    if (factions.IsNull()) {
        out << "factions: (not offered: the save's structure was not recognised)\n";
        return;
    }
    const Node& player = At(report, "player_faction");
    if (player.IsNull()) {
        out << "factions: " << Elements(factions).size() << " (the player's troop names none of them)\n";
        return;
    }
    const Node& own = At(factions, static_cast<std::size_t>(IntegerIn(player)));
    out << "factions: the player's faction " << Text(player) << " " << FactionText(own) << ", at war below 0:\n";
    for (const Node& f : Elements(factions)) {
        const std::int64_t faction = IntegerIn(At(f, "faction"));
        if (faction == IntegerIn(player)) continue;
        const Node& stored = At(At(own, "relations"), static_cast<std::size_t>(faction));
        const std::int64_t relation = stored.IsNull() ? 0 : IntegerIn(stored);
        out << "  " << std::setw(3) << faction << "  " << std::setw(4) << (stored.IsNull() ? "nan" : std::to_string(relation))
            << (relation < 0 ? "  war  " : "       ") << FactionText(f) << "\n";
    }
}

// A fief's line of the table.
void WriteTableFief(const Node& f, std::ostream& out) {
    out << "  " << std::setw(4) << Text(At(f, "party")) << "  " << std::left << std::setw(8) << Text(At(f, "kind")) << std::right
        << "  lord " << std::setw(4) << Text(At(f, "owner")) << "  faction " << std::setw(2) << Text(At(f, "faction"))
        << "  prosperity " << std::setw(3) << Text(At(f, "prosperity")) << "  " << Text(At(f, "identifier")) << "|"
        << Text(At(f, "name")) << "\n";
}

// The player's fiefs, and the party that --party shows.
void WriteTableFiefs(const Node& report, std::ostream& out) {
    if (report.HasMember("party")) {
        const Node& p = At(report, "party");
        out << "party:\n";
        if (!p.HasMember("owner"))
            out << "  " << Text(At(p, "party")) << "  " << Text(At(p, "identifier")) << "|" << Text(At(p, "name")) << "  faction "
                << Text(At(p, "faction")) << "\n";
        else WriteTableFief(p, out);
        const std::span<const Node> stacks = Elements(At(p, "stacks"));
        for (std::size_t k = 0; k < stacks.size(); ++k) {
            const Node& stack = stacks[k];
            out << "  " << std::setw(3) << k + 1 << "  " << Text(At(stack, "count")) << " (" << Text(At(stack, "wounded"))
                << " wounded)  " << (At(stack, "prisoner").IsTrue() ? "prisoner  " : "") << Text(At(stack, "name")) << "\n";
        }
    }
    const Node& fiefs = At(report, "fiefs");
    if (fiefs.IsNull()) {
        out << "fiefs: (none offered)\n";
        return;
    }
    out << "fiefs of the player (of " << Elements(fiefs).size() << "):\n";
    for (const Node& f : Elements(fiefs))
        if (IntegerIn(At(f, "owner")) == kPlayerLord) WriteTableFief(f, out);
}

// ---- the table's lines of each section

void WriteTableRenown(const Report&, const Node& report, std::ostream& out) {
    const std::string noRenown = !At(report, "renown_refused").IsNull() ? "(not offered: " + Text(At(report, "renown_refused")) + ")"
                                                                         : "(not found)";
    out << "renown: " << (At(report, "renown").IsNull() ? noRenown : Text(At(report, "renown"))) << "\n";
}

void WriteTablePlayer(const Report& made, const Node& report, std::ostream& out) {
    WriteTableCharacter(made, report, "/character", out);
    WriteTablePlayerVariables(report, out);
}

void WriteTableSlots(const Report&, const Node& report, std::ostream& out) {
    out << "slots (empty slots left out):\n";
    int empty = 0;
    for (const Node& s : Elements(At(report, "slots"))) {
        if (!At(s, "item").IsInt64() || IntegerIn(At(s, "item")) == 0) {
            ++empty;
            continue;
        }
        out << "  " << Text(At(s, "slot")) << "  item " << Text(At(s, "item")) << "  modifier " << std::setw(3)
            << Text(At(s, "modifier")) << "  amount " << Text(At(s, "amount")) << "  " << Text(At(s, "item_text")) << "  /  "
            << Text(At(s, "modifier_text")) << "\n";
    }
    out << "  (" << empty << " empty)\n";
}

void WriteTableMembers(const Report&, const Node& report, std::ostream& out) {
    out << "members";
    if (!At(report, "party_stacks").IsNull())
        out << " (" << Elements(At(report, "members")).size() << " listed of " << Text(At(report, "party_stacks"))
            << " stacks after the player's)";
    out << ":\n";
    for (const Node& m : Elements(At(report, "members"))) {
        const bool prisoner = At(m, "prisoner").IsTrue();
        out << "  " << Text(At(m, "row")) << "  troop " << std::setw(5) << Text(At(m, "troop")) << "  x" << Text(At(m, "count"))
            << " (" << Text(At(m, "wounded")) << " wounded)" << (At(m, "hero").IsTrue() ? "  hero" : "")
            << (prisoner ? "  prisoner  " : "  ") << Text(At(m, "text")) << "\n";
    }
}

using Sources = ReportSources;

// The sections of the kinds the editor began with, by kind, at their places in the
// document: after the load's own keys, renown, character, equipment, carried, heroes,
// slots, members, party_stacks, player_faction, factions, globals, fiefs, party.

constexpr ReportSection kRenownReport[] = {
    {"renown", 10,
     [](JsonWriter& w, const Sources& s) {
         const SaveData& save = s.form.State.Save;
         Put(w, Offered(save, RegionKindId::Renown) ? IntegerOf(save.PlayerRenown.RenownText) : std::nullopt);
     },
     WriteTableRenown},
};

constexpr ReportSection kCharacterReport[] = {
    {"character", 20,
     [](JsonWriter& w, const Sources& s) {
         const SaveData& save = s.form.State.Save;
         const auto hero = save.OtherHeroes.find(s.subject.troop);
         const Character& shown = s.subject.troop == 0 || hero == save.OtherHeroes.end() ? save.Player : hero->second;
         PutCharacter(w, s.form.State, shown, "/character", s.made);
     },
     WriteTablePlayer},
    {"heroes", 50, [](JsonWriter& w, const Sources& s) { PutHeroes(w, s.form, s.loaded); }},
};

constexpr ReportSection kHeroItemSlotsReport[] = {
    {"equipment", 30, [](JsonWriter& w, const Sources& s) { PutItemSlots(w, s.form, s.subject.troop, SlotGroup::Equipped); }},
    // The player's carried slots are the inventory's.
    {"carried", 40, [](JsonWriter& w, const Sources& s) { PutItemSlots(w, s.form, s.subject.troop, SlotGroup::Carried); }, nullptr,
     [](const Sources& s) { return s.subject.troop != 0; }},
};

constexpr ReportSection kInventoryReport[] = {
    {"slots", 60, [](JsonWriter& w, const Sources& s) { PutSlots(w, s.form); }, WriteTableSlots},
};

constexpr ReportSection kPartyReport[] = {
    {"members", 70, [](JsonWriter& w, const Sources& s) { PutMembersList(w, s.form); }, WriteTableMembers},
    {"party_stacks", 80, [](JsonWriter& w, const Sources& s) { Put(w, PartyStacksOf(s.form.State.Save)); }},
};

constexpr ReportSection kFactionsReport[] = {
    {"player_faction", 90, [](JsonWriter& w, const Sources& s) { Put(w, PlayerFactionOf(s.form.State.Save.Factions)); }},
    {"factions", 100, [](JsonWriter& w, const Sources& s) { PutFactions(w, s.form.State); },
     [](const Report&, const Node& report, std::ostream& out) { WriteTableFactions(report, out); }},
};

constexpr ReportSection kGlobalsReport[] = {
    {"globals", 110, [](JsonWriter& w, const Sources& s) { PutGlobals(w, s.form.State); }, nullptr,
     [](const Sources& s) { return VariableNamesFile(s.form.State.Folders).has_value(); }},
};

// The fiefs' lines show the party that --party shows too.
constexpr ReportSection kFiefsReport[] = {
    {"fiefs", 120, [](JsonWriter& w, const Sources& s) { PutFiefs(w, s.form.State); },
     [](const Report&, const Node& report, std::ostream& out) { WriteTableFiefs(report, out); }},
};

constexpr ReportSection kPartyTroopsReport[] = {
    {"party", 130, [](JsonWriter& w, const Sources& s) { PutParty(w, s.form, s.subject.party); }, nullptr,
     [](const Sources& s) { return s.subject.party >= 0; }},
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

Report MakeReport(const TForm1& form, const std::vector<std::string>& errors, const Subject& subject, const Report* loaded,
                  std::optional<bool> saved) {
    const EditorState& state = form.State;
    const SaveData& save = state.Save;
    Report made;
    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    w.StartObject();
    // Errors after a complete load are the edit's; the load keeps its own outcome.
    const std::string& error = !errors.empty() ? errors.back() : state.Load.Message;
    PutMembers(w, "load", OutcomeName(state.Load.Outcome), "caption",
               form.Label4.Visible() ? std::optional(Utf8(form.Label4.Caption())) : std::nullopt, "error",
               error.empty() ? std::nullopt : std::optional(Utf8(error)));
    const bool read = FileWasRead(save.Layout);
    PutKey(w, "structure");
    if (read) {
        PutStructure(w, save.Layout);
        PutPlacement(w, save.RegionPlacement);
    } else {
        w.Null();
        PutMembers(w, "placement", nullptr);
    }
    const ReportSources sources{form, subject, loaded, made};
    for (const ReportSection* section : Sections()) {
        if (section->Shown != nullptr && !section->Shown(sources)) continue;
        PutKey(w, section->Key);
        section->Write(w, sources);
    }
    if (saved) PutMembers(w, "saved", *saved);
    w.EndObject();
    made.Text.assign(buffer.GetString(), buffer.GetSize());
    return made;
}

void WriteJson(const Report& report, std::ostream& out) { out << report.Text << "\n"; }

void WriteTable(const Report& made, std::ostream& out) {
    rapidjson::Document document;
    document.Parse(made.Text.data(), made.Text.size());
    const Node& report = document;
    out << "load: " << Text(At(report, "load"));
    if (!At(report, "caption").IsNull()) out << " (" << Text(At(report, "caption")) << ")";
    out << "\n";
    if (!At(report, "error").IsNull()) out << "error: " << Text(At(report, "error")) << "\n";
    WriteTableStructure(report, out);
    for (const ReportSection* section : Sections())
        if (section->Table != nullptr) section->Table(made, report, out);
    if (report.HasMember("saved")) out << "saved: " << (At(report, "saved").IsTrue() ? "yes" : "no") << "\n";
}

}  // namespace vantorel

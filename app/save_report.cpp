#include "app/save_report.h"

#include "app/Unit2.h"
#include "text/codepage.h"
#include "text/error.h"
#include "text/integer.h"

#include <cstdio>
#include <iomanip>

namespace vantorel {

namespace {

std::string Utf8(const std::string& text) { return SystemCodePage().ToUtf8(text); }

std::optional<long> IdOf(const std::string& text) {
    if (text.empty()) return std::nullopt;
    try {
        return StrToInt(text);
    } catch (const EditorError&) {
        return std::nullopt;
    }
}

std::optional<std::string> RowText(const ListBox& list, std::optional<long> row) {
    if (!row || *row < 0 || *row >= list.Items().Count()) return std::nullopt;
    return Utf8(list.Items().Row(static_cast<int>(*row)));
}

const char* OutcomeName(LoadOutcome outcome) {
    switch (outcome) {
    case LoadOutcome::Complete: return "complete";
    case LoadOutcome::Ended: return "ended";
    case LoadOutcome::Failed: return "failed";
    }
    return "";
}

std::string JsonString(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

template <typename T>
std::string JsonOptional(const std::optional<T>& value) {
    if (!value) return "null";
    if constexpr (std::is_same_v<T, std::string>) return JsonString(*value);
    else if constexpr (std::is_same_v<T, bool>) return *value ? "true" : "false";
    else return std::to_string(*value);
}

std::optional<StructureReport> StructureOf(const SaveData& save) {
    if (save.Layout.Version == 0 && !save.Layout.Exact && save.Layout.StoppedField.empty()) return std::nullopt;
    StructureReport structure{save.Layout.Exact, save.Layout.Version, std::nullopt, std::nullopt};
    if (!structure.exact) {
        structure.stoppedAt = save.Layout.StoppedAt;
        structure.stoppedField = save.Layout.StoppedField;
    }
    return structure;
}

PlacementReport PlacementOf(const SaveData& save) {
    PlacementReport placement{save.RegionPlacement.ByStructure, save.RegionPlacement.Disagreements, std::nullopt};
    if (!save.RegionPlacement.RenownRefusal.empty()) placement.renownRefusal = save.RegionPlacement.RenownRefusal;
    return placement;
}

std::optional<CharacterReport> CharacterOf(const EditorState& state) {
    const Character& player = state.Save.Player;
    if (!player.Offered) return std::nullopt;
    CharacterReport character;
    for (std::size_t i = 0; i < kCharacterFields; ++i)
        character.fields.emplace_back(CharacterFields()[i].Name, player.FieldText[i]);
    for (int s = 0; s < state.SkillNames.Count() && s < kSkillCount; ++s)
        character.skills.push_back({s, Utf8(state.SkillNames.Row(s)), player.SkillLevel[static_cast<std::size_t>(s)], SkillLimit(s)});
    return character;
}

// The fields from first to last as members of one JSON object.
void WriteJsonFields(const CharacterReport& c, std::size_t first, std::size_t last, std::ostream& out) {
    for (std::size_t i = first; i < last; ++i)
        out << (i == first ? "" : ", ") << JsonString(c.fields[i].first) << ": " << c.fields[i].second;
}

void WriteJsonCharacter(const Report& report, std::ostream& out) {
    out << ", \"character\": ";
    if (!report.character) {
        out << "null";
        return;
    }
    const CharacterReport& c = *report.character;
    out << "{";
    WriteJsonFields(c, 0, 7, out);
    out << ", \"attributes\": {";
    WriteJsonFields(c, 7, 11, out);
    out << "}, \"proficiencies\": {";
    WriteJsonFields(c, 11, kCharacterFields, out);
    out << "}, \"skills\": [";
    for (std::size_t i = 0; i < c.skills.size(); ++i) {
        const SkillReport& s = c.skills[i];
        out << (i == 0 ? "" : ", ") << "{\"id\": " << s.id << ", \"name\": " << JsonString(s.name)
            << ", \"level\": " << s.level << ", \"max\": " << s.max << "}";
    }
    out << "]}";
}

void WriteTableCharacter(const Report& report, std::ostream& out) {
    if (!report.character) {
        out << "character: (not offered: the save's structure was not recognised)\n";
        return;
    }
    out << "character:\n";
    for (const auto& [name, value] : report.character->fields) out << "  " << std::left << std::setw(20) << name << std::right << value << "\n";
    out << "  skills:\n";
    for (const SkillReport& s : report.character->skills)
        out << "    " << std::setw(2) << s.id << "  " << std::setw(2) << s.level << "/" << s.max << "  " << s.name << "\n";
}

void WriteJsonStrings(const std::vector<std::string>& texts, std::ostream& out) {
    out << "[";
    for (std::size_t i = 0; i < texts.size(); ++i) out << (i == 0 ? "" : ", ") << JsonString(texts[i]);
    out << "]";
}

void WriteJsonStructure(const Report& report, std::ostream& out) {
    out << ", \"structure\": ";
    if (!report.structure) {
        out << "null";
    } else {
        const StructureReport& s = *report.structure;
        out << "{\"exact\": " << (s.exact ? "true" : "false") << ", \"version\": " << s.version;
        if (s.stoppedAt) out << ", \"stopped_at\": " << *s.stoppedAt << ", \"stopped_field\": " << JsonString(*s.stoppedField);
        out << "}";
    }
    out << ", \"placement\": ";
    if (!report.placement) {
        out << "null";
    } else {
        out << JsonString(report.placement->byStructure ? "structure" : "landmarks") << ", \"disagreements\": ";
        WriteJsonStrings(report.placement->disagreements, out);
        out << ", \"renown_refused\": " << JsonOptional(report.placement->renownRefusal);
    }
}

void WriteTableStructure(const Report& report, std::ostream& out) {
    if (!report.structure) return;
    const StructureReport& s = *report.structure;
    out << "structure: " << (s.exact ? "exact" : "not recognised") << " (version " << s.version << ")";
    if (s.stoppedAt) out << ", the walk stopped at " << *s.stoppedAt << ": " << *s.stoppedField;
    out << "\nplacement: " << (report.placement->byStructure ? "structure" : "landmarks") << "\n";
    for (const std::string& d : report.placement->disagreements) out << "  landmark disagreed: " << d << "\n";
}

}  // namespace

Report MakeReport(const TForm1& form, const HeadlessApp& app) {
    const EditorState& state = Unit1State();
    Report report;
    // The load disables its button only when it completes; an error shown at any point,
    // even after that, means it failed.
    report.load = !app.errors.empty()      ? LoadOutcome::Failed
                  : !form.Button1.Enabled() ? LoadOutcome::Complete
                                            : LoadOutcome::Ended;
    report.caption = Utf8(form.Label4.Caption());
    if (!app.errors.empty()) report.error = Utf8(app.errors.back());
    report.structure = StructureOf(state.Save);
    if (report.structure) report.placement = PlacementOf(state.Save);
    if (state.Save.PlayerRenown.Found()) report.renown = Utf8(state.Save.PlayerRenown.RenownText);
    report.character = CharacterOf(state);
    for (int k = 1; k <= kSlotCount; ++k) {
        SlotReport slot{k, IdOf(state.Save.PlayerInventory.SlotItem[k]), IdOf(state.Save.PlayerInventory.SlotModifier[k]), {}, {},
                        SlotAmount(state.Save.PlayerInventory, k)};
        slot.itemText = RowText(form.ListBox1, slot.item);
        slot.modifierText = RowText(form.ListBox3, slot.modifier);
        report.slots.push_back(slot);
    }
    const Party& party = state.Save.Members;
    for (int k = 1; k <= party.MemberCount && k <= form.ListBox4.Items().Count(); ++k) {
        const std::optional<long> troop = IdOf(party.MemberTroop[k]);
        report.members.push_back({k, troop, Utf8(party.MemberNumber[k]), Utf8(party.MemberPrisoner[k]),
                                  Utf8(form.ListBox4.Items().Row(k - 1)), Utf8(party.MemberWounded[k]),
                                  troop && state.Save.Layout.IsHero(static_cast<std::int32_t>(*troop))});
    }
    return report;
}

void WriteJson(const Report& report, std::ostream& out) {
    out << "{\"load\": " << JsonString(OutcomeName(report.load)) << ", \"caption\": " << JsonString(report.caption)
        << ", \"error\": " << JsonOptional(report.error);
    WriteJsonStructure(report, out);
    out << ", \"renown\": " << JsonOptional(report.renown);
    WriteJsonCharacter(report, out);
    out << ", \"slots\": [";
    for (const SlotReport& s : report.slots) {
        out << (s.slot == 1 ? "" : ", ") << "{\"slot\": " << s.slot << ", \"item\": " << JsonOptional(s.item)
            << ", \"modifier\": " << JsonOptional(s.modifier) << ", \"item_text\": " << JsonOptional(s.itemText)
            << ", \"modifier_text\": " << JsonOptional(s.modifierText) << ", \"amount\": " << s.amount << "}";
    }
    out << "], \"members\": [";
    for (const MemberReport& m : report.members) {
        out << (m.row == 1 ? "" : ", ") << "{\"row\": " << m.row << ", \"troop\": " << JsonOptional(m.troop)
            << ", \"count\": " << JsonString(m.count) << ", \"prisoner\": " << JsonString(m.prisoner)
            << ", \"wounded\": " << JsonString(m.wounded) << ", \"hero\": " << (m.hero ? "true" : "false")
            << ", \"text\": " << JsonString(m.text) << "}";
    }
    out << "]";
    if (report.saved) out << ", \"saved\": " << JsonOptional(report.saved);
    out << "}\n";
}

void WriteTable(const Report& report, std::ostream& out) {
    out << "load: " << OutcomeName(report.load) << " (" << report.caption << ")\n";
    if (report.error) out << "error: " << *report.error << "\n";
    WriteTableStructure(report, out);
    const std::string noRenown = report.placement && report.placement->renownRefusal
                                     ? "(not offered: " + *report.placement->renownRefusal + ")"
                                     : "(not found)";
    out << "renown: " << report.renown.value_or(noRenown) << "\n";
    WriteTableCharacter(report, out);
    out << "slots (empty slots left out):\n";
    int empty = 0;
    for (const SlotReport& s : report.slots) {
        if (s.item.value_or(0) == 0) {
            ++empty;
            continue;
        }
        out << "  " << std::setw(2) << s.slot << "  item " << std::setw(5) << *s.item << "  modifier " << std::setw(3)
            << s.modifier.value_or(0) << "  amount " << std::setw(4) << s.amount << "  " << s.itemText.value_or("?")
            << "  /  " << s.modifierText.value_or("?") << "\n";
    }
    out << "  (" << empty << " empty)\n";
    out << "members:\n";
    for (const MemberReport& m : report.members) {
        out << "  " << std::setw(2) << m.row << "  troop " << std::setw(5) << m.troop.value_or(-1) << "  x" << m.count
            << " (" << m.wounded << " wounded)" << (m.hero ? "  hero" : "") << (m.prisoner == "1" ? "  prisoner  " : "  ")
            << m.text << "\n";
    }
    if (report.saved) out << "saved: " << (*report.saved ? "yes" : "no") << "\n";
}

}  // namespace vantorel

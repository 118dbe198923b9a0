#include "app/save_report.h"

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

}  // namespace

Report MakeReport(const TForm1& form, const HeadlessApp& app) {
    const EditorState& state = Unit1State();
    Report report;
    // The load disables its button only when it completes.
    report.load = !form.Button1.Enabled() ? LoadOutcome::Complete
                  : app.errors.empty()    ? LoadOutcome::Ended
                                          : LoadOutcome::Failed;
    report.caption = Utf8(form.Label4.Caption());
    if (!app.errors.empty()) report.error = Utf8(app.errors.back());
    if (state.Save.Fame.Found()) report.renown = Utf8(state.Save.Fame.RenownText);
    for (int k = 1; k <= kSlotCount; ++k) {
        SlotReport slot{k, IdOf(state.Save.Inv.SlotItem[k]), IdOf(state.Save.Inv.SlotModifier[k]), {}, {}};
        slot.itemText = RowText(form.ListBox1, slot.item);
        slot.modifierText = RowText(form.ListBox3, slot.modifier);
        report.slots.push_back(slot);
    }
    const Party& party = state.Save.Members;
    for (int k = 1; k <= party.MemberCount && k <= form.ListBox4.Items().Count(); ++k)
        report.members.push_back({k, IdOf(party.MemberTroop[k]), Utf8(party.MemberNumber[k]), Utf8(party.MemberPrisoner[k]),
                                  Utf8(form.ListBox4.Items().Row(k - 1))});
    return report;
}

void WriteJson(const Report& report, std::ostream& out) {
    out << "{\"load\": " << JsonString(OutcomeName(report.load)) << ", \"caption\": " << JsonString(report.caption)
        << ", \"error\": " << JsonOptional(report.error) << ", \"renown\": " << JsonOptional(report.renown)
        << ", \"slots\": [";
    for (const SlotReport& s : report.slots) {
        out << (s.slot == 1 ? "" : ", ") << "{\"slot\": " << s.slot << ", \"item\": " << JsonOptional(s.item)
            << ", \"modifier\": " << JsonOptional(s.modifier) << ", \"item_text\": " << JsonOptional(s.itemText)
            << ", \"modifier_text\": " << JsonOptional(s.modifierText) << "}";
    }
    out << "], \"members\": [";
    for (const MemberReport& m : report.members) {
        out << (m.row == 1 ? "" : ", ") << "{\"row\": " << m.row << ", \"troop\": " << JsonOptional(m.troop)
            << ", \"count\": " << JsonString(m.count) << ", \"prisoner\": " << JsonString(m.prisoner)
            << ", \"text\": " << JsonString(m.text) << "}";
    }
    out << "]";
    if (report.saved) out << ", \"saved\": " << JsonOptional(report.saved);
    out << "}\n";
}

void WriteTable(const Report& report, std::ostream& out) {
    out << "load: " << OutcomeName(report.load) << " (" << report.caption << ")\n";
    if (report.error) out << "error: " << *report.error << "\n";
    out << "renown: " << report.renown.value_or("(not found)") << "\n";
    out << "slots (empty slots left out):\n";
    int empty = 0;
    for (const SlotReport& s : report.slots) {
        if (s.item.value_or(0) == 0) {
            ++empty;
            continue;
        }
        out << "  " << std::setw(2) << s.slot << "  item " << std::setw(5) << *s.item << "  modifier " << std::setw(3)
            << s.modifier.value_or(0) << "  " << s.itemText.value_or("?") << "  /  " << s.modifierText.value_or("?")
            << "\n";
    }
    out << "  (" << empty << " empty)\n";
    out << "members:\n";
    for (const MemberReport& m : report.members) {
        out << "  " << std::setw(2) << m.row << "  troop " << std::setw(5) << m.troop.value_or(-1) << "  x" << m.count
            << (m.prisoner == "1" ? "  prisoner  " : "  ") << m.text << "\n";
    }
    if (report.saved) out << "saved: " << (*report.saved ? "yes" : "no") << "\n";
}

}  // namespace vantorel

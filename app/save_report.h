#pragma once
// What the command line prints of the window after a load or an edit: the load's
// outcome, the slots, the renown and the members, with texts in UTF-8.

#include "app/Unit1.h"
#include "toolkit/headless/headless_app.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vantorel {

enum class LoadOutcome { Complete, Ended, Failed };

struct SlotReport {
    int slot;
    std::optional<long> item, modifier;
    std::optional<std::string> itemText, modifierText;
};

struct MemberReport {
    int row;
    std::optional<long> troop;
    std::string count, prisoner, text;
};

struct Report {
    LoadOutcome load;
    std::string caption;
    std::optional<std::string> error;
    std::optional<std::string> renown;
    std::vector<SlotReport> slots;
    std::vector<MemberReport> members;
    std::optional<bool> saved;  // after an edit
};

Report MakeReport(const TForm1& form, const HeadlessApp& app);
void WriteJson(const Report& report, std::ostream& out);
void WriteTable(const Report& report, std::ostream& out);

}  // namespace vantorel

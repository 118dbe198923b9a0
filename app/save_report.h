#pragma once
// What the command line prints of the editor after a load or an edit: the load's
// outcome, the walk and the placement, the renown, the character, the slots, the
// members, the relations between factions and the fiefs, as one JSON document with texts in
// UTF-8, or as a table made from it.

#include "app/Unit1.h"
#include "app/cli_actions.h"
#include "app/json_writer.h"

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

struct Report {
    std::string Text;  // the JSON document, compact
    // The texts of the values that JSON cannot hold (a float that is not a number or
    // infinite, null in the document), by their JSON pointer: the table shows them.
    std::map<std::string, std::string> UnrepresentedTexts;
};

// The editor as the load and the commands left it. errors are the messages shown since
// the load ended: an edit's or the save's. The subject's troop is the hero whose character
// the report shows (0, the player, by default), its party, when not -1, the party the
// report shows besides. After a save, which releases the image, the heroes that no edit
// read keep the values of the report made after the load. Its keys are the load's own and
// every kind's report sections (app/kind_view.h), in their places. saved, when given, is
// whether the edit's save ran, the document's last key.
Report MakeReport(const TForm1& form, const std::vector<std::string>& errors, const Subject& subject = {},
                  const Report* loaded = nullptr, std::optional<bool> saved = std::nullopt);
void WriteJson(const Report& report, std::ostream& out);
// A text of the code page as the document shows it: in UTF-8 (ASCII, as the module's
// identifiers are, is the same in both), without the blanks and full-width blanks the
// module's files leave at its ends.
void PutCodePageText(JsonWriter& w, std::string_view text);
void WriteTable(const Report& report, std::ostream& out);

}  // namespace vantorel

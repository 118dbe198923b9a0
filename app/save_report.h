#pragma once
// What the command line prints of the editor after a load or an edit: the load's
// outcome, the walk and the placement, the renown, the character, the slots, the
// members, the relations between factions and the fiefs, as one JSON document with texts in
// UTF-8, or as a table made from it.

#include "app/Unit1.h"
#include "app/json_value.h"

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace vantorel {

struct Report {
    JsonValue Document;
    // The texts of the values that JSON cannot hold (a float that is not a number or
    // infinite, null in the document), by their JSON pointer: the table shows them.
    std::map<std::string, std::string> UnrepresentedTexts;
};

// The editor as the load and the commands left it. errors are the messages shown since
// the load ended: an edit's or the save's. character is the hero whose character the
// report shows (0, the player, by default). After a save, which releases the image, the
// heroes that no edit read keep the values of the report made after the load. party,
// when not -1, is the id of the party the report shows besides.
Report MakeReport(const TForm1& form, const std::vector<std::string>& errors, std::int32_t character = 0,
                  const Report* loaded = nullptr, std::int32_t party = -1);
void WriteJson(const Report& report, std::ostream& out);
void WriteTable(const Report& report, std::ostream& out);

}  // namespace vantorel

#pragma once
// The localised names: UTF-8 files of "identifier|text" lines, converted to the code
// page and merged into the catalogue lists by identifier.

#include "catalog/game_folders.h"
#include "text/codepage.h"
#include "text/pump.h"
#include "text/row_list.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

// Where a name stage took its names from: the localised file, or, when the module and
// Native have none in either language, the module's own definition lines.
enum class NameSource { Localised, Module };

// Points inside a name stage at which the load shows its progress.
enum class NamePoint {
    Converting,  // the file, found at the first candidate, is about to be converted
    Splitting,   // the converted text is about to be split into lines (the modifiers': into the scratch list)
    Merging,     // the lines are split; the names are about to be merged
};
using NameProgress = std::function<void(NamePoint)>;

// Converts a localised file's bytes; the first character goes when it is "?" (which is
// what a byte-order mark becomes).
std::string ConvertLocalisedText(const CodePage& cp, std::string_view utf8);
std::string ReadLocalisedText(const CodePage& cp, std::string_view path);

// Lines end at LF (a CR before it is not part of the line); other CRs are dropped;
// code 26 ends the text.
void SplitAtLineFeeds(std::string_view text, RowList& scratch);
// The same lines, as views into text, whose bytes move up over the CRs dropped: the
// merges read them without a row made of each.
std::vector<std::string_view> LineFeedLines(std::string& text);
// Lines end at CR LF, CR alone or LF alone; pumps after each row.
void SplitAtLineBreaks(std::string_view text, RowList& scratch, const Pump& pump);

// Key of a scratch row: the trimmed row before its first "|"; empty without a "|".
std::string_view ScratchKey(const CodePage& cp, std::string_view row);

// Each catalogue row takes the last line whose key equals its trimmed text; every
// such line is taken by the first row with that key.
void ReplaceMerge(const CodePage& cp, RowList& catalogue, const RowList& scratch, const Pump& pump);
void ReplaceMerge(const CodePage& cp, RowList& catalogue, std::span<const std::string_view> lines, const Pump& pump);
// Each catalogue row gets appended the text after the "|" of each line, in order, whose
// key equals the row's trimmed text as it stands at that line.
void AppendMerge(const CodePage& cp, RowList& catalogue, const RowList& scratch, const Pump& pump);

// Each identifier's name as the localised file piece ("\\factions.csv", ...) gives it,
// merged as the troop names are and trimmed; empty for one it does not name, and for
// every one without the file.
std::vector<std::string> LocalisedNamesOf(const CodePage& cp, const GameFolders& folders, std::string_view piece,
                                          const std::vector<std::string>& identifiers, const Pump& pump);

// The item and troop stages merge the lines where they lie in the converted text, the
// items' stage then empties scratch, the troops' leaves it as it was; the modifiers'
// lines go through scratch and stay there.
NameSource LoadItemNames(const CodePage& cp, const GameFolders& folders, RowList& scratch, RowList& items,
                          const std::vector<std::string>& moduleNames, const Pump& pump, const NameProgress& progress);
NameSource LoadModifierNames(const CodePage& cp, const GameFolders& folders, RowList& scratch, RowList& modifiers,
                          const std::vector<std::string>& moduleNames, const Pump& pump, const NameProgress& progress);
NameSource LoadTroopNames(const CodePage& cp, const GameFolders& folders, RowList& scratch, RowList& troops,
                          const std::vector<std::string>& moduleNames, const Pump& pump, const NameProgress& progress);

}  // namespace vantorel

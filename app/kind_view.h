#pragma once
// What the application shows and offers of each kind of record of save/kinds.h: its
// sections of the command line's report (the JSON document and the table), its actions
// of the command line, its window on the main window, the catalogue of the module it
// needs and the catalogues that name the numbers of its diff sections. A kind Name defines `const KindView& NameView()` in a file of its own; the main
// window, the report and the command line walk KindViews().

#include "app/cli_actions.h"
#include "app/diff_names.h"
#include "app/json_writer.h"
#include "save/kinds.h"
#include "text/codepage.h"
#include "text/pump.h"
#include "toolkit/design.h"
#include "toolkit/modal_form.h"

#include <memory>
#include <optional>
#include <ostream>
#include <span>

namespace vantorel {

struct EditorState;
struct Report;
class TForm1;

// What the report's sections are made from.
struct ReportSources {
    const TForm1& form;
    const Subject& subject;  // its troop: the hero whose character and item slots are shown; its party: -1 for none
    const Report* loaded;    // the report made after the load, when this one follows a save
    Report& made;
};

// A key of the report's document: the writer of its value, the table's lines of it (none
// for a key the table does not show; they read the document back) and whether the report
// has it (none: always). The report's keys, and the table's lines, come in the order of
// their places, lowest first.
struct ReportSection {
    const char* Key;
    int Place;
    void (*Write)(JsonWriter& w, const ReportSources& sources);
    void (*Table)(const Report& report, const rapidjson::Value& document, std::ostream& out) = nullptr;
    bool (*Shown)(const ReportSources& sources) = nullptr;
};

// A kind's window, opened from a button of the main window.
struct KindWindow {
    // Its button on the main window (name, place, caption, tab order), hidden until the
    // load offers the window and disabled once 保存存档 has run.
    ControlDesign (*Button)();
    // The window (its design and its handlers' class), made once with the main window.
    std::unique_ptr<ModalForm> (*Make)(TForm1& form);
    // What the window takes from the editor's state before it is shown (its FormShow).
    void (*Show)(ModalForm& window);
    // Whether the load offers it: its button shows.
    bool (*Offered)(const EditorState& state);
};

// The Show of a window class whose FormShow takes nothing.
template <class W>
void ShowForm(ModalForm& window) {
    static_cast<W&>(window).FormShow();
}

struct KindView {
    std::span<const ReportSection> Report;
    std::span<const CliAction> Actions;  // in the usage text by their places among all
    const KindWindow* Window = nullptr;
    // What the kind needs from the module once the load has read the save's regions and
    // named the troops: it forgets what an earlier load left and loads its names when the
    // load offers the kind.
    void (*LoadCatalogue)(EditorState& state, const CodePage& cp, const Pump& pump) = nullptr;
    // The catalogues of the kinds of number its diff sections list (a troop, a quest); the
    // diff reads those its changes hold.
    std::span<const DiffCatalogue> NumberNames = {};
};

#define VANTOREL_KIND_VIEW(Name) const KindView& Name##View();
VANTOREL_KINDS(VANTOREL_KIND_VIEW)
#undef VANTOREL_KIND_VIEW

// Every kind's view, in the order of save/kinds.h.
std::span<const KindView* const> KindViews();

}  // namespace vantorel

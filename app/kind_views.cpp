// The views of the kinds of record the editor began with, one a kind, and the list of
// every kind's view. A kind added since defines its view in its own file (see
// docs/architecture.md, "Adding a kind of record").

#include "app/kind_view.h"

#include "app/Unit1.h"
#include "app/editor_state.h"
#include "app/form_design.h"
#include "app/kind_parts.h"
#include "app/windows/character_window.h"
#include "app/windows/factions_window.h"
#include "app/windows/fiefs_window.h"
#include "app/windows/globals_window.h"
#include "catalog/faction_names.h"
#include "catalog/skills.h"
#include "catalog/variable_names.h"
#include "save/region_kinds.h"

#include <array>

namespace vantorel {

const KindView& InventoryView() {
    // The designated initialisers leave Window and LoadCatalogue null: there is no button on the
    // main window and nothing is loaded from the module for this kind.
    static const KindView view{.Report = InventoryReport(), .Actions = InventoryActions(), .NumberNames = InventoryDiffNames()};
    return view;
}

const KindView& PartyView() {
    static const KindView view{.Report = PartyReport(), .Actions = PartyActions(), .NumberNames = PartyDiffNames()};
    return view;
}

const KindView& RenownView() {
    // Positional, with only Report and Actions set, so this kind has no window, no catalogue and
    // no diff names.
    static const KindView view{RenownReport(), RenownActions()};
    return view;
}

// ---- the character window (人物属性), every hero's, with the module's skills

const KindView& CharacterView() {
    // Function-local statics are built on the first call and live for the program, so &window
    // stays valid inside the view.
    static const KindWindow window{
        [] { return WindowButton("Button9", 424, 496, "人物属性", 20); },
        [](TForm1& form) -> std::unique_ptr<ModalForm> {
            // The window gets the state, the items of ListBox5 and a callback that forwards a
            // troop and a name to form.OpenEquipment. The callback holds form by reference, so
            // form must outlive the window.
            return std::make_unique<CharacterWindow>(form.State, form.ListBox5.Items(),
                                                     [&form](std::int32_t troop, const std::string& name) { form.OpenEquipment(troop, name); });
        },
        ShowForm<CharacterWindow>,
        [](const EditorState& state) { return Offered(state.Save, RegionKindId::Character); },
    };
    static const KindView view{CharacterReport(), CharacterActions(), &window,
                               [](EditorState& state, const CodePage& cp, const Pump& pump) {
                                   // scratch is passed to LoadSkills and dropped on return.
                                   // SkillNames and Skills are filled only when the save offers
                                   // the character region.
                                   RowList scratch;
                                   if (Offered(state.Save, RegionKindId::Character))
                                       LoadSkills(cp, state.Folders, scratch, state.SkillNames, state.Skills, pump);
                               },
                               CharacterDiffNames()};
    return view;
}

// ---- the relations between factions (阵营关系), named by the module's factions

const KindView& FactionsView() {
    static const KindWindow window{
        [] { return WindowButton("Button10", 288, 496, "阵营关系", 21); },
        [](TForm1& form) -> std::unique_ptr<ModalForm> { return std::make_unique<FactionsWindow>(form.State); },
        ShowForm<FactionsWindow>,
        [](const EditorState& state) { return Offered(state.Save, RegionKindId::Factions); },
    };
    static const KindView view{FactionsReport(), FactionsActions(), &window,
                               [](EditorState& state, const CodePage& cp, const Pump& pump) {
                                   // Cleared first, so a save without the factions region keeps no
                                   // names from an earlier load.
                                   state.FactionNames.clear();
                                   if (Offered(state.Save, RegionKindId::Factions))
                                       state.FactionNames = LoadFactionNames(cp, state.Folders, state.Save.Layout.Factions, pump);
                               },
                               FactionsDiffNames()};
    return view;
}

const KindView& HeroItemSlotsView() {
    static const KindView view{HeroItemSlotsReport(), HeroItemSlotsActions()};
    return view;
}

// ---- the global variables (全局变量), offered with the module's names of them

const KindView& GlobalsView() {
    // This window's Offered asks state.GlobalsNamed() instead of checking a region kind.
    static const KindWindow window{
        [] { return WindowButton("Button12", 696, 376, "全局变量", 23); },
        [](TForm1& form) -> std::unique_ptr<ModalForm> { return std::make_unique<GlobalsWindow>(form.State); },
        ShowForm<GlobalsWindow>,
        [](const EditorState& state) { return state.GlobalsNamed(); },
    };
    static const KindView view{GlobalsReport(), GlobalsActions(), &window,
                               [](EditorState& state, const CodePage&, const Pump&) {
                                   // Ignores cp and pump. After clearing any earlier names, it
                                   // loads names for as many variables as the save's globals hold.
                                   state.VariableNames.clear();
                                   if (Offered(state.Save, RegionKindId::Globals))
                                       state.VariableNames = LoadVariableNames(state.Folders, static_cast<std::size_t>(state.Save.Globals.Count()));
                               },
                               GlobalsDiffNames()};
    return view;
}

// ---- the fiefs (封地), named by the module's parties; after the global variables, whose
// names find the player's kingdom

const KindView& FiefsView() {
    static const KindWindow window{
        [] { return WindowButton("Button11", 560, 376, "封地", 22); },
        [](TForm1& form) -> std::unique_ptr<ModalForm> { return std::make_unique<FiefsWindow>(form.State, form.ListBox5.Items()); },
        ShowForm<FiefsWindow>,
        [](const EditorState& state) { return Offered(state.Save, RegionKindId::Fiefs); },
    };
    // The empty braces give this kind no command-line actions, and since the catalogue function
    // comes last, it has no diff names either.
    static const KindView view{FiefsReport(), {}, &window,
                               [](EditorState& state, const CodePage& cp, const Pump& pump) {
                                   state.FiefNames.clear();
                                   // Runs only when the save offers the fiefs region; FiefNames is
                                   // cleared either way.
                                   if (Offered(state.Save, RegionKindId::Fiefs)) LoadFiefCatalogue(state, cp, pump);
                               }};
    return view;
}

const KindView& PartyTroopsView() {
    // Same shape as InventoryView: report, actions and diff names, with no window or catalogue.
    static const KindView view{.Report = PartyTroopsReport(), .Actions = PartyTroopsActions(), .NumberNames = PartyTroopsDiffNames()};
    return view;
}

std::vector<ControlDesign> KindWindowButtons() {
    std::vector<ControlDesign> buttons;
    // Only views with a window give a button, in the order of KindViews; each Button() call builds
    // a fresh design.
    for (const KindView* view : KindViews())
        if (view->Window != nullptr) buttons.push_back(view->Window->Button());
    return buttons;
}

std::span<const KindView* const> KindViews() {
// The X-macro expands to one &NameView() per kind of save/kinds.h. The first call builds every
// view's statics, and the array's type and size are deduced from the list.
#define VANTOREL_KIND_VIEW_ENTRY(Name) &Name##View(),
    static const std::array views{VANTOREL_KINDS(VANTOREL_KIND_VIEW_ENTRY)};
#undef VANTOREL_KIND_VIEW_ENTRY
    // The span refers to the static array, so it stays valid after return.
    return views;
}

}  // namespace vantorel

#pragma once
// The parts of the kinds of record the editor began with, defined where their code lives
// (the report's sections in app/save_report.cpp, the actions in app/cli_actions.cpp, the
// catalogues that name the diff's numbers in app/diff_names.cpp) and
// put together by the kinds' views in app/kind_views.cpp. A kind added since defines its
// parts with its view, in its own file.

#include "app/kind_view.h"

#include <span>

namespace vantorel {

std::span<const CliAction> InventoryActions();
std::span<const CliAction> PartyActions();
std::span<const CliAction> RenownActions();
std::span<const CliAction> CharacterActions();
std::span<const CliAction> PartyTroopsActions();
std::span<const CliAction> HeroItemSlotsActions();
std::span<const CliAction> FactionsActions();
std::span<const CliAction> GlobalsActions();

std::span<const ReportSection> InventoryReport();
std::span<const ReportSection> PartyReport();
std::span<const ReportSection> RenownReport();
std::span<const ReportSection> CharacterReport();
std::span<const ReportSection> FactionsReport();
std::span<const ReportSection> HeroItemSlotsReport();
std::span<const ReportSection> GlobalsReport();
std::span<const ReportSection> FiefsReport();
std::span<const ReportSection> PartyTroopsReport();

std::span<const DiffCatalogue> InventoryDiffNames();    // items, modifiers
std::span<const DiffCatalogue> PartyDiffNames();        // troops
std::span<const DiffCatalogue> CharacterDiffNames();    // skills
std::span<const DiffCatalogue> FactionsDiffNames();     // factions
std::span<const DiffCatalogue> GlobalsDiffNames();      // global variables
std::span<const DiffCatalogue> PartyTroopsDiffNames();  // parties, by id

}  // namespace vantorel

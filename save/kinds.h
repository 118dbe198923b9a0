#pragma once
// Every kind of record the editor reads, edits and shows, listed once, in the order the
// load reads and the writer encodes them. A kind Name is registered by its line here and
// defines, in files of its own:
//   in save/: const RegionKind& NameRegion()  (save/region_kinds.h): its load, whether the
//             load offers it, its encoding and its diff section;
//   in app/:  const KindView& NameView()      (app/kind_view.h): its report sections, its
//             command-line actions, its window and the catalogue it needs.
// Every consumer (the load, the writer, the diff, the report, the command line, the main
// window) walks the kinds from here; no other list of kinds exists.

#define VANTOREL_KINDS(KIND) \
    KIND(Inventory)          \
    KIND(Party)              \
    KIND(Renown)             \
    KIND(Character)          \
    KIND(Factions)           \
    KIND(HeroItemSlots)      \
    KIND(Globals)            \
    KIND(Fiefs)              \
    KIND(PartyTroops)        \
    KIND(Quests)

#pragma once
// The kinds of region the editor reads from a save and writes back into it, each listed
// once in save/kinds.h: the stage of the load that reads it, its load from the placed
// save, whether the load offers it for editing, how the writer encodes it and its diff
// section. The load command, the writer, the diff and the windows all take the kinds from
// that list; SaveData holds their state.

#include "save/kinds.h"
#include "save/region.h"
#include "save/save_data.h"
#include "save/save_diff.h"
#include "text/pump.h"

#include <functional>
#include <span>
#include <vector>

namespace vantorel {

// In the order of save/kinds.h, which the writer encodes the kinds in; a stage reads its
// kinds in the same order.
#define VANTOREL_KIND_ID(Name) Name,
enum class RegionKindId { VANTOREL_KINDS(VANTOREL_KIND_ID) };
#undef VANTOREL_KIND_ID

// The stages of the load that read regions, in their order. The load command shows a
// caption for each and reads the item and troop names between the second and the third.
enum class LoadStage {
    Placed,       // as soon as the file is placed: the player's inventory
    BeforeNames,  // the renown
    AfterNames,   // once the troops are named: the party, the heroes, the factions, the global variables, the fiefs,
                  // the other parties' troops
};

// What a kind's load hands back to the load command while it reads.
struct RegionLoad {
    Pump ProcessMessages;                              // after each byte read
    std::function<void(int)> ShowMember = [](int) {};  // after the party's member k is decoded
};

struct RegionKind {
    RegionKindId Id;
    LoadStage Stage;
    // Reads the kind's region where the placement puts it; a placement that does not offer
    // the kind leaves it empty.
    void (*Load)(SaveData& data, const RegionLoad& load);
    // Whether the load found the region, so that it may be edited and is written.
    bool (*Offered)(const SaveData& data);
    // Encodes an offered kind and appends the regions it writes.
    void (*Encode)(SaveData& data, std::vector<EditedRegion>& regions);
    // Its changes between two saves; null for a kind that lists none.
    const DiffSection* Diff = nullptr;
};

// Each kind's entry, defined by the kind (NameRegion() for the line KIND(Name)).
#define VANTOREL_KIND_REGION(Name) const RegionKind& Name##Region();
VANTOREL_KINDS(VANTOREL_KIND_REGION)
#undef VANTOREL_KIND_REGION

// Every kind, in the order of RegionKindId.
std::span<const RegionKind* const> RegionKinds();
const RegionKind& KindOf(RegionKindId id);
bool Offered(const SaveData& data, RegionKindId id);

// Loads the kinds of the stage, in their order.
void LoadRegions(SaveData& data, LoadStage stage, const RegionLoad& load);

}  // namespace vantorel

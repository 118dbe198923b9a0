#pragma once
// Where the load puts the regions it edits: by the save's structure when the walk of the
// file is exact, by the byte landmarks otherwise. The landmarks are still computed on a
// structured save, to tell where they would have gone wrong.

#include "save/save_layout.h"
#include "save/save_stream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vantorel {

struct Placement {
    bool ByStructure = false;
    std::int32_t AnchorPos = 0;
    // Each landmark whose place differs from the structure's, with both places.
    std::vector<std::string> Disagreements;
    // Why the renown is not offered although the structure has it.
    std::string RenownRefusal;
    // Why the save is shown for reading only; empty when its edits may be written.
    std::string ReadOnlyReason;
};

// Why a file of size bytes whose walk ran out of bytes is shown for reading only.
std::string CutShortReason(std::int32_t size);

// anchorPos is the landmark anchor that the file's load found.
Placement PlaceRegions(const SaveStream& stream, const SaveLayout& layout, std::int32_t anchorPos);

}  // namespace vantorel

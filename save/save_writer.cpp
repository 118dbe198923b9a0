#include "save/save_writer.h"

#include "platform/host_fs.h"
#include "save/region.h"
#include "save/record_writer.h"
#include "save/region_kinds.h"
#include "save/stack_list_edits.h"
#include "text/error.h"

#include <algorithm>
#include <map>
#include <random>
#include <vector>

namespace vantorel {

namespace {

// The file's current content must still be what the load read: the image holds exactly
// that until the regions are written into it. The game may have saved into the same slot
// since the load, and writing the old image would throw that progress away.
void RequireUnchanged(std::string_view onDisk, std::string_view loaded, std::string_view fileName) {
    if (onDisk != loaded)
        throw EditorError("The file \"" + host::ShownPath(fileName) +
                          "\" has changed since it was loaded, most likely by the game; nothing was written. "
                          "Start the editor again to load it and edit it.");
}

// Every region the save writes: each offered kind's, encoded, in the kinds' order.
std::vector<EditedRegion> EncodedRegions(SaveData& data) {
    std::vector<EditedRegion> regions;
    for (const RegionKind* kind : RegionKinds())
        if (kind->Offered(data)) kind->Encode(data, regions);
    return regions;
}

std::string ByteRange(const EditedRegion& region) {
    return "bytes " + std::to_string(region.First) + " to " +
           std::to_string(region.First + static_cast<std::int64_t>(region.Bytes.size()) - 1);
}

// Two regions over the same bytes would have the later one silently undo the earlier
// one where they give those bytes other values; such a save is refused. Where both
// write back the same bytes, nothing is lost.
void RequireNoConflict(const EditedRegion& a, const EditedRegion& b) {
    const std::int64_t first = std::max<std::int64_t>(a.First, b.First);
    const std::int64_t end = std::min<std::int64_t>(a.First + static_cast<std::int64_t>(a.Bytes.size()),
                                                    b.First + static_cast<std::int64_t>(b.Bytes.size()));
    if (first >= end) return;
    const auto shared = [first, end](const EditedRegion& r) {
        return r.Bytes.subspan(static_cast<std::size_t>(first - r.First), static_cast<std::size_t>(end - first));
    };
    if (std::ranges::equal(shared(a), shared(b))) return;
    throw EditorError("In this save " + a.Name + " (" + ByteRange(a) + ") and " + b.Name + " (" + ByteRange(b) +
                      ") lie over the same bytes, and the edit gives them different values; nothing was written.");
}

std::int64_t End(const EditedRegion& region) { return region.First + static_cast<std::int64_t>(region.Bytes.size()); }

// In the order of their first bytes each region meets only those that begin before it
// ends; each pair is named in the order the regions were given.
void RequireNoConflicts(const std::vector<EditedRegion>& regions) {
    std::vector<std::size_t> order(regions.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::ranges::sort(order, {}, [&regions](std::size_t i) { return std::pair(regions[i].First, i); });
    for (std::size_t k = 0; k < order.size(); ++k)
        for (std::size_t l = k + 1; l < order.size() && regions[order[l]].First < End(regions[order[k]]); ++l)
            RequireNoConflict(regions[std::min(order[k], order[l])], regions[std::max(order[k], order[l])]);
}

// The other parties whose number of stacks an edit changed, with their stacks.
std::map<std::int32_t, std::vector<StackValues>> ResizedParties(const SaveData& data) {
    std::map<std::int32_t, std::vector<StackValues>> resized;
    for (const auto& [id, party] : data.PartyTroops)
        if (Resized(party)) resized.emplace(id, party.Stacks);
    return resized;
}

bool ChangesLength(const SaveData& data) { return !data.Resized.Empty() || !ResizedParties(data).empty(); }

// The image with the regions in place, written anew from its records with the edits
// that change its length. The image itself is left as the load read it.
std::string WrittenAnew(const SaveData& data, const std::vector<EditedRegion>& regions, const Pump& pump) {
    std::string image(data.Stream.Bytes());
    for (const EditedRegion& region : regions) {
        if (region.First < 0 || End(region) > static_cast<std::int64_t>(image.size()))
            throw EditorError(region.Name + " lies outside the save (" + ByteRange(region) + "); nothing was written.");
        std::ranges::copy(region.Bytes, image.begin() + region.First);
    }
    const auto resized = ResizedParties(data);
    return WriteFromRecords(image, data.Layout, {data.Resized, resized, std::random_device{}(), MainPartyReadPlaces(data)}, pump);
}

}  // namespace

void RequireWritable(const SaveData& data) {
    const std::string& reason = data.RegionPlacement.ReadOnlyReason;
    if (!reason.empty())
        throw EditorError("This save is incomplete or damaged: " + reason +
                          ". The editor shows it for reading only and will not write it.");
}

void WriteSave(SaveData& data, std::string_view fileName, const Pump& pump, const WriteHooks& hooks) {
    RequireWritable(data);
    const host::FileBytes previous = host::ReadWholeFile(fileName);
    RequireUnchanged(previous, data.Stream.Bytes(), fileName);
    const std::vector<EditedRegion> regions = EncodedRegions(data);
    RequireNoConflicts(regions);
    // Only an edit that changes the file's length pays for writing it anew.
    const bool lengthChanges = ChangesLength(data);
    std::string anew;
    if (lengthChanges) anew = WrittenAnew(data, regions, pump);
    else WriteRegions(data.Stream, regions, pump);
    host::ReplaceChecks checks;
    checks.BeforeCommit = [&] {
        if (hooks.BeforeLastCheck) hooks.BeforeLastCheck();
        RequireUnchanged(host::ReadWholeFile(fileName), previous, fileName);
    };
    checks.Replaced = [&](std::string_view replaced) { RequireUnchanged(replaced, previous, fileName); };
    checks.AfterExchange = hooks.AfterExchange;
    checks.BeforeStep = hooks.BeforeStep;
    checks.WithoutExchange = hooks.WithoutExchange;
    checks.ExchangeRefused = hooks.ExchangeRefused;
    host::ReplaceFile(fileName, lengthChanges ? std::string_view(anew) : data.Stream.Bytes(), previous, checks);
    data.Stream.Release();
}

}  // namespace vantorel

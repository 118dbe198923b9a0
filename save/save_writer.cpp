#include "save/save_writer.h"

#include "platform/host_fs.h"
#include "save/region.h"
#include "text/error.h"

namespace vantorel {

namespace {

// The file's current content, which must still be what the load read: the image holds
// exactly that until the regions are written into it. The game may have saved into the
// same slot since the load, and writing the old image would throw that progress away.
std::string ReadUnchangedFile(const SaveStream& stream, std::string_view fileName) {
    std::string onDisk = host::ReadWholeFile(fileName);
    if (onDisk != stream.Bytes())
        throw EditorError("The file \"" + std::string(fileName) +
                          "\" has changed since it was loaded; nothing was written. Load it again to edit it.");
    return onDisk;
}

}  // namespace

void WriteSave(SaveData& data, std::string_view fileName, const Pump& pump, const std::function<void()>& beforeCommit) {
    const std::string previous = ReadUnchangedFile(data.Stream, fileName);
    EncodeInventory(data.Inv);
    WriteRegion(data.Stream, InventoryPos(data.AnchorPos), data.Inv.InventoryBuffer, pump);
    if (data.Members.MemberCount != 0) {
        EncodeParty(data.Members);
        WriteRegion(data.Stream, data.Members.PartyPos, MemberRecords(data.Members), pump);
        WriteRegion(data.Stream, data.Members.StackRecordsPos, data.Members.StackRecords, pump);
    }
    if (data.Fame.Found()) {
        EncodeRenown(data.Fame);
        WriteRegion(data.Stream, data.Fame.RenownPos,
                    std::span(data.Fame.RenownBytes).first(static_cast<std::size_t>(data.Fame.FieldSize)), pump);
    }
    if (data.Player.Offered) {
        EncodeCharacter(data.Player);
        WriteCharacter(data.Stream, data.Player, pump);
    }
    host::ReplaceFile(fileName, data.Stream.Bytes(), previous, beforeCommit);
    data.Stream.Release();
}

}  // namespace vantorel

#include "platform/host_fs.h"
#include "save/landmarks.h"
#include "save/save_writer.h"
#include "text/error.h"
#include "tests/support/paths.h"
#include "demo/save_builder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vantorel {
namespace {

using testing::ReadHostFile;
using demo::SaveBuilder;

// Loads a save file through the three decoders, as the load command does.
struct LoadedSave {
    explicit LoadedSave(const std::filesystem::path& path) : file(host::ToEditorPath(path.string())) {
        const Pump none = [] {};
        data.AnchorPos = LoadSaveAndFindAnchor(data.Stream, file);
        LoadInventory(data.Stream, data.AnchorPos, data.Inv, none);
        LoadRenown(data.Stream, data.AnchorPos, data.Fame, none);
        LoadParty(data.Stream, data.Members, none, [](int) {});
    }
    void Save(const std::function<void()>& beforeCommit = {}) { WriteSave(data, file, [] {}, beforeCommit); }

    std::string file;
    SaveData data;
};

// Offsets where two files differ.
std::vector<std::int32_t> Differences(const std::string& a, const std::string& b) {
    std::vector<std::int32_t> offsets;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) offsets.push_back(static_cast<std::int32_t>(i));
    return offsets;
}

// Offsets that an unedited save may change: the slot bytes the load normalises.
bool IsNormalisedSlotByte(std::int32_t offset, std::int32_t anchorPos) {
    const std::int32_t inBlock = offset - (anchorPos - 856);
    return inBlock >= 0 && inBlock < 768 && inBlock % 8 != 7;
}

class SaveWriterTest : public ::testing::Test {
protected:
    std::filesystem::path WriteSaveFile(const std::string& bytes) { return dir.Write("Native/sg00.sav", bytes); }
    testing::TempDir dir;
};

TEST_F(SaveWriterTest, AnUneditedSaveChangesOnlyNormalisedSlotBytes) {
    SaveBuilder save = demo::StandardSave();
    save.Slot(20, {0x2A, 0xFF, 1, 2, 3, 4, 5, 6}).Slot(21, {0, 0, 0, 0, 0, 0, 0, 9});
    const auto path = WriteSaveFile(save.Build());
    LoadedSave loaded(path);
    loaded.Save();
    const std::string written = ReadHostFile(path);
    ASSERT_EQ(written.size(), save.Build().size());
    const auto changed = Differences(save.Build(), written);
    for (std::int32_t offset : changed) EXPECT_TRUE(IsNormalisedSlotByte(offset, save.AnchorPos())) << offset;
    EXPECT_EQ(changed.size(), 6u + 4u) << "bytes 1 to 6 of slot 20, bytes 0 to 3 of slot 21 (00 -> FF)";
    EXPECT_EQ(ReadHostFile(path.string() + ".bak"), save.Build());
    EXPECT_EQ(loaded.data.Stream.Size(), 0) << "the image is released";
}

TEST_F(SaveWriterTest, WritesTheEditedTablesIntoTheirRegions) {
    SaveBuilder save = demo::StandardSave();
    const auto path = WriteSaveFile(save.Build());
    LoadedSave loaded(path);
    loaded.data.Inv.SlotItem[12] = "300";
    loaded.data.Inv.SlotModifier[12] = "7";
    loaded.data.Fame.RenownText = "2147483646";
    loaded.data.Members.MemberNumber[2] = "25";
    loaded.Save();
    const std::string written = ReadHostFile(path);
    const std::int32_t slot12 = save.AnchorPos() - 856 + 88;
    EXPECT_EQ(written.substr(static_cast<std::size_t>(slot12), 8), std::string("\x2C\x01\0\0\0\0\0\x07", 8));
    EXPECT_EQ(written.substr(static_cast<std::size_t>(save.RenownPos(92)), 4), "\xFE\xFF\xFF\x7F");
    EXPECT_EQ(written.substr(static_cast<std::size_t>(save.PartyPos() + 16 + 4), 2), std::string("\x19\0", 2));
}

TEST_F(SaveWriterTest, LeavesThePartyAndAnUnfoundRenownAlone) {
    SaveBuilder save(20000);
    save.Anchor(12000).PartyName(500).PartyGap(600).EndMembers(1);
    save.Bytes(12000 - 4640, {1, 2, 3, 4});  // where row 0 would put the renown
    const auto path = WriteSaveFile(save.Build());
    LoadedSave loaded(path);
    ASSERT_EQ(loaded.data.Members.MemberCount, 0);
    ASSERT_FALSE(loaded.data.Fame.Found());
    loaded.data.Members.MemberTroop[1] = "999";
    loaded.Save();
    for (std::int32_t offset : Differences(save.Build(), ReadHostFile(path)))
        EXPECT_TRUE(IsNormalisedSlotByte(offset, 12000)) << offset;
}

TEST_F(SaveWriterTest, ABadTextStopsBeforeTheFileIsWritten) {
    const std::string original = demo::StandardSave().Build();
    const auto path = WriteSaveFile(original);
    LoadedSave loaded(path);
    loaded.data.Fame.RenownText = "abc";
    try {
        loaded.Save();
        FAIL() << "no error";
    } catch (const EditorError& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid integer value");
    }
    EXPECT_EQ(ReadHostFile(path), original);
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".bak"));
    EXPECT_GT(loaded.data.Stream.Size(), 0) << "the image is kept";
}

TEST_F(SaveWriterTest, AFailureBeforeTheRenameLeavesTheOriginalWhole) {
    const std::string original = demo::StandardSave().Build();
    const auto path = WriteSaveFile(original);
    LoadedSave loaded(path);
    loaded.data.Inv.SlotItem[1] = "5";
    EXPECT_THROW(loaded.Save([] { throw EditorError("injected"); }), EditorError);
    EXPECT_EQ(ReadHostFile(path), original);
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path()))
        EXPECT_TRUE(entry.path() == path || entry.path().string() == path.string() + ".bak") << entry.path();
}

TEST_F(SaveWriterTest, ASaveChangedOnDiskIsNotOverwritten) {
    const auto path = WriteSaveFile(demo::StandardSave().Build());
    LoadedSave loaded(path);
    const std::string newer = demo::StandardSave().Bytes(5, {9}).Build();
    testing::TempDir().Write("unused", "");
    std::filesystem::remove(path);
    WriteSaveFile(newer);
    try {
        loaded.Save();
        FAIL() << "no error";
    } catch (const EditorError& e) {
        EXPECT_NE(std::string(e.what()).find(loaded.file), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadHostFile(path), newer);
}

TEST_F(SaveWriterTest, AFileThatCannotBeCreatedNamesTheFile) {
    const auto path = WriteSaveFile(demo::StandardSave().Build());
    LoadedSave loaded(path);
    std::filesystem::create_directory(path.string() + ".vantorel-new");  // the temporary name is taken by a folder
    try {
        loaded.Save();
        FAIL() << "no error";
    } catch (const EditorError& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with("Cannot create file \"" + loaded.file + "\"")) << e.what();
    }
    EXPECT_EQ(ReadHostFile(path), demo::StandardSave().Build());
}

// ---- the real save

class RealSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (testing::RealDataDir().empty()) GTEST_SKIP() << "real game data not found; skipping";
        copy = dir.Write("Native/sg00.sav", ReadHostFile(testing::RealDataDir() / "native/Savegames/Native/sg00.sav"));
    }
    testing::TempDir dir;
    std::filesystem::path copy;
};

TEST_F(RealSaveTest, LoadsTheLandmarksAndValuesReadByHand) {
    LoadedSave loaded(copy);
    const SaveData& data = loaded.data;
    EXPECT_EQ(data.AnchorPos, 2017097);
    EXPECT_EQ(FindPartyName(data.Stream), 218618);
    EXPECT_EQ(data.Members.PartyBase, 218664);
    EXPECT_EQ(data.Fame.RenownRow, 92);
    EXPECT_EQ(data.Fame.RenownText, "310");
    ASSERT_EQ(data.Members.MemberCount, 2);
    EXPECT_EQ(data.Members.MemberTroop[1], "198");
    EXPECT_EQ(data.Members.MemberTroop[2], "336");
    EXPECT_EQ(data.Members.MemberNumber[1], "1");
    EXPECT_EQ(data.Members.MemberPrisoner[2], "0");
    const char* items[] = {"120", "114", "121", "461", "114", "117", "212", "436", "571", "254"};
    int filled = 0;
    for (int k = 1; k <= 96; ++k) {
        if (data.Inv.SlotItem[k] == "0") continue;
        EXPECT_EQ(data.Inv.SlotItem[k], items[filled++]) << "slot " << k;
    }
    EXPECT_EQ(filled, 10);
}

TEST_F(RealSaveTest, AnUneditedSaveChangesOnlyNormalisedSlotBytes) {
    const std::string original = ReadHostFile(copy);
    LoadedSave loaded(copy);
    const std::int32_t anchor = loaded.data.AnchorPos;
    loaded.Save();
    const std::string written = ReadHostFile(copy);
    ASSERT_EQ(written.size(), original.size());
    for (std::int32_t offset : Differences(original, written)) EXPECT_TRUE(IsNormalisedSlotByte(offset, anchor)) << offset;
}

}  // namespace
}  // namespace vantorel

#include "demo/game_save.h"
#include "tests/support/landmark_save.h"
#include "platform/host_fs.h"
#include "save/hero_item_edits.h"
#include "save/landmarks.h"
#include "save/party_edits.h"
#include "save/quests.h"
#include "save/region_kinds.h"
#include "save/save_load.h"
#include "save/save_writer.h"
#include "save/stack_list_edits.h"
#include "tests/support/saved_bytes.h"
#include "text/error.h"
#include "tests/support/case_name.h"
#include "tests/support/paths.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <vector>

namespace vantorel {
namespace {

using testing::ReadHostFile;
using testing::LandmarkSave;

// Loads a save file through the placement and every kind of region, as the load command does.
struct LoadedSave {
    explicit LoadedSave(const std::filesystem::path& path) : file(host::ToEditorPath(path.string())) {
        const Pump none = [] {};
        LoadAndPlace(data, file, none);
        for (const LoadStage stage : {LoadStage::Placed, LoadStage::BeforeNames, LoadStage::AfterNames})
            LoadRegions(data, stage, {none});
    }
    void Save(const WriteHooks& hooks = {}) { WriteSave(data, file, [] {}, hooks); }

    std::string file;
    SaveData data;
};

using testing::BytesAt;
using testing::LittleEndian;
using testing::SaveProblems;

std::string Bytes(std::initializer_list<int> bytes) {
    std::string text;
    for (int b : bytes) text += static_cast<char>(b);
    return text;
}

WriteHooks BeforeLastCheck(std::function<void()> step) {
    WriteHooks hooks;
    hooks.BeforeLastCheck = std::move(step);
    return hooks;
}

class SaveWriterTest : public ::testing::Test {
protected:
    std::filesystem::path WriteSaveFile(const std::string& bytes) { return dir.Write("Native/sg00.sav", bytes); }
    testing::TempDir dir;
};

TEST_F(SaveWriterTest, AnUneditedSaveIsWrittenBackUnchanged) {
    LandmarkSave save = testing::StandardSave();
    save.Slot(20, {0x2A, 0xFF, 1, 2, 3, 4, 5, 6}).Slot(21, {0, 0, 0, 0, 0, 0, 0, 9});
    const auto path = WriteSaveFile(save.Build());
    LoadedSave loaded(path);
    ASSERT_FALSE(loaded.data.RegionPlacement.ByStructure);
    loaded.Save();
    EXPECT_EQ(ReadHostFile(path), save.Build());
    EXPECT_EQ(ReadHostFile(path.string() + ".bak"), save.Build());
    EXPECT_EQ(loaded.data.Stream.Size(), 0) << "the image is released";
}

// Each edit of a structured save changes its own bytes only, and the file still walks.
TEST_F(SaveWriterTest, EditsOfAStructuredSaveKeepItWalkable) {
    const demo::BuiltSave built = demo::DemoSave();
    const auto path = WriteSaveFile(built.bytes);
    LoadedSave loaded(path);
    ASSERT_TRUE(loaded.data.RegionPlacement.ByStructure);
    ASSERT_EQ(loaded.data.Members.MemberCount, 7);
    loaded.data.PlayerInventory.SlotItem[8] = "21";          // bread with 30 portions left becomes another item
    loaded.data.PlayerInventory.SlotModifier[9] = "3";       // the horse keeps its 120 hit points
    loaded.data.PlayerRenown.RenownText = "-5";
    loaded.data.Members.MemberNumber[2] = "1";   // below its 2 wounded
    loaded.data.Members.MemberWounded[2] = "1";
    loaded.Save();
    const std::int32_t stack2 = built.numStacksPos + 4 + 32;
    EXPECT_EQ(SaveProblems(built.bytes, ReadHostFile(path),
                           {{built.inventoryPos + 56, Bytes({0x15, 0, 0, 0, 0, 0, 0, 0})},  // slot 8: item 21, whole
                            {built.inventoryPos + 71, Bytes({3})},                          // slot 9: modifier 3
                            {built.renownPos, LittleEndian(-5, 8)},
                            {stack2 + 4, LittleEndian(1, 4) + LittleEndian(1, 4)}}),     // 1 man, 1 wounded
              "");
}

TEST_F(SaveWriterTest, WritesTheEditedTablesIntoTheirRegions) {
    LandmarkSave save = testing::StandardSave();
    const auto path = WriteSaveFile(save.Build());
    LoadedSave loaded(path);
    loaded.data.PlayerInventory.SlotItem[12] = "300";
    loaded.data.PlayerInventory.SlotModifier[12] = "7";
    loaded.data.PlayerRenown.RenownText = "2147483646";
    loaded.data.Members.MemberNumber[2] = "25";
    loaded.Save();
    EXPECT_EQ(loaded.data.PlayerRenown.FieldSize, 4) << "found by the marker: 32 bits";
    // A save of landmarks only: it has no structure to walk.
    EXPECT_EQ(SaveProblems(save.Build(), ReadHostFile(path),
                           {{save.AnchorPos() - 856 + 88, Bytes({0x2C, 0x01, 0, 0, 0, 0, 0, 0x07})},
                            {save.RenownPos(92), LittleEndian(2147483646, 4)},
                            {save.PartyPos() + 16 + 4, LittleEndian(25, 2)}},
                           testing::Walk::NotRequired),
              "");
}

TEST_F(SaveWriterTest, LeavesThePartyAndAnUnfoundRenownAlone) {
    LandmarkSave save(20000);
    save.Anchor(12000).PartyName(500).PartyGap(600).EndMembers(1);
    save.Bytes(12000 - 4640, {1, 2, 3, 4});  // where row 0 would put the renown
    const auto path = WriteSaveFile(save.Build());
    LoadedSave loaded(path);
    ASSERT_EQ(loaded.data.Members.MemberCount, 0);
    ASSERT_FALSE(loaded.data.PlayerRenown.Found());
    loaded.data.Members.MemberTroop[1] = "999";
    loaded.Save();
    EXPECT_EQ(ReadHostFile(path), save.Build());
}

TEST_F(SaveWriterTest, ABadTextStopsBeforeTheFileIsWritten) {
    const std::string original = testing::StandardSave().Build();
    const auto path = WriteSaveFile(original);
    LoadedSave loaded(path);
    loaded.data.PlayerRenown.RenownText = "abc";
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
    const std::string original = testing::StandardSave().Build();
    const auto path = WriteSaveFile(original);
    LoadedSave loaded(path);
    loaded.data.PlayerInventory.SlotItem[1] = "5";
    EXPECT_THROW(loaded.Save(BeforeLastCheck([] { throw EditorError("injected"); })), EditorError);
    EXPECT_EQ(ReadHostFile(path), original);
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path()))
        EXPECT_TRUE(entry.path() == path || entry.path().string() == path.string() + ".bak") << entry.path();
}

// Only the save itself, and its ".bak" when one is expected, are left in its folder.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string SaveError(LoadedSave& loaded, const WriteHooks& hooks = {}) {
    try {
        loaded.Save(hooks);
    } catch (const EditorError& e) {
        return e.what();
    }
    return "no error";
}

// The game saving into the slot after the load, or while the editor writes its files.
TEST_F(SaveWriterTest, ASaveChangedOnDiskIsNotOverwritten) {
    const std::string newer = testing::StandardSave().Bytes(5, {9}).Build();
    for (const bool justBeforeRename : {false, true}) {
        const auto path = WriteSaveFile(testing::StandardSave().Build());
        LoadedSave loaded(path);
        loaded.data.PlayerInventory.SlotItem[1] = "5";
        const std::function<void()> gameSaves = [&] { WriteSaveFile(newer); };
        if (!justBeforeRename) gameSaves();
        const std::string error = SaveError(loaded, BeforeLastCheck(justBeforeRename ? gameSaves : std::function<void()>{}));
        EXPECT_EQ(error, "The file \"" + path.string() +
                             "\" has changed since it was loaded, most likely by the game; nothing was written. "
                             "Start the editor again to load it and edit it.");
        EXPECT_EQ(ReadHostFile(path), newer);
        EXPECT_EQ(FolderEntries(path.parent_path()), std::vector<std::string>{"sg00.sav"}) << "no .bak, no temporary file";
    }
}

// The game writes into the save it holds open while the editor exchanges its new file
// with it: the exchange takes the game's file out, and the check of what it took out
// exchanges them back.
TEST_F(SaveWriterTest, AChangeMadeAtTheExchangeIsKept) {
    const std::string original = testing::StandardSave().Build();
    const std::string newer = testing::StandardSave().Bytes(5, {9}).Build();
    const auto path = WriteSaveFile(original);
    LoadedSave loaded(path);
    loaded.data.PlayerInventory.SlotItem[1] = "5";
    std::ofstream game;  // opened on the save before the exchange, written after it
    WriteHooks hooks;
    hooks.BeforeLastCheck = [&] { game.open(path, std::ios::binary | std::ios::in | std::ios::out); };
    hooks.AfterExchange = [&] { game << newer << std::flush; };
    EXPECT_EQ(SaveError(loaded, hooks), "The file \"" + path.string() +
                                            "\" has changed since it was loaded, most likely by the game; nothing was written. "
                                            "Start the editor again to load it and edit it.");
    EXPECT_TRUE(ReadHostFile(path) == newer) << "the game's save is in its place";
    EXPECT_EQ(FolderEntries(path.parent_path()), std::vector<std::string>{"sg00.sav"}) << "no .bak, no temporary file";
}

TEST_F(SaveWriterTest, AReadOnlySaveIsRefusedBeforeAnythingIsWritten) {
    const std::string original = testing::StandardSave().Build();
    const auto path = WriteSaveFile(original);
    LoadedSave loaded(path);
    loaded.data.PlayerInventory.SlotItem[1] = "5";
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    // Refused by its mode even for a process running as root, which could write it.
    EXPECT_EQ(SaveError(loaded), "Cannot write file \"" + path.string() + "\". It is read-only; nothing was written.");
    EXPECT_EQ(ReadHostFile(path), original);
    EXPECT_EQ(FolderEntries(path.parent_path()), std::vector<std::string>{"sg00.sav"});
}

// The edit the file tests save: slot 1 of the demo save gets item 5 and keeps its
// modifier 10. The saved file holds exactly that, and still walks.
std::string SlotOneProblems(const demo::BuiltSave& built, const std::string& saved) {
    return SaveProblems(built.bytes, saved, {{built.inventoryPos, Bytes({5, 0, 0, 0, 0, 0, 0, 10})}});
}

const std::string kChanged = "\" has changed since it was loaded, most likely by the game; nothing was written. "
                             "Start the editor again to load it and edit it.";

// The three ways a save replaces the file: by the exchange, by its fallback where the file
// system refuses the exchange, and by moves on a host without it.
enum class ReplacePath { Exchange, ExchangeRefused, WithoutExchange };

WriteHooks OnPath(ReplacePath path) {
    WriteHooks hooks;
    hooks.ExchangeRefused = path == ReplacePath::ExchangeRefused;
    hooks.WithoutExchange = path == ReplacePath::WithoutExchange;
    return hooks;
}

const std::string kOlderBackup = "an older backup";

// The game writes into the save it holds open just before the save is taken out of its
// place (at the exchange, or before the move), or saves anew into its free name just
// before the new file's rename: the game keeps its save, the edit fails, and the .bak
// made by an earlier save is byte for byte what it was.
struct GameMomentCase {
    const char* name;
    ReplacePath path;
    std::optional<host::ReplaceStep> moment;  // none: at the exchange (AfterExchange)
    bool newFile;  // the game writes a new file, not into the one it holds open
};

class GameWritesWhileReplacingTest : public SaveWriterTest, public ::testing::WithParamInterface<GameMomentCase> {};

TEST_P(GameWritesWhileReplacingTest, KeepsTheGamesSaveAndTheOlderBackup) {
    const std::string original = testing::StandardSave().Build();
    const std::string newer = testing::StandardSave().Bytes(5, {9}).Build();
    const auto path = WriteSaveFile(original);
    dir.Write("Native/sg00.sav.bak", kOlderBackup);
    LoadedSave loaded(path);
    loaded.data.PlayerInventory.SlotItem[1] = "5";
    std::ofstream game;  // opened on the save before it is taken out, written at the moment
    const auto gameWrites = [&] {
        if (GetParam().newFile) WriteSaveFile(newer);
        else game << newer << std::flush;
    };
    WriteHooks hooks = OnPath(GetParam().path);
    hooks.BeforeLastCheck = [&] { if (!GetParam().newFile) game.open(path, std::ios::binary | std::ios::in | std::ios::out); };
    if (!GetParam().moment) hooks.AfterExchange = gameWrites;
    hooks.BeforeStep = [&](host::ReplaceStep step) {
        if (step == GetParam().moment) gameWrites();
    };
    EXPECT_EQ(SaveError(loaded, hooks), "The file \"" + path.string() + kChanged);
    EXPECT_TRUE(ReadHostFile(path) == newer) << "the game's save is in its place";
    EXPECT_EQ(ReadHostFile(path.string() + ".bak"), kOlderBackup);
    EXPECT_EQ(FolderEntries(path.parent_path()), (std::vector<std::string>{"sg00.sav", "sg00.sav.bak"}));
}

INSTANTIATE_TEST_SUITE_P(Moments, GameWritesWhileReplacingTest, ::testing::Values(
    GameMomentCase{"AtTheExchange", ReplacePath::Exchange, std::nullopt, false},
    GameMomentCase{"WhereTheExchangeIsRefused", ReplacePath::ExchangeRefused, std::nullopt, false},
    GameMomentCase{"AfterTheMove", ReplacePath::WithoutExchange, std::nullopt, false},
    GameMomentCase{"IntoTheSaveBeforeItMoves", ReplacePath::WithoutExchange, host::ReplaceStep::SaveToBackup, false},
    GameMomentCase{"ANewSaveWhereTheExchangeIsRefused", ReplacePath::ExchangeRefused, host::ReplaceStep::NewFileInPlace, true},
    GameMomentCase{"ANewSaveBeforeTheNewFileIsRenamed", ReplacePath::WithoutExchange, host::ReplaceStep::NewFileInPlace, true}),
    testing::CaseName);

// A step of the replacement that fails (the file system refuses it) on each way: the
// save and the older .bak stay as they were, but for a failed rename of the backup after
// the moves, which leaves the edit in place and the previous content under the backup's
// temporary name. The next save then succeeds with the previous content as the .bak.
class FailedStepTest : public SaveWriterTest, public ::testing::WithParamInterface<ReplacePath> {};

TEST_P(FailedStepTest, KeepsTheSaveAndTheOlderBackup) {
    const demo::BuiltSave built = demo::DemoSave();
    for (int failAt = 0;; ++failAt) {
        const auto path = WriteSaveFile(built.bytes);
        dir.Write("Native/sg00.sav.bak", kOlderBackup);
        LoadedSave loaded(path);
        loaded.data.PlayerInventory.SlotItem[1] = "5";
        WriteHooks hooks = OnPath(GetParam());
        int steps = 0;
        bool failed = false;
        hooks.BeforeStep = [&](host::ReplaceStep step) {
            if (step == host::ReplaceStep::RemoveOld || steps++ != failAt) return;
            failed = true;
            throw EditorError("Input/output error");
        };
        const std::string error = SaveError(loaded, hooks);
        if (!failed) {
            EXPECT_EQ(error, "no error");
            break;
        }
        const std::string at = "step " + std::to_string(failAt);
        EXPECT_EQ(error, "Input/output error") << at;
        EXPECT_EQ(ReadHostFile(path.string() + ".bak"), kOlderBackup) << at;
        const std::string left = path.string() + ".bak.vantorel-new";
        if (std::filesystem::exists(left)) {
            EXPECT_NE(GetParam(), ReplacePath::Exchange) << at;
            EXPECT_EQ(SlotOneProblems(built, ReadHostFile(path)), "") << at;
            EXPECT_TRUE(ReadHostFile(left) == built.bytes) << at;
        } else {
            EXPECT_TRUE(ReadHostFile(path) == built.bytes) << at;
            EXPECT_EQ(FolderEntries(path.parent_path()), (std::vector<std::string>{"sg00.sav", "sg00.sav.bak"})) << at;
        }
        const std::string before = ReadHostFile(path);
        LoadedSave next(path);
        next.data.PlayerInventory.SlotItem[2] = "5";
        EXPECT_EQ(SaveError(next, OnPath(GetParam())), "no error") << at;
        EXPECT_TRUE(ReadHostFile(path.string() + ".bak") == before) << at;
        EXPECT_EQ(FolderEntries(path.parent_path()), (std::vector<std::string>{"sg00.sav", "sg00.sav.bak"})) << at;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, FailedStepTest,
                         ::testing::Values(ReplacePath::Exchange, ReplacePath::ExchangeRefused, ReplacePath::WithoutExchange));

TEST_F(SaveWriterTest, WithoutTheExchangeTheSaveIsReplacedAndBackedUp) {
    const demo::BuiltSave built = demo::DemoSave();
    const auto path = WriteSaveFile(built.bytes);
    LoadedSave loaded(path);
    loaded.data.PlayerInventory.SlotItem[1] = "5";
    WriteHooks hooks;
    hooks.WithoutExchange = true;
    loaded.Save(hooks);
    EXPECT_EQ(SlotOneProblems(built, ReadHostFile(path)), "");
    EXPECT_EQ(ReadHostFile(path.string() + ".bak"), built.bytes);
    EXPECT_EQ(FolderEntries(path.parent_path()), (std::vector<std::string>{"sg00.sav", "sg00.sav.bak"}));
}

// A save stopped at each step, as a kill stops it (a child process ends there), on each
// way: the save is unchanged with the older .bak untouched, or it holds the edit and the
// previous content is in the .bak or, stopped before the backup's rename, under the
// backup's temporary name (the older .bak untouched); between the two renames of the
// moves the save is missing and the backup's temporary file holds it. The next edit then
// succeeds, with the previous content as its .bak.
TEST_F(SaveWriterTest, AStopAtAnyStepKeepsThePreviousContent) {
    const demo::BuiltSave built = demo::DemoSave();
    for (const ReplacePath way : {ReplacePath::Exchange, ReplacePath::ExchangeRefused, ReplacePath::WithoutExchange}) {
        for (int stopAt = 0;; ++stopAt) {
            const auto path = WriteSaveFile(built.bytes);
            dir.Write("Native/sg00.sav.bak", kOlderBackup);
            LoadedSave loaded(path);
            loaded.data.PlayerInventory.SlotItem[1] = "5";
            WriteHooks hooks = OnPath(way);
            int steps = 0;
            hooks.BeforeStep = [&](host::ReplaceStep) {
                if (steps++ == stopAt) ::_exit(0);
            };
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                try {
                    loaded.Save(hooks);
                } catch (...) {
                    ::_exit(3);
                }
                ::_exit(2);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            const int exit = WEXITSTATUS(status);
            const std::string at = "way " + std::to_string(static_cast<int>(way)) + ", step " + std::to_string(stopAt);
            ASSERT_NE(exit, 3) << "the save failed at " << at;
            const std::string backup = ReadHostFile(path.string() + ".bak");
            const std::string left = path.string() + ".bak.vantorel-new";
            const bool leftBackup = std::filesystem::exists(left) && ReadHostFile(left) == built.bytes;
            if (!std::filesystem::exists(path)) {
                EXPECT_NE(way, ReplacePath::Exchange) << at;
                EXPECT_TRUE(leftBackup) << at;
                std::filesystem::rename(left, path);  // what the player does
            } else if (ReadHostFile(path) == built.bytes) {
                EXPECT_EQ(backup, kOlderBackup) << at;
            } else {
                EXPECT_EQ(SlotOneProblems(built, ReadHostFile(path)), "") << at;
                EXPECT_TRUE(backup == built.bytes || (backup == kOlderBackup && leftBackup))
                    << at << ": the previous content is in the .bak or under its temporary name";
            }
            const std::string before = ReadHostFile(path);
            LoadedSave next(path);
            next.data.PlayerInventory.SlotItem[1] = "5";
            EXPECT_EQ(SaveError(next), "no error") << at;
            EXPECT_TRUE(ReadHostFile(path.string() + ".bak") == before) << at;
            EXPECT_EQ(FolderEntries(path.parent_path()), (std::vector<std::string>{"sg00.sav", "sg00.sav.bak"})) << at;
            if (exit == 2) break;  // not stopped: every step was passed
        }
    }
}

// The game writes at the exchange and the exchange back fails: the save holds the edit,
// and the message names the one file that holds the game's save, which the next edit
// does not remove.
TEST_F(SaveWriterTest, AFailedExchangeBackNamesWhereTheGamesSaveIs) {
    const std::string original = testing::StandardSave().Build();
    const std::string newer = testing::StandardSave().Bytes(5, {9}).Build();
    const auto path = WriteSaveFile(original);
    LoadedSave loaded(path);
    loaded.data.PlayerInventory.SlotItem[1] = "5";
    std::ofstream game;
    WriteHooks hooks;
    hooks.BeforeLastCheck = [&] { game.open(path, std::ios::binary | std::ios::in | std::ios::out); };
    hooks.AfterExchange = [&] { game << newer << std::flush; };
    hooks.BeforeStep = [&](host::ReplaceStep step) {
        if (step == host::ReplaceStep::ExchangeBack) throw EditorError("Input/output error");
    };
    const std::string kept = path.string() + ".vantorel-new";
    const std::string error = SaveError(loaded, hooks);
    if (!std::filesystem::exists(kept)) GTEST_SKIP() << "this file system offers no exchange";
    EXPECT_EQ(error, "The file \"" + path.string() +
                         "\" changed while it was replaced, most likely by the game, and putting it back failed "
                         "(Input/output error). The file now holds the edit; the game's file is \"" + kept +
                         "\": keep it, it is the only copy.");
    EXPECT_TRUE(ReadHostFile(kept) == newer);
    EXPECT_NE(ReadHostFile(path), original);
    LoadedSave next(path);
    next.data.PlayerInventory.SlotItem[2] = "5";
    EXPECT_EQ(SaveError(next), "The file \"" + kept +
                                   "\", left by an earlier save that was stopped, holds neither the save nor its backup: it "
                                   "may be the only copy of an earlier save. Nothing was written; move that file elsewhere, "
                                   "then save again.");
    EXPECT_TRUE(ReadHostFile(kept) == newer) << "kept";
}


// A party of heroes only has no stack records: the party's block is written back, and
// its empty stack records with it.
TEST_F(SaveWriterTest, APartyOfHeroesOnlyIsWrittenWithoutStackRecords) {
    demo::GameSave save = demo::DemoPlayer();
    save.Stack({demo::kDemoCompanion, 1});
    const demo::BuiltSave built = save.Build();
    const auto path = WriteSaveFile(built.bytes);
    LoadedSave loaded(path);
    ASSERT_EQ(loaded.data.Members.MemberCount, 1);
    ASSERT_TRUE(loaded.data.Members.StackRecords.empty());
    loaded.data.PlayerInventory.SlotItem[1] = "5";
    loaded.Save();
    EXPECT_EQ(SlotOneProblems(built, ReadHostFile(path)), "");
}

// With four slots, the proficiencies lie where slot 7 would be: no renown is shown or
// written, and the rest of the save is edited as usual.
TEST_F(SaveWriterTest, APlayerRecordWithoutTheRenownSlotOffersNoRenown) {
    demo::GameSave save = demo::DemoPlayer();
    save.TroopAt(0).slots = {1, 2, 3, 4};
    const demo::BuiltSave built = save.Build();
    const auto path = WriteSaveFile(built.bytes);
    LoadedSave loaded(path);
    ASSERT_TRUE(loaded.data.RegionPlacement.ByStructure);
    EXPECT_EQ(loaded.data.RegionPlacement.RenownRefusal, "the player's record has 4 slots, so it has no renown slot 7");
    EXPECT_FALSE(loaded.data.PlayerRenown.Found());
    loaded.data.PlayerInventory.SlotItem[1] = "5";
    loaded.Save();
    EXPECT_EQ(SlotOneProblems(built, ReadHostFile(path)), "");
}

TEST_F(SaveWriterTest, TheNewFilesKeepTheSavesModeOwnerAndGroup) {
    const demo::BuiltSave built = demo::DemoSave();
    const auto path = WriteSaveFile(built.bytes);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(path.c_str(), 4321, 5432), 0);
    }
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    LoadedSave loaded(path);
    loaded.data.PlayerInventory.SlotItem[1] = "5";
    loaded.Save();
    EXPECT_EQ(SlotOneProblems(built, ReadHostFile(path)), "");
    for (const std::string& file : {path.string(), path.string() + ".bak"}) {
        struct stat info;
        ASSERT_EQ(::stat(file.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0640u) << file;
        if (root) {
            EXPECT_EQ(std::pair(info.st_uid, info.st_gid), std::pair(4321u, 5432u)) << file;
        }
    }
}

TEST_F(SaveWriterTest, ASaveReachedThroughALinkReplacesTheFileItLeadsTo) {
    const demo::BuiltSave built = demo::DemoSave();
    const auto real = dir.Write("elsewhere/sg00.sav", built.bytes);
    const auto link = dir.Path() / "Native/sg00.sav";
    std::filesystem::create_directories(link.parent_path());
    std::filesystem::create_symlink(real, link);
    LoadedSave loaded(link);
    loaded.data.PlayerInventory.SlotItem[1] = "5";
    loaded.Save();
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::filesystem::read_symlink(link), real);
    EXPECT_EQ(SlotOneProblems(built, ReadHostFile(real)), "");
    EXPECT_EQ(ReadHostFile(real.string() + ".bak"), built.bytes);
    EXPECT_EQ(FolderEntries(link.parent_path()), std::vector<std::string>{"sg00.sav"});
}

// A save stopped half way (killed) leaves its temporary files; the next one starts them
// anew and follows no link that stands in their place.
TEST_F(SaveWriterTest, TemporaryFilesLeftByAStoppedSaveAreReplaced) {
    const demo::BuiltSave built = demo::DemoSave();
    const auto path = WriteSaveFile(built.bytes);
    const auto bystander = dir.Write("bystander.txt", "untouched");
    std::filesystem::create_symlink(bystander, path.string() + ".vantorel-new");
    dir.Write("Native/sg00.sav.bak.vantorel-new", "half a backup");
    LoadedSave loaded(path);
    loaded.data.PlayerInventory.SlotItem[1] = "5";
    loaded.Save();
    EXPECT_EQ(ReadHostFile(bystander), "untouched");
    EXPECT_EQ(SlotOneProblems(built, ReadHostFile(path)), "");
    EXPECT_EQ(ReadHostFile(path.string() + ".bak"), built.bytes);
    EXPECT_EQ(FolderEntries(path.parent_path()), (std::vector<std::string>{"sg00.sav", "sg00.sav.bak"}));
}

// Each file the save writes is named when it cannot be written: here a folder (with a
// file inside, so it cannot be removed or replaced) stands in its place.
struct BlockedCase {
    const char* name;
    const char* blocked;   // the suffix of the file taken by a folder
    const char* message;   // how the error starts, before the file's path
};

class SaveWriterBlockedTest : public SaveWriterTest, public ::testing::WithParamInterface<BlockedCase> {};

TEST_P(SaveWriterBlockedTest, TheFailingFileIsNamed) {
    const std::string original = testing::StandardSave().Build();
    const auto path = WriteSaveFile(original);
    dir.Write("Native/sg00.sav" + std::string(GetParam().blocked) + "/inside", "");
    LoadedSave loaded(path);
    loaded.data.PlayerInventory.SlotItem[1] = "5";
    const std::string error = SaveError(loaded);
    EXPECT_TRUE(error.starts_with(GetParam().message + ("\"" + path.string() + GetParam().blocked + "\""))) << error;
    EXPECT_EQ(ReadHostFile(path), original);
}

INSTANTIATE_TEST_SUITE_P(Files, SaveWriterBlockedTest, ::testing::Values(
    BlockedCase{"NewSave", ".vantorel-new", "Cannot create file "},
    BlockedCase{"NewBackup", ".bak.vantorel-new", "Cannot create file "},
    BlockedCase{"Backup", ".bak", "Cannot write file "}),
    testing::CaseName);

// ---- incomplete and damaged saves

// The error of the load, or else of the edit's check and of the save, which must agree.
std::string LoadEditAndSaveError(const std::filesystem::path& path) {
    try {
        LoadedSave loaded(path);
        loaded.data.PlayerInventory.SlotItem[1] = "5";
        std::string editError = "no error";
        try {
            RequireWritable(loaded.data);
        } catch (const EditorError& e) {
            editError = e.what();
        }
        const std::string saveError = SaveError(loaded);
        EXPECT_EQ(editError, saveError);
        return saveError;
    } catch (const EditorError& e) {
        return e.what();
    }
}

constexpr const char* kShortFile = "\" is not a complete save: it is ";
constexpr const char* kReadOnly = "This save is incomplete or damaged: the copy of the player's face keys in its last 32 "
                                  "bytes occurs nowhere else in it, so it holds no player record with those face keys. "
                                  "The editor shows it for reading only and will not write it.";

// The part every message about a file of size bytes cut short has, whether the load fails
// on it or shows it for reading only.
std::string CutShort(std::size_t size) {
    return "ends at byte " + std::to_string(size) + ", where its structure expects more: it may be cut short";
}
// A save cut short does not load: none of its landmarks' regions is read or shown.
constexpr const char* kCutShortLoad = "where its structure expects more: it may be cut short.";

// The demo save cut where an offset of its player's record, as its walk gives it, plus
// delta falls.
std::function<std::string()> DemoSaveCut(std::int32_t HeroTroop::*field, std::int32_t delta) {
    return [field, delta] {
        const std::string bytes = demo::DemoSave().bytes;
        const SaveLayout layout = WalkSave(bytes, [] {});
        return bytes.substr(0, static_cast<std::size_t>(layout.Player().*field + delta));
    };
}

struct DamagedCase {
    const char* name;
    std::function<std::string()> bytes;
    const char* error;  // a part of the message
};

class DamagedSaveTest : public SaveWriterTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedSaveTest, IsRefusedAndNothingIsWritten) {
    const std::string bytes = GetParam().bytes();
    const auto path = WriteSaveFile(bytes);
    const std::string error = LoadEditAndSaveError(path);
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    EXPECT_TRUE(ReadHostFile(path) == bytes) << "the save is unchanged";
    EXPECT_EQ(FolderEntries(path.parent_path()), std::vector<std::string>{"sg00.sav"});
}

INSTANTIATE_TEST_SUITE_P(Saves, DamagedSaveTest, ::testing::Values(
    DamagedCase{"Empty", [] { return std::string(); }, kShortFile},
    DamagedCase{"HundredBytes", [] { return demo::DemoSave().bytes.substr(0, 100); }, kShortFile},
    DamagedCase{"CutAfterTheSkills", DemoSaveCut(&HeroTroop::SkillsPos, 24), kCutShortLoad},
    DamagedCase{"CutBeforeTheGold", DemoSaveCut(&HeroTroop::GoldPos, 0), kCutShortLoad},
    DamagedCase{"CutOneByteBeforeTheInventory", DemoSaveCut(&HeroTroop::InventoryPos, -1), kCutShortLoad},
    DamagedCase{"CutBeforeTheInventory", DemoSaveCut(&HeroTroop::InventoryPos, 0), kCutShortLoad},
    DamagedCase{"CutInTheInventory", DemoSaveCut(&HeroTroop::InventoryPos, 40), kCutShortLoad},
    DamagedCase{"AnEndCopyFoundNowhereElse", [] {
        std::string bytes = demo::DemoSave().bytes;
        bytes.replace(bytes.size() - 32, 16, "\xA1\xB2\xC3\xD4\xE5\xF6\x07\x18\x29\x3A\x4B\x5C\x6D\x7E\x8F\x90");
        return bytes;
    }, kReadOnly}),
    testing::CaseName);

// A save cut anywhere is never written, whether the bytes that end up in its last 32
// (read as the face key copy) occur only there or also earlier: its walk runs out of
// bytes, whatever the landmarks find.
TEST_F(SaveWriterTest, ASaveCutAnywhereIsNeverWritten) {
    const std::string whole = demo::DemoSave().bytes;
    int uniqueCopies = 0, repeatedCopies = 0;
    for (std::size_t cut = kSmallestSave; cut < whole.size(); cut += std::max<std::size_t>(1, whole.size() / 97)) {
        const std::string bytes = whole.substr(0, cut);
        const auto path = WriteSaveFile(bytes);
        SaveStream stream;
        stream.LoadFromBytes(bytes);
        (FindFaceKeyCopy(stream) == static_cast<std::int32_t>(cut) - kFaceKeysCopyFromEnd ? uniqueCopies : repeatedCopies)++;
        const std::string error = LoadEditAndSaveError(path);
        EXPECT_NE(error.find(CutShort(cut)), std::string::npos) << cut << ": " << error;
        EXPECT_TRUE(ReadHostFile(path) == bytes) << cut << ": the save is unchanged";
        EXPECT_EQ(FolderEntries(path.parent_path()), std::vector<std::string>{"sg00.sav"}) << cut;
    }
    EXPECT_GT(uniqueCopies, 0);
    EXPECT_GT(repeatedCopies, 0);
}

// Every cut of a save, whatever field its walk stops at (one that runs past the end, or a
// count or length that the rest cannot hold), is named as a cut, at the byte where the
// file ends, shown for reading only and never written; no other text shows.
void ExpectEveryCutNamed(testing::TempDir& dir, const std::string& name, const std::string& whole) {
    std::vector<std::size_t> cuts;
    for (int part = 1; part < 40; ++part) cuts.push_back(whole.size() * static_cast<std::size_t>(part) / 40);
    for (std::size_t cut = kSmallestSave; cut <= 4096 && cut < whole.size(); cut += 97) cuts.push_back(cut);
    const auto path = dir.Write("Native/sg00.sav", "");
    for (const std::size_t cut : cuts) {
        const std::string bytes = whole.substr(0, cut);
        dir.Write("Native/sg00.sav", bytes);
        const std::string error = LoadEditAndSaveError(path);
        EXPECT_NE(error.find(CutShort(cut)), std::string::npos) << name << " cut at " << cut << ": " << error;
        EXPECT_TRUE(ReadHostFile(path) == bytes) << name << " cut at " << cut << ": the save is unchanged";
    }
}

TEST_F(SaveWriterTest, EveryCutOfEachVersionIsNamedAsACut) {
    ExpectEveryCutNamed(dir, "the demo save", demo::DemoSave().bytes);
    for (const std::int32_t version : {1011, 1100, 1140, 1143, 1144, 1168, 1174})
        ExpectEveryCutNamed(dir, "version " + std::to_string(version), demo::FirstDaySave(version).bytes);
}

// By the landmarks the renown's row can lie inside the inventory block: writing both
// would have one undo the other.
TEST_F(SaveWriterTest, RegionsOverTheSameBytesAreRefusedWhenTheyDisagree) {
    LandmarkSave save(20000);
    save.Anchor(12000).PartyName(500).PartyGap(600).Member(1, 198, 1, 0).EndMembers(2);
    for (int k = 1; k <= 96; ++k) save.Slot(k, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0});
    save.Renown(240, 310);  // the renown field: slot 8's first bytes
    const std::string original = save.Build();
    const auto path = WriteSaveFile(original);
    {
        LoadedSave loaded(path);
        ASSERT_EQ(loaded.data.PlayerRenown.RenownPos, save.RenownPos(240));
        loaded.data.PlayerRenown.RenownText = "999";
        EXPECT_EQ(SaveError(loaded), "In this save the inventory (bytes 11144 to 11911) and the renown (bytes 11200 to "
                                     "11203) lie over the same bytes, and the edit gives them different values; nothing was written.");
        EXPECT_EQ(ReadHostFile(path), original);
        EXPECT_EQ(FolderEntries(path.parent_path()), std::vector<std::string>{"sg00.sav"});
    }
    LoadedSave unedited(path);
    unedited.Save();  // both keep the bytes as read
    EXPECT_EQ(ReadHostFile(path), original);
}

// ---- the kinds of region

// The demo save with every kind of region loaded, and the companion's character and the
// item slots of the player and the companion read as their windows read them.
struct LoadedDemo : LoadedSave {
    explicit LoadedDemo(const std::filesystem::path& path) : LoadedSave(path) {
        const Pump none = [] {};
        HeroCharacter(data, demo::kDemoCompanion, none);
        for (const std::int32_t troop : {0, demo::kDemoCompanion}) LoadedHeroItems(data, troop, *data.Layout.Hero(troop), none);
    }
};

TEST_F(SaveWriterTest, EveryKindReadAndNothingEditedWritesTheSaveBackUnchanged) {
    const std::string original = demo::DemoSave().bytes;
    const auto path = WriteSaveFile(original);
    LoadedDemo loaded(path);
    for (std::size_t i = 0; i < RegionKinds().size(); ++i) {
        const RegionKind& kind = *RegionKinds()[i];
        EXPECT_EQ(kind.Id, static_cast<RegionKindId>(i)) << "every kind stands at its id's place";
        ASSERT_TRUE(kind.Offered(loaded.data)) << "kind " << static_cast<int>(kind.Id);
    }
    loaded.Save();
    EXPECT_EQ(ReadHostFile(path), original);
}

// An edit of one kind of region and the bytes it gives the demo save.
struct KindEdit {
    RegionKindId kind;
    void (*edit)(SaveData& data);
    std::vector<BytesAt> (*changes)(const demo::BuiltSave& built);
};

// Each kind that the registry lists writes its edit, and nothing else changes.
TEST_F(SaveWriterTest, EachKindOfRegionWritesItsEdit) {
    const KindEdit edits[] = {
        {RegionKindId::Inventory, [](SaveData& data) { data.PlayerInventory.SlotItem[8] = "21"; },
         [](const demo::BuiltSave& built) { return std::vector<BytesAt>{{built.inventoryPos + 56, Bytes({0x15, 0, 0, 0, 0, 0, 0, 0})}}; }},
        {RegionKindId::Party,
         [](SaveData& data) {
             data.Members.MemberNumber[2] = "1";
             data.Members.MemberWounded[2] = "1";
         },
         [](const demo::BuiltSave& built) {
             return std::vector<BytesAt>{{built.numStacksPos + 4 + 32 + 4, LittleEndian(1, 4) + LittleEndian(1, 4)}};
         }},
        {RegionKindId::Renown, [](SaveData& data) { data.PlayerRenown.RenownText = "-5"; },
         [](const demo::BuiltSave& built) { return std::vector<BytesAt>{{built.renownPos, LittleEndian(-5, 8)}}; }},
        {RegionKindId::Character,
         [](SaveData& data) {
             data.Player.FieldText[static_cast<std::size_t>(FindCharacterField("gold"))] = "100000";
             data.Player.SkillLevel[1] = 7;  // leadership
         },
         [](const demo::BuiltSave& built) { return testing::GoldAndLeadershipEdit(built.bytes); }},
        {RegionKindId::Factions, [](SaveData& data) { SetFactionRelation(data.Factions, 1, 2, -40); },
         [](const demo::BuiltSave& built) { return testing::FactionRelationEdit(built.bytes, 1, 2, -40); }},
        {RegionKindId::HeroItemSlots,
         [](SaveData& data) { data.HeroItemSlots.at(demo::kDemoCompanion).Item[kSlotCount + 8] = 27; },  // the horse slot
         [](const demo::BuiltSave& built) { return testing::EquippedItemEdit(built.bytes, demo::kDemoCompanion, 9, 27); }},
        {RegionKindId::Globals, [](SaveData& data) { SetGlobalVariable(data.Globals, demo::kDemoHonor, -20); },
         [](const demo::BuiltSave& built) {
             return std::vector<BytesAt>{{built.globalsPos + 8 * demo::kDemoHonor, LittleEndian(-20, 8)}};
         }},
        {RegionKindId::Fiefs,
         [](SaveData& data) { SetFiefValue(data.MapFiefs, data.MapFiefs.Find(demo::kDemoCulmarr), FiefValue::Prosperity, 77); },
         [](const demo::BuiltSave& built) {
             const SaveLayout layout = WalkSave(built.bytes, [] {});
             return std::vector<BytesAt>{{layout.Party(demo::kDemoCulmarr)->Slots.SlotPos(kPartyProsperitySlot), LittleEndian(77, 8)}};
         }},
        {RegionKindId::PartyTroops,
         [](SaveData& data) { LoadedPartyStacks(data, demo::kDemoTilbaut, [] {}).Stacks[0].Troop = 11; },  // Vaegir knights
         [](const demo::BuiltSave& built) {
             const SaveLayout layout = WalkSave(built.bytes, [] {});
             return std::vector<BytesAt>{{layout.Party(demo::kDemoTilbaut)->Stacks[0].Pos, LittleEndian(11, 4)}};
         }},
        {RegionKindId::Quests,
         [](SaveData& data) { SetQuestValue(QuestsOf(data), demo::kDemoActiveQuest, QuestValue::Expiry, 40); },
         [](const demo::BuiltSave& built) {
             const auto pos = built.questSlotsPos[demo::kDemoActiveQuest] + 4 + 8 * kQuestExpirySlot;
             return std::vector<BytesAt>{{pos, LittleEndian(40, 8)}};
         }},
    };
    const demo::BuiltSave built = demo::DemoSave();
    std::set<RegionKindId> edited;
    for (const KindEdit& e : edits) {
        SCOPED_TRACE("kind " + std::to_string(static_cast<int>(e.kind)));
        const auto path = dir.Write("kind" + std::to_string(static_cast<int>(e.kind)) + "/sg00.sav", built.bytes);
        LoadedDemo loaded(path);
        e.edit(loaded.data);
        loaded.Save();
        EXPECT_EQ(SaveProblems(built.bytes, ReadHostFile(path), e.changes(built)), "");
        edited.insert(e.kind);
    }
    EXPECT_EQ(edited.size(), RegionKinds().size()) << "every kind of region has its edit here";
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

TEST_F(RealSaveTest, LoadsTheValuesReadByHand) {
    LoadedSave loaded(copy);
    const SaveData& data = loaded.data;
    ASSERT_TRUE(data.RegionPlacement.ByStructure);
    EXPECT_EQ(data.AnchorPos, 2017097);
    EXPECT_EQ(FindPartyName(data.Stream), 218618);
    EXPECT_EQ(data.Members.PartyPos, 218664 + 86);
    EXPECT_EQ(data.PlayerRenown.RenownPos, 2017097 - 4640 + 16 * 92);
    EXPECT_EQ(data.PlayerRenown.RenownText, "310");
    ASSERT_EQ(data.Members.MemberCount, 2);
    EXPECT_EQ(data.Members.MemberTroop[1], "198");
    EXPECT_EQ(data.Members.MemberTroop[2], "336");
    EXPECT_EQ(data.Members.MemberNumber[1], "1");
    EXPECT_EQ(data.Members.MemberPrisoner[2], "0");
    const char* items[] = {"120", "114", "121", "461", "114", "117", "212", "436", "571", "254"};
    int filled = 0;
    for (int k = 1; k <= 96; ++k) {
        if (data.PlayerInventory.SlotItem[k] == "0") continue;
        EXPECT_EQ(data.PlayerInventory.SlotItem[k], items[filled++]) << "slot " << k;
    }
    EXPECT_EQ(filled, 10);
}

TEST_F(RealSaveTest, AnUneditedSaveIsWrittenBackUnchanged) {
    const std::string original = ReadHostFile(copy);
    LoadedSave loaded(copy);
    loaded.Save();
    EXPECT_EQ(ReadHostFile(copy), original);
}

TEST_F(RealSaveTest, EditsChangeOnlyTheirBytesAndTheSaveStillWalks) {
    const std::string original = ReadHostFile(copy);
    LoadedSave loaded(copy);
    const std::int32_t slot1 = loaded.data.AnchorPos - 856;
    const std::int32_t gold = loaded.data.Player.FieldPos[static_cast<std::size_t>(FindCharacterField("gold"))];
    loaded.data.PlayerInventory.SlotItem[1] = "5";  // cattle meat (modifier 41) becomes item 5, whole
    loaded.data.PlayerRenown.RenownText = "5000";
    loaded.data.Members.MemberNumber[2] = "3";
    loaded.data.Player.FieldText[static_cast<std::size_t>(FindCharacterField("gold"))] = "100000";
    loaded.data.Player.SkillLevel[1] = 7;  // leadership, 3 in this save
    SetFactionRelation(loaded.data.Factions, 13, 15, 0);  // the player's war with Swadia ends
    loaded.Save();
    EXPECT_EQ(SaveProblems(original, ReadHostFile(copy),
                           {{slot1, Bytes({5, 0, 0, 0, 0, 0, 0, 41})},
                            {2013929, LittleEndian(5000, 8)},
                            {218766 + 4, LittleEndian(3, 4)},
                            {gold, LittleEndian(100000, 4)},
                            {loaded.data.Player.SkillsPos, Bytes({0x73})},  // trade 3, leadership 7
                            {69659 + 4 * 15, LittleEndian(0, 4)},           // the player's -0.5 with Swadia
                            {74507 + 4 * 13, LittleEndian(0, 4)}}),         // and Swadia's with the player
              "");
}

// The stack bytes the save holds for these values of a party's stacks: the 16 bytes of
// each stack that differs from the stack read there.
std::vector<BytesAt> StackChanges(const PartyLayout& read, const std::vector<StackValues>& stacks) {
    std::vector<BytesAt> changes;
    for (std::size_t k = 0; k < stacks.size(); ++k) {
        const StackLayout& at = read.Stacks[k];
        const StackValues& s = stacks[k];
        if (s == StackValues{at.Troop, at.Count, at.Wounded, at.Flags}) continue;
        changes.push_back({at.Pos, LittleEndian(s.Troop, 4) + LittleEndian(s.Count, 4) + LittleEndian(s.Wounded, 4) +
                                       LittleEndian(s.Flags, 4)});
    }
    return changes;
}

// In both saves, a town or castle with two member stacks or more: its first stack becomes
// 250 men of its second stack's troop (the wounded kept), and is then made a prisoner,
// which moves it to the head of the prisoners, or to the end without any.
TEST_F(RealSaveTest, AGarrisonsMemberAndPrisonerEditsChangeOnlyTheirStacks) {
    for (const char* name : {"sg00.sav", "sg01.sav"}) {
        SCOPED_TRACE(name);
        const std::string original = ReadHostFile(testing::RealDataDir() / "native/Savegames/Native" / name);
        dir.Write("Native/sg00.sav", original);
        LoadedSave loaded(copy);
        const auto castle = std::ranges::find_if(loaded.data.MapFiefs.List, [&](const Fief& fief) {
            const std::vector<StackLayout>& stacks = loaded.data.Layout.Party(fief.Party)->Stacks;
            return fief.Kind != FiefKind::Village && stacks.size() >= 2 && (stacks[1].Flags & 1) == 0 &&
                   !loaded.data.Layout.IsHero(stacks[0].Troop);
        });
        ASSERT_NE(castle, loaded.data.MapFiefs.List.end()) << "a town or castle with two member stacks";
        const PartyLayout& read = *loaded.data.Layout.Party(castle->Party);
        RowList names;
        PartyStacks& garrison = LoadedPartyStacks(loaded.data, castle->Party, [] {});
        ChangeStack(StackAtRow(garrison, 1), loaded.data.Layout, names, read.Stacks[1].Troop, "250");
        TogglePartyPrisoner(garrison, loaded.data.Layout, names, 1);
        std::vector<StackValues> expected;
        for (const StackLayout& s : read.Stacks) expected.push_back({s.Troop, s.Count, s.Wounded, s.Flags});
        StackValues first = expected.front();
        first = {read.Stacks[1].Troop, 250, std::min(first.Wounded, 250), first.Flags | 1};
        expected.erase(expected.begin());
        const auto prisoners = std::ranges::find_if(expected, [](const StackValues& s) { return (s.Flags & 1) != 0; });
        expected.insert(prisoners, first);
        loaded.Save();
        EXPECT_EQ(SaveProblems(original, ReadHostFile(copy), StackChanges(read, expected)), "");
    }
}

// In both saves the main party takes a stack of regulars and one of prisoners, loses its
// first stack after the player's where it has one, and the regulars' addition is undone
// by removing them: the file written anew walks to its end with the stacks the rules
// showed before the save, and a second load reads them.
TEST_F(RealSaveTest, TheMainPartysStacksAddedAndRemovedAreWrittenAsShown) {
    for (const char* name : {"sg00.sav", "sg01.sav"}) {
        SCOPED_TRACE(name);
        dir.Write("Native/sg00.sav", ReadHostFile(testing::RealDataDir() / "native/Savegames/Native" / name));
        LoadedSave loaded(copy);
        SaveData& data = loaded.data;
        std::int32_t regular = 1;
        while (data.Layout.IsHero(regular)) ++regular;
        const RowList names;
        const int added = AddMainPartyStack(data, names, regular, 7, false);
        AddMainPartyStack(data, names, regular, 3, true);
        const bool members = data.Layout.Stacks().size() > 1;
        if (members) RemoveMainPartyStack(data, 1);
        RemoveMainPartyStack(data, members ? added - 1 : added);
        const std::vector<StackValues> shown = MainPartyStacksNow(data);
        ASSERT_EQ(shown.size(), data.Layout.Stacks().size() + (members ? 0 : 1));
        EXPECT_EQ(data.Resized.MainStacks.size(), members ? 2u : 1u) << "the regulars' addition undone";
        loaded.Save();
        const SaveLayout written = WalkSave(ReadHostFile(copy), [] {});
        ASSERT_TRUE(written.Exact) << written.StoppedField << " at " << written.StoppedPos;
        std::vector<StackValues> stacks;
        for (const StackLayout& s : written.Stacks()) stacks.push_back({s.Troop, s.Count, s.Wounded, s.Flags});
        EXPECT_EQ(stacks, shown);
        EXPECT_EQ(stacks.back(), (StackValues{regular, 3, 0, 1})) << "the prisoners come last";
        LoadedSave again(copy);
        EXPECT_EQ(MainPartyStacksNow(again.data), shown);
    }
}

// Cut just before the player's inventory, and a byte earlier: the landmarks would
// take the face key copy at the end for the anchor and read the player's slots there;
// the load names the cut instead, and nothing is written.
TEST_F(RealSaveTest, ACutCopyIsNamedAsCutAndNotWritten) {
    const std::string original = ReadHostFile(copy);
    for (const std::size_t cut : {2016225, 2016224}) {
        const std::string bytes = original.substr(0, cut);
        dir.Write("Native/sg00.sav", bytes);
        EXPECT_EQ(LoadEditAndSaveError(copy), "The save \"" + copy.string() + "\" " + CutShort(cut) + ".") << cut;
        EXPECT_TRUE(ReadHostFile(copy) == bytes) << cut << ": the save is unchanged";
        EXPECT_EQ(FolderEntries(copy.parent_path()), std::vector<std::string>{"sg00.sav"});
    }
}

// Both real saves cut at places spread over them, also where the bytes left at the end
// occur earlier: each is refused, and nothing is written.
TEST_F(RealSaveTest, BothSavesCutAnywhereAreNeverWritten) {
    for (const char* name : {"sg00.sav", "sg01.sav"}) {
        const std::string whole = ReadHostFile(testing::RealDataDir() / "native/Savegames/Native" / name);
        for (int part = 1; part <= 12; ++part) {
            const std::size_t cut = part == 12 ? whole.size() - 1 : whole.size() * static_cast<std::size_t>(part) / 12 + 37 * part;
            const std::string bytes = whole.substr(0, cut);
            dir.Write("Native/sg00.sav", bytes);
            const std::string error = LoadEditAndSaveError(copy);
            EXPECT_NE(error.find(CutShort(cut)), std::string::npos) << name << " " << cut << ": " << error;
            EXPECT_TRUE(ReadHostFile(copy) == bytes) << name << " " << cut << ": the save is unchanged";
            EXPECT_EQ(FolderEntries(copy.parent_path()), std::vector<std::string>{"sg00.sav"});
        }
    }
}

TEST_F(RealSaveTest, EveryCutOfBothSavesIsNamedAsACut) {
    for (const char* name : {"sg00.sav", "sg01.sav"})
        ExpectEveryCutNamed(dir, name, ReadHostFile(testing::RealDataDir() / "native/Savegames/Native" / name));
}

class RealFirstDaySaveTest : public RealSaveTest {
protected:
    void SetUp() override {
        RealSaveTest::SetUp();
        if (IsSkipped()) return;
        copy = dir.Write("Native/sg01.sav", ReadHostFile(testing::RealDataDir() / "native/Savegames/Native/sg01.sav"));
    }
};

TEST_F(RealFirstDaySaveTest, HasNoMembers) {
    LoadedSave loaded(copy);
    EXPECT_TRUE(loaded.data.RegionPlacement.ByStructure);
    EXPECT_EQ(loaded.data.Members.MemberCount, 0);
    EXPECT_EQ(loaded.data.PlayerRenown.RenownText, "20");
    EXPECT_EQ(loaded.data.AnchorPos - 856, 1053082);
}

TEST_F(RealFirstDaySaveTest, EditsChangeOnlyTheirBytesAndTheSaveStillWalks) {
    const std::string original = ReadHostFile(copy);
    LoadedSave loaded(copy);
    ASSERT_EQ(loaded.data.PlayerInventory.SlotItem[7], "110") << "the one filled slot: smoked fish";
    loaded.data.PlayerInventory.SlotModifier[7] = "2";      // the fish keeps its item and its state
    loaded.data.PlayerInventory.SlotItem[1] = "120";
    loaded.data.PlayerRenown.RenownText = "300";
    loaded.data.Player.FieldText[static_cast<std::size_t>(FindCharacterField("level"))] = "2";
    loaded.Save();
    const std::string modifier1(1, original[1053082 + 7]);  // an empty slot's leftover modifier stays
    EXPECT_EQ(SaveProblems(original, ReadHostFile(copy),
                           {{1053082, Bytes({120, 0, 0, 0, 0, 0, 0}) + modifier1},
                            {1053082 + 6 * 8 + 7, Bytes({2})},
                            {1050770, LittleEndian(300, 8)},
                            {1053082 - 20, LittleEndian(2, 4)}}),
              "");
}

}  // namespace
}  // namespace vantorel

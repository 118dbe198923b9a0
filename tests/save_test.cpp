/*
 * Tests how the save editor reads and writes a save: the in-memory image, the tail-key anchor
 * found on load, the party landmark searches, and the inventory, renown and party blocks. Most
 * tests build a synthetic save with LandmarkSave, placing chosen bytes at set offsets, and wrap it
 * in a SaveStream through StreamOf. They then check the decoded texts, the re-encoded bytes, how
 * often the progress pump was called, and the errors raised. A last test covers KindStates, which
 * keeps one value per type.
 */
#include "platform/host_fs.h"
#include "save/inventory.h"
#include "save/kind_states.h"
#include "save/landmarks.h"
#include "save/party.h"
#include "save/renown.h"
#include "save/save_layout.h"
#include "text/error.h"
#include "tests/support/case_name.h"
#include "tests/support/literal_search.h"
#include "tests/support/paths.h"
#include "tests/support/landmark_save.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace vantorel {
namespace {

using testing::LandmarkSave;

// Each call yields its own stream, so the fuzz test can give the fast and literal searches
// separate positions.
SaveStream StreamOf(const std::string& bytes) {
    SaveStream stream;
    stream.LoadFromBytes(bytes);
    return stream;
}

// The returned Pump captures this, so the Counter must outlive every call to it.
struct Counter {
    int calls = 0;
    Pump pump() { return [this] { ++calls; }; }
};

// Passes only on an EditorError whose text is exactly "Stream read error"; a normal return fails
// the test, and any other exception type passes through.
void ExpectReadError(const std::function<void()>& action) {
    try {
        action();
        FAIL() << "no error";
    } catch (const EditorError& e) {
        EXPECT_STREQ(e.what(), "Stream read error");
    }
}

// ---- the image and its landmarks

TEST(SaveStreamTest, ReadsOnlyInsideTheImageAndWritesAtNonNegativePositions) {
    SaveStream stream = StreamOf("abcd");
    std::uint8_t two[2];
    // Reading two bytes at 2 takes 'c' and 'd' and leaves the position at 4, equal to the size,
    // which is still allowed.
    stream.SetPosition(2);
    stream.Read(two);
    EXPECT_EQ(two[0], 'c');
    EXPECT_EQ(stream.Position(), 4);
    // At 3 the second byte would be index 4, past the end, so the whole read fails.
    ExpectReadError([&] { stream.SetPosition(3); stream.Read(two); });
    ExpectReadError([&] { stream.SetPosition(-1); stream.ReadByte(); });
    ExpectReadError([&] { stream.SetPosition(9); stream.ReadByte(); });
    // A negative position is refused for writes too, while writing at 1 replaces a byte in place
    // and keeps the size at 4.
    stream.SetPosition(-1);
    EXPECT_THROW(stream.WriteByte(1), EditorError);
    stream.SetPosition(1);
    stream.WriteByte('X');
    EXPECT_EQ(stream.Bytes(), "aXcd");
}

// Writes the bytes to a temporary file and loads it, so the stream field holds the loaded image
// for later checks.
class AnchorTest : public ::testing::Test {
protected:
    std::int32_t Anchor(const std::string& bytes) {
        const auto file = dir.Write("a.sav", bytes);
        return LoadSaveAndFindAnchor(stream, host::ToEditorPath(file.string()));
    }
    testing::TempDir dir;
    SaveStream stream;
};

TEST_F(AnchorTest, IsTheFirstOccurrenceOfTheTailKey) {
    // After loading, the image is the whole file and the position is back at 0.
    EXPECT_EQ(Anchor(LandmarkSave(5000).Anchor(1234).Build()), 1234);
    EXPECT_EQ(stream.Size(), 5000);
    EXPECT_EQ(stream.Position(), 0);
    // 4976 is 5000 - 24, the last offset the message allows for the key.
    EXPECT_EQ(Anchor(LandmarkSave(5000).Bytes(4976, {1, 2, 3}).Build()), 4976) << "key only at size - 24";
    // The key stands at both 0 and size - 24; the earlier one wins.
    EXPECT_EQ(Anchor(LandmarkSave(kSmallestSave).Bytes(0, {1, 2, 3}).Bytes(kSmallestSave - 24, {1, 2, 3}).Build()), 0)
        << "the smallest save: the key first at 0";
}

// A file too short for the header, the game block and the end of a save is no save; the
// read errors that its landmarks would give are never shown.
TEST_F(AnchorTest, ShortOrEmptyFilesAreRefusedAndMissingOnesLeaveTheImage) {
    // Each short length is refused with a message that names the file, its length and the 221-byte
    // minimum.
    for (const std::int32_t size : {0, 23, 100, kSmallestSave - 1}) {
        const auto file = dir.Write("short.sav", std::string(static_cast<std::size_t>(size), 'q'));
        try {
            LoadSaveAndFindAnchor(stream, host::ToEditorPath(file.string()));
            ADD_FAILURE() << size << " bytes: no error";
        } catch (const EditorError& e) {
            EXPECT_EQ(std::string(e.what()), "The file \"" + file.string() + "\" is not a complete save: it is " +
                                                 std::to_string(size) + " bytes long, and the smallest save is 221 bytes long.");
        }
    }
    // A missing file, a folder and an empty path each return 0 without an error and leave the
    // preloaded "kept" image as it was.
    stream.LoadFromBytes("kept");
    EXPECT_EQ(LoadSaveAndFindAnchor(stream, host::ToEditorPath((dir.Path() / "none.sav").string())), 0);
    EXPECT_EQ(LoadSaveAndFindAnchor(stream, host::ToEditorPath(dir.Path().string())), 0) << "a folder is no file";
    EXPECT_EQ(LoadSaveAndFindAnchor(stream, ""), 0);
    EXPECT_EQ(stream.Bytes(), "kept");
}

TEST_F(AnchorTest, AFileThatCannotBeReadNamesTheFile) {
    // The path is passed with backslashes, yet the message names it with forward slashes.
    if (!host::FileExists("\\proc\\self\\mem")) GTEST_SKIP() << "no unreadable file on this host";
    try {
        LoadSaveAndFindAnchor(stream, "\\proc\\self\\mem");
        FAIL() << "no error";
    } catch (const EditorError& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with("Cannot open file \"/proc/self/mem\".")) << e.what();
    }
}

TEST(PartyLandmarks, MatchOnTheirDecisiveBytesWithinTheirRanges) {
    // "p_mai" with any sixth byte is the name; the gap needs fourteen bytes, then any.
    const std::string name = LandmarkSave(100).Bytes(40, {'p', '_', 'm', 'a', 'i', 'X'}).Build();
    // The name written at 40 is reported at 40.
    EXPECT_EQ(FindPartyName(StreamOf(name)), 40);
    EXPECT_EQ(FindPartyName(StreamOf("p_mai")), 0) << "the sixth byte must exist";
    EXPECT_EQ(FindPartyName(StreamOf("p_maiX")), 0) << "found at 0 reads as none";

    // Trimmed to 64 bytes, the match at 49 covers bytes 49 to 63, and its fifteenth byte (7) is
    // the last byte of the image.
    std::string gap = LandmarkSave(100).Bytes(0, {1}).Bytes(50, {0x10}).Bytes(63, {7}).Build();
    gap.assign(gap.begin(), gap.begin() + 64);
    EXPECT_EQ(FindPartyGap(StreamOf(gap), 0), 49) << "fourteen bytes and a non-zero fifteenth";
    EXPECT_EQ(FindPartyGap(StreamOf(gap), 49), 49) << "the start offset is included";
    EXPECT_EQ(FindPartyGap(StreamOf(gap), 50), 0);
    // Dropping byte 63 leaves no room for the fifteenth byte, so nothing matches.
    EXPECT_EQ(FindPartyGap(StreamOf(gap.substr(0, 63)), 0), 0) << "the fifteenth byte must exist";
    // From 50 the fifteen bytes would end at 64, beyond the image.
    EXPECT_EQ(FindPartyGap(StreamOf(gap), 64 - 14), 0) << "from beyond size - 15";
}

TEST(PartyLandmarks, FastSearchesAgreeWithTheLiteralScan) {
    // The fixed seed makes the 300 rounds repeat exactly.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        std::string bytes(static_cast<std::size_t>(24 + random() % 300), '\0');
        // Few distinct bytes, so that partial and full matches are common.
        const char alphabet[] = {'\0', '\x10', 'p', '_', 'm', 'a', 'i', 'n', '\x01'};
        // Half the time only '\0', 0x10 and 'p' are drawn, which makes long zero runs and partial
        // names more frequent.
        for (char& b : bytes) b = alphabet[random() % (random() % 2 ? 9 : 3)];
        SaveStream fast = StreamOf(bytes);
        SaveStream literal = StreamOf(bytes);
        const std::int32_t from = static_cast<std::int32_t>(random() % bytes.size());
        ASSERT_EQ(FindPartyName(fast), testing::LiteralFindPartyName(literal));
        ASSERT_EQ(FindPartyGap(fast, from), testing::LiteralFindPartyGap(literal, from)) << round;
        ASSERT_EQ(FindPartyGap(fast, 0), testing::LiteralFindPartyGap(literal, 0)) << round;
    }
}

// ---- the inventory block

struct SlotCase {
    // Lets gtest print the case name instead of the raw byte vectors.
    friend void PrintTo(const SlotCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    std::vector<std::uint8_t> record;
    const char* item;
    const char* modifier;
    std::vector<std::uint8_t> written;
};

class SlotTest : public ::testing::TestWithParam<SlotCase> {};

TEST_P(SlotTest, LoadsAndWritesBackTheRecord) {
    const SlotCase& c = GetParam();
    LandmarkSave save(2000);
    save.Anchor(1000);
    // The inventory block starts at anchor - 856, here 144, and slot 1 is its first eight bytes.
    for (std::size_t i = 0; i < 8; ++i) save.Bytes(1000 - 856 + static_cast<std::int32_t>(i), {c.record[i]});
    SaveStream stream = StreamOf(save.Build());
    Inventory inventory;
    LoadInventory(stream, 1000, inventory, [] {});
    // The item text is the low two bytes read little-endian, e.g. 0x34 0x12 gives 4660. FF FF FF
    // FF reads as "0", and the modifier is byte 7.
    EXPECT_EQ(inventory.SlotItem[1], c.item);
    EXPECT_EQ(inventory.SlotModifier[1], c.modifier);
    EncodeInventory(inventory);
    EXPECT_EQ(std::vector(inventory.InventoryBuffer.begin(), inventory.InventoryBuffer.begin() + 8), c.written);
}

// A slot whose item does not change keeps bytes 0 to 6 as read: its state (food
// portions, hit points) and whatever stands in its id bytes.
INSTANTIATE_TEST_SUITE_P(Table, SlotTest, ::testing::Values(
    SlotCase{"Empty", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 5}, "0", "5", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 5}},
    SlotCase{"EmptyWithLeftoverState", {0xFF, 0xFF, 0xFF, 0xFF, 9, 1, 0, 3}, "0", "3", {0xFF, 0xFF, 0xFF, 0xFF, 9, 1, 0, 3}},
    SlotCase{"State", {0x34, 0x12, 0, 0, 7, 8, 9, 0x0A}, "4660", "10", {0x34, 0x12, 0, 0, 7, 8, 9, 0x0A}},
    SlotCase{"LoneHighFF", {0x2A, 0xFF, 3, 3, 3, 3, 3, 0}, "42", "0", {0x2A, 0xFF, 3, 3, 3, 3, 3, 0}},
    SlotCase{"LowFF", {0xFF, 0x00, 0, 0, 0, 0, 0, 1}, "255", "1", {0xFF, 0, 0, 0, 0, 0, 0, 1}},
    SlotCase{"Highest", {0xFF, 0xFE, 0, 0, 0, 0, 0, 255}, "65279", "255", {0xFF, 0xFE, 0, 0, 0, 0, 0, 255}},
    SlotCase{"ZeroInFile", {0, 0, 0, 0, 0, 0, 0, 0}, "0", "0", {0, 0, 0, 0, 0, 0, 0, 0}}),
    testing::CaseName);

TEST(Inventory, AnotherItemStartsWithoutStateAndTextsEncodeByTheirLowBits) {
    Inventory inventory;
    // Slots run from 1 to 96; prefilling the buffer with 0x77 shows which bytes encoding
    // overwrites.
    for (int k = 1; k <= 96; ++k) inventory.SlotItem[k] = inventory.SlotModifier[k] = "1";
    for (std::uint8_t& b : inventory.InventoryBuffer) b = 0x77;
    inventory.SlotItem[2] = "0";
    inventory.SlotModifier[2] = "300";
    inventory.SlotItem[3] = "70000";
    EncodeInventory(inventory);
    const std::uint8_t* slot2 = inventory.InventoryBuffer.data() + 8;
    // Item "0" writes the FF FF FF FF empty mark and zero state bytes; modifier 300 keeps its low
    // byte, 300 - 256 = 44.
    EXPECT_EQ(std::vector(slot2, slot2 + 8), (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 44}));
    EXPECT_EQ(std::vector(slot2 + 8, slot2 + 16),
              (std::vector<std::uint8_t>{70000 % 256, (70000 / 256) % 256, 0, 0, 0, 0, 0, 1}));
    inventory.SlotItem[96] = "x";
    // A text that is not a number makes encoding throw, even in the last slot.
    EXPECT_THROW(EncodeInventory(inventory), EditorError);
}

TEST(Inventory, PumpsOncePerByteAndOncePerSlot) {
    SaveStream stream = StreamOf(LandmarkSave(2000).Anchor(1000).Build());
    Inventory inventory;
    Counter counter;
    LoadInventory(stream, 1000, inventory, counter.pump());
    // One pump for each of the 96 × 8 = 768 block bytes, plus one per slot.
    EXPECT_EQ(counter.calls, 768 + 96);
}

TEST(Inventory, BlockBeforeTheStartFailsAndChangesNothing) {
    // With the anchor at 855 the block would start at -1, so the load fails before any slot text
    // is set.
    SaveStream stream = StreamOf(LandmarkSave(2000).Anchor(855).Build());
    Inventory inventory;
    ExpectReadError([&] { LoadInventory(stream, 855, inventory, [] {}); });
    EXPECT_EQ(inventory.SlotItem[1], "");
}

// ---- the renown field

std::int32_t LoadRenownOf(LandmarkSave& save, Renown& renown, int* pumps = nullptr) {
    // Returns the found row, 0 when none; the pump count is reported only when asked for.
    SaveStream stream = StreamOf(save.Build());
    Counter counter;
    LoadRenown(stream, save.AnchorPos(), renown, counter.pump());
    if (pumps) *pumps = counter.calls;
    return renown.RenownRow;
}

TEST(RenownTest, FindsTheFirstMarkedRow) {
    LandmarkSave save(10000);
    // Rows are 16 bytes, and row r starts at anchor - 4000 + 16 × (r - 1). Row 50 is marked before
    // row 120, so row 50 is taken.
    save.Anchor(8000).Renown(50, 10000).RenownMarker(120);
    Renown renown;
    int pumps = 0;
    EXPECT_EQ(LoadRenownOf(save, renown, &pumps), 50);
    // The field lies at anchor - 4640 + 16 × row: 8000 - 4640 + 800 = 4160.
    EXPECT_EQ(renown.RenownPos, 8000 - 3840);
    EXPECT_EQ(renown.RenownText, "10000");
    // One pump per byte of the 4000-byte window, plus eight more.
    EXPECT_EQ(pumps, 4000 + 4 + 4);
}

TEST(RenownTest, OnlyTheFirstByteOfEachRowCounts) {
    LandmarkSave save(10000);
    save.Anchor(8000).RenownMarker(30);
    // A marker is the first bytes of eight consecutive rows, FF FF FF 0 0 0 0 FF. Changing the
    // eighth of row 30's marker (row 37, offset 576) breaks it.
    save.Bytes(8000 - 4000 + 16 * 36, {0x01});  // the eighth first byte no longer FF
    // The same pattern at offset 1 of every row is ignored, since only each row's first byte is
    // compared.
    for (int row = 1; row <= 250; ++row) save.Bytes(4000 + 16 * (row - 1) + 1, {0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF});
    Renown renown;
    EXPECT_EQ(LoadRenownOf(save, renown), 0);
    EXPECT_FALSE(renown.Found());
    EXPECT_EQ(renown.RenownText, "");
}

TEST(RenownTest, RowsPast243AreNotTried) {
    LandmarkSave save(10000);
    // The window holds 250 rows, so a marker at row 243 ends on row 250, the last row.
    save.Anchor(8000).RenownMarker(243);
    Renown renown;
    EXPECT_EQ(LoadRenownOf(save, renown), 243);
    LandmarkSave tooLate(10000);
    tooLate.Anchor(8000);
    const std::uint8_t marker[] = {0xFF, 0xFF, 0xFF, 0, 0, 0, 0};  // rows 244..250, the eighth would lie past the window
    // Only seven marker bytes fit, in rows 244 to 250, and such rows are never tried.
    for (int i = 0; i < 7; ++i) tooLate.Bytes(4000 + 16 * (243 + i), {marker[i]});
    EXPECT_EQ(LoadRenownOf(tooLate, renown), 0);
}

TEST(RenownTest, ALowRowReadsBeforeTheWindow) {
    LandmarkSave save(10000);
    save.Anchor(8000).Renown(1, -1);
    Renown renown;
    EXPECT_EQ(LoadRenownOf(save, renown), 1);
    // Row 1 puts the field at 8000 - 4624 = 3376, before the window start at 4000; here it is four
    // bytes wide.
    EXPECT_EQ(renown.RenownPos, 8000 - 4624);
    EXPECT_EQ(renown.FieldSize, 4);
    EXPECT_EQ(renown.RenownText, "-1");
    EncodeRenown(renown);
    EXPECT_EQ(renown.RenownBytes, (std::array<std::uint8_t, 8>{0xFF, 0xFF, 0xFF, 0xFF}));
}

using Bytes8 = std::array<std::uint8_t, 8>;

TEST(RenownTest, EncodesTheEditedTextSignExtendedToTheField) {
    Renown renown;
    renown.FieldSize = 4;
    renown.RenownText = "2147483646";
    EncodeRenown(renown);
    // 2147483646 is 0x7FFFFFFE, written low byte first.
    EXPECT_EQ(renown.RenownBytes, (Bytes8{0xFE, 0xFF, 0xFF, 0x7F}));
    renown.FieldSize = 8;
    // A leading space is accepted.
    renown.RenownText = " 500";
    EncodeRenown(renown);
    EXPECT_EQ(renown.RenownBytes, (Bytes8{0xF4, 0x01, 0, 0, 0, 0, 0, 0}));
    renown.RenownText = "-2";
    EncodeRenown(renown);
    // -2 is sign-extended over all eight bytes.
    EXPECT_EQ(renown.RenownBytes, (Bytes8{0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    renown.RenownText = "2147483648";
    // 2147483648 exceeds the 32-bit range and is refused, even with an eight-byte field.
    EXPECT_THROW(EncodeRenown(renown), EditorError);
}

TEST(RenownTest, TheSlotIsReadWholeAndAnUneditedValueKeepsItsBytes) {
    LandmarkSave save(100);
    // The low half 0x0136 is 310; the high half is not shown in the text.
    save.Bytes(40, {0x36, 0x01, 0, 0, 0x01, 0, 0, 0});  // 310 in the low half, something in the high one
    SaveStream stream = StreamOf(save.Build());
    Renown renown;
    Counter counter;
    LoadRenownSlot(stream, 40, renown, counter.pump());
    EXPECT_EQ(renown.RenownText, "310");
    EXPECT_EQ(renown.FieldSize, 8);
    EXPECT_EQ(counter.calls, 8 + 4);
    EncodeRenown(renown);
    // The unedited text writes back all eight original bytes, high half included.
    EXPECT_EQ(renown.RenownBytes, (Bytes8{0x36, 0x01, 0, 0, 0x01, 0, 0, 0}));
}

TEST(RenownTest, WindowOrFieldBeforeTheStartFails) {
    LandmarkSave lowAnchor(6000);
    // An anchor of 3999 puts the window start at -1.
    lowAnchor.Anchor(3999);
    Renown renown;
    ExpectReadError([&] { LoadRenownOf(lowAnchor, renown); });
    LandmarkSave lowField(6000);
    lowField.Anchor(4100).RenownMarker(2);  // field at 4100 + 32 - 4640 < 0
    ExpectReadError([&] { LoadRenownOf(lowField, renown); });
}

// ---- the party block

struct LoadedParty {
    // Collects the party, the member indices passed to the show callback, and the pump count.
    Party party;
    std::vector<int> shown;
    int pumps = 0;
};

LoadedParty LoadPartyOf(const std::string& bytes) {
    SaveStream stream = StreamOf(bytes);
    LoadedParty loaded;
    LoadParty(stream, loaded.party, [&] { ++loaded.pumps; }, [&](int k) { loaded.shown.push_back(k); });
    return loaded;
}

LandmarkSave PartySave() {
    LandmarkSave save(3000);
    // The name is at 100 and the gap at 200.
    save.PartyName(100).PartyGap(200);
    return save;
}

TEST(PartyTest, DecodesMembersUpToTheEndMark) {
    LandmarkSave save = PartySave();
    save.Member(1, 500, 30, 1).Member(2, 7, 65534, 2).Member(3, 0, 1, 0).EndMembers(4);
    // A lone 0xFF at byte 2 of record 1 neither ends the list nor changes that member's troop
    // text.
    save.Bytes(save.PartyPos() + 2, {0xFF});  // one end mark byte alone does not end the list
    const LoadedParty loaded = LoadPartyOf(save.Build());
    EXPECT_EQ(loaded.party.PartyBase, 201);
    // PartyBase is the gap plus 1, and the records start 86 bytes after it.
    EXPECT_EQ(loaded.party.PartyPos, 287);
    EXPECT_FALSE(loaded.party.Structured);
    EXPECT_EQ(loaded.party.MemberCount, 3);
    EXPECT_EQ(loaded.party.MemberTroop[1], "500");
    EXPECT_EQ(loaded.party.MemberNumber[1], "30");
    EXPECT_EQ(loaded.party.MemberPrisoner[1], "1");
    EXPECT_EQ(loaded.party.MemberNumber[2], "65534");
    EXPECT_EQ(loaded.party.MemberPrisoner[2], "2");
    EXPECT_EQ(loaded.shown, (std::vector<int>{1, 2, 3}));
    // One pump per byte of the 800-byte block, plus one per member; show is called once per
    // member, in order.
    EXPECT_EQ(loaded.pumps, 800 + 3);
}

TEST(PartyTest, NoEndMarkOrOneInTheFirstRecordMeansNoMembers) {
    LandmarkSave first = PartySave();
    first.Member(1, 5, 5, 0).EndMembers(1);
    // An end mark in the first record leaves no members.
    EXPECT_EQ(LoadPartyOf(first.Build()).party.MemberCount, 0);
    LandmarkSave none = PartySave();
    none.Member(1, 5, 5, 0);
    const LoadedParty loaded = LoadPartyOf(none.Build());
    // Without an end mark, no member is kept and show is never called.
    EXPECT_EQ(loaded.party.MemberCount, 0);
    EXPECT_TRUE(loaded.shown.empty());
}

TEST(PartyTest, WithoutAGapNothingIsRead) {
    const LoadedParty loaded = LoadPartyOf(LandmarkSave(3000).PartyName(100).Build());
    // Without a gap no block is read and the pump never runs.
    EXPECT_FALSE(loaded.party.GapFound);
    EXPECT_EQ(loaded.party.MemberCount, 0);
    EXPECT_EQ(loaded.pumps, 0);
}

TEST(PartyTest, ABlockPastTheEndFails) {
    LandmarkSave save(1000);
    // Base 151 puts the block at 237 to 1036, beyond the 1000-byte image.
    save.PartyName(100).PartyGap(150);  // block 237..1036
    SaveStream stream = StreamOf(save.Build());
    Party party;
    ExpectReadError([&] { LoadParty(stream, party, [] {}, [](int) {}); });
    // The failed read leaves the member count at 0.
    EXPECT_EQ(party.MemberCount, 0);
}

TEST(PartyTest, ExchangedMembersTakeTheirWholeRecordsAlong) {
    LandmarkSave save = PartySave();
    save.Member(1, 500, 30, 1).Member(2, 7, 3, 0).EndMembers(3);
    // Records are 16 bytes: troop at 0, number at 4, an undecoded byte at 6, wounded at 8 and
    // prisoner at 12.
    save.Bytes(save.PartyPos() + 6, {0xAA});       // an undecoded byte of record 1
    save.Bytes(save.PartyPos() + 8, {0x1E});       // all 30 wounded
    LoadedParty loaded = LoadPartyOf(save.Build());
    Party& party = loaded.party;
    EXPECT_EQ(party.MemberWounded[1], "30");
    ExchangeMembers(party, 1, 2);
    // The leading space is accepted, and 65534 encodes as FE FF.
    party.MemberNumber[2] = " 65534";
    EncodeParty(party);
    const std::vector<std::uint8_t> records(MemberRecords(party).begin(), MemberRecords(party).end());
    ASSERT_EQ(records.size(), 32u);
    EXPECT_EQ(std::vector(records.begin(), records.begin() + 13), (std::vector<std::uint8_t>{7, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Record 2 now carries member 1's bytes, including the undecoded 0xAA and the 30 wounded; the
    // last three bytes of each record are not compared.
    EXPECT_EQ(std::vector(records.begin() + 16, records.end() - 3),
              (std::vector<std::uint8_t>{0xF4, 1, 0, 0, 0xFE, 0xFF, 0xAA, 0, 0x1E, 0, 0, 0, 1}));
}

// The state a kind keeps by its type: made empty on first use, kept with its edits, and
// copied with the save it belongs to.
TEST(KindStatesTest, AKindsStateIsMadeOnFirstUseKeptAndCopied) {
    struct Tally {
        std::vector<int> Values;
    };
    KindStates states;
    // A const view of states, so it sees later edits but never creates a value.
    const KindStates& seen = states;
    EXPECT_TRUE(seen.Of<Tally>().Values.empty()) << "no value is made by a look";
    states.Of<Tally>().Values.push_back(7);
    // The copy is separate: adding 8 to states leaves the copy at {7}.
    KindStates copy = states;
    states.Of<Tally>().Values.push_back(8);
    EXPECT_EQ(seen.Of<Tally>().Values, (std::vector<int>{7, 8}));
    EXPECT_EQ(copy.Of<Tally>().Values, (std::vector<int>{7}));
    EXPECT_TRUE(seen.Of<std::vector<char>>().empty()) << "each type has its own value";
}

}  // namespace
}  // namespace vantorel

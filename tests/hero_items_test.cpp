/*
 * Checks how the editor reads, checks and writes the item slots of heroes, against small built
 * saves, a demo save and real Native and Pendor saves when those are present. Item types come from
 * the module's item file through LoadItemIdsAndTypes, and each item's type decides which equipped
 * slots accept it. A save is first walked with WalkSave, whose hero list gives each troop's slot
 * position; LoadHeroItems or LoadedHeroItems then read the slots, and SetHeroSlot, CheckHeroSlot
 * or EditHeroSlot change or test them. Tests that write compare the file with the built bytes, so
 * only the named records may differ.
 */
#include "catalog/identifier_list.h"
#include "demo/game_save.h"
#include "platform/host_fs.h"
#include "save/hero_item_edits.h"
#include "save/hero_items.h"
#include "save/item_slot.h"
#include "save/save_load.h"
#include "save/save_writer.h"
#include "text/error.h"
#include "tests/support/case_name.h"
#include "tests/support/paths.h"
#include "tests/support/saved_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace vantorel {
namespace {

using testing::BytesAt;

// Where each hero keeps its item slots, by troop, as the walk found them.
std::map<std::int32_t, HeroTroop> HeroTroops(std::string_view, const SaveLayout& layout) {
    // Keyed by troop, so a troop listed twice keeps its last entry.
    std::map<std::int32_t, HeroTroop> heroes;
    for (const HeroTroop& hero : layout.Heroes) heroes[hero.Troop] = hero;
    return heroes;
}

GameFolders FoldersAt(const std::filesystem::path& install) {
    // The install path gets a trailing backslash so the module folder can be appended to it; the
    // remaining fields are passed as the tests need them.
    return {host::ToEditorPath(install.string()) + "\\", "Native", "cns", "cnt", ""};
}

struct ItemCatalogue {
    // Loads the ids and types of every item of the module at the install path; names row k and
    // types[k] describe the same item k.
    explicit ItemCatalogue(const std::filesystem::path& install) {
        RowList scratch;
        std::vector<std::string> moduleNames;
        // The scratch list and the module names are filled by the call but not kept.
        LoadItemIdsAndTypes(FoldersAt(install), scratch, names, moduleNames, types, [] {});
    }
    RowList names;
    std::vector<std::uint8_t> types;
};

ItemCatalogue DemoItems() { return ItemCatalogue(testing::DemoDir() / "Mount&Blade Warband"); }

// Slots are numbered from 1 in both groups.
HeroSlot Equipped(int k) { return {SlotGroup::Equipped, k}; }
HeroSlot Carried(int k) { return {SlotGroup::Carried, k}; }

// The demo module's items that the tests put into slots.
constexpr std::int32_t kArmingSword = 3, kArrows = 14, kMailShirt = 17, kPlateArmor = 18, kIronGreaves = 20,
                       kLeatherGloves = 21, kNasalHelmet = 22, kGreatHelmet = 23, kWoodenShield = 24, kCourser = 27,
                       kCharger = 28, kBread = 29, kWine = 30;

// ---- the item types

struct TypeCase {
    const char* name;
    std::string line;
    std::uint8_t type;
    friend void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.name; }
};

class ItemTypeTest : public ::testing::TestWithParam<TypeCase> {};

TEST_P(ItemTypeTest, IsTheLowByteOfTheFlagsAfterTheMeshes) {
    testing::TempDir dir;
    // A two-item file: the first item has a mesh count of 0, so its flags 7 follow at once and
    // give it type 7; the second is the case's line, so each case is read after an item with no
    // meshes.
    const std::string lines = "itemsfile version 3\r\n2\r\n itm_first F F 0  7 0\r\n 0\r\n0\r\n\r\n" + GetParam().line + "\r\n 0\r\n";
    dir.Write("game/Modules/Native/item_kinds1.txt", lines);
    const ItemCatalogue items(dir.Path() / "game");
    // Both items must be read, or the second type is never parsed.
    ASSERT_EQ(items.names.Count(), 2);
    EXPECT_EQ(items.types, (std::vector<std::uint8_t>{7, GetParam().type}));
}

INSTANTIATE_TEST_SUITE_P(Table, ItemTypeTest, ::testing::Values(
    TypeCase{"OneMesh", " itm_spear Spear Spear 1  spear 0  138674180 4222124851986688 0 8202", 4},
    TypeCase{"ThreeMeshes", " itm_arrows Arrows Arrows 3  arrow 0  flying_missile 2305843009213693952  quiver 3458764513820540928  5 2147483648", 5},
    TypeCase{"SixtyFourBitFlags", " itm_helm Helm Helm 1  helm 0  18446744073709551372 0", 12},
    TypeCase{"NoFlags", " itm_cut Cut Cut 1  cut 0", 0},
    TypeCase{"MeshCountNoNumber", " itm_odd Odd Odd x  odd 0  13 0", 0}),
    testing::CaseName);

TEST(RealItemTypeTest, NativeAndPendorGiveATypeToEveryItem) {
    // Skips unless the real game data is installed.
    VANTOREL_REQUIRE_REALDATA();
    const ItemCatalogue native(testing::RealDataDir() / "native/Mount&Blade Warband");
    ASSERT_EQ(native.types.size(), 620u);
    // Row names keep their trailing space, as the stored row holds it.
    EXPECT_EQ(native.names.Row(150), "itm_charger ");
    // Item index to expected type, a sample across horses, weapons, shields and armour.
    const std::map<int, int> byItem{{143, 1}, {150, 1}, {434, 2}, {155, 6}, {530, 7}, {357, 12}, {261, 13}, {177, 14}, {164, 15}};
    for (const auto& [item, type] : byItem) EXPECT_EQ(native.types[static_cast<std::size_t>(item)], type) << native.names.Row(item);

    RowList scratch, names;
    std::vector<std::uint8_t> types;
    // The Pendor install folder and module, built by hand because FoldersAt always names Native.
    GameFolders pendor{host::ToEditorPath((testing::RealDataDir() / "pendor/MountBlade Warband").string()) + "\\", "Pendor", "cns", "cnt", ""};
    std::vector<std::string> moduleNames;
    LoadItemIdsAndTypes(pendor, scratch, names, moduleNames, types, [] {});
    // The failure message points at LF line endings, which this module's files use, as the cause
    // of a wrong count.
    ASSERT_EQ(types.size(), 1733u) << "LF line endings";
    EXPECT_EQ(std::ranges::count(types, 1), 92) << "horses";
    EXPECT_EQ(std::ranges::count(types, 13), 521) << "body armour";
}

// ---- the real saves

struct LoadedWalk {
    explicit LoadedWalk(const char* save) {
        // Reads a real save, walks it and indexes its heroes by troop once, so each case then
        // loads only the items of the troop it asks for.
        stream.LoadFromBytes(testing::ReadHostFile(testing::RealDataDir() / "native/Savegames/Native" / save));
        layout = WalkSave(stream.Bytes(), [] {});
        heroes = HeroTroops(stream.Bytes(), layout);
    }
    HeroItems Items(std::int32_t troop) {
        HeroItems items;
        // Throws from heroes.at if the troop is not a hero of this save.
        LoadHeroItems(stream, troop, heroes.at(troop), items, [] {});
        return items;
    }
    SaveStream stream;
    SaveLayout layout;
    std::map<std::int32_t, HeroTroop> heroes;
};

struct Content {
    // An item 0 with modifier and amount 0 is an empty slot; a test row's braces may omit trailing
    // zeros.
    std::int32_t item = 0, modifier = 0, amount = 0;
    bool operator==(const Content&) const = default;
    friend void PrintTo(const Content& c, std::ostream* os) { *os << c.item << ":" << c.modifier << "/" << c.amount; }
};

struct EquipmentCase {
    const char* name;
    const char* save;
    std::int32_t troop;
    std::array<Content, kEquippedSlotCount> equipped;
    friend void PrintTo(const EquipmentCase& c, std::ostream* os) { *os << c.name; }
};

class RealEquipmentTest : public ::testing::TestWithParam<EquipmentCase> {
protected:
    void SetUp() override { VANTOREL_REQUIRE_REALDATA(); }
};

TEST_P(RealEquipmentTest, ReadsAsTheRecordHoldsIt) {
    LoadedWalk loaded(GetParam().save);
    // Slot positions come only from an exact walk; a walk that fell back would make the reads
    // below meaningless.
    ASSERT_TRUE(loaded.layout.Exact);
    const HeroItems items = loaded.Items(GetParam().troop);
    // Compares every equipped slot in order, naming the slot on a mismatch.
    for (int k = 1; k <= kEquippedSlotCount; ++k)
        EXPECT_EQ((Content{HeroSlotItem(items, Equipped(k)), HeroSlotModifier(items, Equipped(k)), HeroSlotAmount(items, Equipped(k))}),
                  GetParam().equipped[static_cast<std::size_t>(k - 1)])
            << SlotName(Equipped(k));
}

// Item:modifier/amount, by Native 1.174's items. sg00: khergit sword, khergit arrows, nomad
// bow, a heater shield of 220 hit points, a vaegir mask, a heraldic mail, iron greaves,
// gauntlets, a sumpter horse of 110; its troop 336, in the player's party, and the same
// troop in sg01: a sword, a round shield of 250, armour, a charger of 165. The sg01 player:
// a hunting crossbow, bolts, a sword, a tabard, leather boots, a saddle horse of 100.
INSTANTIATE_TEST_SUITE_P(Table, RealEquipmentTest, ::testing::Values(
    EquipmentCase{"Sg00Player", "sg00.sav", 0,
                  {{{447, 17}, {152, 3}, {550}, {523, 0, 220}, {356, 7}, {291, 25}, {177, 25}, {164}, {142, 18, 110}, {}}}},
    EquipmentCase{"Sg00Troop336", "sg00.sav", 336,
                  {{{438}, {530, 0, 250}, {}, {}, {}, {265, 25}, {167}, {}, {150, 0, 165}, {}}}},
    EquipmentCase{"Sg01Player", "sg01.sav", 0,
                  {{{555}, {155}, {434, 2}, {}, {}, {242, 24}, {172, 22}, {}, {143, 31, 100}, {}}}},
    EquipmentCase{"Sg01Troop336", "sg01.sav", 336,
                  {{{438}, {530, 0, 250}, {}, {}, {357}, {261}, {177}, {}, {150, 0, 165}, {}}}}),
    testing::CaseName);

// Across all heroes of both real saves, each equipped item must be one the slot accepts and lie
// within Native's item list.
TEST(RealEquipmentFitTest, EveryEquippedItemOfEveryHeroFitsItsSlot) {
    VANTOREL_REQUIRE_REALDATA();
    const ItemCatalogue native(testing::RealDataDir() / "native/Mount&Blade Warband");
    const struct {
        const char* save;
        std::size_t heroes;
        int equipped;
    } saves[] = {{"sg00.sav", 726, 2285}, {"sg01.sav", 790, 2664}};
    for (const auto& save : saves) {
        LoadedWalk loaded(save.save);
        ASSERT_TRUE(loaded.layout.Exact) << save.save;
        ASSERT_EQ(loaded.heroes.size(), save.heroes) << save.save;
        int equipped = 0;
        for (const auto& [troop, at] : loaded.heroes) {
            const HeroItems items = loaded.Items(troop);
            for (int k = 1; k <= kEquippedSlotCount; ++k) {
                const std::int32_t item = HeroSlotItem(items, Equipped(k));
                // A negative item turns into a huge size here, so this also catches items below 0
                // before they index types.
                ASSERT_LT(static_cast<std::size_t>(item), native.types.size());
                EXPECT_TRUE(ItemFits(Equipped(k), item, native.types[static_cast<std::size_t>(item)]))
                    << save.save << " troop " << troop << " " << SlotName(Equipped(k)) << ": " << native.names.Row(item);
                // Counts only non-empty slots.
                equipped += item != 0;
            }
        }
        EXPECT_EQ(equipped, save.equipped) << save.save;
    }
}

// ---- the slot kinds

struct DemoHero {
    // Builds the demo save, walks it and loads the items of its companion, troop 36 in the
    // expected messages.
    DemoHero() : built(demo::DemoSave()) {
        stream.LoadFromBytes(built.bytes);
        const SaveLayout layout = WalkSave(stream.Bytes(), [] {});
        LoadHeroItems(stream, demo::kDemoCompanion, HeroTroops(stream.Bytes(), layout).at(demo::kDemoCompanion), items, [] {});
    }
    demo::BuiltSave built;
    SaveStream stream;
    HeroItems items;
};

struct KindCase {
    const char* name;
    HeroSlot slot;
    std::int32_t fitting;
    std::int32_t wrong;  // -1: none for a carried slot
    const char* refusal;
    friend void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }
};

class SlotKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(SlotKindTest, TakesAFittingItemAndRefusesAWrongOne) {
    const KindCase& c = GetParam();
    const ItemCatalogue catalogue = DemoItems();
    DemoHero hero;
    HeroItems& items = hero.items;
    // The first call sets item 0 with modifier 2, so the refusal below can be shown to leave both
    // item and modifier as they were.
    SetHeroSlot(items, c.slot, 0, 2, catalogue.names, catalogue.types);  // the empty slot fits every kind
    // A wrong of -1 means the slot has no refused item, and the refusal half is skipped.
    if (c.wrong >= 0) {
        try {
            SetHeroSlot(items, c.slot, c.wrong, 4, catalogue.names, catalogue.types);
            // Reached only when the wrong item was accepted.
            FAIL() << "taken";
        } catch (const EditorError& e) {
            EXPECT_EQ(std::string(e.what()), c.refusal);
        }
        EXPECT_EQ(HeroSlotItem(items, c.slot), 0) << "the refusal changes nothing";
        EXPECT_EQ(HeroSlotModifier(items, c.slot), 2);
    }
    // Modifier 5 in place of the 2 set above, so the record must hold the new modifier.
    SetHeroSlot(items, c.slot, c.fitting, 5, catalogue.names, catalogue.types);
    EncodeHeroItems(items);
    // Only this one slot's record differs from the read bytes after encoding, so exactly one
    // region is reported.
    const std::vector<EditedRegion> regions = HeroItemRegions(items);
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions[0].Name, "troop 36's " + SlotName(c.slot));
    // The 8-byte record: the item in the low byte of its four little-endian bytes, three bytes of
    // amount left 0, and the modifier 5 in the last byte.
    EXPECT_EQ(std::vector(regions[0].Bytes.begin(), regions[0].Bytes.end()),
              (std::vector<std::uint8_t>{static_cast<std::uint8_t>(c.fitting), 0, 0, 0, 0, 0, 0, 5}));
}

INSTANTIATE_TEST_SUITE_P(Table, SlotKindTest, ::testing::Values(
    KindCase{"WeaponTakesAShieldNotAHorse", Equipped(2), kWoodenShield, kCourser,
             "Item 27 \"itm_courser\" is a horse (type 1) and does not fit equipped slot 2 (weapon) of troop 36, which "
             "takes weapons, ammunition and shields (types 2 to 10 and 16 to 18)."},
    KindCase{"WeaponTakesArrowsNotGoods", Equipped(4), kArrows, kBread,
             "Item 29 \"itm_bread\" is goods (type 11) and does not fit equipped slot 4 (weapon) of troop 36, which "
             "takes weapons, ammunition and shields (types 2 to 10 and 16 to 18)."},
    KindCase{"HeadTakesAHelmetNotASword", Equipped(5), kNasalHelmet, kArmingSword,
             "Item 3 \"itm_arming_sword\" is a one-handed weapon (type 2) and does not fit equipped slot 5 (head) of "
             "troop 36, which takes head armour (type 12)."},
    KindCase{"BodyTakesMailNotGreaves", Equipped(6), kMailShirt, kIronGreaves,
             "Item 20 \"itm_iron_greaves\" is foot armour (type 14) and does not fit equipped slot 6 (body) of troop "
             "36, which takes body armour (type 13)."},
    KindCase{"FeetTakeGreavesNotGloves", Equipped(7), kIronGreaves, kLeatherGloves,
             "Item 21 \"itm_leather_gloves\" is hand armour (type 15) and does not fit equipped slot 7 (feet) of troop "
             "36, which takes foot armour (type 14)."},
    KindCase{"HandsTakeGlovesNotAHelmet", Equipped(8), kLeatherGloves, kGreatHelmet,
             "Item 23 \"itm_great_helmet\" is head armour (type 12) and does not fit equipped slot 8 (hands) of troop "
             "36, which takes hand armour (type 15)."},
    KindCase{"HorseTakesAChargerNotArmour", Equipped(9), kCharger, kPlateArmor,
             "Item 18 \"itm_plate_armor\" is body armour (type 13) and does not fit equipped slot 9 (horse) of troop "
             "36, which takes horses (type 1)."},
    KindCase{"CarriedTakesAnything", Carried(40), kCourser, -1, ""}),
    testing::CaseName);

// ---- every equipped slot against every item type

// The item types of the game, 0 to 20, and 21, the first beyond them.
constexpr int kTypeColumns = 22;

// An item list of one item per type: item 0, the empty slot, then item 1 + T of type T.
struct OneItemPerType {
    // Row 0 is the empty item; rows 1 to 22 give one item to each type 0 to 21, so the list holds
    // 23 items.
    OneItemPerType() {
        names.SetRow(0, "itm_no_item");
        types.push_back(0);
        for (int type = 0; type < kTypeColumns; ++type) {
            names.SetRow(type + 1, "itm_type_" + std::to_string(type));
            types.push_back(static_cast<std::uint8_t>(type));
        }
    }
    // Example: ItemOfType(13) is 14, the list's only body armour.
    static std::int32_t ItemOfType(int type) { return type + 1; }
    RowList names;
    std::vector<std::uint8_t> types;
};

// A hero whose slot holds this item as read.
HeroItems Holding(HeroSlot slot, std::int32_t item) {
    HeroItems items;
    items.Troop = 36;
    // In the records the carried slots come first and the equipped ones follow after kSlotCount
    // records, the reverse of the HeroSlotRow order.
    const std::size_t index = static_cast<std::size_t>(slot.K - 1 + (slot.Group == SlotGroup::Equipped ? kSlotCount : 0));
    // Writes the slot's record as the save would hold it, with modifier 0.
    EncodeSlotRecord(items.ReadRecords.data() + kSlotRecordSize * index, item, 0);
    // The current records equal the read ones, so the slot counts as unedited and holding this
    // item as read.
    items.Records = items.ReadRecords;
    items.Item[index] = item;
    return items;
}

// CheckHeroSlot only tests an edit without making it, and throws EditorError to refuse it.
bool Takes(const HeroItems& items, HeroSlot slot, std::int32_t item, const OneItemPerType& list) {
    try {
        CheckHeroSlot(items, slot, item, 0, list.names, list.types);
        return true;
    } catch (const EditorError&) {
        return false;
    }
}

struct FitRow {
    const char* name;
    HeroSlot slot;
    const char* fits;  // per type from 0: '#' the slot takes an item of the type, '.' it refuses it
    friend void PrintTo(const FitRow& r, std::ostream* os) { *os << r.name; }
};

class SlotTypeFitTest : public ::testing::TestWithParam<FitRow> {};

TEST_P(SlotTypeFitTest, TakesTheTypesOfItsKindTheItemItHoldsAndTheEmptySlot) {
    const FitRow& row = GetParam();
    // The grid row must have one mark per type column.
    ASSERT_EQ(std::strlen(row.fits), static_cast<std::size_t>(kTypeColumns));
    // If type 20 had the same name as type 21, the out-of-range one, the grid would be missing a
    // real type.
    ASSERT_NE(ItemTypeName(kTypeColumns - 2), ItemTypeName(kTypeColumns - 1)) << "the grid misses a type the game knows";
    const OneItemPerType list;
    // The kept slot takes no edit, not even its own item again or an emptying.
    const bool editable = KindOf(row.slot) != SlotKind::Kept;
    for (int type = 0; type < kTypeColumns; ++type) {
        SCOPED_TRACE("type " + std::to_string(type) + ", " + std::string(ItemTypeName(type)));
        const std::int32_t item = OneItemPerType::ItemOfType(type);
        const bool fits = row.fits[type] == '#';
        EXPECT_EQ(ItemFits(row.slot, item, type), fits);
        // Item 0 fits any slot whatever type is passed for it.
        EXPECT_TRUE(ItemFits(row.slot, 0, type)) << "the empty slot fits every slot";
        EXPECT_EQ(Takes(Holding(row.slot, 0), row.slot, item, list), fits) << "into the empty slot";
        // The held item is of the next type, wrapping from type 21 back to type 0, so it always
        // differs from the item being set.
        EXPECT_EQ(Takes(Holding(row.slot, OneItemPerType::ItemOfType((type + 1) % kTypeColumns)), row.slot, item, list), fits)
            << "into a slot that holds another item";
        // Setting the item the slot already holds as read is allowed even when that item's type
        // does not fit the slot, except in the kept slot.
        EXPECT_EQ(Takes(Holding(row.slot, item), row.slot, item, list), editable) << "the item the slot holds as read";
        // Emptying is likewise allowed in every slot except the kept one.
        EXPECT_EQ(Takes(Holding(row.slot, item), row.slot, 0, list), editable) << "the slot emptied";
    }
}

// The slot rules: a weapon slot takes weapons, ammunition and shields (types 2 to 10 and
// 16 to 18), head, body, feet and hands their armour (12 to 15), the horse slot a horse
// (1), the kept slot nothing; a carried slot takes every item.
//                                            type 0         1         2
//                                                 0123456789012345678901
INSTANTIATE_TEST_SUITE_P(Grid, SlotTypeFitTest, ::testing::Values(
    FitRow{"Weapon1", Equipped(1),                "..#########.....###..."},
    FitRow{"Weapon2", Equipped(2),                "..#########.....###..."},
    FitRow{"Weapon3", Equipped(3),                "..#########.....###..."},
    FitRow{"Weapon4", Equipped(4),                "..#########.....###..."},
    FitRow{"Head", Equipped(5),                   "............#........."},
    FitRow{"Body", Equipped(6),                   ".............#........"},
    FitRow{"Feet", Equipped(7),                   "..............#......."},
    FitRow{"Hands", Equipped(8),                  "...............#......"},
    FitRow{"Horse", Equipped(9),                  ".#...................."},
    FitRow{"Kept", Equipped(10),                  "......................"},
    FitRow{"Carried", Carried(1),                 "######################"}),
    testing::CaseName);

struct RefusalCase {
    const char* name;
    HeroSlot slot;
    std::int32_t item, modifier;
    const char* refusal;
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class SlotRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(SlotRefusalTest, SaysWhyAndChangesNothing) {
    // Each case must be refused before anything is changed.
    const RefusalCase& c = GetParam();
    const ItemCatalogue catalogue = DemoItems();
    DemoHero hero;
    // A copy taken before the edit, so the arrays can be compared after the refusal.
    const HeroItems before = hero.items;
    try {
        SetHeroSlot(hero.items, c.slot, c.item, c.modifier, catalogue.names, catalogue.types);
        // Reached only when the edit was taken.
        FAIL() << "taken";
    } catch (const EditorError& e) {
        EXPECT_EQ(std::string(e.what()), c.refusal);
    }
    EXPECT_EQ(hero.items.Item, before.Item);
    EXPECT_EQ(hero.items.Modifier, before.Modifier);
}

INSTANTIATE_TEST_SUITE_P(Table, SlotRefusalTest, ::testing::Values(
    RefusalCase{"TheTenthSlotIsKept", Equipped(10), 0, 0,
                "Troop 36's equipped slot 10 (kept) stays as the save has it: it takes no edit."},
    RefusalCase{"NoEleventhEquippedSlot", Equipped(11), 0, 0, "There is no equipped slot 11: a hero has 10."},
    RefusalCase{"NoCarriedSlot0", Carried(0), 0, 0, "There is no carried slot 0: a hero has 96."},
    RefusalCase{"NoItemBeyondTheList", Carried(1), 32, 0, "There is no item 32: the items are 0 to 31."},
    RefusalCase{"NoModifierBeyondAByte", Carried(1), 5, 256, "There is no modifier 256: a slot holds modifiers 0 to 255."}),
    testing::CaseName);

// ---- the slot rules and the save

// The demo's player and its companion Borcha, loaded as the load command loads them.
struct LoadedDemo {
    // Loads the save file the way the load command does: placement, then the player's inventory,
    // then the hero items of the player and the companion, so EditHeroSlot finds both.
    explicit LoadedDemo(const std::filesystem::path& path) : file(host::ToEditorPath(path.string())) {
        const Pump none = [] {};
        LoadAndPlace(data, file, none);
        LoadInventory(data.Stream, data.AnchorPos, data.PlayerInventory, none);
        const std::map<std::int32_t, HeroTroop> heroes = HeroTroops(data.Stream.Bytes(), data.Layout);
        for (const std::int32_t troop : {0, demo::kDemoCompanion}) LoadedHeroItems(data, troop, heroes.at(troop), none);
    }
    void Edit(std::int32_t troop, HeroSlot slot, std::int32_t item, std::int32_t modifier) {
        EditHeroSlot(data, troop, slot, item, modifier, catalogue.names, catalogue.types);
    }
    std::int32_t Pos(std::int32_t troop, HeroSlot slot) const {
        // The same carried-first record index as Holding, added to the hero's slot position in the
        // save to give the record's file offset.
        const std::int32_t index = slot.K - 1 + (slot.Group == SlotGroup::Equipped ? kSlotCount : 0);
        return data.HeroItemSlots.at(troop).SlotsPos + kSlotRecordSize * index;
    }
    std::string file;
    SaveData data;
    ItemCatalogue catalogue = DemoItems();
};

// Builds one expected 8-byte record. The empty item is written as four 0xFF bytes, not as 0.
// Example: Record(kCharger, 120, 2) gives bytes 1C 00 00 00 78 00 00 02.
std::string Record(std::int32_t item, std::int32_t amount, std::int32_t modifier) {
    return (item == 0 ? std::string(4, '\xFF') : testing::LittleEndian(item, 4)) + testing::LittleEndian(amount, 3) +
           static_cast<char>(modifier);
}

TEST(HeroItemSaveTest, AnEditOfTwoHeroesChangesExactlyTheirSlots) {
    testing::TempDir dir;
    const demo::BuiltSave built = demo::DemoSave();
    LoadedDemo demo(dir.Write("Native/sg00.sav", built.bytes));
    const std::int32_t player = 0, borcha = demo::kDemoCompanion;
    demo.Edit(player, Equipped(9), kCharger, 0);        // an empty horse slot takes a charger
    demo.Edit(player, Equipped(1), kArmingSword, 7);    // the sword keeps its item, a new modifier
    // The body slot holds gloves as read, so the same item with a new modifier is taken and its
    // amount of 175 stays.
    demo.Edit(player, Equipped(6), kLeatherGloves, 4);  // kept as read, whatever its type, with its state 175
    demo.Edit(player, Carried(3), kBread, 0);           // arrows with modifier 9 become bread
    demo.Edit(player, Carried(9), kCharger, 2);         // the horse keeps its 120 hit points
    demo.Edit(borcha, Equipped(5), kNasalHelmet, 3);
    demo.Edit(borcha, Carried(10), kWine, 1);
    // Setting the shield and then emptying the slot returns the record to its read bytes, so this
    // slot is absent from the expected changes.
    demo.Edit(borcha, Equipped(2), kWoodenShield, 0);   // a shield, then the slot empty again: as read
    demo.Edit(borcha, Equipped(2), 0, 0);
    // The player's carried slot edit also shows in the inventory's slot list as the item id in
    // text.
    EXPECT_EQ(demo.data.PlayerInventory.SlotItem[3], std::to_string(kBread)) << "the main window's slot list shows it";
    WriteSave(demo.data, demo.file, [] {});
    // Each edited record's offset with its expected bytes; every other byte of the file must equal
    // the built save.
    const std::vector<BytesAt> changes{
        {demo.Pos(player, Equipped(9)), Record(kCharger, 0, 0)},
        {demo.Pos(player, Equipped(1)), Record(kArmingSword, 0, 7)},
        {demo.Pos(player, Equipped(6)), Record(kLeatherGloves, 175, 4)},
        {demo.Pos(player, Carried(3)), Record(kBread, 0, 0)},
        {demo.Pos(player, Carried(9)), Record(kCharger, 120, 2)},
        {demo.Pos(borcha, Equipped(5)), Record(kNasalHelmet, 0, 3)},
        {demo.Pos(borcha, Carried(10)), Record(kWine, 0, 1)}};
    // An empty report means the written file differs from the built bytes only at these records.
    EXPECT_EQ(testing::SaveProblems(built.bytes, testing::ReadHostFile(dir.Path() / "Native/sg00.sav"), changes), "");
}

TEST(HeroItemSaveTest, ThePlayersCarriedSlotsAreTheInventorysAndTheEquippedOnesTheHeros) {
    testing::TempDir dir;
    LoadedDemo demo(dir.Write("Native/sg00.sav", demo::DemoSave().bytes));
    // The player's carried slots are read from the inventory's slot list, so setting it there
    // changes what HeroSlotContent reports.
    demo.data.PlayerInventory.SlotItem[2] = std::to_string(kWine);  // as the main window sets a slot
    EXPECT_EQ(HeroSlotContent(demo.data, 0, Carried(2)).Item, kWine);
    // SlotContent holds item, modifier, amount: here a charger with modifier 15 and 120 hit
    // points.
    EXPECT_EQ(HeroSlotContent(demo.data, 0, Carried(9)), (SlotContent{kCharger, 15, 120}));
    demo.Edit(0, Equipped(9), kCourser, 1);
    // The edit sets the modifier; the amount is 0, as the demo's empty horse slot had none.
    EXPECT_EQ(HeroSlotContent(demo.data, 0, Equipped(9)), (SlotContent{kCourser, 1, 0}));
    EXPECT_EQ(HeroSlotContent(demo.data, 0, Equipped(6)), (SlotContent{kLeatherGloves, 0, 175}));
    // The companion's carried slot 9 is empty, unlike the player's.
    EXPECT_EQ(HeroSlotContent(demo.data, demo::kDemoCompanion, Carried(9)), (SlotContent{}));
}

TEST(HeroSlotRowTest, EquippedSlotsComeFirstThenTheCarriedOnes) {
    EXPECT_EQ(HeroSlotRow({SlotGroup::Equipped, 1}), 0);
    EXPECT_EQ(HeroSlotRow({SlotGroup::Equipped, 10}), 9);
    EXPECT_EQ(HeroSlotRow({SlotGroup::Carried, 1}), 10);
    // The 96 carried slots follow the 10 equipped ones, so the last row is 105.
    EXPECT_EQ(HeroSlotRow({SlotGroup::Carried, 96}), 105);
    // HeroSlotOfRow is the inverse of HeroSlotRow for every row.
    for (int row = 0; row < kHeroSlotCount; ++row) EXPECT_EQ(HeroSlotRow(HeroSlotOfRow(row)), row);
}

}  // namespace
}  // namespace vantorel

#include "catalog/identifier_list.h"
#include "platform/host_fs.h"
#include "tests/support/case_name.h"
#include "tests/support/paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace vantorel {
namespace {

GameFolders FoldersAt(const std::filesystem::path& install) {
    return {host::ToEditorPath(install.string()) + "\\", "Native", "cns", "cnt"};
}

struct ItemCatalogue {
    explicit ItemCatalogue(const std::filesystem::path& install) {
        RowList scratch;
        LoadItemIdsAndTypes(FoldersAt(install), scratch, names, types, [] {});
    }
    RowList names;
    std::vector<std::uint8_t> types;
};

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
    const std::string lines = "itemsfile version 3\r\n2\r\n itm_first F F 0  7 0\r\n 0\r\n0\r\n\r\n" + GetParam().line + "\r\n 0\r\n";
    dir.Write("game/Modules/Native/item_kinds1.txt", lines);
    const ItemCatalogue items(dir.Path() / "game");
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
    VANTOREL_REQUIRE_REALDATA();
    const ItemCatalogue native(testing::RealDataDir() / "native/Mount&Blade Warband");
    ASSERT_EQ(native.types.size(), 620u);
    EXPECT_EQ(native.names.Row(150), "itm_charger ");
    const std::map<int, int> byItem{{143, 1}, {150, 1}, {434, 2}, {155, 6}, {530, 7}, {357, 12}, {261, 13}, {177, 14}, {164, 15}};
    for (const auto& [item, type] : byItem) EXPECT_EQ(native.types[static_cast<std::size_t>(item)], type) << native.names.Row(item);

    RowList scratch, names;
    std::vector<std::uint8_t> types;
    GameFolders pendor{host::ToEditorPath((testing::RealDataDir() / "pendor/MountBlade Warband").string()) + "\\", "Pendor", "cns", "cnt"};
    LoadItemIdsAndTypes(pendor, scratch, names, types, [] {});
    ASSERT_EQ(types.size(), 1733u) << "LF line endings";
    EXPECT_EQ(std::ranges::count(types, 1), 92) << "horses";
    EXPECT_EQ(std::ranges::count(types, 13), 521) << "body armour";
}

}  // namespace
}  // namespace vantorel

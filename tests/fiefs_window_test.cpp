// The window of the fiefs on the headless backend, opened from the main window over the
// demo game (and the real Native game) as a user would: the input waits until the window
// processes it.

#include "app/Unit1.h"
#include "app/ui_texts.h"
#include "app/windows/fiefs_window.h"
#include "app/windows/globals_window.h"
#include "demo/game_save.h"
#include "save/save_format.h"
#include "text/codepage.h"
#include "toolkit/user_input.h"
#include "tests/support/case_name.h"
#include "tests/support/demo_game.h"
#include "tests/support/landmark_save.h"
#include "tests/support/paths.h"
#include "tests/support/saved_bytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>

namespace vantorel {
namespace {

using testing::DemoGame;
using testing::DemoWindow;

// The demo's fiefs in record order: the row of each.
constexpr int kPravenRow = 0, kCulmarrRow = 1, kTilbautRow = 3, kBurglenRow = 5, kAzgadRow = 6, kNomarRow = 7;
// A troop id that the tests also use as a row of the troop list: the search for trp_vaegir_knight
// in the garrison test must leave row 11 chosen.
constexpr std::int32_t kVaegirKnight = 11;
// A regular troop of the demo that is in no party, made a hero where a test needs one free.
constexpr std::int32_t kFreeHero = 12;
// The troop's name as the window prints it, id and shown name joined by a bar, so the expected
// refusal can be built from it.
const std::string kFreeHeroName = "trp_khergit_tribesman|库 吉 特 部 落 民";

// Windows and the save hold text in the system code page; this turns it into UTF-8 so it can be
// compared with the UTF-8 literals in this file.
std::string Utf8(const std::string& text) { return SystemCodePage().ToUtf8(text); }

// The rows of a list, each in UTF-8 and ended by a new line.
std::string RowsOf(const ListBox& list) {
    std::string rows;
    // Each row is turned into UTF-8 and ended by a new line, even the last, so an empty list gives
    // an empty string.
    for (int r = 0; r < list.Items().Count(); ++r) rows += Utf8(list.Items().Row(r)) + "\n";
    return rows;
}

// Joins two lists of expected byte edits, such as a rename and a stack edit, into the single list
// that SaveProblems takes. The left list is taken by value, so it is extended in place and
// returned.
std::vector<testing::BytesAt> operator+(std::vector<testing::BytesAt> a, const std::vector<testing::BytesAt>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Holds a demo game copied for each test and a main window over it. Input for the modal fiefs
// window is queued with Post before Open; each queued closure runs in order once the window is
// shown, and Open returns after the window closes.
class FiefsWindowTest : public ::testing::Test {
protected:
    // The demo copy is the default; RealFiefsWindowTest passes GameCopy::RealNative. The
    // initializer builds window from game, which works only because game is declared before window
    // below.
    explicit FiefsWindowTest(testing::GameCopy copy = testing::GameCopy::Demo) : game(copy), window(game) {}
    // The dialog's answer is set before Load, so the file dialog that Load opens returns the
    // game's save path with no user present.
    void Load() {
        window.app.AnswerDialog(game.SavePath());
        window.Load();
    }
    // The fiefs window belongs to the main form, so tests can read its lists before it is opened
    // and after it has closed.
    FiefsWindow& form5() { return window.form.Window<FiefsWindow>(); }
    HeadlessApp& app() { return window.app; }
    // Holds the fiefs the editor keeps. Edits made in the window reach it only through 确定, so a
    // test reads it after Open to see what was confirmed.
    const Fiefs& kept() const { return window.form.State.Save.MapFiefs; }
    // Input for the fiefs window, handled once it is open.
    void Give(int fiefRow, std::int64_t lord) {
        // The lord is picked by RowOfLord, because the lord list does not follow lord ids: the
        // player comes first, then nobody, then the lords.
        app().Post([this, fiefRow, lord] {
            UserSelect(app(), form5().fiefList, fiefRow);
            UserSelect(app(), form5().lordList, form5().RowOfLord(lord));
            UserClick(app(), form5().applyFief);
        });
    }
    // The edit is taken as a pointer to a member, so one helper serves every edit field. The text
    // is captured by value because the closure runs later.
    void Type(Edit FiefsWindow::*edit, std::string text) {
        app().Post([this, edit, text] { UserType(app(), form5().*edit, text); });
    }
    void Click(Button FiefsWindow::*button) {
        app().Post([this, button] { UserClick(app(), form5().*button); });
    }
    // The string is captured by reference, so it must live until Open returns. Because it is
    // queued after earlier input, it records the window as that input left it.
    void Note(std::string& text, std::function<std::string()> what) {
        app().Post([&text, what] { text = what(); });
    }
    // An ASSERT here fails the test but returns only from this helper; the test's next lines still
    // run.
    void Open() { ASSERT_TRUE(UserClick(app(), window.form.Button11)); }
    // The garrison of the fief gets the troop picked in the troop list, count men as
    // members or as prisoners, in the open window.
    void Add(int fiefRow, std::int32_t troop, const std::string& count, bool prisoner) {
        // The count is typed as text, so the window's own parsing and range checks apply. prisoner
        // decides which of the two add buttons is clicked.
        app().Post([this, fiefRow, troop, count, prisoner] {
            UserSelect(app(), form5().fiefList, fiefRow);
            UserSelect(app(), form5().troopList, troop);
            UserType(app(), form5().countEdit, count);
            UserClick(app(), prisoner ? form5().addPrisoners : form5().addMembers);
        });
    }
    void Rename(int fiefRow, const std::string& utf8) {
        app().Post([this, fiefRow, utf8] {
            UserSelect(app(), form5().fiefList, fiefRow);
            // The edit holds code page text, so the UTF-8 name is converted before it is typed.
            UserType(app(), form5().nameEdit, CodePageText(utf8));
            UserClick(app(), form5().renameFief);
        });
    }
    // The demo save with one hero more, in no party.
    void WriteSaveWithAFreeHero() {
        // Starts from the demo's fields and flags troop 12 as a hero. The rebuilt bytes replace
        // the save file, so this must run before Load.
        demo::GameSave save = demo::DemoSaveFields();
        save.TroopAt(kFreeHero).flags = kHeroFlag;
        game.WriteSave(save.Build().bytes);
    }
    void Save() {
        // Button3 writes the save. A failure to write shows up as an entry in app().errors.
        ASSERT_TRUE(UserClick(app(), window.form.Button3));
        ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    }

    DemoGame game;
    DemoWindow window;
};

// The fiefs button is checked after Load because the window is offered only for a save whose
// structure was found (see ASaveWithoutItsStructureOffersNoFiefs).
TEST_F(FiefsWindowTest, ListsTheFiefsAndTheLordsThePlayerAndNobodyFirst) {
    Load();
    ASSERT_TRUE(window.form.Button11.Visible());
    std::string kingdom;
    // Queued before any selection, so it records the kingdom label for the row the window chooses
    // when it opens.
    Note(kingdom, [this] { return Utf8(form5().kingdomNameLabel.Caption()); });
    Open();
    EXPECT_TRUE(app().errors.empty());
    ASSERT_EQ(form5().fiefList.Items().Count(), 8);
    EXPECT_EQ(Utf8(form5().fiefList.Items().Row(kPravenRow)), "城镇  帕 拉 汶  trp_knight_1_1|克 拉 格 斯 伯 爵");
    EXPECT_EQ(Utf8(form5().fiefList.Items().Row(kTilbautRow)), "城堡  Tilbaut Castle  无");
    EXPECT_EQ(Utf8(form5().fiefList.Items().Row(kNomarRow)), "村庄  诺 玛  玩家");
    // The expected order of the lord list: the player, nobody, then the demo's lords. LordOfRow
    // must map each row back to these ids.
    const std::vector<std::int64_t> lords = {kPlayerLord, kNoLord, demo::kDemoLord, demo::kDemoCompanion, demo::kDemoSecondCompanion};
    ASSERT_EQ(form5().lordList.Items().Count(), 5);
    for (int r = 0; r < 5; ++r) EXPECT_EQ(form5().LordOfRow(r), lords[static_cast<std::size_t>(r)]);
    EXPECT_EQ(Utf8(form5().lordList.Items().Row(0)), "玩家");
    EXPECT_EQ(kingdom, "fac_kingdom_1|斯 瓦 迪 亚 王 国");
    EXPECT_EQ(form5().prosperityEdit.Text(), "65");
    EXPECT_EQ(form5().wealthEdit.Text(), "8200");
    EXPECT_EQ(form5().relationEdit.Text(), "4");
}

// Tilbaut to Klargus in the window: the kingdom shown follows him, Burglen goes along,
// 确定 keeps it and the save writes exactly the rule's fields.
TEST_F(FiefsWindowTest, ACastleChangesHandsAndTheSaveWritesIt) {
    Load();
    // The file's bytes from before the edit. SaveProblems compares them with the written file and
    // returns an empty string only when the differences are exactly the listed edits.
    const std::string original = testing::ReadHostFile(game.SaveFile());
    std::string kingdom, burglen;
    // Tilbaut and Klargus are chosen before the kingdom is read, so the label shows the kingdom
    // that follows the lord just chosen.
    app().Post([this] {
        UserSelect(app(), form5().fiefList, kTilbautRow);
        UserSelect(app(), form5().lordList, form5().RowOfLord(demo::kDemoLord));
    });
    Note(kingdom, [this] { return Utf8(form5().kingdomNameLabel.Caption()); });
    // The prosperity typed here is applied by the same click as the new lord, so the save must
    // show both.
    Type(&FiefsWindow::prosperityEdit, "90");
    Click(&FiefsWindow::applyFief);
    // Read after the apply, this row shows that Burglen, the village, has gone to the new lord
    // along with its castle.
    Note(burglen, [this] { return Utf8(form5().fiefList.Items().Row(kBurglenRow)); });
    Click(&FiefsWindow::confirm);
    Open();
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    EXPECT_EQ(kingdom, "fac_kingdom_1|斯 瓦 迪 亚 王 国");
    EXPECT_EQ(burglen, "村庄  比 格 伦  trp_knight_1_1|克 拉 格 斯 伯 爵");
    // Azgad, which the edit does not touch, still has nobody as its lord after 确定.
    EXPECT_EQ(kept().List[kAzgadRow].Lord, kNoLord);
    ASSERT_TRUE(UserClick(app(), window.form.Button3));
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    // The positions of the fields are taken from the original save. A lord slot is written as 8
    // little-endian bytes and a faction as 4.
    const SaveLayout layout = WalkSave(original, [] {});
    const auto slot = [&](std::int32_t party, std::int32_t s, std::int64_t v) {
        return testing::BytesAt{layout.Party(party)->Slots.SlotPos(s), testing::LittleEndian(v, 8)};
    };
    const auto faction = [&](std::int32_t party, std::int32_t v) {
        return testing::BytesAt{layout.Party(party)->FactionPos, testing::LittleEndian(v, 4)};
    };
    // Each field that may change is listed: Tilbaut's lord, faction, banner and prosperity, and
    // Burglen's lord and faction, together with the faction of the Burglen farmers party. Any
    // other changed byte makes the result non-empty.
    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(game.SaveFile()),
                                    {slot(demo::kDemoTilbaut, kPartyLordSlot, demo::kDemoLord), faction(demo::kDemoTilbaut, demo::kDemoSwadia),
                                     {layout.Party(demo::kDemoTilbaut)->BannerPos,
                                      testing::LittleEndian(demo::kDemoLordBanner + demo::kDemoBannerOffset, 4)},
                                     slot(demo::kDemoTilbaut, kPartyProsperitySlot, 90),
                                     slot(demo::kDemoBurglen, kPartyLordSlot, demo::kDemoLord), faction(demo::kDemoBurglen, demo::kDemoSwadia),
                                     faction(demo::kDemoBurglenFarmers, demo::kDemoSwadia)}),
              "");
}

// players_kingdom changed in the globals window of the same session is the kingdom the
// fiefs window shows for the player and gives Culmarr with its village.
TEST_F(FiefsWindowTest, PlayersKingdomEditedInTheGlobalsWindowIsTheKingdomOfTheFief) {
    Load();
    // This closure runs in the globals window, which Button12 below opens. It changes
    // players_kingdom and confirms, all before the fiefs window is opened.
    app().Post([this] {
        GlobalsWindow& form6 = window.form.Window<GlobalsWindow>();
        UserType(app(), form6.variableSearchEdit, "players_kingdom");
        UserClick(app(), form6.findVariable);
        UserType(app(), form6.valueEdit, std::to_string(demo::kDemoVaegirs));
        UserClick(app(), form6.changeValue);
        UserClick(app(), form6.confirm);
    });
    // Opening the globals window runs the closure queued above; it returns once that window has
    // closed.
    ASSERT_TRUE(UserClick(app(), window.form.Button12));
    std::string kingdom;
    app().Post([this] {
        UserSelect(app(), form5().fiefList, kCulmarrRow);
        UserSelect(app(), form5().lordList, form5().RowOfLord(kPlayerLord));
    });
    Note(kingdom, [this] { return Utf8(form5().kingdomNameLabel.Caption()); });
    Click(&FiefsWindow::applyFief);
    Click(&FiefsWindow::confirm);
    Open();
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    // Only the 13 characters of the faction id are compared.
    EXPECT_EQ(kingdom.substr(0, 13), "fac_kingdom_2");
    // The player's fief takes the kingdom set in the globals window and stored in the editor's
    // state, not the one read from the save.
    EXPECT_EQ(kept().List[kCulmarrRow].Faction, demo::kDemoVaegirs);
    EXPECT_EQ(kept().List[kCulmarrRow].Lord, kPlayerLord);
}

// Tilbaut's garrison: its recruits become 40 Vaegir knights (the troop found by its
// search), its archers are made prisoners and lead them; Klargus cannot be released.
// 确定 keeps the stacks, and the save writes exactly them.
TEST_F(FiefsWindowTest, AGarrisonsRecruitsBecomeKnightsAndTheSaveWritesThem) {
    Load();
    const std::string original = testing::ReadHostFile(game.SaveFile());
    std::string stacks, caption, found;
    // Selecting the fief leaves its first stack chosen; the search then chooses the troop that
    // changeStack puts into that stack.
    app().Post([this] {
        UserSelect(app(), form5().fiefList, kTilbautRow);
        UserType(app(), form5().troopSearchEdit, "trp_vaegir_knight");
        UserClick(app(), form5().findTroop);
    });
    Note(found, [this] { return std::to_string(form5().troopList.ItemIndex()); });
    Type(&FiefsWindow::countEdit, "40");
    Click(&FiefsWindow::changeStack);
    // Stack 2 holds the archers, members until now. After the toggle they are held, and the
    // caption read next shows the action for a prisoner.
    app().Post([this] { UserSelect(app(), form5().stackList, 2); });
    Click(&FiefsWindow::togglePrisoner);
    Note(caption, [this] { return Utf8(form5().togglePrisoner.Caption()); });
    // Stack 4 is Klargus, a held hero. Toggling him is refused, which gives the single error
    // checked below.
    app().Post([this] { UserSelect(app(), form5().stackList, 4); });
    Click(&FiefsWindow::togglePrisoner);
    Note(stacks, [this] {
        std::string rows;
        for (int r = 0; r < form5().stackList.Items().Count(); ++r) rows += Utf8(form5().stackList.Items().Row(r)) + "\n";
        return rows;
    });
    Click(&FiefsWindow::confirm);
    Open();
    EXPECT_EQ(found, "11");
    EXPECT_EQ(caption, "释放") << "the archers, now held, are chosen";
    ASSERT_EQ(app().errors.size(), 1u);
    EXPECT_EQ(Utf8(app().errors.front()), "trp_knight_1_1|克 拉 格 斯 伯 爵是被关押的英雄：英雄不能成为据点驻军的成员，只能仍是俘虏；未作任何修改。");
    // The expected error is cleared so that Save's check of app().errors concerns only the
    // writing.
    app().errors.clear();
    // The list still has members before prisoners: the archers, once held, follow the footmen.
    EXPECT_EQ(stacks, "trp_vaegir_knight|维 吉 亚 骑 士 x40\ntrp_vaegir_footman|维 吉 亚 步 兵 x12\n俘虏 trp_vaegir_archer|维 吉 亚 弓 箭 手 x8\n"
                      "俘虏 trp_swadian_recruit|斯 瓦 迪 亚 新 兵 x6\n俘虏 trp_knight_1_1|克 拉 格 斯 伯 爵 x1\n")
        << "each stack with its head count, a prisoner's behind the mark and a space";
    ASSERT_TRUE(UserClick(app(), window.form.Button3));
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    const SaveLayout layout = WalkSave(original, [] {});
    const PartyLayout& tilbaut = *layout.Party(demo::kDemoTilbaut);
    // Two edits only: the first stack's troop and count, 8 bytes from its start, and 4 bytes 12
    // past the start of the archers' stack, which become 1.
    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(game.SaveFile()),
                                    {{tilbaut.Stacks[0].Pos, testing::LittleEndian(11, 4) + testing::LittleEndian(40, 4)},
                                     {tilbaut.Stacks[2].Pos + 12, testing::LittleEndian(1, 4)}}),
              "");
}

// Praven's empty garrison gets 25 Vaegir knights, Tilbaut loses its footmen (its second
// stack) and is renamed in Chinese: 确定 keeps them, the save writes the file anew with
// exactly those records changed, and the next load shows them.
TEST_F(FiefsWindowTest, AStackAddedOneRemovedAndANameAreSavedAndShownByTheNextLoad) {
    Load();
    const std::string original = testing::ReadHostFile(game.SaveFile());
    std::string praven, tilbaut, tilbautRow, nameShown;
    // Praven's garrison is empty, so the 25 knights become its only stack.
    Add(kPravenRow, kVaegirKnight, "25", false);
    Note(praven, [this] { return RowsOf(form5().stackList); });
    app().Post([this] {
        UserSelect(app(), form5().fiefList, kTilbautRow);
        // Stack 1 is the footmen. After they are removed, the stack that followed them is chosen
        // at the same index.
        UserSelect(app(), form5().stackList, 1);
        UserClick(app(), form5().removeStack);
    });
    Note(tilbaut, [this] { return RowsOf(form5().stackList) + std::to_string(form5().stackList.ItemIndex()); });
    // The name is typed without spaces; the window adds one after each Chinese character, as the
    // checks below show.
    Rename(kTilbautRow, "新堡");
    Note(tilbautRow, [this] { return Utf8(form5().fiefList.Items().Row(kTilbautRow)); });
    Note(nameShown, [this] { return Utf8(form5().nameEdit.Text()); });
    Click(&FiefsWindow::confirm);
    Open();
    ASSERT_TRUE(app().errors.empty()) << Utf8(app().errors.front());
    EXPECT_EQ(praven, "trp_vaegir_knight|维 吉 亚 骑 士 x25\n");
    EXPECT_EQ(tilbaut, "trp_vaegir_recruit|维 吉 亚 新 兵 x30\ntrp_vaegir_archer|维 吉 亚 弓 箭 手 x8\n"
                       "俘虏 trp_swadian_recruit|斯 瓦 迪 亚 新 兵 x6\n俘虏 trp_knight_1_1|克 拉 格 斯 伯 爵 x1\n1")
        << "the stack after the removed one is chosen";
    EXPECT_EQ(tilbautRow, "城堡  新 堡  无") << "a space after each Chinese character, as the game writes names";
    EXPECT_EQ(nameShown, "新 堡");
    Save();
    const std::string saved = testing::ReadHostFile(game.SaveFile());
    // The file is written anew, with the rename and two stack lists changed. The expected edits
    // are worked out from the original bytes: a name with a trailing space, one stack inserted at
    // Praven's index 0 and Tilbaut's stack 1 removed.
    EXPECT_EQ(testing::SaveProblems(original, saved,
                                    testing::PartyRenameEdit(original, demo::kDemoTilbaut, "新 堡 ") +
                                        testing::StackListEdit(original, demo::kDemoPraven, 0, {{kVaegirKnight, 25, 0, 0}}) +
                                        testing::StackListEdit(original, demo::kDemoTilbaut, 1, std::nullopt)),
              "");

    // The next load, in a window of its own as the program loads a save once.
    testing::DemoWindow again(game);
    // A fresh DemoWindow over the same game is used, because the program loads a save once.
    again.app.AnswerDialog(game.SavePath());
    again.Load();
    ASSERT_TRUE(again.app.errors.empty()) << Utf8(again.app.errors.front());
    // The closure reads the reloaded fiefs and closes the window with 取消, so this second opening
    // changes nothing.
    again.app.Post([&] {
        FiefsWindow& fiefs = again.form.Window<FiefsWindow>();
        UserSelect(again.app, fiefs.fiefList, kPravenRow);
        praven = RowsOf(fiefs.stackList);
        UserSelect(again.app, fiefs.fiefList, kTilbautRow);
        tilbaut = std::to_string(fiefs.stackList.Items().Count());
        tilbautRow = Utf8(fiefs.fiefList.Items().Row(kTilbautRow)) + "|" + Utf8(fiefs.nameEdit.Text());
        UserClick(again.app, fiefs.cancel);
    });
    ASSERT_TRUE(UserClick(again.app, again.form.Button11));
    EXPECT_EQ(praven, "trp_vaegir_knight|维 吉 亚 骑 士 x25\n");
    // Five stacks less the footmen leave four.
    EXPECT_EQ(tilbaut, "4");
    EXPECT_EQ(tilbautRow, "城堡  新 堡  无|新 堡") << "the game shows a renamed fief's own name";
}

// A garrison's members come before its prisoners: Tilbaut's new knights after its three
// members, and 取消 forgets them with the rename.
TEST_F(FiefsWindowTest, ANewMemberStackComesBeforeThePrisonersAndCancelForgetsIt) {
    Load();
    std::string tilbaut;
    // Tilbaut has three members before its prisoners, so the new knights go to index 3, which is
    // also the stack chosen afterwards.
    Add(kTilbautRow, kVaegirKnight, "5", false);
    Note(tilbaut, [this] { return RowsOf(form5().stackList) + std::to_string(form5().stackList.ItemIndex()); });
    Rename(kTilbautRow, "Tilbaut Keep");
    // 取消 drops the added stack and the rename together.
    Click(&FiefsWindow::cancel);
    Open();
    ASSERT_TRUE(app().errors.empty()) << Utf8(app().errors.front());
    EXPECT_EQ(tilbaut, "trp_vaegir_recruit|维 吉 亚 新 兵 x30\ntrp_vaegir_footman|维 吉 亚 步 兵 x12\ntrp_vaegir_archer|维 吉 亚 弓 箭 手 x8\n"
                       "trp_vaegir_knight|维 吉 亚 骑 士 x5\n俘虏 trp_swadian_recruit|斯 瓦 迪 亚 新 兵 x6\n俘虏 trp_knight_1_1|克 拉 格 斯 伯 爵 x1\n3");
    // The editor still holds Tilbaut's garrison at the demo's original size, and no party name is
    // waiting for a resize.
    EXPECT_EQ(window.form.State.Save.PartyTroops.at(demo::kDemoTilbaut).Stacks.size(), demo::kDemoTilbautGarrison.size());
    EXPECT_TRUE(window.form.State.Save.Resized.PartyNames.empty());
}

// A hero added as a prisoner of one garrison is in the window's copy of it before 确定: he
// cannot be added again to another. The save holds him once.
TEST_F(FiefsWindowTest, AHeroAddedBeforeConfirmingCannotJoinASecondGarrison) {
    WriteSaveWithAFreeHero();
    Load();
    const std::string original = testing::ReadHostFile(game.SaveFile());
    // Praven takes the hero as a prisoner. The second Add is checked against the window's
    // unconfirmed copy, so Culmarr is refused.
    Add(kPravenRow, kFreeHero, "1", true);
    Add(kCulmarrRow, kFreeHero, "1", true);
    Click(&FiefsWindow::confirm);
    Open();
    ASSERT_EQ(app().errors.size(), 1u) << Utf8(app().errors.front());
    EXPECT_EQ(Utf8(app().errors.front()),
              std::string(kFreeHeroName) + "已经是帕 拉 汶的俘虏：一个英雄至多在一支队伍里，别的部队不能是他；未作任何修改。");
    app().errors.clear();
    Save();
    // Only Praven's stack list changes: the hero at index 0, one man, held. Culmarr is untouched.
    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(game.SaveFile()),
                                    testing::StackListEdit(original, demo::kDemoPraven, 0, {{kFreeHero, 1, 0, 1}})),
              "");
}

// A refusal of the world's rules or of a name, in Chinese: the window stays as it was,
// and 确定 and the save leave the file as it was.
struct FiefRefusalCase {
    const char* name;
    int fiefRow;
    // A negative troop makes the case a rename, and count then carries the name.
    std::int32_t troop;    // the troop picked; -1 for a rename
    const char* count;     // or the name typed
    bool prisoner;
    const char* expected;  // the Chinese message
};

// The refusal cases run on the demo fixture with gtest parameters, one FiefRefusalCase per test.
class FiefsWindowRefusalTest : public FiefsWindowTest, public ::testing::WithParamInterface<FiefRefusalCase> {};

TEST_P(FiefsWindowRefusalTest, IsShownInChineseAndChangesNothing) {
    const FiefRefusalCase& c = GetParam();
    // Every case loads the save with the free hero, so the cases that use kFreeHero find him in no
    // party.
    WriteSaveWithAFreeHero();
    Load();
    const std::string original = testing::ReadHostFile(game.SaveFile());
    std::string before, after;
    app().Post([this, &c] { UserSelect(app(), form5().fiefList, c.fiefRow); });
    // The stack list and the fief list are recorded both before and after the input; a refusal
    // must leave both unchanged.
    Note(before, [this] { return RowsOf(form5().stackList) + RowsOf(form5().fiefList); });
    if (c.troop >= 0) Add(c.fiefRow, c.troop, c.count, c.prisoner);
    else Rename(c.fiefRow, c.count);
    Note(after, [this] { return RowsOf(form5().stackList) + RowsOf(form5().fiefList); });
    Click(&FiefsWindow::confirm);
    Open();
    // Exactly one error, the refusal itself. Confirming afterwards must add none.
    ASSERT_EQ(app().errors.size(), 1u);
    EXPECT_EQ(Utf8(app().errors.front()), c.expected);
    EXPECT_EQ(after, before);
    app().errors.clear();
    Save();
    // After 确定 and the save, the file is byte for byte what it was.
    EXPECT_EQ(testing::ReadHostFile(game.SaveFile()), original);
}

// The test names come from each case's name through testing::CaseName.
INSTANTIATE_TEST_SUITE_P(Refusals, FiefsWindowRefusalTest, ::testing::Values(
    FiefRefusalCase{"SecondPlayer", kPravenRow, kPlayerTroop, "1", false, "trp_player|玩 家是玩家本人，只在他自己队伍的第一个部队里，别的部队不能是他；未作任何修改。"},
    FiefRefusalCase{"HeroInTheMainParty", kPravenRow, demo::kDemoCompanion, "1", true, "trp_npc1|波 尔 查已经是玩家的队伍的成员：一个英雄至多在一支队伍里，别的部队不能是他；未作任何修改。"},
    FiefRefusalCase{"HeroHeldHereAlready", kTilbautRow, demo::kDemoLord, "1", true, "trp_knight_1_1|克 拉 格 斯 伯 爵已经是Tilbaut Castle的俘虏：一个英雄至多在一支队伍里，别的部队不能是他；未作任何修改。"},
    FiefRefusalCase{"HeroOfTwo", kPravenRow, kFreeHero, "2", true, "trp_khergit_tribesman|库 吉 特 部 落 民是英雄，独自一个部队：数量只能是 1，不能是 2；未作任何修改。"},
    FiefRefusalCase{"HeroAsAMember", kPravenRow, kFreeHero, "1", false, "trp_khergit_tribesman|库 吉 特 部 落 民是英雄，不能成为帕 拉 汶驻军的成员：请把他加为俘虏；未作任何修改。"},
    FiefRefusalCase{"NoMen", kTilbautRow, kVaegirKnight, "0", false, "Tilbaut Castle的驻军数量应在 1 到 65534 之间，不能是 0"},
    FiefRefusalCase{"TooManyMen", kTilbautRow, kVaegirKnight, "65535", true, "Tilbaut Castle的驻军数量应在 1 到 65534 之间，不能是 65535"},
    FiefRefusalCase{"EmptyName", kTilbautRow, -1, "", false, "Tilbaut Castle的名称不能为空；未作任何修改。"},
    FiefRefusalCase{"ControlCharacter", kTilbautRow, -1, "Tilbaut\tKeep", false, "Tilbaut Castle的名称不能含控制字符（第 7 字节）；未作任何修改。"},
    FiefRefusalCase{"NameTooLong", kTilbautRow, -1, "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三", false,
                    "Tilbaut Castle的名称按存档的写法有 132 字节，最多 128 字节；未作任何修改。"}),
    testing::CaseName);

TEST_F(FiefsWindowTest, TheSearchesFindAFiefAndALord) {
    Load();
    int fief = -1, lord = -1;
    // Each search runs on the text typed just before it. The chosen rows are read in the window,
    // after both searches have run.
    Type(&FiefsWindow::fiefSearchEdit, "Tilbaut");
    Click(&FiefsWindow::findFief);
    Type(&FiefsWindow::lordSearchEdit, "trp_npc2");
    Click(&FiefsWindow::findLord);
    app().Post([&] {
        fief = form5().fiefList.ItemIndex();
        lord = form5().lordList.ItemIndex();
    });
    Open();
    EXPECT_EQ(fief, kTilbautRow);
    // The lord's row is mapped back to an id because rows do not follow ids.
    EXPECT_EQ(form5().LordOfRow(lord), demo::kDemoSecondCompanion);
}

TEST_F(FiefsWindowTest, AnErrorIsShownAndCancelForgetsTheEdits) {
    Load();
    bool stillOpen = false;
    app().Post([this] { UserSelect(app(), form5().fiefList, kCulmarrRow); });
    // 101 is outside the 0 to 100 range, so the apply is refused and the window stays open, which
    // the next closure records.
    Type(&FiefsWindow::prosperityEdit, "101");
    Click(&FiefsWindow::applyFief);
    app().Post([&] { stillOpen = !form5().Closed(); });
    // The later edit to the same fief is accepted by the window, but 取消 throws it away.
    Give(kCulmarrRow, kNoLord);
    Click(&FiefsWindow::cancel);
    Open();
    ASSERT_EQ(app().errors.size(), 1u);
    EXPECT_EQ(Utf8(app().errors[0]), "库 儿 玛 堡的繁荣度应在 0 到 100 之间，不能是 101");
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(kept().List[kCulmarrRow].Lord, demo::kDemoLord);
    // Nothing was confirmed, so no fief is marked as written.
    EXPECT_TRUE(kept().Written.empty());
}

// ---- the window's messages: the field by its caption, the fief, the troops and the party
// by the names the window shows

// Tilbaut's garrison: a regular stack first, Klargus held last.
constexpr int kRegularStack = 0, kKlargusStack = 4;

// input is a plain function pointer, so each case gives a lambda with no captures, which converts
// to one.
struct MessageCase {
    const char* name;
    void (*input)(HeadlessApp& app, FiefsWindow& form5);
    const char* message;
};

// The count typed for a stack of Tilbaut's garrison and the troop chosen for it (-1: its own).
void ChangeStack(HeadlessApp& app, FiefsWindow& form5, int stack, int troop, const char* count) {
    // Selecting the fief chooses a stack first, and the stack chosen next overrides it. A negative
    // troop leaves the troop list as the stack's own troop.
    UserSelect(app, form5.fiefList, kTilbautRow);
    UserSelect(app, form5.stackList, stack);
    if (troop >= 0) UserSelect(app, form5.troopList, troop);
    UserType(app, form5.countEdit, SystemCodePage().FromUtf8(count));
    UserClick(app, form5.changeStack);
}

// ValueEdit picks the edit for the given value, so one helper types prosperity, wealth or
// relation.
void TypeValue(HeadlessApp& app, FiefsWindow& form5, int fief, FiefValue value, const char* text) {
    UserSelect(app, form5.fiefList, fief);
    UserType(app, form5.ValueEdit(value), SystemCodePage().FromUtf8(text));
    UserClick(app, form5.applyFief);
}

class FiefsWindowMessageTest : public FiefsWindowTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(FiefsWindowMessageTest, NamesTheFieldByItsCaptionAndWhatTheRuleNamesByItsShownName) {
    Load();
    // Each case's input runs in the open window, and 取消 then closes it, so the only lasting effect
    // is the message.
    app().Post([this] { GetParam().input(app(), form5()); });
    Click(&FiefsWindow::cancel);
    Open();
    ASSERT_EQ(app().errors.size(), 1u);
    EXPECT_EQ(Utf8(app().errors[0]), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, FiefsWindowMessageTest,
    ::testing::Values(
        MessageCase{"WealthInChinese", [](HeadlessApp& app, FiefsWindow& form5) { TypeValue(app, form5, kCulmarrRow, FiefValue::Wealth, "10万"); },
                    "库 儿 玛 堡的财富应是整数，不能是“10万”"},
        MessageCase{"RelationOutOfRange",
                    [](HeadlessApp& app, FiefsWindow& form5) { TypeValue(app, form5, kNomarRow, FiefValue::Relation, "-101"); },
                    "诺 玛的关系应在 -100 到 100 之间，不能是 -101"},
        MessageCase{"CountOfNoMen", [](HeadlessApp& app, FiefsWindow& form5) { ChangeStack(app, form5, kRegularStack, -1, "0"); },
                    "Tilbaut Castle的驻军数量应在 1 到 65534 之间，不能是 0"},
        MessageCase{"CountNoInteger", [](HeadlessApp& app, FiefsWindow& form5) { ChangeStack(app, form5, kRegularStack, -1, "十"); },
                    "Tilbaut Castle的驻军数量应是整数，不能是“十”"},
        MessageCase{"HeroCount", [](HeadlessApp& app, FiefsWindow& form5) { ChangeStack(app, form5, kKlargusStack, -1, "2"); },
                    "trp_knight_1_1|克 拉 格 斯 伯 爵是英雄，独自一个部队：数量只能是 1，不能是 2；未作任何修改。"},
        MessageCase{"SecondPlayer", [](HeadlessApp& app, FiefsWindow& form5) { ChangeStack(app, form5, kKlargusStack, kPlayerTroop, "1"); },
                    "trp_player|玩 家是玩家本人，只在他自己队伍的第一个部队里，别的部队不能是他；未作任何修改。"},
        MessageCase{"HeroInAnotherParty",
                    [](HeadlessApp& app, FiefsWindow& form5) { ChangeStack(app, form5, kKlargusStack, demo::kDemoCompanion, "1"); },
                    "trp_npc1|波 尔 查已经是玩家的队伍的成员：一个英雄至多在一支队伍里，别的部队不能是他；未作任何修改。"},
        MessageCase{"RegularToHero",
                    [](HeadlessApp& app, FiefsWindow& form5) { ChangeStack(app, form5, kRegularStack, demo::kDemoCompanion, "1"); },
                    "trp_vaegir_recruit|维 吉 亚 新 兵是普通兵种，trp_npc1|波 尔 查是英雄：部队不能在英雄和普通兵种之间变换；未作任何修改。"},
        MessageCase{"HeroToRegular", [](HeadlessApp& app, FiefsWindow& form5) { ChangeStack(app, form5, kKlargusStack, 8, "1"); },
                    "trp_knight_1_1|克 拉 格 斯 伯 爵是英雄，trp_vaegir_recruit|维 吉 亚 新 兵是普通兵种：部队不能在英雄和普通兵种之间变换；未作任何修改。"},
        MessageCase{"HeroStaysPrisoner",
                    [](HeadlessApp& app, FiefsWindow& form5) {
                        UserSelect(app, form5.fiefList, kTilbautRow);
                        UserSelect(app, form5.stackList, kKlargusStack);
                        UserClick(app, form5.togglePrisoner);
                    },
                    "trp_knight_1_1|克 拉 格 斯 伯 爵是被关押的英雄：英雄不能成为据点驻军的成员，只能仍是俘虏；未作任何修改。"}),
    [](const ::testing::TestParamInfo<MessageCase>& c) { return c.param.name; });

// Without the module's variables file the player's kingdom is unknown: no fief is given to him.
TEST(FiefsWindowKingdom, WithoutTheVariablesFileNoFiefGoesToThePlayer) {
    DemoGame game;
    game.Remove("Modules/Native/variables.txt");
    DemoWindow window(game);
    window.app.AnswerDialog(game.SavePath());
    window.Load();
    window.app.Post([&] {
        FiefsWindow& form5 = window.form.Window<FiefsWindow>();
        // Culmarr is given to the player and refused, because the player's kingdom cannot be known
        // without the variables file.
        UserSelect(window.app, form5.fiefList, kCulmarrRow);
        UserSelect(window.app, form5.lordList, form5.RowOfLord(kPlayerLord));
        UserClick(window.app, form5.applyFief);
        UserClick(window.app, form5.cancel);
    });
    ASSERT_TRUE(UserClick(window.app, window.form.Button11));
    ASSERT_EQ(window.app.errors.size(), 1u);
    EXPECT_EQ(Utf8(window.app.errors[0]), "模组缺少 variables.txt：不知道玩家的王国，不能把据点给玩家；未作任何修改。");
}

// A party as the windows name it: the player's own, a fief by its shown name.
TEST_F(FiefsWindowTest, APartyIsNamedAsTheWindowsShowIt) {
    Load();
    const EditorState& state = window.form.State;
    // The main party is looked up through the save's layout rather than given by id.
    EXPECT_EQ(Utf8(state.PartyName(state.Save.Layout.MainParty().Id)), "玩家的队伍");
    EXPECT_EQ(Utf8(state.PartyName(demo::kDemoPraven)), "帕 拉 汶");
    EXPECT_EQ(Utf8(state.PartyName(demo::kDemoTilbaut)), "Tilbaut Castle");
}

TEST_F(FiefsWindowTest, ASaveWithoutItsStructureOffersNoFiefs) {
    // A synthetic save with none of the fiefs structure the window needs. It loads without error,
    // but the fiefs button stays hidden.
    testing::LandmarkSave save(24000);
    save.Anchor(15000).PartyName(700).PartyGap(760).Member(1, 0, 1, 0).EndMembers(2);
    game.WriteSave(save.Build());
    Load();
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    EXPECT_FALSE(window.form.Button11.Visible());
}

// On the real Native game: switching between fiefs (180 of them, some 790 heroes) takes
// no more than 5 ms.
class RealFiefsWindowTest : public FiefsWindowTest {
protected:
    // Tests of this fixture read the real Native game instead of the demo. SetUp makes them depend
    // on VANTOREL_REQUIRE_REALDATA.
    RealFiefsWindowTest() : FiefsWindowTest(testing::GameCopy::RealNative) {}
    void SetUp() override { VANTOREL_REQUIRE_REALDATA(); }
};

// A town of the real save gets a new stack of regular troops after its members and a new
// name: the file written anew walks and is the original with exactly those records
// changed, and the next load shows them.
TEST_F(RealFiefsWindowTest, ATownsNewStackAndNameAreWrittenAnew) {
    Load();
    const std::string original = testing::ReadHostFile(game.SaveFile());
    const SaveData& save = window.form.State.Save;
    // The first town in the kept list is used, with its row standing for its index in that list.
    int town = 0;
    while (kept().List[static_cast<std::size_t>(town)].Kind != FiefKind::Town) ++town;
    const std::int32_t party = kept().List[static_cast<std::size_t>(town)].Party;
    // The lowest troop id from 1 upward that is not a hero, so the new stack is a regular one and
    // is accepted as members.
    std::int32_t troop = 1;
    while (save.Layout.IsHero(troop)) ++troop;
    std::size_t members = 0;
    // Counts the member stacks. New members go after them, so this count is the index at which the
    // new stack must appear.
    for (const StackLayout& stack : save.Layout.Party(party)->Stacks) members += HasPrisonerFlag(stack.Flags) ? 0 : 1;
    app().Post([this, town, troop] {
        UserSelect(app(), form5().fiefList, town);
        UserSelect(app(), form5().troopList, troop);
        UserType(app(), form5().countEdit, "7");
        UserClick(app(), form5().addMembers);
        UserType(app(), form5().nameEdit, "Vantorel Town");
        UserClick(app(), form5().renameFief);
    });
    Click(&FiefsWindow::confirm);
    Open();
    ASSERT_TRUE(app().errors.empty()) << Utf8(app().errors.front());
    Save();
    const std::string saved = testing::ReadHostFile(game.SaveFile());
    // The expected edits are worked out from the original: the new name, which as plain ASCII gets
    // no added spaces, and one stack inserted at index members.
    EXPECT_EQ(testing::SaveProblems(original, saved,
                                    testing::PartyRenameEdit(original, party, "Vantorel Town") +
                                        testing::StackListEdit(original, party, members, {{troop, 7, 0, 0}})),
              "");
    // Walking the written file must reach its end exactly. Its main party still leads with troop
    // 0, and the town's new stack sits at the expected index.
    const SaveLayout again = WalkSave(saved, [] {});
    ASSERT_TRUE(again.Exact) << again.StoppedField;
    EXPECT_EQ(again.MainParty().Stacks.front().Troop, 0);
    EXPECT_EQ(again.Party(party)->Stacks.at(members).Troop, troop);
    // Reloading reads the written file, and the town's kept name must be the new one.
    Load();
    ASSERT_TRUE(app().errors.empty()) << Utf8(app().errors.front());
    EXPECT_EQ(Utf8(window.form.State.FiefNames[static_cast<std::size_t>(town)]), "Vantorel Town");
}

TEST_F(RealFiefsWindowTest, SwitchingFiefsTakesAtMostFiveMilliseconds) {
    Load();
    ASSERT_TRUE(window.form.Button11.Visible());
    double perSwitch = 0;
    int rows = 0, taken = 0;
    std::string lastProsperity;
    double opening = 0;
    app().Post([&] {
        const auto shown = std::chrono::steady_clock::now();
        // FormShow is timed on its own as the cost of filling the window's rows anew, apart from
        // the switching.
        form5().FormShow();
        opening = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - shown).count();
        rows = form5().fiefList.Items().Count();
        const auto start = std::chrono::steady_clock::now();
        // UserSelect's result is counted so the average covers only switches that happened. taken
        // must equal rows.
        for (int r = 0; r < rows; ++r) taken += UserSelect(app(), form5().fiefList, r) ? 1 : 0;
        perSwitch = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / rows;
        // The prosperity shown after the last switch must equal the last fief's kept value, which
        // shows the switches loaded each fief's data.
        lastProsperity = form5().prosperityEdit.Text();
    });
    Open();
    ASSERT_GT(rows, 100);
    EXPECT_EQ(taken, rows);
    EXPECT_EQ(lastProsperity, std::to_string(kept().List.back().Prosperity));
    // The average is recorded as a gtest property and also printed, so it can be seen even when
    // the test passes.
    RecordProperty("ms_per_switch", std::to_string(perSwitch));
    std::printf("switching fiefs: %.4f ms each over %d fiefs; showing the window's rows anew: %.2f ms\n", perSwitch, rows, opening);
    EXPECT_LE(perSwitch, 5.0);
}

}  // namespace
}  // namespace vantorel

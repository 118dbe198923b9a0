// The equipment window on the headless backend, opened from the character window over
// the demo game as a user would: the input waits until the window processes it.

#include "app/Unit1.h"
#include "app/windows/character_window.h"
#include "demo/game_save.h"
#include "save/hero_item_edits.h"
#include "text/codepage.h"
#include "toolkit/user_input.h"
#include "tests/support/demo_game.h"
#include "tests/support/paths.h"
#include "tests/support/saved_bytes.h"

#include <gtest/gtest.h>

namespace vantorel {
namespace {

using testing::DemoGame;
using testing::DemoWindow;

// The demo module's items that the tests put into slots.
constexpr std::int32_t kCourser = 27, kBread = 29, kWine = 30;
// Rows of the equipment window's slot list: 头部, 坐骑, then the carried slots from 1.
constexpr int kHeadRow = 4, kHorseRow = 8, kFirstCarriedRow = 10;

// Steps meant for the character or equipment window are queued with app().Post and run in the
// order posted once a window processes input; Open clicks Button9 last so the queued steps run
// inside it.
class EquipmentWindowTest : public ::testing::Test {
protected:
    // The demo save is loaded by pre-answering the open dialog, so each test starts with it shown.
    EquipmentWindowTest() : window(game) {
        window.app.AnswerDialog(game.SavePath());
        window.Load();
    }
    TForm1& form1() { return window.form; }
    CharacterWindow& form2() { return window.form.Window<CharacterWindow>(); }
    EquipmentWindow& form3() { return window.form.equipmentWindow; }
    HeadlessApp& app() { return window.app; }
    void Pick(std::int32_t troop) {
        app().Post([this, troop] { UserSelect(app(), form2().heroList, form2().RowOfHero(troop)); });
    }
    // In the equipment window: the item and the modifier into the slot of this row.
    void Put(int row, std::int32_t item, std::int32_t modifier) {
        // The slot is chosen first, because choosing a slot also selects its own item and modifier
        // and would undo earlier choices.
        app().Post([this, row, item, modifier] {
            UserSelect(app(), form3().slotList, row);
            UserSelect(app(), form3().itemList, item);
            UserSelect(app(), form3().modifierList, modifier);
            UserClick(app(), form3().applySlot);
        });
    }
    // A member pointer lets one helper serve either window; form is captured by reference and
    // belongs to the fixture, which outlives the queued step.
    template <class Form>
    void Click(Form& form, Button Form::*button) {
        app().Post([this, &form, button] { UserClick(app(), form.*button); });
    }
    void Open() { ASSERT_TRUE(UserClick(app(), form1().Button9)); }
    SlotContent Content(std::int32_t troop, HeroSlot slot) const {
        return HeroSlotContent(window.form.State.Save, troop, slot);
    }
    // Expected text of carried slot k: its number, then the main window's item and modifier rows
    // for the numbers in the inventory, joined by two blanks.
    std::string CarriedRowText(int k) const {
        const TForm1& f = window.form;
        const Inventory& inventory = f.State.Save.PlayerInventory;
        return std::to_string(k) + "  " + f.ListBox1.Items().Row(std::stoi(inventory.SlotItem[k])) + "  " +
               f.ListBox3.Items().Row(std::stoi(inventory.SlotModifier[k]));
    }

    DemoGame game;
    DemoWindow window;
};

TEST_F(EquipmentWindowTest, AHorseForACompanionReachesTheFileAndNothingElse) {
    const std::string original = testing::ReadHostFile(game.SaveFile());
    Pick(demo::kDemoCompanion);
    Click(form2(), &CharacterWindow::showEquipment);
    std::string name;
    // The label is read inside a queued step, while the equipment window is open.
    app().Post([&] { name = SystemCodePage().ToUtf8(form3().heroLabel.Caption()); });
    Put(kHorseRow, kCourser, 0);
    Click(form3(), &EquipmentWindow::confirm);
    Click(form2(), &CharacterWindow::confirm);
    Open();
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    EXPECT_EQ(name, "trp_npc1|波 尔 查");
    EXPECT_EQ(form3().slotList.Items().Count(), 106);
    // In UTF-8 the slot's two characters take 3 bytes each, so 8 bytes cover them and the two
    // blanks.
    EXPECT_EQ(SystemCodePage().ToUtf8(form3().slotList.Items().Row(kHorseRow)).substr(0, 8), "坐骑  ");
    ASSERT_TRUE(UserClick(app(), form1().Button3));
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    // Only the companion's horse slot may differ in the file; the edit helper is given the row
    // plus one.
    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(game.SaveFile()),
                                    testing::EquippedItemEdit(original, demo::kDemoCompanion, kHorseRow + 1, kCourser)),
              "");
}

TEST_F(EquipmentWindowTest, AnItemOfTheWrongKindIsRefusedAndCancelForgetsTheRest) {
    Pick(demo::kDemoCompanion);
    Click(form2(), &CharacterWindow::showEquipment);
    std::string headRow, headRowAfter;
    app().Post([&] { headRow = form3().slotList.Items().Row(kHeadRow); });
    Put(kHeadRow, kCourser, 0);
    // Read after the refused edit and before the next queued one runs.
    app().Post([&] { headRowAfter = form3().slotList.Items().Row(kHeadRow); });
    Put(kFirstCarriedRow, kWine, 1);
    Click(form3(), &EquipmentWindow::cancel);
    Click(form2(), &CharacterWindow::confirm);
    Open();
    ASSERT_EQ(app().errors.size(), 1u);
    EXPECT_EQ(SystemCodePage().ToUtf8(app().errors[0]),
              "itm_courser|猎 马是马，放不进trp_npc1|波 尔 查的头部；未作任何修改。");
    EXPECT_EQ(headRowAfter, headRow) << "the refusal changes nothing";
    EXPECT_EQ(Content(demo::kDemoCompanion, {SlotGroup::Carried, 1}), (SlotContent{})) << "取消 forgets the edits";
}

// A slot chosen in the window chooses its item and modifier: a new modifier alone keeps
// the item, here the courser just put into Borcha's 坐骑, and 确定 stores both.
TEST_F(EquipmentWindowTest, APrefixChangeKeepsTheItem) {
    constexpr int kLordly = 15;
    Pick(demo::kDemoCompanion);
    Click(form2(), &CharacterWindow::showEquipment);
    Put(kHorseRow, kCourser, 0);
    int itemShown = -1, modifierShown = -1;
    // Looking at another item first shows that choosing the slot replaces it with the slot's own
    // item and modifier 0.
    app().Post([&] {
        UserSelect(app(), form3().itemList, kWine);  // the user looks at another item first
        UserSelect(app(), form3().slotList, kHorseRow);
        itemShown = form3().itemList.ItemIndex();
        modifierShown = form3().modifierList.ItemIndex();
        UserSelect(app(), form3().modifierList, kLordly);
        UserClick(app(), form3().applySlot);
    });
    Click(form3(), &EquipmentWindow::confirm);
    Click(form2(), &CharacterWindow::confirm);
    Open();
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    EXPECT_EQ(itemShown, kCourser) << "the slot's item chosen";
    EXPECT_EQ(modifierShown, 0) << "and its modifier";
    const SlotContent horse = Content(demo::kDemoCompanion, EquipmentWindow::SlotOfRow(kHorseRow));
    EXPECT_EQ(horse.Item, kCourser);
    EXPECT_EQ(horse.Modifier, kLordly);
}

// The player's carried slots are the main window's: each window shows the other's change.
// The messages name the item by its row, the slot by its caption and the hero by his name.
struct MessageCase {
    const char* name;
    int row;
    std::int32_t item;
    const char* message;
};

class EquipmentWindowMessageTest : public EquipmentWindowTest, public ::testing::WithParamInterface<MessageCase> {};

// Both windows are cancelled, so the refusal is the only message left.
TEST_P(EquipmentWindowMessageTest, NamesTheItemTheSlotAndTheHero) {
    const MessageCase& c = GetParam();
    Pick(demo::kDemoCompanion);
    Click(form2(), &CharacterWindow::showEquipment);
    Put(c.row, c.item, 0);
    Click(form3(), &EquipmentWindow::cancel);
    Click(form2(), &CharacterWindow::cancel);
    Open();
    ASSERT_EQ(app().errors.size(), 1u);
    EXPECT_EQ(SystemCodePage().ToUtf8(app().errors[0]), c.message);
}

constexpr int kFirstWeaponRow = 0, kKeptRow = 9;

// Each case is named by its name field.
INSTANTIATE_TEST_SUITE_P(
    Messages, EquipmentWindowMessageTest,
    ::testing::Values(MessageCase{"BreadAsAWeapon", kFirstWeaponRow, kBread, "itm_bread|面 包是货物，放不进trp_npc1|波 尔 查的武器1；未作任何修改。"},
                      MessageCase{"TheKeptSlot", kKeptRow, kBread, "trp_npc1|波 尔 查的保留不能修改：它保持存档里的原样；未作任何修改。"}),
    [](const ::testing::TestParamInfo<MessageCase>& c) { return c.param.name; });

// No hero is picked, so the equipment is the player's (troop 0); carried row 12 is carried slot 3,
// which the main window lists at row 2.
TEST_F(EquipmentWindowTest, ThePlayersCarriedSlotsAreTheMainWindowsSlotList) {
    Click(form2(), &CharacterWindow::showEquipment);
    Put(kFirstCarriedRow + 2, kBread, 0);
    Click(form3(), &EquipmentWindow::confirm);
    Click(form2(), &CharacterWindow::confirm);
    Open();
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    ASSERT_TRUE(UserSelect(app(), form1().ListBox2, 2));
    EXPECT_EQ(form1().Edit2.Text(), form1().ListBox1.Items().Row(kBread));

    // The main window then puts wine with modifier 1 into slot 5, its row 4; reopening must show
    // both changes formatted from the main window's lists.
    ASSERT_TRUE(UserSelect(app(), form1().ListBox2, 4));
    ASSERT_TRUE(UserSelect(app(), form1().ListBox1, kWine));
    ASSERT_TRUE(UserSelect(app(), form1().ListBox3, 1));
    ASSERT_TRUE(UserClick(app(), form1().Button2));
    Click(form2(), &CharacterWindow::showEquipment);
    Open();
    EXPECT_EQ(form3().slotList.Items().Row(kFirstCarriedRow + 4), CarriedRowText(5));
    EXPECT_EQ(form3().slotList.Items().Row(kFirstCarriedRow + 2), CarriedRowText(3));
    EXPECT_EQ(Content(0, {SlotGroup::Carried, 5}).Item, kWine);
}

}  // namespace
}  // namespace vantorel

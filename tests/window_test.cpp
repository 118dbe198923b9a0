/*
 * Drives the editor's main window through a demo game folder and checks what each load, click,
 * selection and save leaves on the form, in the form's State and in the written file. WindowTest
 * builds a DemoGame and a DemoWindow over it. LoadDemo answers the next file dialog with the
 * game's save path and then loads, so a test that writes its own save must do so before calling
 * it. The parameterised suites reuse that fixture and take their cases from small structs printed
 * by name. The RealWindowTest cases first pass VANTOREL_REQUIRE_REALDATA and then work on real
 * game files, and the layout test reads only the form's design.
 */
#include "app/Unit1.h"
#include "app/form_design.h"
#include "app/kind_view.h"
#include "app/ui_texts.h"
#include "demo/game_save.h"
#include "tests/support/landmark_save.h"
#include "platform/host_fs.h"
#include "save/save_layout.h"
#include "text/codepage.h"
#include "toolkit/user_input.h"
#include "tests/support/case_name.h"
#include "tests/support/control_state.h"
#include "tests/support/demo_game.h"
#include "tests/support/design_controls.h"
#include "tests/support/initial_state.h"
#include "tests/support/paths.h"
#include "tests/support/saved_bytes.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

namespace vantorel {
namespace {

using testing::DemoGame;
using testing::DemoWindow;
using testing::ExpectControls;
namespace fs = std::filesystem;

// Form texts are held in the system code page, so they are converted before being compared with
// the UTF-8 literals below, such as the Chinese captions.
std::string Utf8(const std::string& text) { return SystemCodePage().ToUtf8(text); }

// Each test gets a fresh game folder and window. form() and app() reach into the window, so the
// assertions read as what the user sees.
class WindowTest : public ::testing::Test {
protected:
    WindowTest() : window(game) {}
    // The dialog answer is queued before Load because the load asks for a file through that
    // dialog. Whatever save the test wrote into game before this call is the one loaded.
    void LoadDemo() {
        window.app.AnswerDialog(game.SavePath());
        window.Load();
    }
    TForm1& form() { return window.form; }
    HeadlessApp& app() { return window.app; }

    // Must stay declared before window: members are built in declaration order, and window's
    // constructor takes game.
    DemoGame game;
    DemoWindow window;
};

TEST_F(WindowTest, StartsWithOnlyTheLoadButtonUsable) {
    std::vector<testing::ExpectedControl> table;
    // The expected table is the design's initial state, except that every list box is expected
    // empty with no row selected, whatever text its design carries.
    for (const testing::InitialControl& c : testing::Form1InitialState())
        table.push_back({c.name, c.visible, c.enabled, std::string_view(c.name).starts_with("ListBox") ? "0 rows, row -1" : c.text});
    ExpectControls(form(), table);
    EXPECT_TRUE(form().Edit1.ReadOnly());
    EXPECT_EQ(form().ListBox3.HorizontalExtent(), 500);
    // The filter is held in the code page, so it is converted before the comparison.
    EXPECT_EQ(Utf8(form().OpenDialog1.Filter), "存档|*.sav");
}

// Every kind's window button, found by the registry, starts hidden with its caption, and
// a load shows it exactly when the load offers its window.
TEST_F(WindowTest, EachKindsWindowButtonIsShownOnlyWhenItsWindowIsOffered) {
    // Skips kind views that have no Window. For the others, it finds the button by its design
    // name, which must exist and be a Button. The button must carry the design caption, and it
    // must be visible exactly when Offered reports the expected value for the form's current
    // State.
    const auto expectButtons = [&](bool offered) {
        for (const KindView* view : KindViews()) {
            if (view->Window == nullptr) continue;
            const ControlDesign design = view->Window->Button();
            SCOPED_TRACE(design.name);
            // dynamic_cast gives null both for a missing control and for a control of another
            // type. ASSERT_NE returns from this lambda only, so the loop stops but the test goes
            // on.
            const auto* button = dynamic_cast<const Button*>(form().FindControl(design.name));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(Utf8(button->Caption()), design.caption);
            EXPECT_EQ(view->Window->Offered(form().State), offered);
            EXPECT_EQ(button->Visible(), offered);
        }
    };
    // Before any load no kind's window is offered, so every such button is hidden.
    expectButtons(false);
    // The same landmark save as WithoutARenownMarkerTheRenownIsNotOffered: it loads without errors
    // but offers no kind's window.
    testing::LandmarkSave save(24000);
    save.Anchor(15000).PartyName(700).PartyGap(760).Member(1, 0, 1, 0).EndMembers(2);
    game.WriteSave(save.Build());
    LoadDemo();
    // The streamed message is only built when the assertion fails, that is when errors is not
    // empty, so front() never reads an empty vector.
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    expectButtons(false);  // a save placed by its landmarks offers no kind's window

    // A second, fresh window loads the full demo save. With that save every kind's window is
    // offered, so each button must be visible on the new form.
    DemoWindow demo(game);
    game.WriteSave(demo::DemoSave().bytes);
    demo.app.AnswerDialog(game.SavePath());
    demo.Load();
    ASSERT_TRUE(demo.app.errors.empty()) << demo.app.errors.front();
    for (const KindView* view : KindViews()) {
        if (view->Window == nullptr) continue;
        EXPECT_TRUE(demo.form.FindControl(view->Window->Button().name)->Visible()) << view->Window->Button().name;
    }
}

TEST_F(WindowTest, ALoadWithMembersEndsInTheEditingState) {
    std::vector<std::string> captions;
    // Records each caption Label4 passes through, skipping a repeat of the last one, so the list
    // traces the stages of the load in order.
    form().Label4.OnChanged = [&] {
        if (captions.empty() || captions.back() != form().Label4.Caption()) captions.push_back(form().Label4.Caption());
    };
    LoadDemo();
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    // Vantorel closes the sequence once every stage has run. A load that stops earlier leaves the
    // caption of its stage, as the short-file and member-less tests show.
    EXPECT_EQ(captions, (std::vector<std::string>{"loading..", "loading sav", "loading prestige", "lodaing item_kinds1.txt",
                                                  "loading item_kinds.csv", "utf8toansi", "loading listbox2", "choose item",
                                                  "loading item_modifiers.txt", "loading troops.txt", "loading troops.csv",
                                                  "choose troops", "loading sav_troop", "Vantorel"}));
    // After a full load every list has row 0 selected, slot 1's number, item and modifier fill
    // Edit1 to Edit3, and Button1 is disabled.
    ExpectControls(form(), {
        {"ListBox1", true, true, "32 rows, row 0"}, {"ListBox2", true, true, "96 rows, row 0"},
        {"ListBox3", true, true, "16 rows, row 0"}, {"ListBox4", true, true, "7 rows, row 0"},
        {"ListBox5", true, true, "39 rows, row 0"},
        {"Edit1", true, true, "1"}, {"Edit2", true, true, "itm_long_sword|长 剑"}, {"Edit3", true, true, "imod_balanced 平 衡 的 %s"},
        {"Edit4", true, true, "1"}, {"Edit5", true, true, "1250"}, {"Edit6", true, true, ""}, {"Edit7", true, true, ""},
        {"Button1", true, false, "载入存档"}, {"Button2", true, true, "物品栏修改"}, {"Button3", true, true, "保存存档"},
        {"Button4", true, true, "人员修改"}, {"Button5", true, true, "降为俘虏"}, {"Button6", true, true, "声望修改"},
        {"Button7", true, true, "搜索"}, {"Button8", true, true, "搜索"}, {"Button9", true, true, "人物属性"},
        {"Button10", true, true, "阵营关系"}, {"Label4", true, true, "Vantorel"}, {"Label7", true, true, "玩家卫队"},
    });
    // Slot rows show numbers 1 to 96, so row 95 shows 96.
    EXPECT_EQ(Utf8(form().ListBox2.Items().Row(95)), "96");
    EXPECT_EQ(Utf8(form().ListBox4.Items().Row(0)), "trp_npc1|波 尔 查");
    EXPECT_EQ(Utf8(form().ListBox4.Items().Row(4)), "trp_npc2|马 尼 德");
    // A prisoner stack's row carries the prisoner mark in front of its troop text.
    EXPECT_EQ(Utf8(form().ListBox4.Items().Row(5)), "俘虏trp_looter|劫 匪");
    // Named troops show "identifier|name"; a troop with no name shows its identifier followed by a
    // space.
    EXPECT_EQ(Utf8(form().ListBox5.Items().Row(1)), "trp_temp_troop ") << "a troop without a name keeps its identifier";
}

// DemoPlayer alone has no member stacks. The party list, its count edit and Button4 are therefore
// hidden, Button5 carries its other caption, and Label4 is hidden at "loading sav_troop". No slot
// row is selected, so Edit1 to Edit3 are empty.
TEST_F(WindowTest, ALoadWithoutMembersHidesThePartyControls) {
    game.WriteSave(demo::DemoPlayer().Build().bytes);
    LoadDemo();
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    ExpectControls(form(), {
        {"ListBox1", true, true, "32 rows, row 0"}, {"ListBox2", true, true, "96 rows, row -1"},
        {"ListBox3", true, true, "16 rows, row 0"}, {"ListBox4", false, true, "0 rows, row -1"},
        {"ListBox5", true, true, "39 rows, row 0"},
        {"Edit1", true, true, ""}, {"Edit2", true, true, ""}, {"Edit3", true, true, ""},
        {"Edit4", false, true, ""}, {"Edit5", true, true, "1250"}, {"Edit6", true, true, ""}, {"Edit7", true, true, ""},
        {"Button1", true, false, "载入存档"}, {"Button2", true, true, "物品栏修改"}, {"Button3", true, true, "保存存档"},
        {"Button4", false, false, "人员修改"}, {"Button5", false, true, "俘虏收编"}, {"Button6", true, true, "声望修改"},
        {"Button7", true, true, "搜索"}, {"Button8", true, true, "搜索"}, {"Button9", true, true, "人物属性"},
        {"Button10", true, true, "阵营关系"}, {"Label4", false, true, "loading sav_troop"},
    });
    // No slot is selected, so a slot change has no slot to go to.
    UserClick(app(), form().Button2);
    // With no slot row selected Edit1 is empty, and reading "" as an integer raises the one error
    // reported through the app.
    ASSERT_EQ(app().errors.size(), 1u);
    EXPECT_EQ(app().errors[0], "'' is not a valid integer value");
}

// The landmark save has no renown marker. Edit5 reads 0, and it, Button6, Button9 and Button10 are
// hidden, while the load still ends with Label4 at Vantorel.
TEST_F(WindowTest, WithoutARenownMarkerTheRenownIsNotOffered) {
    testing::LandmarkSave save(24000);
    save.Anchor(15000).PartyName(700).PartyGap(760).Member(1, 0, 1, 0).EndMembers(2);
    game.WriteSave(save.Build());
    LoadDemo();
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    ExpectControls(form(), {{"Edit5", false, true, "0"}, {"Button6", false, true, "声望修改"}, {"Label4", true, true, "Vantorel"},
                            {"Button9", false, true, "人物属性"}, {"Button10", false, true, "阵营关系"}});
}

// A names file found in no language folder: the module's own files name that list, the
// load goes on to its end and the status says where the names came from.
struct ModuleNamesCase {
    const char* name;
    const char* missing;  // below the install folder
    // The form's list where the module's own name should appear; it is reached with .* on the
    // fixture's form.
    ListBox TForm1::*list;
    // Zero-based row within that list.
    int row;
    const char* named;  // the row's text
    // The gtest printer hook: failure messages name the case instead of dumping its fields.
    friend void PrintTo(const ModuleNamesCase& c, std::ostream* os) { *os << c.name; }
};

// Runs the WindowTest fixture once for each ModuleNamesCase.
class ModuleNamesTest : public WindowTest, public ::testing::WithParamInterface<ModuleNamesCase> {};

// Removing the file, or the whole languages folder for AllOfThem, before the load must still let
// the load reach Complete. Label4 then stays visible with moduleNamesStatus, and the slot button
// stays enabled.
TEST_P(ModuleNamesTest, AMissingNamesFileLeavesTheModulesOwnNames) {
    game.Remove(GetParam().missing);
    LoadDemo();
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    EXPECT_EQ(form().State.Load.Outcome, LoadOutcome::Complete);
    EXPECT_EQ(form().Label4.Caption(), Texts().moduleNamesStatus);
    EXPECT_TRUE(form().Label4.Visible());
    // The expected rows are ASCII, so they are compared without conversion.
    EXPECT_EQ((form().*GetParam().list).Items().Row(GetParam().row), GetParam().named);
    EXPECT_TRUE(form().Button2.Enabled());
}

// Three cases each remove one language file and check the list that file names. The fourth removes
// the languages folder and checks a troop row.
INSTANTIATE_TEST_SUITE_P(Stages, ModuleNamesTest, ::testing::Values(
    ModuleNamesCase{"Items", "Modules/Native/languages/cns/item_kinds.csv", &TForm1::ListBox1, 1, "itm_practice_sword|Practice Sword"},
    ModuleNamesCase{"Modifiers", "Modules/Native/languages/cns/item_modifiers.csv", &TForm1::ListBox3, 1, "imod_cracked Cracked %s"},
    ModuleNamesCase{"Troops", "Modules/Native/languages/cns/troops.csv", &TForm1::ListBox5, 2, "trp_swadian_recruit|Swadian Recruit"},
    ModuleNamesCase{"AllOfThem", "Modules/Native/languages", &TForm1::ListBox5, 1, "trp_temp_troop|Temp Troop"}),
    testing::CaseName);

// Load with no answer queued acts as a cancelled dialog. It reports "Stream read error", leaves
// Label4 at "loading sav" and Button1 enabled. The following LoadDemo shows the dialog a second
// time and completes.
TEST_F(WindowTest, ACancelledFirstDialogFailsAndTheNextClickAsksAgain) {
    window.Load();
    ASSERT_EQ(app().errors, (std::vector<std::string>{"Stream read error"}));
    ExpectControls(form(), {{"Label4", true, true, "loading sav"}, {"Button1", true, true, "载入存档"}});
    LoadDemo();
    EXPECT_EQ(app().dialogsShown, 2);
    EXPECT_EQ(form().Label4.Caption(), "Vantorel");
}

// The load stops at the file, with the message that names it, before any region is read.
TEST_F(WindowTest, AFileTooShortForASaveIsRefusedAtTheFileStep) {
    // The first 100 bytes of the demo save, below the 221-byte minimum the message names.
    game.WriteSave(demo::DemoSave().bytes.substr(0, 100));
    LoadDemo();
    // The message quotes the path and both lengths. Label4 is left hidden at "loading..", Button1
    // stays enabled and saving stays disabled.
    ASSERT_EQ(app().errors, (std::vector<std::string>{"The file \"" + game.SaveFile().string() +
                                                      "\" is not a complete save: it is 100 bytes long, and the smallest "
                                                      "save is 221 bytes long."}));
    ExpectControls(form(), {{"Label4", false, true, "loading.."}, {"Button1", true, true, "载入存档"},
                            {"Button3", true, false, "保存存档"}});
}

TEST_F(WindowTest, ACancelledDialogAfterAFailedLoadLoadsTheSameFileAgain) {
    // Troop 7 loads, but ListBox5 holds 39 troops, rows 0 to 38, so troop 40 fails the load.
    game.WriteSave(demo::DemoPlayer().Stack({7, 1}).Stack({40, 1}).Build().bytes);
    LoadDemo();
    ASSERT_EQ(app().errors.size(), 1u);
    // No answer is queued, yet this load reads the same file again and fails the same way.
    window.Load();
    EXPECT_EQ(app().errors, (std::vector<std::string>(2, "List index out of bounds (40)")));
    // The item list still has 32 rows after two loads, so the second load wrote over the rows
    // instead of appending to them.
    EXPECT_EQ(form().ListBox1.Items().Count(), 32) << "rows written over, not added";
}

TEST_F(WindowTest, ATroopBeyondTheTroopListFailsTheLoad) {
    game.WriteSave(demo::DemoPlayer().Stack({7, 1}).Stack({40, 1}).Build().bytes);
    LoadDemo();
    EXPECT_EQ(app().errors, (std::vector<std::string>{"List index out of bounds (40)"}));
    // The stack of troop 7, read before the failing one, has already made the one row of the party
    // list.
    EXPECT_EQ(form().ListBox4.Items().Count(), 1) << "the rows before it stay";
    EXPECT_TRUE(form().Button1.Enabled());
}

TEST_F(WindowTest, AClickOnTheLoadButtonDuringALoadIsIgnored) {
    int clicksTaken = 0;
    // The posted click runs during the load. UserClick returns whether the button took the click;
    // it did, yet no second dialog opens and the load finishes normally.
    app().Post([&] { clicksTaken += UserClick(app(), form().Button1); });
    LoadDemo();
    EXPECT_EQ(clicksTaken, 1) << "the button was enabled and took the click";
    EXPECT_EQ(app().dialogsShown, 1);
    EXPECT_TRUE(app().errors.empty());
    EXPECT_EQ(form().Label4.Caption(), "Vantorel");
}

TEST_F(WindowTest, OneEditFromSlotToFile) {
    LoadDemo();
    const std::string original = testing::ReadHostFile(game.SaveFile());
    // List row 11 is slot 12, since rows count from 0 and slots from 1; the slot holds plain
    // honey.
    ASSERT_TRUE(UserSelect(app(), form().ListBox2, 11));
    ExpectControls(form(), {{"Edit1", true, true, "12"}, {"Edit2", true, true, "itm_honey "}, {"Edit3", true, true, "imod_plain %s"}});
    const Inventory& inventory = form().State.Save.PlayerInventory;
    // A slot's stored item and modifier are row indices into ListBox1 and ListBox3, so selecting
    // the slot selects those rows.
    EXPECT_EQ(form().ListBox1.ItemIndex(), std::stoi(inventory.SlotItem[12])) << "the slot's item is selected";
    EXPECT_EQ(form().ListBox3.ItemIndex(), std::stoi(inventory.SlotModifier[12])) << "and its modifier";
    // Button8 searches the item list for the typed code-page text and selects the row it finds,
    // 28.
    ASSERT_TRUE(UserType(app(), form().Edit7, CodePageText("战马")));
    ASSERT_TRUE(UserClick(app(), form().Button8));
    EXPECT_EQ(form().ListBox1.ItemIndex(), 28);
    // Modifier row 15 is selected, then Button2 writes item 28 and modifier 15 into slot 12.
    ASSERT_TRUE(UserSelect(app(), form().ListBox3, 15));
    ASSERT_TRUE(UserClick(app(), form().Button2));
    ExpectControls(form(), {{"Edit1", true, true, "12"}, {"Edit2", true, true, "itm_charger|战 马"},
                            {"Edit3", true, true, "imod_lordly 王 者 的 %s"}});
    EXPECT_EQ(form().State.Save.PlayerInventory.SlotItem[12], "28");
    EXPECT_EQ(form().State.Save.PlayerInventory.SlotModifier[12], "15");
    // After a written save Button2 and Button3 are disabled. The file must then differ from the
    // original only in slot 12's record, at inventoryPos + 8 * 11, since each slot takes 8 bytes.
    ASSERT_TRUE(UserClick(app(), form().Button3));
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    EXPECT_EQ(app().messages, (std::vector<std::string>{Texts().saveConfirmed}));
    EXPECT_FALSE(form().Button2.Enabled());
    EXPECT_FALSE(form().Button3.Enabled());

    // Slot 12's honey becomes a whole charger, lordly.
    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(game.SaveFile()),
                                    {{demo::DemoSave().inventoryPos + 8 * 11, std::string("\x1C\0\0\0\0\0\0\x0F", 8)}}),
              "");
}

// 保存存档 disables the buttons of the windows over this one with its own, whether the
// save is written or refused: no window takes an edit that could not be saved.
class AfterTheSaveTest : public WindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AfterTheSaveTest, NoWindowOverThisOneOpens) {
    // True saves normally. False first removes every write permission from the save, so the save
    // is refused with an error.
    const bool written = GetParam();
    LoadDemo();
    if (!written) fs::permissions(game.SaveFile(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                                  fs::perm_options::remove);
    ASSERT_TRUE(UserClick(app(), form().Button3));
    // errors is empty exactly when the save was written.
    EXPECT_EQ(app().errors.empty(), written) << (app().errors.empty() ? "" : app().errors.front());
    ExpectControls(form(), {{"Button2", true, false, "物品栏修改"}, {"Button3", true, false, "保存存档"},
                            {"Button9", true, false, "人物属性"}, {"Button10", true, false, "阵营关系"},
                            {"Button11", true, false, "封地"}, {"Button12", true, false, "全局变量"}});
    // None of the disabled window buttons may take a click.
    for (Button* button : {&form().Button9, &form().Button10, &form().Button11, &form().Button12})
        EXPECT_FALSE(UserClick(app(), *button)) << button->Name();
}

// Names the two instances Written and Refused.
INSTANTIATE_TEST_SUITE_P(Saves, AfterTheSaveTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& c) { return c.param ? "Written" : "Refused"; });

// Selecting a slot selects its item and modifier: a change of one keeps the other.
struct KeptCase {
    const char* name;
    // One-based slot number; its row in the slot list is slot - 1.
    int slot;
    bool item;  // the item list's row is chosen, or else the modifier list's
    // Row picked in the chosen list, which becomes the slot's new item or modifier index.
    int row;
    friend void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.name; }
};

class SlotChangeTest : public WindowTest, public ::testing::WithParamInterface<KeptCase> {};

TEST_P(SlotChangeTest, ChangingOneOfItemAndModifierKeepsTheOther) {
    const KeptCase& c = GetParam();
    LoadDemo();
    const std::string original = testing::ReadHostFile(game.SaveFile());
    const Inventory& inventory = form().State.Save.PlayerInventory;
    // The slot's stored item and modifier as integers. The slot must hold an item, not 0, so there
    // is an item for a new modifier to keep.
    const int item = std::stoi(inventory.SlotItem[c.slot]), modifier = std::stoi(inventory.SlotModifier[c.slot]);
    ASSERT_NE(item, 0) << "a slot that holds an item";
    ASSERT_TRUE(UserSelect(app(), form().ListBox2, c.slot - 1));
    ASSERT_TRUE(UserSelect(app(), c.item ? form().ListBox1 : form().ListBox3, c.row));
    ASSERT_TRUE(UserClick(app(), form().Button2));
    // Only the picked list's value changes. For APrefixKeepsTheItem (slot 12, modifier row 15) the
    // loaded item stays and the modifier becomes 15.
    const int itemAfter = c.item ? c.row : item, modifierAfter = c.item ? modifier : c.row;
    EXPECT_EQ(inventory.SlotItem[c.slot], std::to_string(itemAfter));
    EXPECT_EQ(inventory.SlotModifier[c.slot], std::to_string(modifierAfter));
    // Edit2 and Edit3 must show the rows of the resulting item and modifier.
    ExpectControls(form(), {{"Edit2", true, true, Utf8(form().ListBox1.Items().Row(itemAfter))},
                            {"Edit3", true, true, Utf8(form().ListBox3.Items().Row(modifierAfter))}});
    ASSERT_TRUE(UserClick(app(), form().Button3));
    // Eight bytes per slot: for slot 9 the record starts at inventoryPos + 64.
    const std::int32_t pos = demo::DemoSave().inventoryPos + 8 * (c.slot - 1);
    std::string record = original.substr(static_cast<std::size_t>(pos), 8);
    // A new item starts with no state (bytes 2 to 6); a new modifier keeps the item's.
    if (c.item) record.replace(0, 7, testing::LittleEndian(itemAfter, 2) + std::string(5, '\0'));
    // Byte 7 is the modifier and is set in both cases. With a new item, the two little-endian
    // bytes at the front hold the item row.
    record[7] = static_cast<char>(modifierAfter);
    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(game.SaveFile()), {{pos, record}}), "");
}

// Slot 12 holds plain honey, slot 9 a lordly charger; modifier 15 is lordly, item 27 a courser.
INSTANTIATE_TEST_SUITE_P(Demo, SlotChangeTest, ::testing::Values(
    KeptCase{"APrefixKeepsTheItem", 12, false, 15}, KeptCase{"AnItemKeepsThePrefix", 9, true, 27}),
    testing::CaseName);

// ---- the main party's stacks added and removed

// 添加人员 adds the troop picked with the count typed as a member stack before the
// prisoners, 删除人员 removes the picked stack; the member list shows the party as it is
// then, 人员修改 changes the stack its row shows, and 保存存档 writes what it shows. The
// demo's members: Borcha, knights, archers, huscarls, Marnid, then looters and sea
// raiders held prisoner; troop 4 is the Swadian footman, 31 the sea raider.
TEST_F(WindowTest, AddsAndRemovesStacksOfTheMainParty) {
    LoadDemo();
    const std::vector<std::string> loaded = form().ListBox4.Items().Rows();
    // Troop row 4 with a count of 12; Button13 adds it as a stack.
    ASSERT_TRUE(UserSelect(app(), form().ListBox5, 4));
    ASSERT_TRUE(UserType(app(), form().Edit4, "12"));
    ASSERT_TRUE(UserClick(app(), form().Button13));
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    // Seven rows loaded plus the new stack give eight. The new stack is row 5, after the five
    // members and before the two prisoner rows, which become rows 6 and 7.
    ASSERT_EQ(form().ListBox4.Items().Count(), 8);
    EXPECT_EQ(form().ListBox4.Items().Row(5), form().ListBox5.Items().Row(4)) << "after the last member";
    EXPECT_EQ(form().ListBox4.Items().Row(6), loaded[5]) << "before the prisoners";
    EXPECT_EQ(form().ListBox4.ItemIndex(), 5) << "the new stack is shown";
    EXPECT_EQ(form().Edit4.Text(), "12");

    // Removing row 1, the knights, moves the archers up to row 1. Edit4 then shows the archers'
    // count, kept at member index 3: member indices run one ahead of the rows as loaded.
    ASSERT_TRUE(UserSelect(app(), form().ListBox4, 1));
    ASSERT_TRUE(UserClick(app(), form().Button14));
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    EXPECT_EQ(form().ListBox4.Items().Row(1), loaded[2]) << "the archers move up where the knights were";
    EXPECT_EQ(form().ListBox4.ItemIndex(), 1);
    EXPECT_EQ(form().Edit4.Text(), form().State.Save.Members.MemberNumber[3]) << "the archers' count";

    // Row 2 now shows the huscarls, member 4 as loaded: 人员修改 changes them.
    ASSERT_TRUE(UserSelect(app(), form().ListBox4, 2));
    // Troop row 31 with 40 men, applied to the huscarls by Button4. The huscarls are still member
    // 4 after the removal, as the next assertion shows.
    ASSERT_TRUE(UserSelect(app(), form().ListBox5, 31));
    ASSERT_TRUE(UserType(app(), form().Edit4, "40"));
    ASSERT_TRUE(UserClick(app(), form().Button4));
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    EXPECT_EQ(form().State.Save.Members.MemberTroop[4], "31");
    EXPECT_EQ(form().ListBox4.Items().Row(2), form().ListBox5.Items().Row(31));
    const std::vector<std::string> shown = form().ListBox4.Items().Rows();

    // The save disables Button13 and Button14, and the written file must walk as a save to its
    // exact end.
    ASSERT_TRUE(UserClick(app(), form().Button3));
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    EXPECT_FALSE(form().Button13.Enabled());
    EXPECT_FALSE(form().Button14.Enabled());
    const std::string written = testing::ReadHostFile(game.SaveFile());
    EXPECT_TRUE(WalkSave(written, [] {}).Exact);

    // A fresh window reloads the file and shows the rows the edited window showed. With the
    // knights gone, the huscarls are now member 3 with 40 men, and the added stack is member 5
    // with 12.
    DemoWindow again(game);
    again.app.AnswerDialog(game.SavePath());
    again.Load();
    ASSERT_TRUE(again.app.errors.empty()) << again.app.errors.front();
    EXPECT_EQ(again.form.ListBox4.Items().Rows(), shown) << "the next load shows the party the window showed";
    EXPECT_EQ(again.form.State.Save.Members.MemberNumber[3], "40");
    EXPECT_EQ(again.form.State.Save.Members.MemberNumber[5], "12");
    EXPECT_TRUE(again.form.Button13.Enabled());
}

// A member made a prisoner after a removal moves stacks: the stack removed is still the
// one picked, in the list as in the file.
TEST_F(WindowTest, AStackRemovedStaysRemovedWhenOthersMove) {
    LoadDemo();
    const std::vector<std::string> loaded = form().ListBox4.Items().Rows();
    // Removes the archers at row 2, then makes the knights at row 1 prisoners with Button5.
    ASSERT_TRUE(UserSelect(app(), form().ListBox4, 2));
    ASSERT_TRUE(UserClick(app(), form().Button14));
    ASSERT_TRUE(UserSelect(app(), form().ListBox4, 1));
    ASSERT_TRUE(UserClick(app(), form().Button5));  // the knights made prisoners move down past three
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    const std::vector<std::string> shown = form().ListBox4.Items().Rows();
    // Seven rows less one leave six: player's companions and huscarls, then Marnid, the knights
    // marked as prisoners at row 3, then the two loaded prisoner rows.
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(std::ranges::count(shown, loaded[2]), 0) << "no archers";
    EXPECT_EQ(shown[1], loaded[3]) << "the huscarls";
    EXPECT_EQ(shown[3], Texts().prisonerMark + loaded[1]) << "the knights, prisoners";
    ASSERT_TRUE(UserClick(app(), form().Button3));
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();

    DemoWindow again(game);
    again.app.AnswerDialog(game.SavePath());
    again.Load();
    ASSERT_TRUE(again.app.errors.empty()) << again.app.errors.front();
    // The reload must show the same six rows, so the file removed the archers and not the stack
    // that moved.
    EXPECT_EQ(again.form.ListBox4.Items().Rows(), shown);
}

// 添加人员 and 删除人员 lie beside the member list, under its caption, over no other control.
TEST(WindowLayoutTest, TheStackButtonsLieBesideTheMemberListOverNoOtherControl) {
    // A design's rectangle as {left, top, right, bottom}, with right and bottom exclusive.
    const auto rect = [](const ControlDesign& c) { return std::array{c.left, c.top, c.left + c.width, c.top + c.height}; };
    // Strict comparisons: rectangles that only share an edge do not overlap.
    const auto overlap = [](const std::array<int, 4>& a, const std::array<int, 4>& b) {
        return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
    };
    const auto& design = Form1Design();
    for (const char* name : {"Button13", "Button14"}) {
        const ControlDesign& button = testing::FindDesign(design, name);
        for (const ControlDesign& other : design.controls) {
            if (other.name == name) continue;
            EXPECT_FALSE(overlap(rect(button), rect(other))) << name << " over " << other.name;
        }
        const ControlDesign& list = testing::FindDesign(design, "ListBox4");
        // Together these three checks keep the button in the band to the list's left, from the
        // caption's top down to the list's bottom.
        EXPECT_LT(button.left + button.width, list.left);
        EXPECT_GE(button.top, testing::FindDesign(design, "Label7").top);
        EXPECT_LE(button.top + button.height, list.top + list.height);
    }
}

// Each refusal leaves the party as it was and says why.
struct StackRefusalCase {
    const char* name;
    int regularStacks;  // a party of the player and this many stacks of knights; 0: the demo's
    // Row picked in the troop list.
    int troop;
    // Text typed into the count edit.
    const char* count;
    bool changedAfter;  // 人员修改 on the stack once it is added
    // Part of the expected error, searched for in the UTF-8 form of the message.
    const char* refusal;
    friend void PrintTo(const StackRefusalCase& c, std::ostream* os) { *os << c.name; }
};

class StackRefusalTest : public WindowTest, public ::testing::WithParamInterface<StackRefusalCase> {};

TEST_P(StackRefusalTest, LeavesThePartyAsItWas) {
    const StackRefusalCase& c = GetParam();
    // Replaces the demo save with the player plus that many two-man stacks of troop 7. For
    // AThirtyThirdStack, 31 stacks and the player make 32, so the added stack would be the 33rd.
    if (c.regularStacks > 0) {
        demo::GameSave save = demo::DemoPlayer();
        for (int k = 0; k < c.regularStacks; ++k) save.Stack({7, 2});
        game.WriteSave(save.Build().bytes);
    }
    LoadDemo();
    ASSERT_TRUE(app().errors.empty()) << app().errors.front();
    ASSERT_TRUE(UserSelect(app(), form().ListBox5, c.troop));
    ASSERT_TRUE(UserType(app(), form().Edit4, c.count));
    ASSERT_TRUE(UserClick(app(), form().Button13));
    // The add itself must succeed here; the refusal comes from Button4 on the new stack.
    if (c.changedAfter) {
        ASSERT_TRUE(app().errors.empty()) << app().errors.front();
        ASSERT_TRUE(UserClick(app(), form().Button4));
    }
    const std::vector<std::string> rows = form().ListBox4.Items().Rows();
    ASSERT_EQ(app().errors.size(), 1u);
    EXPECT_NE(Utf8(app().errors[0]).find(c.refusal), std::string::npos) << app().errors[0];
    // One entry when the add went through before the change was refused; none when the add itself
    // was refused.
    EXPECT_EQ(form().State.Save.Resized.MainStacks.size(), c.changedAfter ? 1u : 0u);
    EXPECT_EQ(form().ListBox4.Items().Rows(), rows);
}

// Troop 0 is the player. Troop 36 is a hero already in the demo party, and troop 38 a hero typed
// with 2 men. A count of 0 is below the range, and the last case changes a stack added since the
// load.
INSTANTIATE_TEST_SUITE_P(Demo, StackRefusalTest, ::testing::Values(
    StackRefusalCase{"ASecondPlayer", 0, 0, "1", false, "is the player"},
    StackRefusalCase{"AHeroAlreadyInTheParty", 0, 36, "1", false, "a hero is in one party at most"},
    StackRefusalCase{"AHerosStackOfTwo", 0, 38, "2", false, "its count is 1, not 2"},
    StackRefusalCase{"NoMen", 0, 4, "0", false, "1 to 65534 men"},
    StackRefusalCase{"AThirtyThirdStack", 31, 4, "5", false, "32 stacks at most"},
    StackRefusalCase{"AnAddedStackChanged", 0, 4, "5", true, "added since the load"}),
    testing::CaseName);

// The real save takes two stacks and loses one, and the file written walks to its end.
// (sg01's party is the player alone: the window shows no member list for it, so its
// stacks are added on the command line.)
TEST(RealWindowTest, TakesStacksAndLosesOneAndTheFileWalks) {
    VANTOREL_REQUIRE_REALDATA();
    DemoGame game(testing::GameCopy::RealNative);
    DemoWindow window(game);
    window.app.AnswerDialog(game.SavePath());
    window.Load();
    ASSERT_TRUE(window.app.errors.empty()) << window.app.errors.front();
    TForm1& form = window.form;
    const RowList& troops = form.ListBox5.Items();
    int recruit = 0;
    while (!troops.Row(recruit).starts_with("trp_swadian_recruit")) ++recruit;
    const int members = form.ListBox4.Items().Count();
    // Adds two recruit stacks of 7 and 3 men, then removes row 0, so members + 2 - 1 rows remain.
    for (const char* count : {"7", "3"}) {
        ASSERT_TRUE(UserSelect(window.app, form.ListBox5, recruit));
        ASSERT_TRUE(UserType(window.app, form.Edit4, count));
        ASSERT_TRUE(UserClick(window.app, form.Button13));
    }
    ASSERT_TRUE(UserSelect(window.app, form.ListBox4, 0));
    ASSERT_TRUE(UserClick(window.app, form.Button14));
    ASSERT_TRUE(window.app.errors.empty()) << window.app.errors.front();
    ASSERT_EQ(form.ListBox4.Items().Count(), members + 1);
    const std::vector<std::string> shown = form.ListBox4.Items().Rows();
    ASSERT_TRUE(UserClick(window.app, form.Button3));
    ASSERT_TRUE(window.app.errors.empty()) << window.app.errors.front();

    const std::string written = testing::ReadHostFile(game.SaveFile());
    const SaveLayout layout = WalkSave(written, [] {});
    ASSERT_TRUE(layout.Exact) << layout.StoppedField << " at " << layout.StoppedPos;
    // With members + 1 rows shown, the walk of the file finds members + 2 stacks.
    EXPECT_EQ(layout.Stacks().size(), static_cast<std::size_t>(members + 2));
    DemoWindow again(game);
    again.app.AnswerDialog(game.SavePath());
    again.Load();
    ASSERT_TRUE(again.app.errors.empty()) << again.app.errors.front();
    EXPECT_EQ(again.form.ListBox4.Items().Rows(), shown);
}

TEST(RealWindowTest, LoadsTheRealNativeSave) {
    VANTOREL_REQUIRE_REALDATA();
    const auto real = testing::RealDataDir() / "native";
    HeadlessApp app;
    // Builds its own app and form over the real install path, in the editor's path form with a
    // trailing backslash, and clicks Button1 through Dispatch.
    TForm1 form(app, host::ToEditorPath((real / "Mount&Blade Warband").string()) + "\\");
    app.AnswerDialog(host::ToEditorPath((real / "Savegames/Native/sg00.sav").string()));
    app.Dispatch([&] { form.Button1Click(); });
    ASSERT_TRUE(app.errors.empty()) << app.errors.front();
    EXPECT_EQ(form.Label4.Caption(), "Vantorel");
    ASSERT_EQ(form.ListBox4.Items().Count(), 2);
    EXPECT_EQ(form.ListBox4.Items().Row(0), form.ListBox5.Items().Row(198));
    EXPECT_EQ(form.ListBox4.Items().Row(1), form.ListBox5.Items().Row(336));
    // The item rows expected in the first ten filled slots, in slot order.
    const int items[] = {120, 114, 121, 461, 114, 117, 212, 436, 571, 254};
    int filled = 0, named = 0;
    for (int row = 0; row < 96 && filled < 10; ++row) {
        ASSERT_TRUE(UserSelect(app, form.ListBox2, row));
        // A slot whose item is row 0 of the item list counts as empty and is skipped.
        if (form.Edit2.Text() == form.ListBox1.Items().Row(0)) continue;
        EXPECT_EQ(form.Edit2.Text(), form.ListBox1.Items().Row(items[filled++])) << "slot " << row + 1;
        // A row with '|' carries a localised name after its identifier, so this counts the named
        // items among the ten.
        named += form.Edit2.Text().find('|') != std::string::npos;
    }
    EXPECT_EQ(filled, 10);
    EXPECT_EQ(named, 9) << "the Chinese files name every item of the ten but itm_mail_with_tunic_red";
}

}  // namespace
}  // namespace vantorel

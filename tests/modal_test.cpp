// The modal window on the headless backend, and the designs of the windows it shows.

#include "app/windows/character_design.h"
#include "app/windows/equipment_design.h"
#include "app/windows/factions_design.h"
#include "app/windows/fiefs_design.h"
#include "app/windows/globals_design.h"
#include "app/form_design.h"
#include "tests/support/design_controls.h"
#include "toolkit/headless/headless_app.h"
#include "toolkit/user_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace vantorel {
namespace {

// A window whose one button closes it; its design is empty, as the headless app builds no
// window. The editor's own window is tested over the demo in character_window_test.cpp.
class ClosingForm : public ModalForm {
public:
    // The button's handler is the only thing that closes this form, so a click posted through
    // UserClick is what ends ShowModal partway through the queue.
    ClosingForm() { Button1.OnClick = [this] { Close(); }; }
    // Every instance shares one function-local static, empty design; the headless app reads it but
    // builds no window from it.
    const FormDesign& Design() const override {
        static const FormDesign design{};
        return design;
    }
    // The form's only control is Button1, held as a pointer into this object, so UserClick on
    // form.Button1 reaches the form's own handler.
    const std::vector<Control*>& Controls() const override { return controls_; }

    Button Button1{"Button1"};

private:
    std::vector<Control*> controls_{&Button1};
};

// Each test gets a fresh HeadlessApp, a ClosingForm and an empty log. Input is posted to the app's
// queue before ShowModal, and ShowModal then runs it.
class ModalTest : public ::testing::Test {
protected:
    // Input that notes its name when it runs.
    void Note(std::string name) {
        // The name is captured by value because the lambda runs later, inside ShowModal or
        // ProcessMessages, after Note has returned.
        app.Post([this, name] { ran.push_back(name); });
    }
    void ClickClose() {
        // The click is posted rather than made at once, so it takes its place in the queue in
        // order with the Note entries around it.
        app.Post([this] { UserClick(app, form.Button1); });
    }

    HeadlessApp app;
    ClosingForm form;
    // The order in which posted input actually ran, for comparison with the order it was posted
    // in.
    std::vector<std::string> ran;
};

// The queue is a, b, the close click, then after. ShowModal runs a and b, the click closes the
// form, and "after" stays queued. modalsShown counts one show, and ProcessMessages then runs
// "after" outside the modal.
TEST_F(ModalTest, RunsTheInputInOrderUntilAHandlerClosesTheForm) {
    Note("a");
    Note("b");
    ClickClose();
    Note("after");
    app.ShowModal(form);
    EXPECT_TRUE(form.Closed());
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(app.modalsShown, 1);
    app.ProcessMessages();
    // This shows that ShowModal stops taking input at the close instead of draining the whole
    // queue.
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "after"})) << "the input after the close is the main window's";
}

// No click is queued here. ShowModal runs "a", finds the queue empty and closes the form itself,
// so it returns instead of waiting.
TEST_F(ModalTest, TheUserClosesTheWindowWhenTheInputRunsOut) {
    Note("a");
    app.ShowModal(form);
    EXPECT_TRUE(form.Closed());
    EXPECT_EQ(ran, std::vector<std::string>{"a"});
}

// A form left closed by one ShowModal can be shown again: Closed must not stop the second show
// from running its input.
TEST_F(ModalTest, AFormClosedBeforeOpensAgain) {
    // The queue is empty, so by the run-out rule above the form closes at once and nothing is
    // logged.
    app.ShowModal(form);
    ASSERT_TRUE(form.Closed());
    Note("second");
    ClickClose();
    app.ShowModal(form);
    // Only "second" is logged, since the first show ran no input; the click then closes the form
    // again, and modalsShown reaches two.
    EXPECT_EQ(ran, std::vector<std::string>{"second"});
    EXPECT_TRUE(form.Closed());
    EXPECT_EQ(app.modalsShown, 2);
}

// ---- the design of the character window

const ControlDesign& Design(const std::string& name) { return testing::FindDesign(CharacterWindowDesign(), name); }

// The roles of the values, down the left column, then the right one: goldLabel beside goldEdit, ...
const std::vector<std::string> kValueRoles = {
    "gold",     "experience", "health",   "level",        "skillPoints", "attributePoints", "proficiencyPoints",
    "strength", "agility",    "intelligence", "charisma", "oneHanded",   "twoHanded",       "polearms",
    "archery",  "crossbows",  "throwing",     "firearms"};

// The rectangles are half-open, so touching edges do not count. For example, a with left 0 and
// width 10 against b with left 10 gives 10 < 10, which is false: no overlap.
bool Overlap(const ControlDesign& a, const ControlDesign& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
}

// The captions are paired with kValueRoles by index, so the two lists must keep the same order and
// both hold 18 entries.
TEST(CharacterWindowDesign, HasTheCharactersValuesSkillsAndButtons) {
    EXPECT_EQ(CharacterWindowDesign().caption, "人物属性");
    const std::vector<std::string> values = {"金钱",   "经验",   "生命值", "等级",   "技能点", "属性点",
                                             "熟练度点", "力量",   "敏捷",   "智力",   "魅力",   "单手武器",
                                             "双手武器", "长杆武器", "弓箭",   "弩",     "投掷",   "火器"};
    // values.size() bounds the loop; it must not exceed the 18 roles, or kValueRoles[k] would read
    // past its end.
    for (std::size_t k = 0; k < values.size(); ++k) {
        const std::string label = kValueRoles[k] + "Label";
        EXPECT_EQ(Design(label).caption, values[k]) << label;
    }
    EXPECT_EQ(Design("skillsLabel").caption, "技能");
    EXPECT_EQ(Design("skillLevelLabel").caption, "技能等级");
    EXPECT_EQ(Design("applySkill").caption, "技能修改");
    EXPECT_EQ(Design("confirm").caption, "确定");
    EXPECT_EQ(Design("cancel").caption, "取消");
    EXPECT_EQ(Design("heroesLabel").caption, "人物");
    EXPECT_EQ(Design("relationLabel").caption, "关系");
    EXPECT_EQ(Design("faceLabel").caption, "脸型代码");
    EXPECT_EQ(Design("findHero").caption, "人物查询");
    // The skill level edit and the skill list carry no caption in the design; their text comes
    // from elsewhere.
    EXPECT_EQ(Design("skillLevelEdit").caption, "");
    EXPECT_EQ(Design("showEquipment").caption, "装备");
    EXPECT_EQ(Design("skillList").caption, "");
    EXPECT_EQ(Design("honourLabel").caption, "荣誉");
    EXPECT_EQ(Design("rightToRuleLabel").caption, "统治权");
    EXPECT_EQ(Design("nameLabel").caption, "名字");
    EXPECT_EQ(Design("renameHero").caption, "改名");
    // There are 23 label and edit pairs (18 values plus relation, honour, right to rule, face and
    // name). Adding the rest gives 46 + 3 + 2 + 2 + 6 = 59 controls.
    EXPECT_EQ(CharacterWindowDesign().controls.size(), 23u * 2 + 3 + 2 + 2 + 6)
        << "labels and edits of the values, the relation, the honour, the right to rule, the face and the name, three "
           "labels, two lists, the two other edits, six buttons";
}

// The edit starts exactly 4 pixels past the label's right edge, and the tops may differ by up to 2
// pixels for controls of different heights. For example, a label at left 10 with width 60 needs
// its edit at left 74.
void ExpectBeside(const std::string& labelName, const std::string& editName) {
    const ControlDesign& label = Design(labelName);
    const ControlDesign& edit = Design(editName);
    EXPECT_EQ(edit.left, label.left + label.width + 4) << editName;
    EXPECT_LE(std::abs(edit.top - label.top), 2) << editName;
}

// Checks that every value edit sits beside its label. Honour and right to rule go below the left
// column and relation below the right. The face goes under the buttons, and the two value columns
// are row-aligned.
TEST(CharacterWindowDesign, EachEditSitsBesideItsLabelInTwoColumnsOfNineRows) {
    for (const std::string& role : kValueRoles) ExpectBeside(role + "Label", role + "Edit");
    ExpectBeside("skillLevelLabel", "skillLevelEdit");
    ExpectBeside("nameLabel", "nameEdit");
    ExpectBeside("relationLabel", "relationEdit");
    ExpectBeside("honourLabel", "honourEdit");
    ExpectBeside("rightToRuleLabel", "rightToRuleEdit");
    // honourEdit shares its left edge with agilityEdit, the last of the left column (role 8), and
    // its top with relationEdit.
    EXPECT_EQ(Design("honourEdit").left, Design("agilityEdit").left) << "the honour and the right to rule below the left column";
    EXPECT_EQ(Design("honourEdit").top, Design("relationEdit").top);
    EXPECT_GT(Design("rightToRuleEdit").top, Design("honourEdit").top);
    // firearmsEdit is role 17, the last of the right column, so relationEdit starts a row below
    // it.
    EXPECT_EQ(Design("relationEdit").left, Design("firearmsEdit").left) << "the relation below the right column";
    EXPECT_GT(Design("relationEdit").top, Design("firearmsEdit").top);
    ExpectBeside("faceLabel", "faceEdit");
    EXPECT_EQ(Design("faceLabel").left, Design("goldLabel").left) << "the face under the values";
    EXPECT_GE(Design("faceEdit").top, Design("confirm").top + Design("confirm").height) << "the face under the buttons";
    // At 7 pixels per character this requires a width of at least 462 pixels.
    EXPECT_GE(Design("faceEdit").width, 66 * 7) << "room for the 66 characters of a face code";
    // Roles 0 to 8 form the left column and roles 9 to 17 the right. For example, k = 0 pairs
    // goldEdit with intelligenceEdit, which must share a top, with intelligence further right.
    for (std::size_t k = 0; k < 9; ++k) {
        const std::string left = kValueRoles[k] + "Edit", right = kValueRoles[k + 9] + "Edit";
        EXPECT_EQ(Design(right).top, Design(left).top) << right;
        EXPECT_GT(Design(right).left, Design(left).left) << right;
        // Within the left column each row must sit lower than the one before; the right column
        // follows from its equal tops.
        if (k > 0) {
            EXPECT_GT(Design(left).top, Design(kValueRoles[k - 1] + "Edit").top) << left;
        }
    }
    EXPECT_LE(Design("skillsLabel").top + Design("skillsLabel").height, Design("skillList").top) << "the skills' label over the list";
    // skillList must carry exactly this colour value; an unset optional fails too.
    EXPECT_EQ(Design("skillList").color, std::optional<std::uint32_t>(0x00FF00));
    // heroList's right edge must not pass goldLabel's left edge, so the hero list stays wholly
    // left of the values.
    EXPECT_LE(Design("heroList").left + Design("heroList").width, Design("goldLabel").left) << "the heroes left of the values";
}

// The frame of a window with a caption takes at most 8 pixels at each side and 39 in
// height (Windows 10; less on Wine and Windows 7).
void ExpectInside(const FormDesign& form, const ControlDesign& control) {
    // Controls must start inside the client area: no negative left or top.
    EXPECT_GE(control.left, 0) << control.name;
    EXPECT_GE(control.top, 0) << control.name;
    // For example, a form 800 pixels wide allows a right edge of at most 784, and one 600 pixels
    // high allows a bottom of at most 561.
    EXPECT_LE(control.left + control.width, form.width - 2 * 8) << control.name;
    EXPECT_LE(control.top + control.height, form.height - 39) << control.name;
}

// Each unordered pair is tested once, since j starts at i + 1. The character window's 59 controls
// make 1711 overlap checks, and every control is also checked against the frame.
void ExpectNothingOverlapsAndEverythingFits(const FormDesign& form) {
    for (std::size_t i = 0; i < form.controls.size(); ++i) {
        const ControlDesign& a = form.controls[i];
        ExpectInside(form, a);
        for (std::size_t j = i + 1; j < form.controls.size(); ++j)
            EXPECT_FALSE(Overlap(a, form.controls[j])) << a.name << " and " << form.controls[j].name;
    }
}

// This runs the shared fit-and-overlap check on the character window's design.
TEST(CharacterWindowDesign, NothingOverlapsAndEverythingFitsTheWindow) { ExpectNothingOverlapsAndEverythingFits(CharacterWindowDesign()); }

// Controls with a negative tabOrder are not tab stops. The rest must carry distinct orders and,
// sorted by order, match the expected list. Consecutive stops that share a left edge must go
// downward.
TEST(CharacterWindowDesign, TabOrderGoesDownEachColumnLeftToRight) {
    std::vector<const ControlDesign*> stops;
    std::set<int> orders;
    for (const ControlDesign& d : CharacterWindowDesign().controls)
        if (d.tabOrder >= 0) {
            stops.push_back(&d);
            orders.insert(d.tabOrder);
        }
    // The set discards repeated orders, so a smaller set means two stops share an order.
    EXPECT_EQ(orders.size(), stops.size()) << "each tab stop has an order of its own";
    // With distinct orders the sort gives one sequence. If orders repeat, the failure above
    // already reports it, and the names compared below may come out in any order.
    std::sort(stops.begin(), stops.end(), [](auto* a, auto* b) { return a->tabOrder < b->tabOrder; });
    std::vector<std::string> names;
    for (const ControlDesign* d : stops) names.push_back(d->name);
    // The hero search comes first, then the 18 value edits down the columns, then the controls
    // appended below.
    std::vector<std::string> expected = {"heroSearchEdit", "findHero", "heroList"};
    for (const std::string& role : kValueRoles) expected.push_back(role + "Edit");
    expected.insert(expected.end(),
                    {"relationEdit", "skillList", "skillLevelEdit", "applySkill", "confirm", "cancel",
                     "showEquipment", "honourEdit", "rightToRuleEdit", "faceEdit", "nameEdit", "renameHero"});
    EXPECT_EQ(names, expected);
    // Only neighbours in one column are compared; a step to another left edge may go up.
    for (std::size_t i = 1; i < stops.size(); ++i)
        if (stops[i]->left == stops[i - 1]->left) {
            EXPECT_GT(stops[i]->top, stops[i - 1]->top) << stops[i]->name;
        }
}

// ---- the design of the relations between factions, and its button in the main window

const ControlDesign& FactionsDesign(const std::string& name) { return testing::FindDesign(FactionsWindowDesign(), name); }

// The factions window has 12 controls. Each list sits under its label, both edits sit 4 pixels
// right of their labels, and the 8 tab stops come in a fixed order.
TEST(FactionsWindowDesign, HasTheFactionsTheirRelationsTheEditAndTheButtons) {
    EXPECT_EQ(FactionsWindowDesign().caption, "阵营关系");
    EXPECT_EQ(FactionsDesign("factionLabel").caption, "阵营");
    EXPECT_EQ(FactionsDesign("relationsLabel").caption, "阵营关系");
    EXPECT_EQ(FactionsDesign("relationLabel").caption, "关系值");
    EXPECT_EQ(FactionsDesign("changeRelation").caption, "关系修改");
    EXPECT_EQ(FactionsDesign("confirm").caption, "确定");
    EXPECT_EQ(FactionsDesign("cancel").caption, "取消");
    EXPECT_EQ(FactionsDesign("nameLabel").caption, "名字");
    EXPECT_EQ(FactionsDesign("renameFaction").caption, "改名");
    EXPECT_EQ(FactionsWindowDesign().controls.size(), 4u + 2 + 2 + 4) << "four labels, two lists, two edits, four buttons";
    // The braced list deduces std::pair<const char*, const char*>, which the structured binding
    // unpacks into the label and list names.
    for (const auto& [label, list] : {std::pair{"factionLabel", "factionList"}, std::pair{"relationsLabel", "relationList"}})
        EXPECT_LE(FactionsDesign(label).top + FactionsDesign(label).height, FactionsDesign(list).top) << label << " over its list";
    EXPECT_EQ(FactionsDesign("relationEdit").left, FactionsDesign("relationLabel").left + FactionsDesign("relationLabel").width + 4);
    EXPECT_EQ(FactionsDesign("nameEdit").left, FactionsDesign("nameLabel").left + FactionsDesign("nameLabel").width + 4);
    // There is one slot per expected stop, filled by tabOrder. An order of 8 or more makes .at
    // throw, which fails the test; a missing stop leaves an empty name that fails the comparison.
    std::vector<std::string> tabOrder(8);
    for (const ControlDesign& d : FactionsWindowDesign().controls)
        if (d.tabOrder >= 0) tabOrder.at(static_cast<std::size_t>(d.tabOrder)) = d.name;
    EXPECT_EQ(tabOrder, (std::vector<std::string>{"factionList", "relationList", "relationEdit", "changeRelation", "confirm", "cancel",
                                                  "nameEdit", "renameFaction"}));
}

// This runs the shared fit-and-overlap check on the factions window's design.
TEST(FactionsWindowDesign, NothingOverlapsAndEverythingFitsTheWindow) { ExpectNothingOverlapsAndEverythingFits(FactionsWindowDesign()); }

// The main window's labels reach under its lists by design; the relations button
// overlaps no control, whatever the load shows.
TEST(Form1Design, TheRelationsButtonOverlapsNothingAndFitsTheWindow) {
    // The button is found by its name in the main window's design, and its caption must match the
    // factions window's caption.
    const ControlDesign& button = testing::FindDesign(Form1Design(), "Button10");
    EXPECT_EQ(button.caption, "阵营关系");
    ExpectInside(Form1Design(), button);
    // Only the button is compared against the others, since ExpectNothingOverlapsAndEverythingFits
    // would fail on the labels that reach under the lists.
    for (const ControlDesign& d : Form1Design().controls)
        if (d.name != button.name) {
            EXPECT_FALSE(Overlap(button, d)) << d.name;
        }
    // insert reports false in .second when the order is already present, which names the second
    // control that uses it.
    std::set<int> orders;
    for (const ControlDesign& d : Form1Design().controls)
        if (d.tabOrder >= 0) {
            EXPECT_TRUE(orders.insert(d.tabOrder).second) << d.name << " shares its tab order";
        }
}

// ---- the design of the global variables, and its button in the main window

const ControlDesign& GlobalsDesign(const std::string& name) { return testing::FindDesign(GlobalsWindowDesign(), name); }

// The globals window has 9 controls. The search edit sits below the list, and the 7 tab stops are
// read into slots by order, as in the factions test.
TEST(GlobalsWindowDesign, HasTheValuesTheSearchTheEditAndTheButtons) {
    EXPECT_EQ(GlobalsWindowDesign().caption, "全局变量");
    EXPECT_EQ(GlobalsDesign("variableLabel").caption, "全局变量");
    EXPECT_EQ(GlobalsDesign("findVariable").caption, "变量查询");
    EXPECT_EQ(GlobalsDesign("valueLabel").caption, "数值");
    EXPECT_EQ(GlobalsDesign("changeValue").caption, "修改");
    EXPECT_EQ(GlobalsDesign("confirm").caption, "确定");
    EXPECT_EQ(GlobalsDesign("cancel").caption, "取消");
    EXPECT_EQ(GlobalsWindowDesign().controls.size(), 2u + 1 + 2 + 4) << "two labels, the list, two edits, four buttons";
    EXPECT_LE(GlobalsDesign("variableLabel").top + GlobalsDesign("variableLabel").height, GlobalsDesign("variableList").top)
        << "the label over the list";
    EXPECT_GE(GlobalsDesign("variableSearchEdit").top, GlobalsDesign("variableList").top + GlobalsDesign("variableList").height)
        << "the search below the list";
    EXPECT_EQ(GlobalsDesign("valueEdit").left, GlobalsDesign("valueLabel").left + GlobalsDesign("valueLabel").width + 4);
    EXPECT_EQ(GlobalsDesign("variableList").color, std::optional<std::uint32_t>(0x00FF00));
    // There are seven slots, one per stop; a stop numbered 7 or above throws from .at.
    std::vector<std::string> tabOrder(7);
    for (const ControlDesign& d : GlobalsWindowDesign().controls)
        if (d.tabOrder >= 0) tabOrder.at(static_cast<std::size_t>(d.tabOrder)) = d.name;
    EXPECT_EQ(tabOrder, (std::vector<std::string>{"variableSearchEdit", "findVariable", "variableList", "valueEdit", "changeValue",
                                                  "confirm", "cancel"}));
}

// The fiefs window gets only the shared fit-and-overlap check here.
TEST(FiefsWindowDesign, NothingOverlapsAndEverythingFitsTheWindow) { ExpectNothingOverlapsAndEverythingFits(FiefsWindowDesign()); }

// This runs the shared fit-and-overlap check on the globals window's design.
TEST(GlobalsWindowDesign, NothingOverlapsAndEverythingFitsTheWindow) { ExpectNothingOverlapsAndEverythingFits(GlobalsWindowDesign()); }

// This is the same check as for Button10, for the button that opens the globals window; tab order
// uniqueness is not checked again here.
TEST(Form1Design, TheGlobalVariablesButtonOverlapsNothingAndFitsTheWindow) {
    const ControlDesign& button = testing::FindDesign(Form1Design(), "Button12");
    EXPECT_EQ(button.caption, "全局变量");
    ExpectInside(Form1Design(), button);
    for (const ControlDesign& d : Form1Design().controls)
        if (d.name != button.name) {
            EXPECT_FALSE(Overlap(button, d)) << d.name;
        }
}

// ---- the design of the equipment window

const ControlDesign& Design3(const std::string& name) { return testing::FindDesign(EquipmentWindowDesign(), name); }

// The equipment window has 11 controls. The three lists share a colour and a top and run left to
// right, and the search sits under the item list at its left edge.
TEST(EquipmentWindowDesign, HasTheSlotsTheItemAndModifierListsTheSearchAndTheButtons) {
    EXPECT_EQ(EquipmentWindowDesign().caption, "装备");
    // An empty caption in the design; per the message, the hero's name fills it when the window
    // opens.
    EXPECT_EQ(Design3("heroLabel").caption, "") << "the hero's name, set when the window opens";
    EXPECT_EQ(Design3("itemsLabel").caption, "物品");
    EXPECT_EQ(Design3("modifiersLabel").caption, "修饰");
    EXPECT_EQ(Design3("findItem").caption, "物品查询");
    EXPECT_EQ(Design3("applySlot").caption, "装备修改");
    EXPECT_EQ(Design3("confirm").caption, "确定");
    EXPECT_EQ(Design3("cancel").caption, "取消");
    EXPECT_EQ(EquipmentWindowDesign().controls.size(), 3u + 3 + 1 + 4) << "three labels, three lists, the search, four buttons";
    // Each list is compared with slotList's top, so all three start on one line.
    for (const char* list : {"slotList", "itemList", "modifierList"}) {
        EXPECT_EQ(Design3(list).color, std::optional<std::uint32_t>(0x00FF00)) << list;
        EXPECT_EQ(Design3(list).top, Design3("slotList").top) << list;
    }
    EXPECT_LT(Design3("slotList").left, Design3("itemList").left) << "the slots, the items, the modifiers";
    EXPECT_LT(Design3("itemList").left, Design3("modifierList").left);
    EXPECT_GE(Design3("itemSearchEdit").top, Design3("itemList").top + Design3("itemList").height) << "the search below the items";
    EXPECT_EQ(Design3("itemSearchEdit").left, Design3("itemList").left);
}

TEST(EquipmentWindowDesign, NothingOverlapsAndEverythingFitsTheWindow) { ExpectNothingOverlapsAndEverythingFits(EquipmentWindowDesign()); }

// Stops are sorted by tabOrder and compared by name. Unlike the character window, this test does
// not check that the orders are distinct.
TEST(EquipmentWindowDesign, TabOrderGoesFromTheSlotsToTheItemsAndTheirSearchToTheModifiersAndTheButtons) {
    std::vector<const ControlDesign*> stops;
    for (const ControlDesign& d : EquipmentWindowDesign().controls)
        if (d.tabOrder >= 0) stops.push_back(&d);
    std::sort(stops.begin(), stops.end(), [](auto* a, auto* b) { return a->tabOrder < b->tabOrder; });
    std::vector<std::string> names;
    for (const ControlDesign* d : stops) names.push_back(d->name);
    EXPECT_EQ(names, (std::vector<std::string>{"slotList", "itemList", "itemSearchEdit", "findItem", "modifierList",
                                               "applySlot", "confirm", "cancel"}));
}

}  // namespace
}  // namespace vantorel

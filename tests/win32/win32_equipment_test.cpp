// The equipment window of the Windows program: the editor's own modal window over the
// character window, on a copy of the demo game. Once the demo save is loaded, 人物属性
// opens the character window and its 装备 the equipment window of the hero shown; both
// are driven with window messages posted as the native controls deliver a user's input.
// Run under Wine.
//
//     win32_equipment_test DEMO_DIR SCREENSHOT.png [TIMING_INSTALLS...]
//
// DEMO_DIR holds a fresh copy of the demo game ("Mount&Blade Warband", "Savegames"),
// which the test edits. Each TIMING_INSTALLS folder has the same layout; its save is
// loaded to time how long the equipment window takes to come with the whole item list,
// as the demo's is after the edit.

#include "app/windows/character_design.h"
#include "app/windows/equipment_design.h"
#include "app/ui_texts.h"
#include "demo/game_save.h"
#include "platform/host_fs.h"
#include "save/hero_item_edits.h"
#include "tests/support/saved_bytes.h"
#include "tests/win32/win32_modal_steps.h"
#include "tests/win32/win32_test_support.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace vantorel;
using testing::Check;
using testing::CheckEqual;
using testing::DesignedWindow;
using testing::MainWindow;
using testing::Then;
using testing::WindowText;

// The demo module's courser, and the row of 坐骑 in the equipment window's slot list.
constexpr std::int32_t kCourser = 27;
constexpr int kHorseRow = 8;
constexpr int kBorchaRow = 1;  // in the character window's hero list

DesignedWindow CharacterWindow(HWND window) { return {CharacterWindowDesign(), window}; }
DesignedWindow EquipmentWindow(HWND window) { return {EquipmentWindowDesign(), window}; }

// The equipment window over the character window, while it takes input.
HWND EquipmentOver(HWND character) {
    const HWND shown = testing::Owned(character, false);
    return shown && IsWindowEnabled(shown) ? shown : nullptr;
}

void ExpectBorchasEquipment(HWND character, HWND window) {
    const DesignedWindow equipment = EquipmentWindow(window);
    Check(!IsWindowEnabled(character), "the character window takes no input while the equipment window is open");
    CheckEqual(WindowText(window), CodePageText("装备"), "the equipment window's caption");
    CheckEqual(equipment.Text("heroLabel"), CodePageText("trp_npc1|波 尔 查"), "the hero's name over the slots");
    Check(equipment.Rows("slotList") == 106, "106 slot rows");
    CheckEqual(testing::ListRow(equipment.Control("slotList"), kHorseRow).substr(0, 4), CodePageText("坐骑"), "the horse row");
    equipment.CheckControlsInside();
}

// Borcha picked, 装备, 坐骑 picked, the courser found by the item search and put there,
// 确定, 确定.
void GiveBorchaACourser(MainWindow& main, const std::string& screenshot) {
    HWND character = nullptr, shown = nullptr;
    Then("the character window", [&] { return main.ModalWindow(); }, [&](HWND window) {
        character = window;
        CharacterWindow(window).PostSelect("heroList", kBorchaRow);
        CharacterWindow(window).PostClick("showEquipment");
    });
    Then("the equipment window on the screen", [&] {
        return EquipmentWindow(EquipmentOver(character)).OnTheScreen("modifierList");
    }, [&](HWND window) {
        shown = window;
        ExpectBorchasEquipment(character, window);
        // The slot first: picking it picks its item and prefix in their lists.
        EquipmentWindow(window).PostSelect("slotList", kHorseRow);
        EquipmentWindow(window).PostTyping("itemSearchEdit", "courser");
        EquipmentWindow(window).PostClick("findItem");
    });
    Then("the courser found", [&] { return EquipmentOver(character); }, [](HWND window) {
        const DesignedWindow equipment = EquipmentWindow(window);
        Check(SendMessageA(equipment.Control("itemList"), LB_GETCURSEL, 0, 0) == kCourser, "物品查询 selects the courser");
        equipment.PostSelect("modifierList", 0);
        equipment.PostClick("applySlot");
    });
    Then("the courser on the screen", [&] { return testing::Settled(EquipmentOver(character)); }, [&](HWND window) {
        const std::string row = testing::ListRow(EquipmentWindow(window).Control("slotList"), kHorseRow);
        Check(row.find("itm_courser|") != std::string::npos, "the courser in the horse row: " + SystemCodePage().ToUtf8(row));
        Check(testing::Screenshot(window, screenshot), "screenshot written");
        EquipmentWindow(window).PostClick("confirm");
    });
    Then("the character window again", [&] { return main.ModalWindow() == character ? character : nullptr; }, [](HWND window) {
        CharacterWindow(window).PostClick("confirm");
    });
    main.Click("Button9");
    Check(shown && !IsWindow(shown) && !IsWindow(character), "both windows are gone");
    Check(IsWindowEnabled(main.Handle()), "the main window takes input again");
    const SlotContent horse = HeroSlotContent(main.State().Save, demo::kDemoCompanion, {SlotGroup::Equipped, kHorseRow + 1});
    Check(horse.Item == kCourser, "the courser taken for Borcha");
}

// Borcha's courser given on a copy of the demo game, and its save.
void EditTheDemo(const std::string& folder, const std::string& screenshot) {
    testing::WithTheSaveLoaded(folder, [&](MainWindow& main) {
        const std::string original(host::ReadWholeFile(main.saveFile).View());
        GiveBorchaACourser(main, screenshot);
        testing::SaveAndExpect(main, original, testing::EquippedItemEdit(original, demo::kDemoCompanion, kHorseRow + 1, kCourser),
                               "Borcha's courser");
    });
}

// The equipment window of the hero after the player (the party's first companion) with
// the whole item list, left as a picture; both windows are left with 取消.
void TheFirstCompanionsEquipment(MainWindow& main, const std::string& screenshot) {
    HWND character = nullptr;
    std::string companion;
    Then("the character window", [&] { return main.ModalWindow(); }, [&](HWND window) {
        character = window;
        companion = testing::ListRow(CharacterWindow(window).Control("heroList"), 1);
        CharacterWindow(window).PostSelect("heroList", 1);
        CharacterWindow(window).PostClick("showEquipment");
    });
    Then("the companion's equipment on the screen", [&] { return testing::Settled(EquipmentOver(character)); }, [&](HWND window) {
        const DesignedWindow equipment = EquipmentWindow(window);
        CheckEqual(equipment.Text("heroLabel"), companion, "the companion's name over the slots");
        Check(equipment.Rows("slotList") == 106, "106 slot rows");
        Check(equipment.Rows("itemList") == static_cast<int>(main.State().ItemTypes.size()), "the whole item list");
        Check(testing::Screenshot(window, screenshot), "screenshot of a companion's equipment written");
        equipment.PostClick("cancel");
    });
    Then("the character window again", [&] { return main.ModalWindow() == character ? character : nullptr; },
         [](HWND window) { CharacterWindow(window).PostClick("cancel"); });
    main.Click("Button9");
}

// Opens the player's equipment window on the folder's save several times, each time from
// the click of 装备 to the window drawn with the whole item list, and prints the median;
// then the party's first companion's equipment is left as the screenshot, unless that is
// empty.
void TimeTheItemList(const std::string& install, const std::string& screenshot) {
    std::vector<double> times;
    int items = 0;
    testing::WithTheSaveLoaded(install, [&](MainWindow& main) {
        for (int i = 0; i < testing::kTimedOpenings; ++i) {
            HWND character = nullptr;
            LONGLONG clicked = 0;
            Then("the character window", [&] { return main.ModalWindow(); }, [&](HWND window) {
                character = window;
                clicked = testing::Ticks();
                CharacterWindow(window).PostClick("showEquipment");
            });
            Then("the equipment window drawn", [&] { return testing::Painted(EquipmentOver(character)); }, [&](HWND window) {
                times.push_back(testing::Milliseconds(testing::Ticks() - clicked));
                items = EquipmentWindow(window).Rows("itemList");
                EquipmentWindow(window).PostClick("cancel");
            });
            Then("the character window again", [&] { return main.ModalWindow() == character ? character : nullptr; },
                 [](HWND window) { CharacterWindow(window).PostClick("cancel"); });
            main.Click("Button9");
        }
        Check(items == static_cast<int>(main.State().ItemTypes.size()), "the whole item list");
        if (!screenshot.empty()) TheFirstCompanionsEquipment(main, screenshot);
    });
    testing::PrintTiming("the equipment window with its " + std::to_string(items) + " items, from the click", times, install);
}

}  // namespace

int main(int argc, char** argv) {
    return testing::RunWindowTest(argc, argv, "win32_equipment_test", EditTheDemo, TimeTheItemList);
}

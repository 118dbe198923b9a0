// The window of the relations between factions of the Windows program: the editor's own
// modal window over its main window, on a copy of the demo game. Once the demo save is
// loaded, 阵营关系 opens it; it is driven with window messages posted as the native
// controls deliver a user's input. Run under Wine.
//
//     win32_factions_test DEMO_DIR SCREENSHOT.png
//
// DEMO_DIR holds a fresh copy of the demo game ("Mount&Blade Warband", "Savegames"),
// which the test edits.

#include "app/windows/factions_design.h"
#include "app/ui_texts.h"
#include "platform/host_fs.h"
#include "tests/support/saved_bytes.h"
#include "tests/win32/win32_modal_steps.h"
#include "tests/win32/win32_test_support.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

using namespace vantorel;
using testing::Check;
using testing::CheckEqual;
using testing::DesignedWindow;
using testing::MainWindow;
using testing::Then;
using testing::WindowText;

// The demo's factions: 5 Swadia, 6 the Vaegirs.
constexpr int kSwadia = 5, kVaegirs = 6;

DesignedWindow FactionsWindow(HWND window) { return {FactionsWindowDesign(), window}; }

int Relation(const MainWindow& main, int a, int b) { return FactionRelation(main.State().Save.Factions, a, b); }

std::string RelationRow(HWND window, int row) { return testing::ListRow(FactionsWindow(window).Control("relationList"), row); }

void ExpectTheFactionsWindow(const MainWindow& main, HWND window) {
    const DesignedWindow factions = FactionsWindow(window);
    Check(!IsWindowEnabled(main.Handle()), "the main window takes no input while the factions window is open");
    CheckEqual(WindowText(window), CodePageText("阵营关系"), "the factions window's caption");
    CheckEqual(factions.Text("relationLabel"), CodePageText("关系值"), "relationLabel");
    Check(factions.Rows("factionList") == 11, "11 faction rows");
    CheckEqual(testing::ListRow(factions.Control("factionList"), kSwadia), CodePageText("fac_kingdom_1|斯 瓦 迪 亚 王 国"), "Swadia's row");
    factions.CheckControlsInside();
}

void SetAWarBetweenSwadiaAndTheVaegirs(MainWindow& main, const std::string& screenshot) {
    HWND shown = nullptr;
    Then("the factions window on the screen", [&] {
        return FactionsWindow(main.ModalWindow()).OnTheScreen("factionList");
    }, [&](HWND window) {
        shown = window;
        ExpectTheFactionsWindow(main, window);
        FactionsWindow(window).PostSelect("factionList", kSwadia);
        FactionsWindow(window).PostSelect("relationList", kSwadia);
    });
    Then("Swadia's own row", [&] { return main.ModalWindow(); }, [](HWND window) {
        const DesignedWindow factions = FactionsWindow(window);
        CheckEqual(RelationRow(window, kSwadia), CodePageText("fac_kingdom_1|斯 瓦 迪 亚 王 国   90"), "Swadia's relation with itself");
        Check(!IsWindowEnabled(factions.Control("relationEdit")) && !IsWindowEnabled(factions.Control("changeRelation")),
              "a faction's relation with itself is not offered");
        factions.PostSelect("relationList", kVaegirs);
    });
    Then("Swadia and the Vaegirs", [&] { return main.ModalWindow(); }, [](HWND window) {
        const DesignedWindow factions = FactionsWindow(window);
        CheckEqual(factions.Text("relationEdit"), "0", "the pair's relation");
        factions.PostTyping("relationEdit", "-60");
        factions.PostClick("changeRelation");
    });
    testing::ThenExpectTheScreenUpToDate(FactionsWindowDesign(), [&] { return main.ModalWindow(); }, {"relationEdit"});
    Then("the war on the screen", [&] { return testing::Settled(main.ModalWindow()); }, [&](HWND window) {
        CheckEqual(RelationRow(window, kVaegirs), CodePageText("fac_kingdom_2|维 吉 亚 王 国   -60  交战"), "the Vaegirs' row");
        CheckEqual(FactionsWindow(window).Text("relationEdit"), "-60", "the typed relation");
        Check(testing::Screenshot(window, screenshot), "screenshot written");
        FactionsWindow(window).PostClick("confirm");
    });
    main.Click("Button10");
    Check(shown && !IsWindow(shown), "the factions window is gone");
    Check(IsWindowEnabled(main.Handle()), "the main window takes input again");
    Check(Relation(main, kSwadia, kVaegirs) == -60 && Relation(main, kVaegirs, kSwadia) == -60, "the war taken both ways");
}

// An error box over the window, which stays open; 取消 then forgets what was set.
void AnErrorAndCancelLeaveTheRelations(MainWindow& main) {
    HWND shown = nullptr;
    std::string error;
    Then("a relation above the highest", [&] { return main.ModalWindow(); }, [&](HWND window) {
        shown = window;
        const DesignedWindow factions = FactionsWindow(window);
        factions.PostSelect("factionList", kSwadia);
        factions.PostSelect("relationList", kVaegirs);
        factions.PostTyping("relationEdit", "101");
        factions.PostClick("changeRelation");
    });
    Then("the error box over the factions window", [&] { return testing::Owned(shown, true); }, [&](HWND box) {
        error = testing::BoxText(box);
        testing::PostOk(box);
    });
    Then("the factions window after the error", [&] { return main.ModalWindow(); }, [&](HWND window) {
        Check(window == shown, "the factions window stays open after the error");
        FactionsWindow(window).PostTyping("relationEdit", "20");
        FactionsWindow(window).PostClick("changeRelation");
        FactionsWindow(window).PostClick("cancel");
    });
    main.Click("Button10");
    CheckEqual(error,
               CodePageText("fac_kingdom_1|斯 瓦 迪 亚 王 国与fac_kingdom_2|维 吉 亚 王 国的关系值应在 -100 到 100 之间，不能是 101"),
               "the error box");
    Check(Relation(main, kSwadia, kVaegirs) == -60, "取消 leaves the relations as they were");
}

// The relations window's edits on a copy of the demo game, and its save.
void EditTheDemo(const std::string& demo, const std::string& screenshot) {
    testing::WithTheSaveLoaded(demo, [&](MainWindow& main) {
        const std::string original(host::ReadWholeFile(main.saveFile).View());
        Check(IsWindowVisible(main.Control("Button10")), "the relations are offered");
        SetAWarBetweenSwadiaAndTheVaegirs(main, screenshot);
        testing::SaveAndExpect(main, original, testing::FactionRelationEdit(original, kSwadia, kVaegirs, -60),
                               "Swadia and the Vaegirs at war (-60)");
    });
    // Once saved, the window is not offered: the error and 取消 on the save loaded again.
    testing::WithTheSaveLoaded(demo, AnErrorAndCancelLeaveTheRelations);
}

}  // namespace

int main(int argc, char** argv) { return testing::RunWindowTest(argc, argv, "win32_factions_test", EditTheDemo); }

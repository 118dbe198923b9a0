// The fiefs window of the Windows program: the editor's own modal window over its main
// window, on a copy of the demo game. Once the demo save is loaded, 封地 opens it; it is
// driven with window messages posted as the native controls deliver a user's input: a
// castle changes hands and its garrison's stacks change, and on the save loaded again the
// garrison gets a new stack and the castle a new name, written anew. Run under Wine.
//
//     win32_fiefs_test DEMO_DIR SCREENSHOT.png
//
// DEMO_DIR holds a fresh copy of the demo game ("Mount&Blade Warband", "Savegames"),
// which the test edits.

#include "app/windows/character_design.h"
#include "app/windows/fiefs_design.h"
#include "app/ui_texts.h"
#include "demo/game_save.h"
#include "platform/host_fs.h"
#include "save/save_format.h"
#include "save/save_layout.h"
#include "tests/support/saved_bytes.h"
#include "tests/win32/win32_modal_steps.h"
#include "tests/win32/win32_test_support.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace vantorel;
using testing::Check;
using testing::CheckEqual;
using testing::DesignedWindow;
using testing::MainWindow;
using testing::Then;

// The demo's fiefs in record order: Tilbaut the fourth, Burglen the sixth; the lords:
// the player, nobody, then Klargus, the demo's only kingdom's lord.
constexpr int kTilbautRow = 3, kBurglenRow = 5, kKlargusRow = 2;
// The troop row of the Vaegir knights, Tilbaut's recruits' new troop.
constexpr int kVaegirKnight = 11;

DesignedWindow FiefsWindow(HWND window) { return {FiefsWindowDesign(), window}; }

std::string FiefRow(HWND window, int row) { return testing::ListRow(FiefsWindow(window).Control("fiefList"), row); }

void GiveTilbautToKlargus(MainWindow& main, const std::string& screenshot) {
    HWND shown = nullptr;
    Then("the fiefs window on the screen", [&] { return FiefsWindow(main.ModalWindow()).OnTheScreen("fiefList"); },
         [&](HWND window) {
             shown = window;
             const DesignedWindow fiefs = FiefsWindow(window);
             Check(!IsWindowEnabled(main.Handle()), "the main window takes no input while the fiefs window is open");
             CheckEqual(testing::WindowText(window), CodePageText("封地"), "the fiefs window's caption");
             Check(fiefs.Rows("fiefList") == 8, "8 fief rows");
             Check(fiefs.Rows("lordList") == 5, "5 lord rows");
             CheckEqual(FiefRow(window, kTilbautRow), CodePageText("城堡  Tilbaut Castle  无"), "Tilbaut's row");
             fiefs.CheckControlsInside();
             fiefs.PostSelect("fiefList", kTilbautRow);
             fiefs.PostSelect("lordList", kKlargusRow);
         });
    Then("Klargus picked for Tilbaut", [&] { return main.ModalWindow(); }, [](HWND window) {
        const DesignedWindow fiefs = FiefsWindow(window);
        CheckEqual(fiefs.Text("kingdomNameLabel"), CodePageText("fac_kingdom_1|斯 瓦 迪 亚 王 国"), "the kingdom follows the lord");
        CheckEqual(fiefs.Text("prosperityEdit"), "45", "Tilbaut's prosperity");
        CheckEqual(fiefs.Text("wealthEdit"), "1200", "Tilbaut's wealth");
        fiefs.PostClick("applyFief");
    });
    // Tilbaut's values, set by the pick of the fief while the lord was still to be picked.
    testing::ThenExpectTheScreenUpToDate(FiefsWindowDesign(), [&] { return main.ModalWindow(); },
                                         {"prosperityEdit", "wealthEdit", "relationEdit"});
    Then("Tilbaut and Burglen Klargus's", [&] { return testing::Settled(main.ModalWindow()); }, [&](HWND window) {
        CheckEqual(FiefRow(window, kBurglenRow), CodePageText("村庄  比 格 伦  trp_knight_1_1|克 拉 格 斯 伯 爵"),
                   "Burglen goes along");
        CheckEqual(FiefsWindow(window).Text("prosperityEdit"), "45", "Tilbaut's prosperity after 修改");
        const DesignedWindow fiefs = FiefsWindow(window);
        Check(fiefs.Rows("stackList") == 5, "Tilbaut's 5 stacks");
        CheckEqual(fiefs.Text("countEdit"), "30", "the recruits' count");
        fiefs.PostSelect("troopList", kVaegirKnight);
        fiefs.PostTyping("countEdit", "40");
        fiefs.PostClick("changeStack");
        fiefs.PostSelect("stackList", 2);
        fiefs.PostClick("togglePrisoner");
    });
    Then("the recruits knights, the archers held", [&] { return testing::Settled(main.ModalWindow()); }, [&](HWND window) {
        const DesignedWindow fiefs = FiefsWindow(window);
        CheckEqual(testing::ListRow(fiefs.Control("stackList"), 0), CodePageText("trp_vaegir_knight|维 吉 亚 骑 士 x40"),
                   "the first stack, with its head count");
        CheckEqual(testing::ListRow(fiefs.Control("stackList"), 2), CodePageText("俘虏 trp_vaegir_archer|维 吉 亚 弓 箭 手 x8"),
                   "the archers held, the prisoner mark and a space before them");
        CheckEqual(fiefs.Text("togglePrisoner"), CodePageText("释放"), "the toggle frees the held stack");
        Check(testing::Screenshot(window, screenshot), "screenshot written");
        fiefs.PostClick("confirm");
    });
    main.Click("Button11");
    Check(shown && !IsWindow(shown), "the fiefs window is gone");
    Check(IsWindowEnabled(main.Handle()), "the main window takes input again");
}

// On the save loaded again (a saved save offers its windows no more): a stack of no men is
// refused in Chinese, then Tilbaut's garrison gets 25 Vaegir knights after its two members
// and the castle a new name.
void AddKnightsToTilbaut(MainWindow& main, const std::string& screenshot) {
    HWND shown = nullptr;
    std::string error;
    Then("the fiefs window on the screen", [&] { return FiefsWindow(main.ModalWindow()).OnTheScreen("fiefList"); },
         [&](HWND window) {
             shown = window;
             const DesignedWindow fiefs = FiefsWindow(window);
             fiefs.PostSelect("fiefList", kTilbautRow);
             fiefs.PostSelect("troopList", kVaegirKnight);
             fiefs.PostTyping("countEdit", "0");
             fiefs.PostClick("addMembers");
         });
    Then("the error box over the window", [&] { return testing::Owned(shown, true); }, [&](HWND box) {
        error = testing::BoxText(box);
        testing::PostOk(box);
    });
    Then("the window after the error", [&] { return main.ModalWindow(); }, [&](HWND window) {
        Check(window == shown, "the window stays open after the refusal");
        const DesignedWindow fiefs = FiefsWindow(window);
        Check(fiefs.Rows("stackList") == 5, "nothing added");
        fiefs.PostTyping("countEdit", "25");
        fiefs.PostClick("addMembers");
        fiefs.PostTyping("nameEdit", "Tilbaut Keep");
        fiefs.PostClick("renameFief");
    });
    Then("the knights in the garrison", [&] { return testing::Settled(main.ModalWindow()); }, [&](HWND window) {
        const DesignedWindow fiefs = FiefsWindow(window);
        Check(fiefs.Rows("stackList") == 6, "Tilbaut's 6 stacks");
        CheckEqual(testing::ListRow(fiefs.Control("stackList"), 2), CodePageText("trp_vaegir_knight|维 吉 亚 骑 士 x25"),
                   "the new stack after the members, with its head count");
        CheckEqual(FiefRow(window, kTilbautRow), CodePageText("城堡  Tilbaut Keep  trp_knight_1_1|克 拉 格 斯 伯 爵"),
                   "Tilbaut's new name");
        fiefs.CheckControlsInside();
        Check(testing::Screenshot(window, screenshot), "screenshot written");
        fiefs.PostClick("confirm");
    });
    main.Click("Button11");
    CheckEqual(error, CodePageText("Tilbaut Castle的驻军数量应在 1 到 65534 之间，不能是 0"), "the refusal, in Chinese");
}

// The knights and the name as the save writes them anew.
std::vector<testing::BytesAt> KnightsAndName(const std::string& original) {
    std::vector<testing::BytesAt> changes = testing::PartyRenameEdit(original, demo::kDemoTilbaut, "Tilbaut Keep");
    for (const testing::BytesAt& change : testing::StackListEdit(original, demo::kDemoTilbaut, 2, {{kVaegirKnight, 25, 0, 0}}))
        changes.push_back(change);
    return changes;
}

// What the rule writes for Tilbaut given to Klargus, and its garrison's two stacks, where
// the original's walk puts them.
std::vector<testing::BytesAt> TilbautToKlargus(const std::string& original) {
    const SaveLayout layout = WalkSave(original, [] {});
    const PartyLayout& tilbaut = *layout.Party(demo::kDemoTilbaut);
    const PartyLayout& burglen = *layout.Party(demo::kDemoBurglen);
    return {{tilbaut.Slots.SlotPos(kPartyLordSlot), testing::LittleEndian(demo::kDemoLord, 8)},
            {tilbaut.FactionPos, testing::LittleEndian(demo::kDemoSwadia, 4)},
            {tilbaut.BannerPos, testing::LittleEndian(demo::kDemoLordBanner + demo::kDemoBannerOffset, 4)},
            {burglen.Slots.SlotPos(kPartyLordSlot), testing::LittleEndian(demo::kDemoLord, 8)},
            {burglen.FactionPos, testing::LittleEndian(demo::kDemoSwadia, 4)},
            {layout.Party(demo::kDemoBurglenFarmers)->FactionPos, testing::LittleEndian(demo::kDemoSwadia, 4)},
            {tilbaut.Stacks[0].Pos, testing::LittleEndian(kVaegirKnight, 4) + testing::LittleEndian(40, 4)},
            {tilbaut.Stacks[2].Pos + 12, testing::LittleEndian(1, 4)}};
}

void EditTheDemo(const std::string& demo, const std::string& screenshot) {
    testing::WithTheSaveLoaded(demo, [&](MainWindow& main) {
        const std::string original(host::ReadWholeFile(main.saveFile).View());
        Check(IsWindowVisible(main.Control("Button11")), "the fiefs are offered");
        GiveTilbautToKlargus(main, screenshot);
        testing::SaveAndExpect(main, original, TilbautToKlargus(original), "Tilbaut and Burglen given to Klargus, Tilbaut's recruits made knights");
    });
    testing::WithTheSaveLoaded(demo, [&](MainWindow& main) {
        const std::string original(host::ReadWholeFile(main.saveFile).View());
        AddKnightsToTilbaut(main, screenshot.substr(0, screenshot.rfind('.')) + "-stack.png");
        testing::SaveAndExpect(main, original, KnightsAndName(original), "Tilbaut's new stack and name, written anew");
    });
}

// The median of the times of opening a window from its button until it is drawn, closed
// each time with its cancel button.
double MedianOpening(MainWindow& main, const char* button, const FormDesign& design, const char* cancel) {
    std::vector<double> times;
    for (int i = 0; i < testing::kTimedOpenings; ++i) {
        const LONGLONG clicked = testing::Ticks();
        Then("the window drawn", [&] { return testing::Painted(main.ModalWindow()); }, [&](HWND window) {
            times.push_back(testing::Milliseconds(testing::Ticks() - clicked));
            DesignedWindow{design, window}.PostClick(cancel);
        });
        main.Click(button);
    }
    std::ranges::sort(times);
    return times[times.size() / 2];
}

// In the same run on the folder's save: how long the fiefs window and the character window
// take to open, both with every hero; the fiefs window is left as the screenshot, unless
// that is empty. The times vary five-fold with the machine's load, so the two are printed
// side by side, not checked against each other.
void TimeTheFiefs(const std::string& install, const std::string& screenshot) {
    testing::WithTheSaveLoaded(install, [&](MainWindow& main) {
        const double character = MedianOpening(main, "Button9", CharacterWindowDesign(), "cancel");
        const double fiefs = MedianOpening(main, "Button11", FiefsWindowDesign(), "cancel");
        std::printf("the fiefs window with %zu fiefs and %zu heroes: %.0f ms, the character window: %.0f ms (medians of %d) for %s\n",
                    main.State().Save.MapFiefs.List.size(), main.State().Save.Layout.Heroes.size(), fiefs, character,
                    testing::kTimedOpenings, install.c_str());
        if (fiefs > character * 1.1 + 5) std::printf("note: in this run the fiefs window opened slower than the character window\n");
        if (screenshot.empty()) return;
        Then("the fiefs window on the screen", [&] { return testing::Settled(main.ModalWindow()); }, [&](HWND window) {
            Check(testing::Screenshot(window, screenshot), "screenshot written");
            FiefsWindow(window).PostClick("cancel");
        });
        main.Click("Button11");
    });
}

}  // namespace

int main(int argc, char** argv) { return testing::RunWindowTest(argc, argv, "win32_fiefs_test", EditTheDemo, TimeTheFiefs); }

// The character window of the Windows program: the editor's own modal window over its
// main window, on a copy of the demo game. Once the demo save is loaded, 人物属性 opens
// it; it is driven with window messages posted as the native controls deliver a user's
// input. Run under Wine.
//
//     win32_modal_test DEMO_DIR SCREENSHOT.png [TIMING_INSTALLS...]
//
// DEMO_DIR holds a fresh copy of the demo game ("Mount&Blade Warband", "Savegames"),
// which the test edits. Each TIMING_INSTALLS folder has the same layout; its save is
// loaded to time how long the character window takes to come with all its heroes, as
// the demo's is after the edits.

#include "app/windows/character_design.h"
#include "app/ui_texts.h"
#include "save/character.h"
#include "save/save_layout.h"
#include "platform/host_fs.h"
#include "text/codepage.h"
#include "tests/support/saved_bytes.h"
#include "tests/win32/win32_modal_steps.h"
#include "tests/win32/win32_test_support.h"

#include <windows.h>

#include <array>
#include <cstdio>
#include <functional>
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

constexpr int kGold = 0, kLevel = 3, kLeadership = 1;

DesignedWindow CharacterWindow(HWND window) { return {CharacterWindowDesign(), window}; }

// The row of the skill list that shows leadership, as the user finds it by its name; -1
// when there is none.
int LeadershipRow(HWND window) {
    const HWND list = CharacterWindow(window).Control("skillList");
    const int rows = CharacterWindow(window).Rows("skillList");
    for (int row = 0; row < rows; ++row)
        if (testing::ListRow(list, row).starts_with("skl_leadership|")) return row;
    return -1;
}

std::string LeadershipText(HWND window) { return testing::ListRow(CharacterWindow(window).Control("skillList"), LeadershipRow(window)); }

// Leadership's level, as 技能修改 sets it.
void PostLeadership(HWND window, const std::string& level) {
    const DesignedWindow character = CharacterWindow(window);
    character.PostSelect("skillList", LeadershipRow(window));
    character.PostTyping("skillLevelEdit", level);
    character.PostClick("applySkill");
}

const Character& Player(const MainWindow& main) { return main.State().Save.Player; }

void ExpectTheCharacterWindow(const MainWindow& main, HWND window) {
    const DesignedWindow character = CharacterWindow(window);
    Check(!IsWindowEnabled(main.Handle()), "the main window takes no input while the character window is open");
    CheckEqual(WindowText(window), CodePageText("人物属性"), "the character window's caption");
    CheckEqual(character.Text("proficiencyPointsLabel"), CodePageText("熟练度点"), "proficiencyPointsLabel");
    CheckEqual(character.Text("goldEdit"), "1830", "the demo's gold");
    CheckEqual(character.Text("healthEdit"), "47.5", "the demo's health");
    Check(character.Rows("skillList") == 24, "24 skill rows");
    character.CheckControlsInside();
}

void EditGoldAndLeadership(MainWindow& main, const std::string& screenshot) {
    HWND shown = nullptr;
    Then("the character window on the screen", [&] {
        return CharacterWindow(main.ModalWindow()).OnTheScreen("skillList");
    }, [&](HWND window) {
        shown = window;
        ExpectTheCharacterWindow(main, window);
        CharacterWindow(window).PostTyping("goldEdit", "100000");
        CharacterWindow(window).PostSelect("skillList", LeadershipRow(window));
    });
    Then("leadership's level", [&] { return main.ModalWindow(); }, [](HWND window) {
        CheckEqual(CharacterWindow(window).Text("skillLevelEdit"), "3", "the selected skill's level");
        CharacterWindow(window).PostTyping("skillLevelEdit", "7");
        CharacterWindow(window).PostClick("applySkill");
    });
    Then("leadership at level 7 on the screen", [&] { return testing::Settled(main.ModalWindow()); }, [&](HWND window) {
        CheckEqual(LeadershipText(window), CodePageText("skl_leadership|统 御   7/10"), "leadership's row");
        CheckEqual(CharacterWindow(window).Text("goldEdit"), "100000", "the typed gold");
        Check(testing::Screenshot(window, screenshot), "screenshot written");
        CharacterWindow(window).PostClick("confirm");
    });
    main.Click("Button9");
    Check(shown && !IsWindow(shown), "the character window is gone");
    Check(IsWindowEnabled(main.Handle()), "the main window takes input again");
    Check(GetActiveWindow() == main.Handle(), "the main window is active again");
    CheckEqual(Player(main).FieldText[kGold], "100000", "the gold taken");
    Check(Player(main).SkillLevel[kLeadership] == 7, "leadership taken");
}

// The hero list: the first hero after the player picked (the party's first companion),
// the relation to the player shown for him, expect's checks of his values, and the window
// left as a picture and with 取消.
void ACompanionIsShown(MainWindow& main, const std::string& screenshot, const std::function<void(const DesignedWindow&)>& expect) {
    Then("the character window with its heroes", [&] { return testing::Painted(main.ModalWindow()); }, [&](HWND window) {
        const DesignedWindow character = CharacterWindow(window);
        Check(character.Rows("heroList") == static_cast<int>(main.State().Save.Layout.Heroes.size()), "every hero listed");
        Check(!IsWindowVisible(character.Control("relationEdit")), "no relation for the player");
        character.PostSelect("heroList", 1);
    });
    Then("the companion on the screen", [&] { return testing::Settled(main.ModalWindow()); }, [&](HWND window) {
        const DesignedWindow character = CharacterWindow(window);
        Check(IsWindowVisible(character.Control("relationEdit")), "the relation shown for a companion");
        expect(character);
        Check(testing::Screenshot(window, screenshot), "screenshot of a companion written");
        character.PostClick("cancel");
    });
    main.Click("Button9");
}

// The edits of the character's fields, in the order of the fields.
constexpr std::array<const char*, kHeroFields> kFieldEdits = {
    "goldEdit",      "experienceEdit", "healthEdit",      "levelEdit",        "skillPointsEdit",
    "attributePointsEdit", "proficiencyPointsEdit", "strengthEdit", "agilityEdit", "intelligenceEdit",
    "charismaEdit",  "oneHandedEdit",  "twoHandedEdit",   "polearmsEdit",     "archeryEdit",
    "crossbowsEdit", "throwingEdit",   "firearmsEdit",    "faceEdit",         "relationEdit"};

// The values shown for the hero at row 1 of the list are the editor's, field by field.
void ExpectTheStoredValues(const MainWindow& main, const DesignedWindow& character) {
    const std::int32_t troop = HeroListOrder(main.State().Save.Layout, main.State().Save.Stream.Bytes())[1];
    const Character& stored = main.State().Save.OtherHeroes.at(troop);
    for (int field = 0; field < kHeroFields; ++field) {
        if (!stored.Has(field)) continue;
        const std::string edit = kFieldEdits[static_cast<std::size_t>(field)];
        CheckEqual(character.Text(edit.c_str()), stored.FieldText[static_cast<std::size_t>(field)],
                   "troop " + std::to_string(troop) + "'s " + edit);
    }
}

void ExpectBorcha(const DesignedWindow& character) {
    Check(character.Rows("heroList") == 4, "the demo's four heroes listed");
    CheckEqual(character.Text("strengthEdit"), "8", "Borcha's strength");
    CheckEqual(character.Text("relationEdit"), "5", "Borcha's relation to the player");
}

void AnErrorLeavesTheWindowOpen(MainWindow& main) {
    HWND shown = nullptr;
    std::string error;
    Then("a level above the highest", [&] { return main.ModalWindow(); }, [&](HWND window) {
        shown = window;
        CharacterWindow(window).PostTyping("levelEdit", "64");
        CharacterWindow(window).PostClick("confirm");
    });
    Then("the error box over the character window", [&] { return testing::Owned(shown, true); }, [&](HWND box) {
        error = testing::BoxText(box);
        testing::PostOk(box);
    });
    Then("the character window after the error", [&] { return main.ModalWindow(); }, [&](HWND window) {
        Check(window == shown, "the character window stays open after the error");
        CharacterWindow(window).PostTyping("levelEdit", "63");
        CharacterWindow(window).PostClick("confirm");
    });
    main.Click("Button9");
    CheckEqual(error, CodePageText("等级应在 1 到 63 之间，不能是 64"), "the error box");
    CheckEqual(Player(main).FieldText[kLevel], "63", "the level taken once it is right");
}

void TheCloseBoxLeavesTheCharacter(MainWindow& main) {
    const Character before = Player(main);
    Then("the close box", [&] { return main.ModalWindow(); }, [](HWND window) {
        CharacterWindow(window).PostTyping("goldEdit", "7");
        PostLeadership(window, "9");
        CharacterWindow(window).PostCloseBox();
    });
    main.Click("Button9");
    Check(Player(main).FieldText == before.FieldText && Player(main).SkillLevel == before.SkillLevel,
          "the close box leaves the character as it was");
}

// The player renamed in Chinese, typed in the code page as the edit delivers it: the list
// shows the name as the save writes it, and the saved file walks and holds it in UTF-8.
void ThePlayerIsRenamed(MainWindow& main, const std::string& screenshot) {
    Then("the character window for the rename", [&] { return testing::Painted(main.ModalWindow()); }, [&](HWND window) {
        CheckEqual(CharacterWindow(window).Text("nameEdit"), "Vantorel", "the player's name");
        CharacterWindow(window).CommitText("nameEdit", CodePageText("伊尔莎"));
        CharacterWindow(window).PostClick("renameHero");
    });
    Then("the new name on the screen", [&] { return testing::Settled(main.ModalWindow()); }, [&](HWND window) {
        CheckEqual(testing::ListRow(CharacterWindow(window).Control("heroList"), 0), CodePageText("trp_player|伊 尔 莎 "),
                   "the player's row");
        CheckEqual(CharacterWindow(window).Text("nameEdit"), CodePageText("伊 尔 莎 "), "the name as the save writes it");
        Check(testing::Screenshot(window, screenshot), "screenshot of the rename written");
        CharacterWindow(window).PostClick("confirm");
    });
    main.Click("Button9");
    testing::SaveAndConfirm(main);
    const std::string saved(host::ReadWholeFile(main.saveFile).View());
    const SaveLayout layout = WalkSave(saved, [] {});
    Check(layout.Exact, "the renamed save walks to its end");
    CheckEqual(SystemCodePage().ToUtf8(layout.PlayerName), std::string("伊 尔 莎 "), "the saved name, in UTF-8");
}

// Switches the shown hero between the player and other heroes of the list, each time from
// the user's choice of the row to the window painted again (the rows' changes and the
// controls' texts), and keeps the times.
void TimeTheHeroSwitch(MainWindow& main, std::vector<double>& times) {
    Then("the character window for the switches", [&] { return testing::Painted(main.ModalWindow()); }, [&](HWND window) {
        const DesignedWindow character = CharacterWindow(window);
        const HWND list = character.Control("heroList");
        const int heroes = character.Rows("heroList");
        for (int i = 1; i <= 2 * testing::kTimedOpenings; ++i) {
            const int row = i % 2 == 0 ? 0 : i * 37 % heroes;
            const LONGLONG chosen = testing::Ticks();
            SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
            SendMessageA(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
            RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            GdiFlush();
            times.push_back(testing::Milliseconds(testing::Ticks() - chosen));
            Check(SendMessageA(list, LB_GETCURSEL, 0, 0) == row, "the hero chosen stays chosen");
        }
        character.PostClick("cancel");
    });
    main.Click("Button9");
}

// Opens the character window on the folder's save several times, each time from the click
// of 人物属性 to the window drawn with its hero list, and prints the median; then the
// party's first companion is shown and left as the screenshot, unless that is empty.
void TimeTheHeroList(const std::string& install, const std::string& screenshot) {
    std::vector<double> times, switches;
    int heroes = 0;
    testing::WithTheSaveLoaded(install, [&](MainWindow& main) {
        for (int i = 0; i < testing::kTimedOpenings; ++i) {
            const LONGLONG clicked = testing::Ticks();
            Then("the character window drawn", [&] { return testing::Painted(main.ModalWindow()); }, [&](HWND window) {
                times.push_back(testing::Milliseconds(testing::Ticks() - clicked));
                heroes = CharacterWindow(window).Rows("heroList");
                CharacterWindow(window).PostClick("cancel");
            });
            main.Click("Button9");
        }
        Check(heroes == static_cast<int>(main.State().Save.Layout.Heroes.size()), "every hero of the save listed");
        TimeTheHeroSwitch(main, switches);
        if (!screenshot.empty())
            ACompanionIsShown(main, screenshot, [&](const DesignedWindow& character) { ExpectTheStoredValues(main, character); });
    });
    testing::PrintTiming("the character window with its " + std::to_string(heroes) + " heroes, from the click", times, install);
    testing::PrintTiming("the switch to another of its " + std::to_string(heroes) + " heroes, from the choice to the painted window",
                         switches, install);
}

// The character window's edits on a copy of the demo game, and its save.
void EditTheDemo(const std::string& demo, const std::string& screenshot) {
    testing::WithTheSaveLoaded(demo, [&](MainWindow& main) {
        const std::string original(host::ReadWholeFile(main.saveFile).View());
        Check(IsWindowVisible(main.Control("Button9")), "the character is offered");
        EditGoldAndLeadership(main, screenshot);
        ACompanionIsShown(main, screenshot.substr(0, screenshot.rfind('.')) + "-hero.png", ExpectBorcha);
        testing::SaveAndExpect(main, original, testing::GoldAndLeadershipEdit(original), "gold 100000 and leadership 7");
    });
    // Once saved, the window is not offered: the error and the close box on the save loaded
    // again, then the rename on the save loaded once more.
    testing::WithTheSaveLoaded(demo, [](MainWindow& main) {
        AnErrorLeavesTheWindowOpen(main);
        TheCloseBoxLeavesTheCharacter(main);
    });
    testing::WithTheSaveLoaded(demo, [&](MainWindow& main) {
        ThePlayerIsRenamed(main, screenshot.substr(0, screenshot.rfind('.')) + "-renamed.png");
    });
}

}  // namespace

int main(int argc, char** argv) { return testing::RunWindowTest(argc, argv, "win32_modal_test", EditTheDemo, TimeTheHeroList); }

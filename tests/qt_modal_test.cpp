// The character window, the window of the relations between factions and the global
// variables of the Linux program: the editor's own modal windows over its main window, on
// the demo game. Once the demo save is loaded, 人物属性, 阵营关系 and 全局变量 open them, and they are driven as a
// user would drive them, with QTest on the offscreen platform.

#include "app/Unit1.h"
#include "app/form_design.h"
#include "app/windows/character_window.h"
#include "app/windows/fiefs_window.h"
#include "demo/game_save.h"
#include "tests/support/demo_game.h"
#include "save/save_format.h"
#include "save/save_layout.h"
#include "text/codepage.h"
#include "tests/support/paths.h"
#include "tests/support/saved_bytes.h"
#include "toolkit/qt/qt_app.h"
#include "toolkit/qt/qt_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>

namespace vantorel {
namespace {

constexpr qint64 kModalTimeout = 10000;  // milliseconds
constexpr int kGold = 0, kLevel = 3, kLeadership = 1;

// Runs answer on the active modal window once it is one of type W (the open dialog, the
// character window, a message box), with this title unless the title is empty, from
// inside the event loop that shows it. When none comes within the time limit, the test
// fails.
template <typename W>
void WhenModal(std::function<void(W&)> answer, const QString& title = {}) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QElapsedTimer waited;
    waited.start();
    QObject::connect(timer, &QTimer::timeout, [timer, waited, answer, title] {
        auto* wanted = dynamic_cast<W*>(QApplication::activeModalWidget());
        if (wanted && !title.isEmpty() && wanted->windowTitle() != title) wanted = nullptr;
        if (!wanted && !waited.hasExpired(kModalTimeout)) return;
        timer->stop();
        timer->deleteLater();
        if (wanted) answer(*wanted);
        else ADD_FAILURE() << "the modal window did not come";
    });
    timer->start();
}

// The text and the owner of the message box that the next action opens, closed with its
// OK button.
void ExpectMessageBox(QString& text, QWidget*& owner) {
    WhenModal<QMessageBox>([&text, &owner](QMessageBox& box) {
        text = box.text();
        owner = box.parentWidget();
        box.button(QMessageBox::Ok)->click();
    });
}

// A modal window (a box, the character window) that the test leaves open for the time
// limit: the test fails, naming it, and the window is closed, so that the test goes on.
class ForgottenModals : public QObject {
public:
    ForgottenModals() { startTimer(100); }

protected:
    void timerEvent(QTimerEvent*) override {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != shown_) {
            shown_ = modal;
            since_.start();
            return;
        }
        if (!modal || !since_.hasExpired(kModalTimeout)) return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            ADD_FAILURE() << "a message box that the test did not expect: " << box->text().toStdString();
            box->done(QMessageBox::Ok);
            return;
        }
        ADD_FAILURE() << "the test left the window open: " << modal->windowTitle().toStdString();
        modal->close();
    }

private:
    QPointer<QWidget> shown_;
    QElapsedTimer since_;
};

template <typename W>
W& Widget(QWidget& window, const char* name) {
    auto* widget = window.findChild<W*>(name);
    if (!widget) throw std::out_of_range(std::string("no widget ") + name);
    return *widget;
}

void Click(QWidget& window, const char* button) { QTest::mouseClick(&Widget<QPushButton>(window, button), Qt::LeftButton); }

void Type(QWidget& window, const char* edit, const QString& text) {
    QLineEdit& widget = Widget<QLineEdit>(window, edit);
    widget.setFocus();
    QTest::keyClick(&widget, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&widget, Qt::Key_Backspace);
    QTest::keyClicks(&widget, text);
}

// Chinese text, as an input method commits it.
void TypeCommitted(QWidget& window, const char* edit, const QString& text) {
    QLineEdit& widget = Widget<QLineEdit>(window, edit);
    widget.setFocus();
    widget.selectAll();
    QInputMethodEvent input;
    input.setCommitString(text);
    QApplication::sendEvent(&widget, &input);
}

QString Text(QWidget& window, const char* edit) { return Widget<QLineEdit>(window, edit).text(); }

void SelectRow(QWidget& window, const char* name, int r) {
    QListWidget& list = Widget<QListWidget>(window, name);
    QListWidgetItem* row = list.item(r);
    if (!row) throw std::out_of_range(std::string("no row ") + std::to_string(r) + " in " + name);
    list.scrollToItem(row);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(row).center());
}

// The row of the skill list that shows leadership, as the user finds it by its name.
QListWidgetItem& LeadershipRow(QWidget& window) {
    const QList<QListWidgetItem*> rows = Widget<QListWidget>(window, "skillList").findItems("skl_leadership|", Qt::MatchStartsWith);
    if (rows.size() != 1) throw std::out_of_range("no single row of skl_leadership");
    return *rows.front();
}

// A click on the row of the list, scrolled into view first.
void ClickRow(QWidget& window, const char* list, QListWidgetItem& row) {
    QListWidget& widget = Widget<QListWidget>(window, list);
    widget.scrollToItem(&row);
    QTest::mouseClick(widget.viewport(), Qt::LeftButton, {}, widget.visualItemRect(&row).center());
}

void ClickRow(QWidget& window, const char* list, int row) { ClickRow(window, list, *Widget<QListWidget>(window, list).item(row)); }

void SelectLeadership(QWidget& window) { ClickRow(window, "skillList", LeadershipRow(window)); }

// Leadership's level, as 技能修改 sets it.
void SetLeadership(QWidget& window, const QString& level) {
    SelectLeadership(window);
    Type(window, "skillLevelEdit", level);
    Click(window, "applySkill");
}

class QtModalTest : public ::testing::Test {
protected:
    explicit QtModalTest(testing::GameCopy copy = testing::GameCopy::Demo)
        : game(copy), form(app, game.ProgramDir()), window(Form1Design(), form.Controls(), app) {}
    const Character& Player() const { return form.State.Save.Player; }

    void SetUp() override {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        LoadDemo();
        ASSERT_EQ(Widget<QLabel>(window, "Label4").text(), "Vantorel") << "the demo save loads";
        ASSERT_TRUE(Widget<QPushButton>(window, "Button9").isVisible()) << "the character is offered";
    }
    // The user types the save's path as the open dialog's file name and confirms it.
    void LoadDemo() {
        WhenModal<QFileDialog>([this](QFileDialog& dialog) {
            Widget<QLineEdit>(dialog, "fileNameEdit").setText(QString::fromStdString(game.SaveFile().string()));
            QMetaObject::invokeMethod(&dialog, "accept");
        });
        Click(window, "Button1");
    }
    // Opens a window with the main window's button; what the user does in it runs once
    // it is open, and the click returns once it has closed.
    void OpenWindow(const char* button, std::function<void(QtWindow&)> whileOpen) {
        WhenModal<QtWindow>(std::move(whileOpen));
        Click(window, button);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the window of " << button << " has closed";
    }
    void OpenCharacterWindow(std::function<void(QtWindow&)> whileOpen) { OpenWindow("Button9", std::move(whileOpen)); }
    // The save, confirmed in a box of the main window.
    void Save() {
        QString confirmation;
        QWidget* boxOwner = nullptr;
        ExpectMessageBox(confirmation, boxOwner);
        Click(window, "Button3");
        EXPECT_EQ(confirmation, QString::fromUtf8("ok保存成功,请关闭修改器进行游戏"));
        EXPECT_EQ(boxOwner, &window) << "the boxes are the main window's again";
    }

    testing::DemoGame game;
    QtApp app;
    TForm1 form;
    QtWindow window;
    ForgottenModals forgottenModals;
};

TEST_F(QtModalTest, GoldAndLeadershipTypedInTheWindowReachTheSave) {
    const std::string original = testing::ReadHostFile(game.SaveFile());
    QPointer<QtWindow> shown;
    OpenCharacterWindow([&](QtWindow& modal) {
        shown = &modal;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&modal));
        EXPECT_EQ(modal.windowTitle(), QString::fromUtf8("人物属性"));
        EXPECT_EQ(modal.parentWidget(), &window);
        EXPECT_EQ(modal.windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(Widget<QLabel>(modal, "proficiencyPointsLabel").text(), QString::fromUtf8("熟练度点"));
        EXPECT_EQ(Widget<QListWidget>(modal, "skillList").count(), 24);
        EXPECT_EQ(Text(modal, "goldEdit"), "1830");
        Type(modal, "goldEdit", "100000");
        SelectLeadership(modal);
        EXPECT_EQ(Text(modal, "skillLevelEdit"), "3") << "the selected skill's level";
        Type(modal, "skillLevelEdit", "7");
        Click(modal, "applySkill");
        EXPECT_EQ(LeadershipRow(modal).text(), QString::fromUtf8("skl_leadership|统 御   7/10"));
        const QString file = QString::fromStdString(VANTOREL_SCREENSHOT_DIR) + "/qt-character-window.png";
        EXPECT_TRUE(modal.grab().save(file)) << file.toStdString();
        Click(modal, "confirm");
    });
    EXPECT_TRUE(shown.isNull()) << "the character window is gone";
    EXPECT_EQ(Player().FieldText[kGold], "100000");
    EXPECT_EQ(Player().SkillLevel[kLeadership], 7);

    Save();
    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(game.SaveFile()), testing::GoldAndLeadershipEdit(original)), "");
}

// A companion picked in the hero list, its strength and relation typed, then a lord's
// level: 确定 and the save write those three fields and nothing else.
TEST_F(QtModalTest, EditsOfTwoHeroesInTheWindowReachTheSave) {
    const std::string original = testing::ReadHostFile(game.SaveFile());
    OpenCharacterWindow([&](QtWindow& modal) {
        EXPECT_FALSE(Widget<QLineEdit>(modal, "relationEdit").isVisible()) << "the player has no relation";
        SelectRow(modal, "heroList", form.Window<CharacterWindow>().RowOfHero(demo::kDemoCompanion));
        EXPECT_TRUE(Widget<QLineEdit>(modal, "relationEdit").isVisible());
        EXPECT_EQ(Text(modal, "relationEdit"), "5");
        Type(modal, "strengthEdit", "20");
        Type(modal, "relationEdit", "-40");
        const QString file = QString::fromStdString(VANTOREL_SCREENSHOT_DIR) + "/qt-hero-window.png";
        EXPECT_TRUE(modal.grab().save(file)) << file.toStdString();
        SelectRow(modal, "heroList", form.Window<CharacterWindow>().RowOfHero(demo::kDemoLord));
        Type(modal, "levelEdit", "42");
        Click(modal, "confirm");
    });
    Save();
    const SaveLayout& layout = form.State.Save.Layout;
    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(game.SaveFile()),
                                    {{layout.Hero(demo::kDemoCompanion)->AttributesPos, testing::LittleEndian(20, 4)},
                                     {layout.Hero(demo::kDemoCompanion)->SlotPos(kRelationSlot), testing::LittleEndian(-40, 8)},
                                     {layout.Hero(demo::kDemoLord)->LevelPos, testing::LittleEndian(42, 4)}}),
              "");
}

TEST_F(QtModalTest, AnErrorShowsTheBoxOverTheWindowWhichStaysOpen) {
    QString error;
    QWidget* boxOwner = nullptr;
    OpenCharacterWindow([&](QtWindow& modal) {
        Type(modal, "levelEdit", "64");
        ExpectMessageBox(error, boxOwner);
        Click(modal, "confirm");
        EXPECT_EQ(error, QString::fromUtf8("等级应在 1 到 63 之间，不能是 64"));
        EXPECT_EQ(boxOwner, &modal);
        EXPECT_TRUE(modal.isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), &modal);
        Type(modal, "levelEdit", "63");
        Click(modal, "confirm");
    });
    EXPECT_EQ(Player().FieldText[kLevel], "63") << "the window took the level once it was right";
}

// The player renamed in Chinese: the list shows the name as the save writes it, and the
// save holds it in UTF-8.
TEST_F(QtModalTest, ThePlayerRenamedInTheWindowIsSaved) {
    OpenCharacterWindow([&](QtWindow& modal) {
        EXPECT_EQ(Text(modal, "nameEdit"), "Vantorel");
        TypeCommitted(modal, "nameEdit", QString::fromUtf8("伊尔莎"));
        Click(modal, "renameHero");
        EXPECT_EQ(Text(modal, "nameEdit"), QString::fromUtf8("伊 尔 莎 "));
        EXPECT_EQ(Widget<QListWidget>(modal, "heroList").item(0)->text(), QString::fromUtf8("trp_player|伊 尔 莎 "));
        const QString file = QString::fromStdString(VANTOREL_SCREENSHOT_DIR) + "/qt-character-window-renamed.png";
        EXPECT_TRUE(modal.grab().save(file)) << file.toStdString();
        Click(modal, "confirm");
    });
    Save();
    const SaveLayout saved = WalkSave(testing::ReadHostFile(game.SaveFile()), [] {});
    ASSERT_TRUE(saved.Exact);
    EXPECT_EQ(SystemCodePage().ToUtf8(saved.PlayerName), "伊 尔 莎 ");
}

// A hero search that finds nothing says so in a box over the window, left as a picture.
TEST_F(QtModalTest, ASearchThatFindsNothingSaysSo) {
    QString text;
    OpenCharacterWindow([&](QtWindow& modal) {
        Type(modal, "heroSearchEdit", "trp_nobody");
        WhenModal<QMessageBox>([&text](QMessageBox& box) {
            text = box.text();
            EXPECT_TRUE(box.grab().save(QString::fromStdString(VANTOREL_SCREENSHOT_DIR) + "/qt-search-not-found.png"));
            box.button(QMessageBox::Ok)->click();
        });
        Click(modal, "findHero");
        EXPECT_EQ(text, QString::fromUtf8("没有找到“trp_nobody”"));
        EXPECT_EQ(QApplication::activeModalWidget(), &modal) << "the window stays open";
        Click(modal, "cancel");
    });
}

TEST_F(QtModalTest, TheCloseBoxLeavesTheCharacterAsItWas) {
    OpenCharacterWindow([](QtWindow& modal) {
        Type(modal, "goldEdit", "7");
        SetLeadership(modal, "9");
        // What the window system does when the user clicks the close box.
        modal.windowHandle()->close();
    });
    EXPECT_EQ(Player().FieldText[kGold], "1830");
    EXPECT_EQ(Player().SkillLevel[kLeadership], 3);
}

// The demo's factions: 5 Swadia, 6 the Vaegirs.
constexpr int kSwadia = 5, kVaegirs = 6;

TEST_F(QtModalTest, AWarTypedInTheFactionsWindowReachesTheSave) {
    const std::string original = testing::ReadHostFile(game.SaveFile());
    ASSERT_TRUE(Widget<QPushButton>(window, "Button10").isVisible()) << "the relations are offered";
    QPointer<QtWindow> shown;
    OpenWindow("Button10", [&](QtWindow& modal) {
        shown = &modal;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&modal));
        EXPECT_EQ(modal.windowTitle(), QString::fromUtf8("阵营关系"));
        EXPECT_EQ(modal.parentWidget(), &window);
        EXPECT_EQ(Widget<QListWidget>(modal, "factionList").count(), 11);
        ClickRow(modal, "factionList", kSwadia);
        ClickRow(modal, "relationList", kSwadia);
        EXPECT_FALSE(Widget<QLineEdit>(modal, "relationEdit").isEnabled()) << "Swadia's relation with itself is not offered";
        EXPECT_FALSE(Widget<QPushButton>(modal, "changeRelation").isEnabled());
        ClickRow(modal, "relationList", kVaegirs);
        EXPECT_EQ(Text(modal, "relationEdit"), "0") << "the selected pair's relation";
        Type(modal, "relationEdit", "-60");
        Click(modal, "changeRelation");
        EXPECT_EQ(Widget<QListWidget>(modal, "relationList").item(kVaegirs)->text(), QString::fromUtf8("fac_kingdom_2|维 吉 亚 王 国   -60  交战"));
        const QString file = QString::fromStdString(VANTOREL_SCREENSHOT_DIR) + "/qt-factions-window.png";
        EXPECT_TRUE(modal.grab().save(file)) << file.toStdString();
        Click(modal, "confirm");
    });
    EXPECT_TRUE(shown.isNull()) << "the factions window is gone";
    EXPECT_EQ(FactionRelation(form.State.Save.Factions, kVaegirs, kSwadia), -60);
    Save();
    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(game.SaveFile()),
                                    testing::FactionRelationEdit(original, kSwadia, kVaegirs, -60)),
              "");
}

// 全局变量 opens the global variables; the honour is found by its name, as a user finds it.
TEST_F(QtModalTest, AnHonourSetInTheGlobalVariablesWindowReachesTheSave) {
    const std::string original = testing::ReadHostFile(game.SaveFile());
    ASSERT_TRUE(Widget<QPushButton>(window, "Button12").isVisible()) << "the module names the global variables";
    QPointer<QtWindow> shown;
    OpenWindow("Button12", [&](QtWindow& modal) {
        shown = &modal;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&modal));
        EXPECT_EQ(modal.windowTitle(), QString::fromUtf8("全局变量"));
        EXPECT_EQ(modal.parentWidget(), &window);
        QListWidget& list = Widget<QListWidget>(modal, "variableList");
        EXPECT_EQ(list.count(), demo::kDemoVariableCount);
        Type(modal, "variableSearchEdit", "honor");
        Click(modal, "findVariable");
        EXPECT_EQ(list.currentRow(), demo::kDemoHonor);
        EXPECT_EQ(Text(modal, "valueEdit"), "37");
        Type(modal, "valueEdit", "-25");
        Click(modal, "changeValue");
        EXPECT_EQ(list.item(demo::kDemoHonor)->text(), "player_honor = -25");
        const QString file = QString::fromStdString(VANTOREL_SCREENSHOT_DIR) + "/qt-globals-window.png";
        EXPECT_TRUE(modal.grab().save(file)) << file.toStdString();
        Click(modal, "confirm");
    });
    EXPECT_TRUE(shown.isNull()) << "the global variables window is gone";
    EXPECT_EQ(GlobalValue(form.State.Save.Globals, demo::kDemoHonor), -25);
    Save();
    const std::int32_t honour = form.State.Save.Layout.GlobalVariables.SlotPos(0) + 8 * demo::kDemoHonor;
    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(game.SaveFile()), {{honour, testing::LittleEndian(-25, 8)}}), "");
}

// The quests window shows the date, the restock and the active quests; an expiry typed
// for the first reaches its slot.
TEST_F(QtModalTest, AnExpiryTypedInTheQuestsWindowReachesTheSave) {
    const std::string original = testing::ReadHostFile(game.SaveFile());
    ASSERT_TRUE(Widget<QPushButton>(window, "QuestsButton").isVisible());
    OpenWindow("QuestsButton", [&](QtWindow& modal) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&modal));
        EXPECT_EQ(modal.windowTitle(), QString::fromUtf8("任务"));
        EXPECT_EQ(Widget<QLabel>(modal, "restockLabel").text(), QString::fromUtf8("商人下次补货：120.5 小时后"));
        QListWidget& list = Widget<QListWidget>(modal, "questList");
        EXPECT_EQ(list.count(), 3);
        EXPECT_EQ(Text(modal, "expiryEdit"), "12");
        Type(modal, "expiryEdit", "30");
        Click(modal, "applyQuest");
        EXPECT_TRUE(list.item(0)->text().contains(QString::fromUtf8("剩余 30 天")));
        const QString file = QString::fromStdString(VANTOREL_SCREENSHOT_DIR) + "/qt-quests-window.png";
        EXPECT_TRUE(modal.grab().save(file)) << file.toStdString();
        Click(modal, "confirm");
    });
    Save();
    const std::int32_t expiry = form.State.Save.Layout.Quests[demo::kDemoActiveQuest].Slots.SlotPos(kQuestExpirySlot);
    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(game.SaveFile()), {{expiry, testing::LittleEndian(30, 8)}}), "");
}

// Tilbaut (row 3 of the fiefs) given to Klargus in the fiefs window: the kingdom shown
// follows him, Burglen (row 5) goes along, and the save writes the rule's fields.
TEST_F(QtModalTest, ACastleChangesHandsInTheFiefsWindow) {
    constexpr int kTilbautRow = 3, kBurglenRow = 5;
    const std::string original = testing::ReadHostFile(game.SaveFile());
    ASSERT_TRUE(Widget<QPushButton>(window, "Button11").isVisible()) << "the fiefs are offered";
    OpenWindow("Button11", [&](QtWindow& modal) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&modal));
        EXPECT_EQ(modal.windowTitle(), QString::fromUtf8("封地"));
        EXPECT_EQ(Widget<QListWidget>(modal, "fiefList").count(), 8);
        ClickRow(modal, "fiefList", kTilbautRow);
        EXPECT_EQ(Widget<QLabel>(modal, "kingdomNameLabel").text(), QString::fromUtf8("fac_kingdom_2|维 吉 亚 王 国"));
        ClickRow(modal, "lordList", form.Window<FiefsWindow>().RowOfLord(demo::kDemoLord));
        EXPECT_EQ(Widget<QLabel>(modal, "kingdomNameLabel").text(), QString::fromUtf8("fac_kingdom_1|斯 瓦 迪 亚 王 国"));
        Click(modal, "applyFief");
        EXPECT_EQ(Widget<QListWidget>(modal, "fiefList").item(kBurglenRow)->text(),
                  QString::fromUtf8("村庄  比 格 伦  trp_knight_1_1|克 拉 格 斯 伯 爵"));
        const QString file = QString::fromStdString(VANTOREL_SCREENSHOT_DIR) + "/qt-fiefs-window.png";
        EXPECT_TRUE(modal.grab().save(file)) << file.toStdString();
        Click(modal, "confirm");
    });
    Save();
    const SaveLayout layout = WalkSave(original, [] {});
    const PartyLayout& tilbaut = *layout.Party(demo::kDemoTilbaut);
    const PartyLayout& burglen = *layout.Party(demo::kDemoBurglen);
    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(game.SaveFile()),
                                    {{tilbaut.Slots.SlotPos(kPartyLordSlot), testing::LittleEndian(demo::kDemoLord, 8)},
                                     {tilbaut.FactionPos, testing::LittleEndian(demo::kDemoSwadia, 4)},
                                     {tilbaut.BannerPos, testing::LittleEndian(demo::kDemoLordBanner + demo::kDemoBannerOffset, 4)},
                                     {burglen.Slots.SlotPos(kPartyLordSlot), testing::LittleEndian(demo::kDemoLord, 8)},
                                     {burglen.FactionPos, testing::LittleEndian(demo::kDemoSwadia, 4)},
                                     {layout.Party(demo::kDemoBurglenFarmers)->FactionPos, testing::LittleEndian(demo::kDemoSwadia, 4)}}),
              "");
}

// Tilbaut's recruits (its first stack) become 40 Vaegir knights, found by the troop
// search, and its archers (the third) are made prisoners, in place: the save writes
// exactly those stacks.
TEST_F(QtModalTest, AGarrisonsRecruitsBecomeKnightsInTheFiefsWindow) {
    constexpr int kTilbautRow = 3, kVaegirKnight = 11;
    const std::string original = testing::ReadHostFile(game.SaveFile());
    OpenWindow("Button11", [&](QtWindow& modal) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&modal));
        ClickRow(modal, "fiefList", kTilbautRow);
        EXPECT_EQ(Widget<QListWidget>(modal, "stackList").count(), 5);
        ClickRow(modal, "stackList", 0);
        EXPECT_EQ(Text(modal, "countEdit"), "30");
        Type(modal, "troopSearchEdit", "trp_vaegir_knight");
        Click(modal, "findTroop");
        EXPECT_EQ(Widget<QListWidget>(modal, "troopList").currentRow(), kVaegirKnight);
        Type(modal, "countEdit", "40");
        Click(modal, "changeStack");
        EXPECT_EQ(Widget<QListWidget>(modal, "stackList").item(0)->text(), QString::fromUtf8("trp_vaegir_knight|维 吉 亚 骑 士 x40"));
        ClickRow(modal, "stackList", 2);
        EXPECT_EQ(Widget<QPushButton>(modal, "togglePrisoner").text(), QString::fromUtf8("设为俘虏"));
        Click(modal, "togglePrisoner");
        EXPECT_EQ(Widget<QPushButton>(modal, "togglePrisoner").text(), QString::fromUtf8("释放"));
        EXPECT_EQ(Widget<QListWidget>(modal, "stackList").item(2)->text(), QString::fromUtf8("俘虏 trp_vaegir_archer|维 吉 亚 弓 箭 手 x8"))
            << "the head count, and a space after the prisoner mark";
        const QString file = QString::fromStdString(VANTOREL_SCREENSHOT_DIR) + "/qt-garrison-window.png";
        EXPECT_TRUE(modal.grab().save(file)) << file.toStdString();
        Click(modal, "confirm");
    });
    Save();
    const SaveLayout layout = WalkSave(original, [] {});
    const PartyLayout& tilbaut = *layout.Party(demo::kDemoTilbaut);
    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(game.SaveFile()),
                                    {{tilbaut.Stacks[0].Pos, testing::LittleEndian(kVaegirKnight, 4) + testing::LittleEndian(40, 4)},
                                     {tilbaut.Stacks[2].Pos + 12, testing::LittleEndian(1, 4)}}),
              "");
}

// Praven's empty garrison (row 0 of the fiefs) gets 25 Vaegir knights, found by the troop
// search, with 添加成员, and Tilbaut (row 3) is renamed in Chinese: the save writes the
// file anew with exactly those records changed.
TEST_F(QtModalTest, AGarrisonGetsANewStackAndAFiefANameInTheFiefsWindow) {
    constexpr int kPravenRow = 0, kTilbautRow = 3, kVaegirKnight = 11;
    const std::string original = testing::ReadHostFile(game.SaveFile());
    OpenWindow("Button11", [&](QtWindow& modal) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&modal));
        ClickRow(modal, "fiefList", kTilbautRow);
        // Chinese text as an input method gives it: inserted whole, not as key presses.
        QLineEdit& name = Widget<QLineEdit>(modal, "nameEdit");
        name.setFocus();
        name.selectAll();
        name.insert(QString::fromUtf8("新堡"));
        Click(modal, "renameFief");
        EXPECT_EQ(Widget<QListWidget>(modal, "fiefList").item(kTilbautRow)->text(), QString::fromUtf8("城堡  新 堡  无"));
        ClickRow(modal, "fiefList", kPravenRow);
        EXPECT_EQ(Widget<QListWidget>(modal, "stackList").count(), 0);
        Type(modal, "troopSearchEdit", "trp_vaegir_knight");
        Click(modal, "findTroop");
        Type(modal, "countEdit", "25");
        Click(modal, "addMembers");
        ASSERT_EQ(Widget<QListWidget>(modal, "stackList").count(), 1);
        EXPECT_EQ(Widget<QListWidget>(modal, "stackList").item(0)->text(), QString::fromUtf8("trp_vaegir_knight|维 吉 亚 骑 士 x25"));
        EXPECT_EQ(Widget<QPushButton>(modal, "addMembers").text(), QString::fromUtf8("添加成员"));
        const QString file = QString::fromStdString(VANTOREL_SCREENSHOT_DIR) + "/qt-fiefs-window-stack.png";
        EXPECT_TRUE(modal.grab().save(file)) << file.toStdString();
        Click(modal, "confirm");
    });
    Save();
    std::vector<testing::BytesAt> changes = testing::PartyRenameEdit(original, demo::kDemoTilbaut, "新 堡 ");
    for (const testing::BytesAt& change : testing::StackListEdit(original, demo::kDemoPraven, 0, {{kVaegirKnight, 25, 0, 0}}))
        changes.push_back(change);
    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(game.SaveFile()), changes), "");
}

// 装备 opens the equipment window over the character window for the hero shown there.
TEST_F(QtModalTest, AHorseGivenInTheEquipmentWindowReachesTheSave) {
    constexpr int kHorseRow = 8, kCourser = 27;
    const std::string original = testing::ReadHostFile(game.SaveFile());
    OpenCharacterWindow([&](QtWindow& character) {
        SelectRow(character, "heroList", form.Window<CharacterWindow>().RowOfHero(demo::kDemoCompanion));
        WhenModal<QtWindow>(
            [&](QtWindow& equipment) {
                EXPECT_TRUE(QTest::qWaitForWindowExposed(&equipment));
                EXPECT_EQ(equipment.parentWidget(), &character);
                EXPECT_EQ(Widget<QLabel>(equipment, "heroLabel").text(), QString::fromUtf8("trp_npc1|波 尔 查"));
                EXPECT_EQ(Widget<QListWidget>(equipment, "slotList").count(), 106);
                SelectRow(equipment, "slotList", kHorseRow);
                SelectRow(equipment, "itemList", kCourser);
                SelectRow(equipment, "modifierList", 0);
                Click(equipment, "applySlot");
                EXPECT_TRUE(Widget<QListWidget>(equipment, "slotList").item(kHorseRow)->text().contains("itm_courser"));
                const QString file = QString::fromStdString(VANTOREL_SCREENSHOT_DIR) + "/qt-equipment-window.png";
                EXPECT_TRUE(equipment.grab().save(file)) << file.toStdString();
                Click(equipment, "confirm");
            },
            QString::fromUtf8("装备"));
        Click(character, "showEquipment");
        Click(character, "confirm");
    });
    QString confirmation;
    QWidget* boxOwner = nullptr;
    ExpectMessageBox(confirmation, boxOwner);
    Click(window, "Button3");
    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(game.SaveFile()),
                                    testing::EquippedItemEdit(original, demo::kDemoCompanion, kHorseRow + 1, kCourser)),
              "");
}

// Once 保存存档 has run, the buttons of the windows over the main one are disabled with its
// own: a click opens no window, so no edit is taken that could not be saved.
TEST_F(QtModalTest, AfterTheSaveNoWindowOverTheMainOneOpens) {
    Save();
    for (const char* name : {"Button2", "Button3", "Button9", "Button10", "Button11", "Button12"}) {
        const QPushButton& button = Widget<QPushButton>(window, name);
        EXPECT_TRUE(button.isVisible()) << name;
        EXPECT_FALSE(button.isEnabled()) << name;
    }
    for (const char* name : {"Button9", "Button10", "Button11", "Button12"}) {
        Click(window, name);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << name << " opens no window";
    }
    const QString file = QString::fromStdString(VANTOREL_SCREENSHOT_DIR) + "/qt-window-after-save.png";
    EXPECT_TRUE(window.grab().save(file)) << file.toStdString();
}

// The real Native game and save: the party's first companion among all the save's heroes,
// and his equipment among all of Native's items, each left as a picture.
class QtRealModalTest : public QtModalTest {
protected:
    QtRealModalTest() : QtModalTest(testing::GameCopy::RealNative) {}
    void SetUp() override {
        VANTOREL_REQUIRE_REALDATA();
        QtModalTest::SetUp();
    }
};

TEST_F(QtRealModalTest, ACompanionAndHisEquipmentOnTheRealSave) {
    const QString pictures = QString::fromStdString(VANTOREL_SCREENSHOT_DIR);
    OpenCharacterWindow([&](QtWindow& character) {
        const QListWidget& heroes = Widget<QListWidget>(character, "heroList");
        EXPECT_EQ(heroes.count(), static_cast<int>(form.State.Save.Layout.Heroes.size()));
        SelectRow(character, "heroList", 1);
        EXPECT_TRUE(Widget<QLineEdit>(character, "relationEdit").isVisible()) << "the relation of a companion";
        EXPECT_TRUE(character.grab().save(pictures + "/qt-hero-window-real.png"));
        WhenModal<QtWindow>(
            [&](QtWindow& equipment) {
                EXPECT_TRUE(QTest::qWaitForWindowExposed(&equipment));
                EXPECT_EQ(Widget<QLabel>(equipment, "heroLabel").text(), heroes.item(1)->text());
                EXPECT_EQ(Widget<QListWidget>(equipment, "slotList").count(), 106);
                EXPECT_EQ(Widget<QListWidget>(equipment, "itemList").count(), static_cast<int>(form.State.ItemTypes.size()));
                EXPECT_TRUE(equipment.grab().save(pictures + "/qt-equipment-window-real.png"));
                Click(equipment, "cancel");
            },
            QString::fromUtf8("装备"));
        Click(character, "showEquipment");
        Click(character, "cancel");
    });
}

// The switch from one hero to another among the real save's 726, from the click on the
// hero's row to the window painted again: the median of the switches is printed, and
// must stay within 30 ms.
TEST_F(QtRealModalTest, AHeroSwitchIsQuick) {
    OpenCharacterWindow([&](QtWindow& character) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&character));
        QListWidget& heroes = Widget<QListWidget>(character, "heroList");
        std::vector<double> times;
        for (int r = 1; r <= 16; ++r) {
            const int row = r % 2 == 0 ? 0 : r * 37 % heroes.count();  // the player, then another hero
            heroes.scrollToItem(heroes.item(row));
            QCoreApplication::processEvents();
            QElapsedTimer clock;
            clock.start();
            QTest::mouseClick(heroes.viewport(), Qt::LeftButton, {}, heroes.visualItemRect(heroes.item(row)).center());
            // What the click left to do (the lists' delayed layouts, the updates), then the paint.
            QCoreApplication::processEvents();
            character.repaint();
            times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
            EXPECT_EQ(form.Window<CharacterWindow>().ShownHero(), form.Window<CharacterWindow>().HeroOfRow(row));
        }
        std::ranges::sort(times);
        const double median = times[times.size() / 2];
        std::printf("the hero switch on the real save (726 heroes), from the click to the painted window: median %.1f ms, "
                    "%.1f to %.1f ms\n", median, times.front(), times.back());
        EXPECT_LE(median, 30.0);
        Click(character, "cancel");
    });
}

// The global variables and the fiefs of the real Native save, each window with its whole
// list (Native's names for the 2,048 values; the 180 towns, castles and villages with
// their lords and a town's garrison), left as pictures.
TEST_F(QtRealModalTest, TheGlobalVariablesAndTheFiefsOnTheRealSave) {
    const QString pictures = QString::fromStdString(VANTOREL_SCREENSHOT_DIR);
    OpenWindow("Button12", [&](QtWindow& globals) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&globals));
        EXPECT_EQ(Widget<QListWidget>(globals, "variableList").count(), form.State.Save.Globals.Count());
        Type(globals, "variableSearchEdit", "player_honor");
        Click(globals, "findVariable");
        EXPECT_EQ(Widget<QListWidget>(globals, "variableList").currentRow(), 308) << "Native's honour";
        EXPECT_TRUE(globals.grab().save(pictures + "/qt-globals-window-real.png"));
        Click(globals, "cancel");
    });
    OpenWindow("Button11", [&](QtWindow& fiefs) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&fiefs));
        EXPECT_EQ(Widget<QListWidget>(fiefs, "fiefList").count(), static_cast<int>(form.State.Save.MapFiefs.List.size()));
        ClickRow(fiefs, "fiefList", 0);
        EXPECT_GT(Widget<QListWidget>(fiefs, "stackList").count(), 0) << "the first town's garrison";
        EXPECT_TRUE(fiefs.grab().save(pictures + "/qt-fiefs-window-real.png"));
        Click(fiefs, "cancel");
    });
}

// The real save's quests: its one active quest first, with the title the save holds.
TEST_F(QtRealModalTest, TheQuestsOnTheRealSave) {
    OpenWindow("QuestsButton", [&](QtWindow& quests) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&quests));
        const QListWidget& list = Widget<QListWidget>(quests, "questList");
        ASSERT_GT(list.count(), 0);
        EXPECT_TRUE(list.item(0)->text().startsWith(QString::fromUtf8("帮 助 苏 诺 的 艾 索 娜 夫 人"))) << list.item(0)->text().toStdString();
        EXPECT_FALSE(Widget<QLineEdit>(quests, "expiryEdit").isEnabled()) << "its 16 slots hold no expiry";
        EXPECT_TRUE(quests.grab().save(QString::fromStdString(VANTOREL_SCREENSHOT_DIR) + "/qt-quests-window-real.png"));
        Click(quests, "cancel");
    });
}

}  // namespace
}  // namespace vantorel

// The Linux window driven as a user would drive it: real Qt widgets on the offscreen
// platform, clicked, selected and typed into with QTest.

#include "app/Unit1.h"
#include "app/form_design.h"
#include "save/save_layout.h"
#include "toolkit/qt/qt_app.h"
#include "toolkit/qt/qt_window.h"
#include "tests/support/demo_edit.h"
#include "tests/support/demo_game.h"
#include "tests/support/initial_state.h"
#include "tests/support/paths.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace vantorel {
namespace {

// Answers the next modal window (a dialog or a message box) once it is open.
void WhenModal(std::function<void(QWidget*)> answer) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            answer(modal);
        }
    });
    timer->start();
}

class QtWindowTest : public ::testing::Test {
protected:
    QtWindowTest() : form(app, game.ProgramDir()), window(Form1Design(), form.Controls(), app) {
        window.show();
        QTest::qWait(20);
    }
    template <typename W>
    W* Widget(const char* name) {
        auto* widget = window.findChild<W*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void Click(const char* button) { QTest::mouseClick(Widget<QPushButton>(button), Qt::LeftButton); }
    void SelectRow(const char* list, int row) {
        QListWidget* widget = Widget<QListWidget>(list);
        widget->scrollToItem(widget->item(row));
        QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, widget->visualItemRect(widget->item(row)).center());
    }
    void Type(const char* edit, const QString& text) {
        QLineEdit* widget = Widget<QLineEdit>(edit);
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(widget, Qt::Key_Backspace);
        // Chinese text arrives from an input method as committed text.
        QInputMethodEvent input;
        input.setCommitString(text);
        QApplication::sendEvent(widget, &input);
    }
    // The text of the message box that the next action opens, closed with its OK button.
    std::function<void()> ExpectMessageBox(QString* text) {
        return [this, text] {
            WhenModal([text](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                ASSERT_NE(box, nullptr);
                *text = box->text();
                box->button(QMessageBox::Ok)->click();
            });
        };
    }
    void LoadDemo() {
        WhenModal([this](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->nameFilters(), QStringList{QString::fromUtf8("存档 (*.sav)")});
            // The user types the save's path as the file name and confirms it.
            auto* fileName = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(fileName, nullptr);
            fileName->setText(QString::fromStdString(game.SaveFile().string()));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        Click("Button1");
    }
    QString Text(const char* name) {
        QWidget* widget = window.findChild<QWidget*>(name);
        if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
        if (auto* button = qobject_cast<QPushButton*>(widget)) return button->text();
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text();
        return {};
    }
    bool Shown(const char* name) { return window.findChild<QWidget*>(name)->isVisible(); }
    bool Usable(const char* name) { return window.findChild<QWidget*>(name)->isEnabled(); }

    testing::DemoGame game;
    QtApp app;
    TForm1 form;
    QtWindow window;
};

TEST_F(QtWindowTest, StartsWithOnlyTheLoadButtonUsable) {
    for (const testing::InitialControl& c : testing::Form1InitialState()) {
        EXPECT_EQ(Shown(c.name), c.visible) << c.name;
        EXPECT_EQ(Usable(c.name), c.enabled) << c.name;
        EXPECT_EQ(Text(c.name), QString::fromUtf8(c.text)) << c.name;
    }
    EXPECT_EQ(Widget<QListWidget>("ListBox1")->count(), 0);
    EXPECT_TRUE(Widget<QLineEdit>("Edit1")->isReadOnly());
    EXPECT_EQ(window.windowTitle(), "Form1");
    EXPECT_EQ(window.findChild<QWidget*>("ListBox1")->geometry(), QRect(64, 16, 225, 345));
}

TEST_F(QtWindowTest, LoadsEditsAndSavesTheDemo) {
    const std::string original = testing::ReadHostFile(game.SaveFile());
    LoadDemo();
    ASSERT_EQ(Text("Label4"), "Vantorel");
    EXPECT_FALSE(Usable("Button1"));
    EXPECT_EQ(Widget<QListWidget>("ListBox2")->count(), 96);
    EXPECT_EQ(Widget<QListWidget>("ListBox4")->item(5)->text(), QString::fromUtf8("俘虏trp_looter|劫 匪"));
    EXPECT_EQ(Text("Edit2"), QString::fromUtf8("itm_long_sword|长 剑"));
    EXPECT_EQ(Text("Edit5"), "1250");
    EXPECT_EQ(Text("Button5"), QString::fromUtf8("降为俘虏"));

    // A slot: slot 12 gets the charger found by the item search, with the lordly modifier.
    SelectRow("ListBox2", 11);
    EXPECT_EQ(Text("Edit1"), "12");
    Type("Edit7", QString::fromUtf8("战马"));
    Click("Button8");
    EXPECT_EQ(Widget<QListWidget>("ListBox1")->currentRow(), 28);
    SelectRow("ListBox3", 15);
    Click("Button2");
    EXPECT_EQ(Text("Edit2"), QString::fromUtf8("itm_charger|战 马"));

    // A member: row 2 becomes 40 sea raiders, found by the troop search.
    SelectRow("ListBox4", 1);
    Type("Edit6", QString::fromUtf8("海寇"));
    Click("Button7");
    EXPECT_EQ(Widget<QListWidget>("ListBox5")->currentRow(), 31);
    Type("Edit4", "40");
    Click("Button4");
    EXPECT_EQ(Widget<QListWidget>("ListBox4")->item(1)->text(), QString::fromUtf8("trp_sea_raider|海 寇"));

    // A prisoner: the member of row 3 is made a prisoner and moves down to the prisoners.
    SelectRow("ListBox4", 2);
    Click("Button5");
    EXPECT_EQ(Widget<QListWidget>("ListBox4")->item(4)->text(), QString::fromUtf8("俘虏trp_vaegir_archer|维 吉 亚 弓 箭 手"));

    // The renown: a bad text shows the error box, a good one is taken.
    QString error;
    Type("Edit5", "abc");
    ExpectMessageBox(&error)();
    Click("Button6");
    EXPECT_EQ(error, "'abc' is not a valid integer value");
    Type("Edit5", "5000");
    Click("Button6");

    QString confirmation;
    ExpectMessageBox(&confirmation)();
    Click("Button3");
    EXPECT_EQ(confirmation, QString::fromUtf8("ok保存成功,请关闭修改器进行游戏"));
    EXPECT_FALSE(Usable("Button2"));
    EXPECT_FALSE(Usable("Button3"));

    EXPECT_EQ(testing::SaveProblems(original, testing::ReadHostFile(game.SaveFile()), testing::DemoWindowEdit()), "");
}

// After 降为俘虏 the selected row holds another member: a click on that row shows the
// member now there, whose count 人员修改 then writes. The slot list runs its click for
// the selected row too.
TEST_F(QtWindowTest, AClickOnTheSelectedRowRunsTheListsClick) {
    LoadDemo();
    SelectRow("ListBox4", 2);
    Click("Button5");
    ASSERT_EQ(Widget<QListWidget>("ListBox4")->currentRow(), 2);
    const QString nowThere = QString::fromStdString(form.State.Save.Members.MemberNumber[3]);
    ASSERT_NE(Text("Edit4"), nowThere) << "the demo's members at rows 3 and 4 differ in count";
    SelectRow("ListBox4", 2);
    EXPECT_EQ(Text("Edit4"), nowThere);

    SelectRow("ListBox2", 0);
    form.State.Save.PlayerInventory.SlotItem[1] = "5";  // the slot's item, changed under the selection
    SelectRow("ListBox2", 0);
    EXPECT_EQ(Text("Edit2"), Widget<QListWidget>("ListBox1")->item(5)->text());
}

// 添加人员 adds the footmen picked with the count typed after the last member, 删除人员
// removes the knights; the save written anew walks and the next load shows the party so.
TEST_F(QtWindowTest, AddsAStackAndRemovesOne) {
    LoadDemo();
    ASSERT_EQ(Text("Label4"), "Vantorel");
    EXPECT_TRUE(Usable("Button13") && Usable("Button14"));
    QListWidget* members = Widget<QListWidget>("ListBox4");
    const QString footmen = Widget<QListWidget>("ListBox5")->item(4)->text();
    const QString archers = members->item(2)->text();
    SelectRow("ListBox5", 4);
    Type("Edit4", "12");
    Click("Button13");
    ASSERT_EQ(members->count(), 8);
    EXPECT_EQ(members->item(5)->text(), footmen);
    EXPECT_EQ(members->currentRow(), 5);
    SelectRow("ListBox4", 1);
    Click("Button14");
    ASSERT_EQ(members->count(), 7);
    EXPECT_EQ(members->item(1)->text(), archers);
    EXPECT_EQ(members->item(4)->text(), footmen);
    QTest::qWait(50);
    const QString file = QString::fromStdString(VANTOREL_SCREENSHOT_DIR) + "/qt-window-stack-added.png";
    EXPECT_TRUE(window.grab().save(file)) << file.toStdString();

    QString confirmation;
    ExpectMessageBox(&confirmation)();
    Click("Button3");
    EXPECT_EQ(confirmation, QString::fromUtf8("ok保存成功,请关闭修改器进行游戏"));
    EXPECT_FALSE(Usable("Button13"));
    EXPECT_FALSE(Usable("Button14"));
    const SaveLayout layout = WalkSave(testing::ReadHostFile(game.SaveFile()), [] {});
    ASSERT_TRUE(layout.Exact) << layout.StoppedField;
    ASSERT_EQ(layout.Stacks().size(), 8u);
    EXPECT_EQ(layout.Stacks()[5].Troop, 4);
    EXPECT_EQ(layout.Stacks()[5].Count, 12);
}

TEST_F(QtWindowTest, ScreenshotOfTheLoadedWindow) {
    LoadDemo();
    ASSERT_EQ(Text("Label4"), "Vantorel");
    QTest::qWait(50);
    const QString file = QString::fromStdString(VANTOREL_SCREENSHOT_DIR) + "/qt-window.png";
    EXPECT_TRUE(window.grab().save(file)) << file.toStdString();
}

}  // namespace
}  // namespace vantorel

// The widgets need the application object for as long as the tests of this program (the
// main window's and the character window's) run, and it must go before the process exits.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("VANTOREL_QT_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#pragma once
// The editor's main window, Form1, with its controls and event handlers; it owns the
// editor's state for the whole run, and the window of every kind of record that has one
// (app/kind_view.h), each opened by its button.

#include "app/editor_state.h"
#include "app/kind_view.h"
#include "app/windows/equipment_window.h"
#include "catalog/localised_names.h"
#include "text/pump.h"
#include "toolkit/application.h"
#include "toolkit/controls.h"
#include "toolkit/design.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

class TForm1 {
public:
    // Creates every control from the design and runs FormCreate. programDir is the
    // program's own folder with its closing "\": the game's install folder.
    TForm1(Application& app, std::string programDir);
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    Label Label1{"Label1"}, Label2{"Label2"}, Label3{"Label3"}, Label4{"Label4"}, Label5{"Label5"};
    Label Label6{"Label6"}, Label7{"Label7"}, Label8{"Label8"}, Label9{"Label9"}, Label10{"Label10"};
    ListBox ListBox1{"ListBox1"}, ListBox2{"ListBox2"}, ListBox3{"ListBox3"}, ListBox4{"ListBox4"}, ListBox5{"ListBox5"};
    Button Button1{"Button1"}, Button2{"Button2"}, Button3{"Button3"}, Button4{"Button4"};
    Button Button5{"Button5"}, Button6{"Button6"}, Button7{"Button7"}, Button8{"Button8"}, Button9{"Button9"};
    Button Button10{"Button10"}, Button11{"Button11"}, Button12{"Button12"}, Button13{"Button13"}, Button14{"Button14"};
    Edit Edit1{"Edit1"}, Edit2{"Edit2"}, Edit3{"Edit3"}, Edit4{"Edit4"}, Edit5{"Edit5"}, Edit6{"Edit6"}, Edit7{"Edit7"};
    OpenDialog OpenDialog1;
    EditorState State;
    EquipmentWindow equipmentWindow{State, ListBox1.Items(), ListBox3.Items()};  // over the character window

    // The window of a kind, of class W (CharacterWindow, FiefsWindow, ...).
    template <class W>
    W& Window() const {
        for (const KindWindowOpen& open : kindWindows_)
            if (auto* window = dynamic_cast<W*>(open.window.get())) return *window;
        throw std::logic_error("no kind of record has this window");
    }

    void FormCreate();
    void Button1Click();
    void ListBox2Click();
    void Button2Click();
    void Button3Click();
    void ListBox4Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Edit6Change();
    void Edit7Change();
    void Button9Click();
    void Button10Click();
    void Button11Click();
    void Button12Click();
    void Button13Click();
    void Button14Click();
    // Shows troop's equipment over the character window.
    void OpenEquipment(std::int32_t troop, const std::string& name);

    void UpdatePrisonerCaption();
    // Member k's row: its troop's row, behind the prisoner mark when it is a prisoner.
    std::string MemberRowText(int k) const;
    // The member list anew from the main party's stacks now, the player's own left out.
    void ShowMembers();

    // Shows the window that this button of a kind opens.
    void ShowKindWindow(const Button& button);

    // The control of the design with this name; nullptr when there is none.
    Control* FindControl(std::string_view name);
    const std::vector<Control*>& Controls() const { return controls_; }

private:
    // A kind's window with its button on this window.
    struct KindWindowOpen {
        const KindWindow* kind;
        Button* button;
        std::unique_ptr<ModalForm> window;
    };

    void MakeKindWindows();
    void ApplyDesign();
    void BindHandlers();
    void RunLoad();
    void NoteNames(NameSource source, std::string_view piece);
    void ShowSlot(int k);
    void FinishLoadWithMembers();
    void FinishLoadWithoutMembers();
    void OfferRegions();
    std::string StackRowText(const StackValues& stack) const;
    // The count and the prisoner flag that row r of the member list shows: a member's as
    // edited, a stack added since the load by its values.
    struct ShownStack {
        std::string count, prisoner;
    };
    ShownStack ShownMember(int r) const;
    void SelectMember(int r);

    Application& app_;
    Pump pump_;
    std::vector<Control*> controls_;
    std::vector<std::unique_ptr<Button>> kindButtons_;  // the buttons of the kinds that have no ButtonN of their own
    std::vector<KindWindowOpen> kindWindows_;
};

}  // namespace vantorel

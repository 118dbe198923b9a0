#include "app/Unit1.h"

#include "app/form_design.h"
#include "app/form_setup.h"
#include "app/list_search.h"
#include "app/ui_texts.h"
#include "catalog/identifier_list.h"
#include "catalog/localised_names.h"
#include "platform/host_fs.h"
#include "save/landmarks.h"
#include "save/party_edits.h"
#include "save/region_kinds.h"
#include "save/save_load.h"
#include "save/save_writer.h"
#include "save/stack_list_edits.h"
#include "text/codepage.h"
#include "text/cptext.h"
#include "text/error.h"
#include "text/integer.h"

#include <algorithm>
#include <utility>

namespace vantorel {

TForm1::TForm1(Application& app, std::string programDir) : app_(app), pump_([&app] { app.ProcessMessages(); }) {
    State.Folders.ProgramDir = std::move(programDir);
    controls_ = {&Label1,   &Label2,   &Label3,   &Label5,   &Label6,   &Label7,   &Label8,   &Label4,
                 &Label9,   &Label10,  &ListBox1, &ListBox2, &Button1,  &Button2,  &ListBox3, &Edit1,
                 &Edit2,    &Edit3,    &Button3,  &ListBox4, &ListBox5, &Edit4,    &Button4,  &Button5,
                 &Edit5,    &Button6,  &Edit6,    &Button7,  &Edit7,    &Button8,  &Button9,  &Button10, &Button11, &Button12,
                 &Button13, &Button14};
    MakeKindWindows();
    ApplyDesign();
    BindHandlers();
    FormCreate();
    OpenDialog1.InitialDir = host::GameSavesFolder();
}

Control* TForm1::FindControl(std::string_view name) { return vantorel::FindControl(controls_, name); }

// Each kind's window, opened by its button: the button of that name when the window has
// one (Button9 to Button12), else one made for it.
void TForm1::MakeKindWindows() {
    for (const KindView* view : KindViews()) {
        if (view->Window == nullptr) continue;
        const std::string name = view->Window->Button().name;
        auto* button = dynamic_cast<Button*>(FindControl(name));
        if (button == nullptr) {
            button = kindButtons_.emplace_back(std::make_unique<Button>(name)).get();
            controls_.push_back(button);
        }
        kindWindows_.push_back({view->Window, button, view->Window->Make(*this)});
    }
}

void TForm1::ShowKindWindow(const Button& button) {
    for (KindWindowOpen& open : kindWindows_) {
        if (open.button != &button) continue;
        open.kind->Show(*open.window);
        app_.ShowModal(*open.window);
    }
}

void TForm1::ApplyDesign() {
    vantorel::ApplyDesign(Form1Design(), controls_);
    OpenDialog1.Filter = CodePageText(Form1Design().dialogFilter);
}

void TForm1::BindHandlers() {
    Button1.OnClick = [this] { Button1Click(); };
    ListBox2.OnClick = [this] { ListBox2Click(); };
    Button2.OnClick = [this] { Button2Click(); };
    Button3.OnClick = [this] { Button3Click(); };
    ListBox4.OnClick = [this] { ListBox4Click(); };
    Button4.OnClick = [this] { Button4Click(); };
    Button5.OnClick = [this] { Button5Click(); };
    Button6.OnClick = [this] { Button6Click(); };
    Button7.OnClick = [this] { Button7Click(); };
    Edit6.OnChange = [this] { Edit6Change(); };
    Button8.OnClick = [this] { Button8Click(); };
    Edit7.OnChange = [this] { Edit7Change(); };
    Button9.OnClick = [this] { Button9Click(); };
    Button10.OnClick = [this] { Button10Click(); };
    Button11.OnClick = [this] { Button11Click(); };
    Button12.OnClick = [this] { Button12Click(); };
    Button13.OnClick = [this] { Button13Click(); };
    Button14.OnClick = [this] { Button14Click(); };
    for (const auto& button : kindButtons_) button->OnClick = [this, b = button.get()] { ShowKindWindow(*b); };
}

void TForm1::FormCreate() {
    State.Save.Stream = SaveStream();
    for (Button* button : {&Button2, &Button3, &Button6, &Button13, &Button14}) button->SetEnabled(false);
    for (Control* control : std::initializer_list<Control*>{&ListBox3, &ListBox2, &ListBox1, &Label4, &Button5, &Button6})
        control->SetVisible(false);
    Button4.SetEnabled(false);
    Button7.SetVisible(false);
    Button8.SetVisible(false);
    for (const KindWindowOpen& open : kindWindows_) open.button->SetVisible(false);
    Edit4.SetText("");
    Edit4.SetVisible(false);
    Edit5.SetText("0");
    Edit5.SetVisible(false);
    ListBox4.SetVisible(false);
    ListBox5.SetVisible(false);
    Edit6.SetText("");
    Edit6.SetVisible(false);
    Edit7.SetText("");
    Edit7.SetVisible(false);
    State.TroopSearchPos = 0;
    State.ItemSearchPos = 0;
    for (ListBox* list : {&ListBox1, &ListBox2, &ListBox3, &ListBox4, &ListBox5})
        list->SetHorizontalExtent(Form1Design().listHorizontalExtent);
}

// ---- the load

void TForm1::Button1Click() {
    // The load pumps messages; a click on the still enabled load button arrives inside
    // it and must not start a second load.
    if (State.LoadRunning()) return;
    State.Load = {LoadOutcome::Running, {}};
    try {
        RunLoad();
    } catch (const std::exception& error) {
        State.Load = {LoadOutcome::Failed, error.what()};
        throw;
    }
    if (State.LoadRunning()) State.Load.Outcome = LoadOutcome::Complete;
}

// A names file found nowhere leaves the names to the module's own files; the load keeps
// which, for the status and the command line.
void TForm1::NoteNames(NameSource source, std::string_view piece) {
    if (source == NameSource::Module) State.ModuleNamed.emplace_back(piece.substr(1));
}

void TForm1::RunLoad() {
    SaveData& save = State.Save;
    GameFolders& folders = State.Folders;
    const CodePage& cp = SystemCodePage();

    app_.ExecuteOpenDialog(OpenDialog1);
    LoadAndPlace(save, OpenDialog1.FileName, pump_);
    Label4.SetVisible(true);
    Label4.SetCaption("loading sav");
    LoadRegions(save, LoadStage::Placed, {pump_});

    Label4.SetCaption("loading prestige");
    LoadRegions(save, LoadStage::BeforeNames, {pump_});
    if (Offered(save, RegionKindId::Renown)) Edit5.SetText(save.PlayerRenown.RenownText);

    Label4.SetCaption("lodaing item_kinds1.txt");
    folders.ModuleName = LastFolderName(cp, OpenDialog1.FileName);
    ResolveLanguages(cp, folders);
    State.ModuleNamed.clear();
    std::vector<std::string> moduleNames;
    LoadItemIdsAndTypes(folders, ListBox2.Items(), ListBox1.Items(), moduleNames, State.ItemTypes, pump_);

    Label4.SetCaption("loading item_kinds.csv");
    const auto itemCaptions = [this](NamePoint point) {
        static constexpr const char* captions[] = {"utf8toansi", "loading listbox2", "choose item"};
        Label4.SetCaption(captions[static_cast<int>(point)]);
    };
    NoteNames(LoadItemNames(cp, folders, ListBox2.Items(), ListBox1.Items(), moduleNames, pump_, itemCaptions), "\\item_kinds.csv");

    Label4.SetCaption("loading item_modifiers.txt");
    LoadModifierIds(folders, ListBox2.Items(), ListBox3.Items(), moduleNames, pump_);
    const auto noCaptions = [](NamePoint) {};
    NoteNames(LoadModifierNames(cp, folders, ListBox2.Items(), ListBox3.Items(), moduleNames, pump_, noCaptions), "\\item_modifiers.csv");

    ListBox2.Items().Clear();
    for (int i = 0; i < kSlotCount; ++i) ListBox2.Items().SetRow(i, IntToStr(i + 1));

    Label4.SetCaption("loading troops.txt");
    LoadTroopIds(folders, ListBox4.Items(), ListBox5.Items(), State.TroopModuleNames, pump_);

    Label4.SetCaption("loading troops.csv");
    const auto troopCaptions = [this](NamePoint point) {
        if (point == NamePoint::Merging) Label4.SetCaption("choose troops");
    };
    NoteNames(LoadTroopNames(cp, folders, ListBox4.Items(), ListBox5.Items(), State.TroopModuleNames, pump_, troopCaptions), "\\troops.csv");

    Label4.SetCaption("loading sav_troop");
    ListBox4.Items().Clear();
    LoadRegions(save, LoadStage::AfterNames, {pump_, [this](int k) { ListBox4.Items().SetRow(k - 1, MemberRowText(k)); }});
    for (const KindView* view : KindViews())
        if (view->LoadCatalogue != nullptr) view->LoadCatalogue(State, cp, pump_);

    ShowingPlacedRegions(save, [this, &save] {
        if (Offered(save, RegionKindId::Party)) FinishLoadWithMembers();
        else FinishLoadWithoutMembers();
    });
}

void TForm1::FinishLoadWithMembers() {
    for (ListBox* list : {&ListBox2, &ListBox1, &ListBox3, &ListBox4, &ListBox5}) list->SetVisible(true);
    Button2.SetEnabled(true);
    Button3.SetEnabled(true);
    Button1.SetEnabled(false);
    if (!ListBox4.Items().Row(0).empty()) Button4.SetEnabled(true);
    for (Button* button : {&Button13, &Button14}) button->SetEnabled(true);
    Label4.SetCaption(State.ModuleNamed.empty() ? "Vantorel" : Texts().moduleNamesStatus);
    ListBox2.SetItemIndex(0);
    ShowSlot(1);
    for (ListBox* list : {&ListBox1, &ListBox3, &ListBox4, &ListBox5}) list->SetItemIndex(0);
    Edit4.SetVisible(true);
    for (Button* button : {&Button7, &Button8}) {
        button->SetEnabled(true);
        button->SetVisible(true);
    }
    Edit4.SetText(State.Save.Members.MemberNumber[1]);
    for (Edit* edit : {&Edit6, &Edit7}) {
        edit->SetVisible(true);
        edit->SetEnabled(true);
    }
    UpdatePrisonerCaption();
    Button5.SetVisible(true);
    OfferRegions();
}

void TForm1::FinishLoadWithoutMembers() {
    for (ListBox* list : {&ListBox2, &ListBox1, &ListBox3}) list->SetVisible(true);
    ListBox4.SetVisible(false);
    ListBox5.SetVisible(true);
    Button2.SetEnabled(true);
    Button3.SetEnabled(true);
    Button1.SetEnabled(false);
    for (Button* button : {&Button7, &Button8}) {
        button->SetEnabled(true);
        button->SetVisible(true);
    }
    Label4.SetVisible(!State.ModuleNamed.empty());
    if (!State.ModuleNamed.empty()) Label4.SetCaption(Texts().moduleNamesStatus);
    for (ListBox* list : {&ListBox1, &ListBox3, &ListBox5}) list->SetItemIndex(0);
    Edit4.SetVisible(false);
    for (Edit* edit : {&Edit6, &Edit7}) {
        edit->SetVisible(true);
        edit->SetEnabled(true);
    }
    Button5.SetVisible(false);
    for (Button* button : {&Button4, &Button13, &Button14}) button->SetVisible(false);
    OfferRegions();
}

// The controls of the kinds of region that the load may not offer: the renown's edit and
// button (a save without the renown marker has no renown the editor could show or
// write), and the button of each kind's window, shown when the load offers the window
// (the character's, the relations', the fiefs' lie where only the save's structure tells;
// the global variables' also need the module's names of them).
void TForm1::OfferRegions() {
    const bool renown = Offered(State.Save, RegionKindId::Renown);
    Edit5.SetVisible(renown);
    Button6.SetEnabled(true);
    Button6.SetVisible(renown);
    for (const KindWindowOpen& open : kindWindows_) open.button->SetVisible(open.kind->Offered(State));
}

std::string TForm1::StackRowText(const StackValues& stack) const {
    const std::string& troop = ListBox5.Items().Row(stack.Troop);
    return stack.Flags == 1 ? Texts().prisonerMark + troop : troop;
}

std::string TForm1::MemberRowText(int k) const { return StackRowText(MemberStack(State.Save.Members, k)); }

void TForm1::ShowMembers() {
    const std::vector<StackValues> stacks = MainPartyStacksNow(State.Save);
    std::vector<std::string> rows;
    for (std::size_t r = 1; r < stacks.size() && r <= static_cast<std::size_t>(kMostMembers); ++r) {
        rows.push_back(StackRowText(stacks[r]));
        pump_();
    }
    ListBox4.Items().Assign(std::move(rows));
}

TForm1::ShownStack TForm1::ShownMember(int r) const {
    const SaveData& save = State.Save;
    if (const int k = MemberAtRow(save, r + 1); k != kNewStack) return {save.Members.MemberNumber[k], save.Members.MemberPrisoner[k]};
    const StackValues stack = MainPartyStacksNow(save)[static_cast<std::size_t>(r + 1)];
    return {IntToStr(stack.Count), IntToStr(stack.Flags)};
}

void TForm1::UpdatePrisonerCaption() {
    if (ListBox4.ItemIndex() < 0) return;
    const ShownStack shown = ShownMember(ListBox4.ItemIndex());
    if (shown.prisoner == "0") Button5.SetCaption(Texts().makePrisoner);
    if (shown.prisoner == "1") Button5.SetCaption(Texts().takePrisoner);
}

// ---- inventory slots

void TForm1::ShowSlot(int k) {
    Edit1.SetText(ListBox2.Items().Row(k - 1));
    Edit2.SetText(ListBox1.Items().Row(StrToInt(State.Save.PlayerInventory.SlotItem[k])));
    Edit3.SetText(ListBox3.Items().Row(StrToInt(State.Save.PlayerInventory.SlotModifier[k])));
}

// The slot's item and modifier are selected in their lists too, so that 物品栏修改 after
// a change of only one of them keeps the other.
void TForm1::ListBox2Click() {
    const int k = ListBox2.ItemIndex() + 1;
    ShowSlot(k);
    ListBox1.SetItemIndex(StrToInt(State.Save.PlayerInventory.SlotItem[k]));
    ListBox3.SetItemIndex(StrToInt(State.Save.PlayerInventory.SlotModifier[k]));
}

void TForm1::Button2Click() {
    RequireWritable(State.Save);
    Inventory& inventory = State.Save.PlayerInventory;
    std::string slot, item, modifier;
    if (ListBox2.ItemIndex() >= 0) slot = ListBox2.Items().Row(ListBox2.ItemIndex());
    if (const int i = ListBox1.ItemIndex(); i >= 0) {
        item = ListBox1.Items().Row(i);
        inventory.SlotItem[StrToInt(slot)] = IntToStr(i);
    }
    if (const int m = ListBox3.ItemIndex(); m >= 0) {
        inventory.SlotModifier[StrToInt(slot)] = IntToStr(m);
        modifier = ListBox3.Items().Row(m);
    }
    Edit1.SetText(slot);
    Edit2.SetText(item);
    Edit3.SetText(modifier);
}

// ---- the save

// The windows over this one edit what only this save writes: once it has run (or
// failed), their buttons are disabled with 物品栏修改, 添加人员, 删除人员 and 保存存档.
void TForm1::Button3Click() {
    for (Button* button : {&Button2, &Button3, &Button13, &Button14}) button->SetEnabled(false);
    for (const KindWindowOpen& open : kindWindows_) open.button->SetEnabled(false);
    WriteSave(State.Save, OpenDialog1.FileName, pump_);
    app_.ShowMessage(Texts().saveConfirmed);
}

// ---- the party

void TForm1::ListBox4Click() {
    Edit4.SetText(ShownMember(ListBox4.ItemIndex()).count);
    UpdatePrisonerCaption();
}

// Row r of the member list selected from code, as a click on it shows it; the last row
// when r lies beyond it.
void TForm1::SelectMember(int r) {
    ListBox4.SetItemIndex(std::min(r, ListBox4.Items().Count() - 1));
    if (ListBox4.ItemIndex() >= 0) ListBox4Click();
}

// Row r of the member list is the main party's stack r + 1 now; the member edits name the
// stacks as loaded (MemberToEditAtRow).
void TForm1::Button4Click() {
    RequireWritable(State.Save);
    RequireStructuredParty(State.Save.Members);
    const int r = ListBox4.ItemIndex();
    const int t = ListBox5.ItemIndex();
    const int k = r >= 0 ? MemberToEditAtRow(State.Save, r + 1) : 0;
    // The world's rules see the count as typed: a hero's 0 is refused, not made 65534.
    if (r >= 0 && t >= 0) CheckStackChange(State.Save, {}, ListBox5.Items(), MemberPlace(State.Save.Layout, k), t, Edit4.Text());
    if (const std::string kept = KeptHeadCount(Edit4.Text()); kept != Edit4.Text()) Edit4.SetText(kept);
    if (r < 0) return;
    if (t >= 0) ChangeMember(State.Save.Members, State.Save.Layout, ListBox5.Items(), k, t, Edit4.Text());
    ListBox4.Items().SetRow(r, MemberRowText(k));
}

void TForm1::Button5Click() {
    RequireWritable(State.Save);
    RequireStructuredParty(State.Save.Members);
    const int r = ListBox4.ItemIndex();
    if (r < 0) return;
    TogglePrisoner(State.Save.Members, State.Save.Layout, MemberToEditAtRow(State.Save, r + 1));
    ShowMembers();
    UpdatePrisonerCaption();
}

// 添加人员: the selected troop with the count typed, a new member stack after the last
// member; the row shown is the new stack's.
void TForm1::Button13Click() {
    RequireWritable(State.Save);
    const int t = ListBox5.ItemIndex();
    if (t < 0) return;
    const int row = AddMainPartyStack(State.Save, ListBox5.Items(), t, StrToInt(Edit4.Text()), false);
    ShowMembers();
    SelectMember(row - 1);
}

// 删除人员: the selected stack; the row shown is the one after it, or the new last.
void TForm1::Button14Click() {
    RequireWritable(State.Save);
    const int r = ListBox4.ItemIndex();
    if (r < 0) return;
    RemoveMainPartyStack(State.Save, r + 1);
    ShowMembers();
    SelectMember(r);
}

// ---- the renown

void TForm1::Button6Click() {
    RequireWritable(State.Save);
    if (const std::string kept = KeptRenown(Edit5.Text()); kept != Edit5.Text()) Edit5.SetText(kept);
    State.Save.PlayerRenown.RenownText = Edit5.Text();
}

// ---- the searches

void TForm1::Button7Click() {
    const std::string text = Edit6.Text().empty() ? ListBox4.Items().Row(ListBox4.ItemIndex()) : Edit6.Text();
    StepSearch(ListBox5, text, State.TroopSearchPos);
}

void TForm1::Button8Click() {
    const std::string text = Edit7.Text().empty() ? Edit2.Text() : Edit7.Text();
    StepSearch(ListBox1, text, State.ItemSearchPos);
}

void TForm1::Edit6Change() { State.TroopSearchPos = 0; }

void TForm1::Edit7Change() { State.ItemSearchPos = 0; }

// ---- the character

void TForm1::Button9Click() { ShowKindWindow(Button9); }

// ---- the relations between factions

void TForm1::Button10Click() { ShowKindWindow(Button10); }

// ---- the fiefs

void TForm1::Button11Click() { ShowKindWindow(Button11); }

// ---- the global variables

void TForm1::Button12Click() { ShowKindWindow(Button12); }

void TForm1::OpenEquipment(std::int32_t troop, const std::string& name) {
    equipmentWindow.FormShow(troop, name);
    app_.ShowModal(equipmentWindow);
}

}  // namespace vantorel

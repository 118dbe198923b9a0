#include "app/Unit1.h"

#include "app/form_design.h"
#include "app/form_setup.h"
#include "app/ui_texts.h"
#include "catalog/identifier_list.h"
#include "catalog/localised_names.h"
#include "catalog/skills.h"
#include "save/landmarks.h"
#include "save/save_load.h"
#include "save/save_writer.h"
#include "text/codepage.h"
#include "text/cptext.h"
#include "text/error.h"
#include "text/integer.h"

#include <utility>

namespace vantorel {

namespace {

EditorState State;

constexpr int kHeadCountLimit = 65534;
constexpr std::int32_t kRenownLimit = 2147483646;

}  // namespace

const EditorState& Unit1State() { return State; }

EditorState& Unit1EditedState() { return State; }

TForm1::TForm1(Application& app, std::string programDir) : app_(app), pump_([&app] { app.ProcessMessages(); }) {
    State = EditorState{};
    State.Folders.ProgramDir = std::move(programDir);
    controls_ = {&Label1,   &Label2,   &Label3,   &Label5,   &Label6,   &Label7,   &Label8,   &Label4,
                 &Label9,   &Label10,  &ListBox1, &ListBox2, &Button1,  &Button2,  &ListBox3, &Edit1,
                 &Edit2,    &Edit3,    &Button3,  &ListBox4, &ListBox5, &Edit4,    &Button4,  &Button5,
                 &Edit5,    &Button6,  &Edit6,    &Button7,  &Edit7,    &Button8,  &Button9};
    ApplyDesign();
    BindHandlers();
    FormCreate();
}

Control* TForm1::FindControl(std::string_view name) { return vantorel::FindControl(controls_, name); }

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
}

void TForm1::FormCreate() {
    State.Save.Stream = SaveStream();
    for (Button* button : {&Button2, &Button3, &Button6}) button->SetEnabled(false);
    for (Control* control : std::initializer_list<Control*>{&ListBox3, &ListBox2, &ListBox1, &Label4, &Button5, &Button6})
        control->SetVisible(false);
    Button4.SetEnabled(false);
    Button7.SetVisible(false);
    Button8.SetVisible(false);
    Button9.SetVisible(false);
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
    if (State.LoadRunning) return;
    State.LoadRunning = true;
    struct Finished {
        ~Finished() { State.LoadRunning = false; }
    } finished;
    RunLoad();
}

void TForm1::RunLoad() {
    SaveData& save = State.Save;
    GameFolders& folders = State.Folders;
    const CodePage& cp = SystemCodePage();

    app_.ExecuteOpenDialog(OpenDialog1);
    LoadAndPlace(save, OpenDialog1.FileName, pump_);
    Label4.SetVisible(true);
    Label4.SetCaption("loading sav");
    LoadInventory(save.Stream, save.AnchorPos, save.PlayerInventory, pump_);

    Label4.SetCaption("loading prestige");
    LoadPlacedRenown(save, pump_);
    if (save.PlayerRenown.Found()) Edit5.SetText(save.PlayerRenown.RenownText);

    Label4.SetCaption("lodaing item_kinds1.txt");
    folders.ModuleName = LastFolderName(cp, OpenDialog1.FileName);
    ResolveLanguages(cp, folders);
    LoadItemIds(folders, ListBox2.Items(), ListBox1.Items(), pump_);

    Label4.SetCaption("loading item_kinds.csv");
    const auto itemCaptions = [this](NamePoint point) {
        static constexpr const char* captions[] = {"utf8toansi", "loading listbox2", "choose item"};
        Label4.SetCaption(captions[static_cast<int>(point)]);
    };
    if (LoadItemNames(cp, folders, ListBox2.Items(), ListBox1.Items(), pump_, itemCaptions) == StageResult::Stop) return;

    Label4.SetCaption("loading item_modifiers.txt");
    LoadModifierIds(folders, ListBox2.Items(), ListBox3.Items(), pump_);
    const auto noCaptions = [](NamePoint) {};
    if (LoadModifierNames(cp, folders, ListBox2.Items(), ListBox3.Items(), pump_, noCaptions) == StageResult::Stop) return;

    ListBox2.Items().Clear();
    for (int i = 0; i < kSlotCount; ++i) ListBox2.Items().SetRow(i, IntToStr(i + 1));

    Label4.SetCaption("loading troops.txt");
    LoadTroopIds(folders, ListBox4.Items(), ListBox5.Items(), pump_);

    Label4.SetCaption("loading troops.csv");
    const auto troopCaptions = [this](NamePoint point) {
        if (point == NamePoint::Merging) Label4.SetCaption("choose troops");
    };
    if (LoadTroopNames(cp, folders, ListBox4.Items(), ListBox5.Items(), pump_, troopCaptions) == StageResult::Stop) return;

    Label4.SetCaption("loading sav_troop");
    ListBox4.Items().Clear();
    LoadPlacedParty(save, pump_, [this](int k) { ListBox4.Items().SetRow(k - 1, MemberRowText(k)); });
    LoadPlacedCharacter(save, pump_);
    RowList skillScratch;
    if (save.Player.Offered) LoadSkills(cp, folders, skillScratch, State.SkillNames, State.Skills, pump_);

    if (save.Members.MemberCount != 0) FinishLoadWithMembers();
    else FinishLoadWithoutMembers();
}

void TForm1::FinishLoadWithMembers() {
    for (ListBox* list : {&ListBox2, &ListBox1, &ListBox3, &ListBox4, &ListBox5}) list->SetVisible(true);
    Button2.SetEnabled(true);
    Button3.SetEnabled(true);
    Button1.SetEnabled(false);
    if (!ListBox4.Items().Row(0).empty()) Button4.SetEnabled(true);
    Label4.SetCaption("Vantorel");
    ListBox2.SetItemIndex(0);
    ShowSlot(1);
    for (ListBox* list : {&ListBox1, &ListBox3, &ListBox4, &ListBox5}) list->SetItemIndex(0);
    Edit4.SetVisible(true);
    OfferRenown();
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
    OfferCharacter();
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
    Label4.SetVisible(false);
    for (ListBox* list : {&ListBox1, &ListBox3, &ListBox5}) list->SetItemIndex(0);
    Edit4.SetVisible(false);
    for (Edit* edit : {&Edit6, &Edit7}) {
        edit->SetVisible(true);
        edit->SetEnabled(true);
    }
    OfferRenown();
    Button5.SetVisible(false);
    Button4.SetVisible(false);
    OfferCharacter();
}

// The character button, when the save's structure was recognised; its fields lie
// where only the structure tells.
void TForm1::OfferCharacter() { Button9.SetVisible(State.Save.Player.Offered); }

// The renown edit and its button, when the load found the renown: a save without the
// renown marker has no renown the editor could show or write.
void TForm1::OfferRenown() {
    const bool found = State.Save.PlayerRenown.Found();
    Edit5.SetVisible(found);
    Button6.SetEnabled(true);
    Button6.SetVisible(found);
}

std::string TForm1::MemberRowText(int k) const {
    const Party& party = State.Save.Members;
    const std::string& troop = ListBox5.Items().Row(StrToInt(party.MemberTroop[k]));
    return party.MemberPrisoner[k] == "1" ? Texts().prisonerMark + troop : troop;
}

void TForm1::UpdatePrisonerCaption() {
    if (ListBox4.ItemIndex() < 0) return;
    const std::string& flag = State.Save.Members.MemberPrisoner[ListBox4.ItemIndex() + 1];
    if (flag == "0") Button5.SetCaption(Texts().makePrisoner);
    if (flag == "1") Button5.SetCaption(Texts().takePrisoner);
}

// ---- inventory slots

void TForm1::ShowSlot(int k) {
    Edit1.SetText(ListBox2.Items().Row(k - 1));
    Edit2.SetText(ListBox1.Items().Row(StrToInt(State.Save.PlayerInventory.SlotItem[k])));
    Edit3.SetText(ListBox3.Items().Row(StrToInt(State.Save.PlayerInventory.SlotModifier[k])));
}

void TForm1::ListBox2Click() { ShowSlot(ListBox2.ItemIndex() + 1); }

void TForm1::Button2Click() {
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

void TForm1::Button3Click() {
    Button2.SetEnabled(false);
    Button3.SetEnabled(false);
    WriteSave(State.Save, OpenDialog1.FileName, pump_);
    app_.ShowMessage(Texts().saveConfirmed);
}

// ---- the party

void TForm1::ListBox4Click() {
    Edit4.SetText(State.Save.Members.MemberNumber[ListBox4.ItemIndex() + 1]);
    UpdatePrisonerCaption();
}

void TForm1::RewriteMemberRow(int r) { ListBox4.Items().SetRow(r, MemberRowText(r + 1)); }

// Member edits move stacks and their stack records, which only the save's structure
// tells apart.
void TForm1::RequireStructuredParty() const {
    if (!State.Save.Members.Structured)
        throw EditorError("The structure of this save was not recognised, so its party cannot be edited safely: "
                          "hero stacks and their records cannot be told apart.");
}

// A hero stack has no stack record and a regular one has: a member cannot change
// between the two without the file being laid out anew.
void TForm1::RequireSameHeroFlag(int k, int troop) const {
    const SaveLayout& layout = State.Save.Layout;
    const int current = StrToInt(State.Save.Members.MemberTroop[k]);
    const auto kind = [&layout](int t) { return layout.IsHero(t) ? "a hero" : "a regular troop"; };
    if (layout.IsHero(current) != layout.IsHero(troop))
        throw EditorError("\"" + ListBox5.Items().Row(current) + "\" (troop " + IntToStr(current) + ") is " + kind(current) +
                          " and \"" + ListBox5.Items().Row(troop) + "\" (troop " + IntToStr(troop) + ") is " + kind(troop) +
                          ": a member cannot change between a hero and a regular troop.");
}

void TForm1::Button4Click() {
    RequireStructuredParty();
    // A head count from 1 to 65534 is kept as typed; any other integer becomes 65534.
    if (StrToInt(Edit4.Text()) > kHeadCountLimit || StrToInt(Edit4.Text()) <= 0) Edit4.SetText(IntToStr(kHeadCountLimit));
    const int r = ListBox4.ItemIndex();
    const int t = ListBox5.ItemIndex();
    if (r < 0) return;
    Party& party = State.Save.Members;
    if (t >= 0) {
        RequireSameHeroFlag(r + 1, t);
        party.MemberTroop[r + 1] = IntToStr(t);
        party.MemberNumber[r + 1] = Edit4.Text();
        // Never more wounded than men.
        if (StrToInt(party.MemberWounded[r + 1]) > StrToInt(Edit4.Text())) party.MemberWounded[r + 1] = Edit4.Text();
    }
    RewriteMemberRow(r);
}

void TForm1::Button5Click() {
    RequireStructuredParty();
    const int r = ListBox4.ItemIndex();
    if (r < 0) return;
    Party party = State.Save.Members;
    const int k = r + 1;
    const auto flag = [&party](int p) { return StrToInt(party.MemberPrisoner[p]); };
    const auto exchange = [&party](int p, int q) { ExchangeMembers(party, p, q); };
    // One bubble pass over the flags, up for a member taken into the party, down for a
    // member made a prisoner; a member in the first row made a prisoner stays there.
    if (party.MemberPrisoner[k] == "1") {
        party.MemberPrisoner[k] = "0";
        for (int p = k; p >= 2; --p)
            if (flag(p) < flag(p - 1)) exchange(p, p - 1);
    } else if (party.MemberPrisoner[k] == "0") {
        party.MemberPrisoner[k] = "1";
        if (r != 0) {
            for (int p = k; p <= party.MemberCount - 1; ++p)
                if (flag(p) > flag(p + 1)) exchange(p, p + 1);
        }
    }
    if (!StackRecordsFitOrder(party))
        throw EditorError("This reorder would move a regular stack across the 32nd stack of the party, whose stack "
                          "records have another size there; nothing was changed.");
    State.Save.Members = std::move(party);
    for (int i = 0; i < State.Save.Members.MemberCount; ++i) {
        RewriteMemberRow(i);
        pump_();
    }
    UpdatePrisonerCaption();
}

// ---- the renown

void TForm1::Button6Click() {
    // A renown from 1 to 2147483646 is kept as typed; any other integer becomes 2147483646.
    if (StrToInt(Edit5.Text()) <= 0 || StrToInt(Edit5.Text()) > kRenownLimit) Edit5.SetText(IntToStr(kRenownLimit));
    State.Save.PlayerRenown.RenownText = Edit5.Text();
}

// ---- the searches

void TForm1::StepSearch(ListBox& list, std::string_view text, std::int32_t& position) {
    const std::vector<std::string> rows = list.Items().Rows();
    const std::string wanted = SpaceDoubleByteChars(SystemCodePage(), text);
    const auto n = static_cast<std::int32_t>(rows.size());
    for (std::int32_t i = position; i < n; ++i) {
        if (!wanted.empty() && rows[static_cast<std::size_t>(i)].find(wanted) != std::string::npos) {
            list.SetItemIndex(i);
            position = i == n - 1 ? 0 : i + 1;
            return;
        }
        if (i == n - 1) position = 0;
    }
}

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

void TForm1::Button9Click() {
    Form2.FormShow();
    app_.ShowModal(Form2);
}

}  // namespace vantorel

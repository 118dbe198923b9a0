#include "app/windows/fiefs_window.h"

#include "app/windows/fiefs_design.h"
#include "app/form_setup.h"
#include "app/list_search.h"
#include "app/ui_texts.h"
#include "app/windows/window_messages.h"
#include "save/names.h"
#include "save/party_edits.h"
#include "save/save_format.h"
#include "save/save_writer.h"
#include "save/stack_list_edits.h"
#include "text/codepage.h"
#include "text/cptext.h"
#include "text/integer.h"

#include <algorithm>

namespace vantorel {

FiefsWindow::FiefsWindow(EditorState& state, const RowList& troopNames) : state_(state), troopNames_(troopNames) {
    controls_ = {&Label1, &Label2, &Label3, &Label4, &Label5,  &Label6,  &Label7,  &ListBox1, &ListBox2,
                 &Edit1,  &Edit2,  &Edit3,  &Edit4,  &Edit5,   &Button1, &Button2, &Button3,  &Button4, &Button5,
                 &Label8, &ListBox3, &ListBox4, &Edit6, &Button6, &Label9, &Edit7, &Button7, &Button8,
                 &Label10, &Edit8, &Button9, &Button10, &Button11, &Button12};
    ApplyDesign(FiefsWindowDesign(), controls_);
    for (ListBox* list : {&ListBox1, &ListBox2, &ListBox3, &ListBox4}) list->SetHorizontalExtent(FiefsWindowDesign().listHorizontalExtent);
    ListBox1.OnClick = [this] { ListBox1Click(); };
    ListBox2.OnClick = [this] { ListBox2Click(); };
    Button1.OnClick = [this] { Button1Click(); };
    Button2.OnClick = [this] { Button2Click(); };
    Button3.OnClick = [this] { Button3Click(); };
    Button4.OnClick = [this] { Button4Click(); };
    Button5.OnClick = [this] { Button5Click(); };
    ListBox3.OnClick = [this] { ListBox3Click(); };
    Button6.OnClick = [this] { Button6Click(); };
    Button7.OnClick = [this] { Button7Click(); };
    Button8.OnClick = [this] { Button8Click(); };
    Button9.OnClick = [this] { Button9Click(); };
    Button10.OnClick = [this] { Button10Click(); };
    Button11.OnClick = [this] { Button11Click(); };
    Button12.OnClick = [this] { Button12Click(); };
    Edit6.OnChange = [this] { troopSearchPos_ = 0; };
    Edit1.OnChange = [this] { fiefSearchPos_ = 0; };
    Edit2.OnChange = [this] { lordSearchPos_ = 0; };
}

const FormDesign& FiefsWindow::Design() const { return FiefsWindowDesign(); }

Edit& FiefsWindow::ValueEdit(FiefValue value) {
    switch (value) {
    case FiefValue::Prosperity: return Edit3;
    case FiefValue::Wealth: return Edit4;
    case FiefValue::Relation: return Edit5;
    }
    return Edit3;
}

Label& FiefsWindow::ValueLabel(FiefValue value) {
    switch (value) {
    case FiefValue::Prosperity: return Label5;
    case FiefValue::Wealth: return Label6;
    case FiefValue::Relation: return Label7;
    }
    return Label5;
}

ShownNames FiefsWindow::Names() const {
    return {state_, &troopNames_, nullptr, [this](std::int32_t party) { return PartyText(party); }};
}

// A garrison's messages: "帕 拉 汶的驻军数量".
MessageAbout FiefsWindow::GarrisonAbout(int f) const { return {Label8.Caption() + Label9.Caption(), FiefName(f)}; }

int FiefsWindow::RowOfLord(std::int64_t lord) const {
    const auto at = lordRow_.find(lord);
    return at == lordRow_.end() ? -1 : at->second;
}

// The player, nobody, a hero's name, or the number.
std::string FiefsWindow::LordText(std::int64_t lord) const {
    if (lord == kPlayerLord) return Texts().playerLord;
    if (lord == kNoLord) return Texts().noLord;
    return lord > 0 && lord < troopNames_.Count() ? state_.TroopName(troopNames_, static_cast<std::int32_t>(lord)) : IntToStr(lord);
}

std::string FiefsWindow::FactionText(std::int32_t faction) const {
    if (faction < 0 || static_cast<std::size_t>(faction) >= state_.FactionNames.size()) return IntToStr(faction);
    return FactionRow(state_.FactionNames[static_cast<std::size_t>(faction)]);
}

std::string FiefsWindow::FiefName(int f) const {
    const Fief& fief = fiefs_.List[static_cast<std::size_t>(f)];
    if (const auto renamed = names_.find(fief.Party); renamed != names_.end()) return std::string(TrimRight(CodePageText(renamed->second)));
    return std::string(TrimRight(state_.FiefName(f)));
}

std::string FiefsWindow::FiefRowText(int f) const {
    const Fief& fief = fiefs_.List[static_cast<std::size_t>(f)];
    return Texts().fiefKinds[static_cast<int>(fief.Kind)] + "  " + FiefName(f) + "  " + LordText(fief.Lord);
}

// A fief by its name as shown here, another party as the windows name it.
std::string FiefsWindow::PartyText(std::int32_t party) const {
    if (const int f = fiefs_.Find(party); f >= 0) return FiefName(f);
    return state_.PartyName(party);
}

// The player and nobody first, then the kingdoms' lords, then the other heroes, each in
// troop order.
void FiefsWindow::ListLords() {
    rowLord_ = {kPlayerLord, kNoLord};
    for (const bool kingdomLords : {true, false})
        for (const FiefLord& lord : fiefs_.Lords)
            if (lord.Troop != kPlayerLord && (lord.Occupation == kKingdomHeroOccupation) == kingdomLords) rowLord_.push_back(lord.Troop);
    lordRow_.clear();
    RowList& rows = ListBox2.Items();
    rows.Clear();
    rows.Reserve(rowLord_.size());
    for (std::size_t r = 0; r < rowLord_.size(); ++r) {
        lordRow_[rowLord_[r]] = static_cast<int>(r);
        rows.SetRow(static_cast<int>(r), LordText(rowLord_[r]));
    }
}

void FiefsWindow::FormShow() {
    fiefs_ = state_.Save.MapFiefs;
    garrisons_.clear();
    names_.clear();
    for (const auto& [party, name] : state_.Save.Resized.PartyNames)
        if (fiefs_.Find(party) >= 0) names_.emplace(party, name);
    fiefSearchPos_ = lordSearchPos_ = troopSearchPos_ = 0;
    RowList& troops = ListBox4.Items();
    troops.Clear();
    troops.Reserve(static_cast<std::size_t>(troopNames_.Count()));
    for (int t = 0; t < troopNames_.Count(); ++t) troops.SetRow(t, troopNames_.Row(t));
    ListBox4.SetItemIndex(0);
    RowList& rows = ListBox1.Items();
    rows.Clear();
    rows.Reserve(fiefs_.List.size());
    for (int f = 0; f < static_cast<int>(fiefs_.List.size()); ++f) rows.SetRow(f, FiefRowText(f));
    ListLords();
    ListBox1.SetItemIndex(0);
    ListBox1Click();
}

// The kingdom the shown fief has with the chosen lord: a hero's own, the player's, or
// for nobody the one it has.
void FiefsWindow::ShowKingdom() {
    const int f = ListBox1.ItemIndex();
    const int r = ListBox2.ItemIndex();
    if (f < 0) return Label4.SetCaption("");
    const Fief& fief = fiefs_.List[static_cast<std::size_t>(f)];
    const std::int64_t lord = r >= 0 ? LordOfRow(r) : fief.Lord;
    Label4.SetCaption(FactionText(KingdomWithLord(fiefs_, fief, lord, state_.Save.Globals)));
}

void FiefsWindow::ListBox1Click() {
    const int f = ListBox1.ItemIndex();
    if (f < 0) return;
    const Fief& fief = fiefs_.List[static_cast<std::size_t>(f)];
    ListBox2.SetItemIndex(RowOfLord(fief.Lord));
    for (const FiefValue value : {FiefValue::Prosperity, FiefValue::Wealth, FiefValue::Relation})
        ValueEdit(value).SetText(IntToStr(FiefValueOf(fief, value)));
    Edit8.SetText(FiefName(f));
    ShowKingdom();
    ShowGarrison();
}

void FiefsWindow::ListBox2Click() { ShowKingdom(); }

PartyStacks& FiefsWindow::Garrison(int f) {
    const std::int32_t party = fiefs_.List[static_cast<std::size_t>(f)].Party;
    const auto shown = garrisons_.find(party);
    if (shown != garrisons_.end()) return shown->second;
    return garrisons_.emplace(party, LoadedPartyStacks(state_.Save, party, [] {})).first->second;
}

// "俘虏 trp_looter|… x12": the prisoner mark, the troop's name and the head count.
std::string FiefsWindow::StackRowText(const StackValues& stack) const {
    const std::string troop = std::string(TrimRight(state_.TroopName(troopNames_, stack.Troop))) + " x" + IntToStr(stack.Count);
    return IsPrisonerStack(stack) ? Texts().prisonerMark + " " + troop : troop;
}

// The stacks of the shown fief, the first chosen.
void FiefsWindow::ShowGarrison() {
    if (ListBox1.ItemIndex() >= 0) return ShowStacks(0);
    ListBox3.Items().Clear();
}

// Row r is chosen, or the last row when there are fewer.
void FiefsWindow::ShowStacks(int r) {
    const PartyStacks& garrison = Garrison(ListBox1.ItemIndex());
    RowList& rows = ListBox3.Items();
    rows.Clear();
    for (std::size_t k = 0; k < garrison.Stacks.size(); ++k) rows.SetRow(static_cast<int>(k), StackRowText(garrison.Stacks[k]));
    ListBox3.SetItemIndex(std::min(r, static_cast<int>(garrison.Stacks.size()) - 1));
    ShowStack();
}

// The chosen stack's count, its troop chosen in the list, the toggle named for it.
void FiefsWindow::ShowStack() {
    const int f = ListBox1.ItemIndex();
    const int r = ListBox3.ItemIndex();
    if (f < 0 || r < 0) return Edit7.SetText("");
    const StackValues& stack = Garrison(f).Stacks[static_cast<std::size_t>(r)];
    Edit7.SetText(IntToStr(stack.Count));
    if (stack.Troop >= 0 && stack.Troop < ListBox4.Items().Count()) ListBox4.SetItemIndex(stack.Troop);
    Button8.SetCaption(IsPrisonerStack(stack) ? Texts().releaseStack : Texts().holdStack);
}

void FiefsWindow::ListBox3Click() { ShowStack(); }

// The troop search: the text typed, or else the chosen stack's troop.
void FiefsWindow::Button6Click() {
    const int r = ListBox3.ItemIndex();
    const std::string text = !Edit6.Text().empty() || r < 0 ? Edit6.Text() : ListBox3.Items().Row(r);
    StepSearch(ListBox4, text, troopSearchPos_);
}

// 成员修改: the chosen stack becomes the count typed of the chosen troop, by the save's
// rules (a count above the limit is kept at it).
void FiefsWindow::Button7Click() {
    RequireWritable(state_.Save);
    const int f = ListBox1.ItemIndex();
    const int r = ListBox3.ItemIndex();
    const int t = ListBox4.ItemIndex();
    if (f < 0 || r < 0 || t < 0) return;
    PartyStacks& garrison = Garrison(f);
    Worded(GarrisonAbout(f), Names(), CheckStackChange, state_.Save, garrisons_, troopNames_,
           StackPlace{fiefs_.List[static_cast<std::size_t>(f)].Party, r}, t, Edit7.Text());
    if (const std::string kept = KeptHeadCount(Edit7.Text()); kept != Edit7.Text()) Edit7.SetText(kept);
    ChangeStack(StackAtRow(garrison, r + 1), state_.Save.Layout, troopNames_, t, Edit7.Text());
    ListBox3.Items().SetRow(r, StackRowText(garrison.Stacks[static_cast<std::size_t>(r)]));
    ShowStack();
}

// 设为俘虏/释放: the stack moves to the boundary of the members and prisoners, and stays
// chosen.
void FiefsWindow::Button8Click() {
    RequireWritable(state_.Save);
    const int f = ListBox1.ItemIndex();
    const int r = ListBox3.ItemIndex();
    if (f < 0 || r < 0) return;
    PartyStacks& garrison = Garrison(f);
    ShowStacks(Worded(GarrisonAbout(f), Names(), TogglePartyPrisoner, garrison, state_.Save.Layout, troopNames_, r + 1) - 1);
}

// 改名: the shown fief's party takes the name typed, as the save will store it (a space
// after each Chinese character).
void FiefsWindow::Button9Click() {
    RequireWritable(state_.Save);
    const int f = ListBox1.ItemIndex();
    if (f < 0) return;
    names_[fiefs_.List[static_cast<std::size_t>(f)].Party] =
        Worded({Label10.Caption(), FiefName(f)}, Names(), SavedName, SystemCodePage().ToUtf8(Edit8.Text()));
    ListBox1.Items().SetRow(f, FiefRowText(f));
    Edit8.SetText(FiefName(f));
}

// The chosen troop, the count typed, as a new stack of the shown fief's garrison where the
// game keeps it (members before prisoners); it is chosen then.
void FiefsWindow::AddStack(bool prisoner) {
    RequireWritable(state_.Save);
    const int f = ListBox1.ItemIndex();
    const int t = ListBox4.ItemIndex();
    if (f < 0 || t < 0) return;
    PartyStacks& garrison = Garrison(f);
    const std::int32_t count = Worded(GarrisonAbout(f), Names(), StrToInt, Edit7.Text());
    ShowStacks(Worded(GarrisonAbout(f), Names(), AddPartyStack, state_.Save, garrisons_, troopNames_,
                      fiefs_.List[static_cast<std::size_t>(f)].Party, garrison, t, count, prisoner) -
               1);
}

void FiefsWindow::Button10Click() { AddStack(false); }

void FiefsWindow::Button11Click() { AddStack(true); }

// 移除部队: the chosen stack leaves the garrison; the one after it is chosen.
void FiefsWindow::Button12Click() {
    RequireWritable(state_.Save);
    const int f = ListBox1.ItemIndex();
    const int r = ListBox3.ItemIndex();
    if (f < 0 || r < 0) return;
    RemovePartyStack(Garrison(f), r + 1);
    ShowStacks(r);
}

void FiefsWindow::Button1Click() {
    StepSearch(ListBox1, Edit1.Text(), fiefSearchPos_);
    ListBox1Click();
}

void FiefsWindow::Button2Click() {
    StepSearch(ListBox2, Edit2.Text(), lordSearchPos_);
    ListBox2Click();
}

// Checks the lord and every value before any changes; a new lord takes the fief by the
// save's rule, which may give bound villages too, so every row is shown anew.
void FiefsWindow::Button3Click() {
    const int f = ListBox1.ItemIndex();
    if (f < 0) return;
    const Fief& fief = fiefs_.List[static_cast<std::size_t>(f)];
    const std::int64_t lord = ListBox2.ItemIndex() >= 0 ? LordOfRow(ListBox2.ItemIndex()) : fief.Lord;
    const FiefValue values[] = {FiefValue::Prosperity, FiefValue::Wealth, FiefValue::Relation};
    std::int64_t typed[std::size(values)];
    const auto about = [&](const Label& caption) { return MessageAbout{caption.Caption(), FiefName(f)}; };
    for (std::size_t i = 0; i < std::size(values); ++i)
        typed[i] = Worded(about(ValueLabel(values[i])), Names(), StrToInt, ValueEdit(values[i]).Text());
    if (lord != fief.Lord) Worded(about(Label2), Names(), CheckFiefLord, fiefs_, f, lord, state_.Save.Globals);
    for (std::size_t i = 0; i < std::size(values); ++i)
        Worded(about(ValueLabel(values[i])), Names(), CheckFiefValue, fiefs_, f, values[i], typed[i]);
    if (lord != fief.Lord) GiveFief(fiefs_, f, lord, state_.Save.Globals);
    for (std::size_t i = 0; i < std::size(values); ++i)
        if (typed[i] != FiefValueOf(fiefs_.List[static_cast<std::size_t>(f)], values[i])) SetFiefValue(fiefs_, f, values[i], typed[i]);
    for (int row = 0; row < static_cast<int>(fiefs_.List.size()); ++row) ListBox1.Items().SetRow(row, FiefRowText(row));
    ListBox1.SetItemIndex(f);
    ListBox1Click();
}

void FiefsWindow::Button4Click() {
    for (const auto& [party, name] : names_) RenameParty(state_.Save, party, name);
    state_.Save.MapFiefs = fiefs_;
    for (auto& [party, garrison] : garrisons_) state_.Save.PartyTroops[party] = garrison;
    Close();
}

void FiefsWindow::Button5Click() { Close(); }

}  // namespace vantorel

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
    controls_ = {&fiefLabel, &lordLabel, &kingdomLabel, &kingdomNameLabel, &prosperityLabel, &wealthLabel, &relationLabel,
                 &fiefList, &lordList, &fiefSearchEdit, &lordSearchEdit, &prosperityEdit, &wealthEdit, &relationEdit,
                 &findFief, &findLord, &applyFief, &confirm, &cancel, &garrisonLabel, &stackList, &troopList,
                 &troopSearchEdit, &findTroop, &countLabel, &countEdit, &changeStack, &togglePrisoner, &nameLabel,
                 &nameEdit, &renameFief, &addMembers, &addPrisoners, &removeStack};
    ApplyDesign(FiefsWindowDesign(), controls_);
    for (ListBox* list : {&fiefList, &lordList, &stackList, &troopList})
        list->SetHorizontalExtent(FiefsWindowDesign().listHorizontalExtent);
    fiefList.OnClick = [this] { FiefListClick(); };
    lordList.OnClick = [this] { LordListClick(); };
    findFief.OnClick = [this] { FindFiefClick(); };
    findLord.OnClick = [this] { FindLordClick(); };
    applyFief.OnClick = [this] { ApplyFiefClick(); };
    confirm.OnClick = [this] { ConfirmClick(); };
    cancel.OnClick = [this] { CancelClick(); };
    stackList.OnClick = [this] { StackListClick(); };
    findTroop.OnClick = [this] { FindTroopClick(); };
    changeStack.OnClick = [this] { ChangeStackClick(); };
    togglePrisoner.OnClick = [this] { TogglePrisonerClick(); };
    renameFief.OnClick = [this] { RenameFiefClick(); };
    addMembers.OnClick = [this] { AddMembersClick(); };
    addPrisoners.OnClick = [this] { AddPrisonersClick(); };
    removeStack.OnClick = [this] { RemoveStackClick(); };
    troopSearchEdit.OnChange = [this] { troopSearchPos_ = 0; };
    fiefSearchEdit.OnChange = [this] { fiefSearchPos_ = 0; };
    lordSearchEdit.OnChange = [this] { lordSearchPos_ = 0; };
}

const FormDesign& FiefsWindow::Design() const { return FiefsWindowDesign(); }

Edit& FiefsWindow::ValueEdit(FiefValue value) {
    switch (value) {
    case FiefValue::Prosperity: return prosperityEdit;
    case FiefValue::Wealth: return wealthEdit;
    case FiefValue::Relation: return relationEdit;
    }
    return prosperityEdit;
}

Label& FiefsWindow::ValueLabel(FiefValue value) {
    switch (value) {
    case FiefValue::Prosperity: return prosperityLabel;
    case FiefValue::Wealth: return wealthLabel;
    case FiefValue::Relation: return relationLabel;
    }
    return prosperityLabel;
}

ShownNames FiefsWindow::Names() const {
    return {state_, &troopNames_, nullptr, [this](std::int32_t party) { return PartyText(party); }};
}

// A garrison's messages: "帕 拉 汶的驻军数量".
MessageAbout FiefsWindow::GarrisonAbout(int f) const { return {garrisonLabel.Caption() + countLabel.Caption(), FiefName(f)}; }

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
    if (const auto renamed = renames_.PartyNames.find(fief.Party); renamed != renames_.PartyNames.end())
        return std::string(TrimRight(CodePageText(renamed->second)));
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
    RowList& rows = lordList.Items();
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
    renames_ = state_.Save.Resized;
    fiefSearchPos_ = lordSearchPos_ = troopSearchPos_ = 0;
    RowList& troops = troopList.Items();
    troops.Clear();
    troops.Reserve(static_cast<std::size_t>(troopNames_.Count()));
    for (int t = 0; t < troopNames_.Count(); ++t) troops.SetRow(t, troopNames_.Row(t));
    troopList.SetItemIndex(0);
    RowList& rows = fiefList.Items();
    rows.Clear();
    rows.Reserve(fiefs_.List.size());
    for (int f = 0; f < static_cast<int>(fiefs_.List.size()); ++f) rows.SetRow(f, FiefRowText(f));
    ListLords();
    fiefList.SetItemIndex(0);
    FiefListClick();
}

// The kingdom the shown fief has with the chosen lord: a hero's own, the player's, or
// for nobody the one it has.
void FiefsWindow::ShowKingdom() {
    const int f = fiefList.ItemIndex();
    const int r = lordList.ItemIndex();
    if (f < 0) return kingdomNameLabel.SetCaption("");
    const Fief& fief = fiefs_.List[static_cast<std::size_t>(f)];
    const std::int64_t lord = r >= 0 ? LordOfRow(r) : fief.Lord;
    kingdomNameLabel.SetCaption(FactionText(KingdomWithLord(fiefs_, fief, lord, state_.Save.Globals)));
}

void FiefsWindow::FiefListClick() {
    const int f = fiefList.ItemIndex();
    if (f < 0) return;
    const Fief& fief = fiefs_.List[static_cast<std::size_t>(f)];
    lordList.SetItemIndex(RowOfLord(fief.Lord));
    for (const FiefValue value : {FiefValue::Prosperity, FiefValue::Wealth, FiefValue::Relation})
        ValueEdit(value).SetText(IntToStr(FiefValueOf(fief, value)));
    nameEdit.SetText(FiefName(f));
    ShowKingdom();
    ShowGarrison();
}

void FiefsWindow::LordListClick() { ShowKingdom(); }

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
    if (fiefList.ItemIndex() >= 0) return ShowStacks(0);
    stackList.Items().Clear();
}

// Row r is chosen, or the last row when there are fewer.
void FiefsWindow::ShowStacks(int r) {
    const PartyStacks& garrison = Garrison(fiefList.ItemIndex());
    RowList& rows = stackList.Items();
    rows.Clear();
    for (std::size_t k = 0; k < garrison.Stacks.size(); ++k) rows.SetRow(static_cast<int>(k), StackRowText(garrison.Stacks[k]));
    stackList.SetItemIndex(std::min(r, static_cast<int>(garrison.Stacks.size()) - 1));
    ShowStack();
}

// The chosen stack's count, its troop chosen in the list, the toggle named for it.
void FiefsWindow::ShowStack() {
    const int f = fiefList.ItemIndex();
    const int r = stackList.ItemIndex();
    if (f < 0 || r < 0) return countEdit.SetText("");
    const StackValues& stack = Garrison(f).Stacks[static_cast<std::size_t>(r)];
    countEdit.SetText(IntToStr(stack.Count));
    if (stack.Troop >= 0 && stack.Troop < troopList.Items().Count()) troopList.SetItemIndex(stack.Troop);
    togglePrisoner.SetCaption(IsPrisonerStack(stack) ? Texts().releaseStack : Texts().holdStack);
}

void FiefsWindow::StackListClick() { ShowStack(); }

// The troop search: the text typed, or else the chosen stack's troop.
void FiefsWindow::FindTroopClick() {
    const int r = stackList.ItemIndex();
    const std::string text = !troopSearchEdit.Text().empty() || r < 0 ? troopSearchEdit.Text() : stackList.Items().Row(r);
    StepSearch(troopList, text, troopSearchPos_);
}

// 成员修改: the chosen stack becomes the count typed of the chosen troop, by the save's
// rules (a count above the limit is kept at it).
void FiefsWindow::ChangeStackClick() {
    RequireWritable(state_.Save);
    const int f = fiefList.ItemIndex();
    const int r = stackList.ItemIndex();
    const int t = troopList.ItemIndex();
    if (f < 0 || r < 0 || t < 0) return;
    PartyStacks& garrison = Garrison(f);
    Worded(GarrisonAbout(f), Names(), CheckStackChange, state_.Save, garrisons_, troopNames_,
           StackPlace{fiefs_.List[static_cast<std::size_t>(f)].Party, r}, t, countEdit.Text());
    if (const std::string kept = KeptHeadCount(countEdit.Text()); kept != countEdit.Text()) countEdit.SetText(kept);
    ChangeStack(StackAtRow(garrison, r + 1), state_.Save.Layout, troopNames_, t, countEdit.Text());
    stackList.Items().SetRow(r, StackRowText(garrison.Stacks[static_cast<std::size_t>(r)]));
    ShowStack();
}

// 设为俘虏/释放: the stack moves to the boundary of the members and prisoners, and stays
// chosen.
void FiefsWindow::TogglePrisonerClick() {
    RequireWritable(state_.Save);
    const int f = fiefList.ItemIndex();
    const int r = stackList.ItemIndex();
    if (f < 0 || r < 0) return;
    PartyStacks& garrison = Garrison(f);
    ShowStacks(Worded(GarrisonAbout(f), Names(), TogglePartyPrisoner, garrison, state_.Save.Layout, troopNames_, r + 1) - 1);
}

// 改名: the shown fief's party takes the name typed, as the save will store it (a space
// after each Chinese character).
void FiefsWindow::RenameFiefClick() {
    RequireWritable(state_.Save);
    const int f = fiefList.ItemIndex();
    if (f < 0) return;
    Worded({nameLabel.Caption(), FiefName(f)}, Names(), [&] {
        RenameParty(state_.Save, renames_, fiefs_.List[static_cast<std::size_t>(f)].Party, SystemCodePage().ToUtf8(nameEdit.Text()));
    });
    fiefList.Items().SetRow(f, FiefRowText(f));
    nameEdit.SetText(FiefName(f));
}

// The chosen troop, the count typed, as a new stack of the shown fief's garrison where the
// game keeps it (members before prisoners); it is chosen then.
void FiefsWindow::AddStack(bool prisoner) {
    RequireWritable(state_.Save);
    const int f = fiefList.ItemIndex();
    const int t = troopList.ItemIndex();
    if (f < 0 || t < 0) return;
    PartyStacks& garrison = Garrison(f);
    const std::int32_t count = Worded(GarrisonAbout(f), Names(), StrToInt, countEdit.Text());
    ShowStacks(Worded(GarrisonAbout(f), Names(), AddPartyStack, state_.Save, garrisons_, troopNames_,
                      fiefs_.List[static_cast<std::size_t>(f)].Party, garrison, t, count, prisoner) -
               1);
}

void FiefsWindow::AddMembersClick() { AddStack(false); }

void FiefsWindow::AddPrisonersClick() { AddStack(true); }

// 移除部队: the chosen stack leaves the garrison; the one after it is chosen.
void FiefsWindow::RemoveStackClick() {
    RequireWritable(state_.Save);
    const int f = fiefList.ItemIndex();
    const int r = stackList.ItemIndex();
    if (f < 0 || r < 0) return;
    RemovePartyStack(Garrison(f), r + 1);
    ShowStacks(r);
}

void FiefsWindow::FindFiefClick() {
    StepSearch(fiefList, fiefSearchEdit.Text(), fiefSearchPos_);
    FiefListClick();
}

void FiefsWindow::FindLordClick() {
    StepSearch(lordList, lordSearchEdit.Text(), lordSearchPos_);
    LordListClick();
}

// Checks the lord and every value before any changes; a new lord takes the fief by the
// save's rule, which may give bound villages too, so every row is shown anew.
void FiefsWindow::ApplyFiefClick() {
    const int f = fiefList.ItemIndex();
    if (f < 0) return;
    const Fief& fief = fiefs_.List[static_cast<std::size_t>(f)];
    const std::int64_t lord = lordList.ItemIndex() >= 0 ? LordOfRow(lordList.ItemIndex()) : fief.Lord;
    const FiefValue values[] = {FiefValue::Prosperity, FiefValue::Wealth, FiefValue::Relation};
    std::int64_t typed[std::size(values)];
    const auto about = [&](const Label& caption) { return MessageAbout{caption.Caption(), FiefName(f)}; };
    for (std::size_t i = 0; i < std::size(values); ++i)
        typed[i] = Worded(about(ValueLabel(values[i])), Names(), StrToInt, ValueEdit(values[i]).Text());
    if (lord != fief.Lord) Worded(about(lordLabel), Names(), CheckFiefLord, fiefs_, f, lord, state_.Save.Globals);
    for (std::size_t i = 0; i < std::size(values); ++i)
        Worded(about(ValueLabel(values[i])), Names(), CheckFiefValue, fiefs_, f, values[i], typed[i]);
    if (lord != fief.Lord) GiveFief(fiefs_, f, lord, state_.Save.Globals);
    for (std::size_t i = 0; i < std::size(values); ++i)
        if (typed[i] != FiefValueOf(fiefs_.List[static_cast<std::size_t>(f)], values[i])) SetFiefValue(fiefs_, f, values[i], typed[i]);
    for (int row = 0; row < static_cast<int>(fiefs_.List.size()); ++row) fiefList.Items().SetRow(row, FiefRowText(row));
    fiefList.SetItemIndex(f);
    FiefListClick();
}

void FiefsWindow::ConfirmClick() {
    state_.Save.Resized = renames_;
    state_.Save.MapFiefs = fiefs_;
    for (auto& [party, garrison] : garrisons_) state_.Save.PartyTroops[party] = garrison;
    Close();
}

void FiefsWindow::CancelClick() { Close(); }

}  // namespace vantorel

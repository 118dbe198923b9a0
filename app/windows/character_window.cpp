#include "app/windows/character_window.h"

#include "app/windows/character_design.h"
#include "app/windows/name_field.h"
#include "app/form_setup.h"
#include "app/list_search.h"
#include "app/ui_texts.h"
#include "app/windows/window_messages.h"
#include "save/global_variables.h"
#include "save/names.h"
#include "save/save_format.h"
#include "save/save_load.h"
#include "text/codepage.h"
#include "text/cptext.h"
#include "text/error.h"
#include "text/integer.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace vantorel {

CharacterWindow::CharacterWindow(EditorState& state, const RowList& troopNames,
               std::function<void(std::int32_t, const std::string&)> openEquipment)
    : state_(state),
      troopNames_(troopNames),
      openEquipment_(std::move(openEquipment)),
      fieldEdits_{&Edit1,  &Edit2,  &Edit3,  &Edit4,  &Edit5,  &Edit6,  &Edit7,  &Edit8,  &Edit9,  &Edit10,
                  &Edit11, &Edit12, &Edit13, &Edit14, &Edit15, &Edit16, &Edit17, &Edit18, &Edit24, &Edit21},
      fieldLabels_{&Label1,  &Label2,  &Label3,  &Label4,  &Label5,  &Label6,  &Label7,  &Label8,  &Label9,  &Label10,
                   &Label11, &Label12, &Label13, &Label14, &Label15, &Label16, &Label17, &Label18, &Label25, &Label22},
      playerVariables_{{{&Label23, &Edit22, -1, {}}, {&Label24, &Edit23, -1, {}}}} {
    controls_ = {&Label1,  &Label2,  &Label3,  &Label4,  &Label5,  &Label6,  &Label7,  &Label8,  &Label9,  &Label10,
                 &Label11, &Label12, &Label13, &Label14, &Label15, &Label16, &Label17, &Label18, &Label19, &Label20,
                 &Label21, &Label22, &Edit1,   &Edit2,   &Edit3,   &Edit4,   &Edit5,   &Edit6,   &Edit7,   &Edit8,
                 &Edit9,   &Edit10,  &Edit11,  &Edit12,  &Edit13,  &Edit14,  &Edit15,  &Edit16,  &Edit17,  &Edit18,
                 &Edit19,  &Edit20,  &Edit21,  &ListBox1, &ListBox2, &Button1, &Button2, &Button3, &Button4, &Button5,
                 &Label23, &Label24, &Label25, &Edit22,  &Edit23, &Edit24,  &Label26, &Edit25,  &Button6};
    ApplyDesign(CharacterWindowDesign(), controls_);
    for (ListBox* list : {&ListBox1, &ListBox2}) list->SetHorizontalExtent(CharacterWindowDesign().listHorizontalExtent);
    ListBox1.OnClick = [this] { ListBox1Click(); };
    ListBox2.OnClick = [this] { ListBox2Click(); };
    Button1.OnClick = [this] { Button1Click(); };
    Button2.OnClick = [this] { Button2Click(); };
    Button3.OnClick = [this] { Button3Click(); };
    Button4.OnClick = [this] { Button4Click(); };
    Button5.OnClick = [this] { Button5Click(); };
    Button6.OnClick = [this] { Button6Click(); };
    Edit20.OnChange = [this] { Edit20Change(); };
}

const FormDesign& CharacterWindow::Design() const { return CharacterWindowDesign(); }

// The player by his troop's identifier and his own name; a hero renamed here by his new
// name, as the next load names him.
std::string CharacterWindow::HeroRowText(std::int32_t troop) const {
    const std::string player = troop == 0 ? PlayerNameOf(state_.Save, renames_) : std::string();
    if (!player.empty()) return RowWithName(state_.TroopName(troopNames_, 0), ShownName(player));
    const auto renamed = renames_.HeroNames.find(troop);
    return renamed == renames_.HeroNames.end() ? state_.TroopName(troopNames_, troop) : ShownName(renamed->second);
}

// The hero's own name, or the name his row gives him where the save keeps none.
std::string CharacterWindow::HeroNameText(std::int32_t troop) const {
    const std::optional<std::string> own = HeroNameOf(state_.Save, renames_, troop);
    return own ? ShownName(*own) : NameOfRow(HeroRowText(troop));
}

ShownNames CharacterWindow::Names() const { return {state_, &troopNames_}; }

// A message names the hero, but for the player.
MessageAbout CharacterWindow::About(const Label& caption, std::int32_t troop) const {
    return {caption.Caption(), troop == 0 ? std::string() : std::string(Trim(HeroRowText(troop)))};
}

int CharacterWindow::RowOfHero(std::int32_t troop) const {
    const auto at = std::find(rowHero_.begin(), rowHero_.end(), troop);
    return at == rowHero_.end() ? -1 : static_cast<int>(at - rowHero_.begin());
}

void CharacterWindow::FormShow() {
    edits_.clear();
    renames_ = state_.Save.Resized;
    heroSearchPos_ = 0;
    rowHero_ = HeroListOrder(state_.Save.Layout, state_.Save.Stream.Bytes());
    RowList& heroRows = ListBox2.Items();
    heroRows.Clear();
    heroRows.Reserve(rowHero_.size());
    for (const std::int32_t troop : rowHero_) heroRows.SetRow(heroRows.Count(), HeroRowText(troop));
    rowSkill_.clear();
    const int offered = std::min(static_cast<int>(state_.Skills.size()), kSkillCount);
    for (int s = 0; s < offered; ++s)
        if (state_.Skills[static_cast<std::size_t>(s)].Active()) rowSkill_.push_back(s);
    for (std::size_t v = 0; v < playerVariables_.size(); ++v) {
        PlayerVariable& variable = playerVariables_[v];
        variable.index = state_.NamedVariable(kPlayerVariables[v].Name);
        variable.text = variable.index < 0 ? std::string() : IntToStr(GlobalValue(state_.Save.Globals, variable.index));
    }
    ListBox2.SetItemIndex(0);
    ShowHero(0);
}

const Character& CharacterWindow::Stored(std::int32_t troop) { return HeroCharacter(state_.Save, troop, [] {}); }

CharacterWindow::HeroEdits& CharacterWindow::EditsOf(std::int32_t troop) {
    const auto [at, first] = edits_.try_emplace(troop);
    if (first) {
        const Character& stored = Stored(troop);
        at->second.texts = stored.FieldText;
        at->second.levels = stored.SkillLevel;
    }
    return at->second;
}

// The texts typed for the hero shown stay with it when another hero is picked.
void CharacterWindow::KeepShownEdits() {
    HeroEdits& edits = EditsOf(shown_);
    for (int i = 0; i < kHeroFields; ++i)
        if (Stored(shown_).Has(i)) edits.texts[static_cast<std::size_t>(i)] = FieldEdit(i).Text();
    if (shown_ == 0)
        for (PlayerVariable& variable : playerVariables_) variable.text = variable.edit->Text();
}

// The player's variables the module names, only while the player is shown.
void CharacterWindow::ShowPlayerVariables() {
    for (PlayerVariable& variable : playerVariables_) {
        const bool shown = shown_ == 0 && variable.index >= 0;
        variable.label->SetVisible(shown);
        variable.edit->SetVisible(shown);
        variable.edit->SetText(shown ? variable.text : std::string());
    }
}

// Checks every variable first: an error leaves them all as they were.
void CharacterWindow::StorePlayerVariables() {
    std::array<std::int64_t, 2> values{};
    for (std::size_t v = 0; v < playerVariables_.size(); ++v)
        if (playerVariables_[v].index >= 0)
            values[v] = Worded(About(*playerVariables_[v].label, 0), Names(), GlobalValueOf, kPlayerVariables[v].Name,
                               playerVariables_[v].text);
    for (std::size_t v = 0; v < playerVariables_.size(); ++v)
        if (playerVariables_[v].index >= 0) SetGlobalVariable(state_.Save.Globals, playerVariables_[v].index, values[v]);
}

void CharacterWindow::ShowHero(std::int32_t troop) {
    shown_ = troop;
    const HeroEdits& edits = EditsOf(troop);
    for (int i = 0; i < kHeroFields; ++i) FieldEdit(i).SetText(edits.texts[static_cast<std::size_t>(i)]);
    // The relation to the player, for every hero but the player and where the record has it.
    const bool related = Stored(troop).Has(kRelationField);
    Label22.SetVisible(related);
    Edit21.SetVisible(related);
    Edit25.SetText(HeroNameText(troop));
    ShowPlayerVariables();
    RowList& skillRows = ListBox1.Items();
    skillRows.Clear();
    for (const int s : rowSkill_) skillRows.SetRow(skillRows.Count(), SkillRowText(s));
    ListBox1.SetItemIndex(0);
    ListBox1Click();
}

std::string CharacterWindow::SkillRowText(int skill) const {
    const int level = edits_.at(shown_).levels[static_cast<std::size_t>(skill)];
    return state_.SkillNames.Row(skill) + "  " + IntToStr(level) + "/" + IntToStr(SkillLimit(state_.Skills, skill));
}

int CharacterWindow::SelectedSkill() const {
    const int row = ListBox1.ItemIndex();
    return row < 0 ? -1 : SkillOfRow(row);
}

void CharacterWindow::ListBox1Click() {
    const int skill = SelectedSkill();
    Edit19.SetText(skill < 0 ? std::string() : IntToStr(edits_.at(shown_).levels[static_cast<std::size_t>(skill)]));
}

void CharacterWindow::ListBox2Click() {
    const int row = ListBox2.ItemIndex();
    if (row < 0 || HeroOfRow(row) == shown_) return;
    KeepShownEdits();
    ShowHero(HeroOfRow(row));
}

void CharacterWindow::Button1Click() {
    const int skill = SelectedSkill();
    if (skill < 0) return;
    const MessageAbout about{Label20.Caption(), std::string(Trim(state_.SkillNames.Row(skill)))};
    const std::int32_t level = Worded(about, Names(), StrToInt, Edit19.Text());
    if (level < 0 || level > SkillLimit(state_.Skills, skill))
        throw EditorError(WindowMessage(OutOfRange(Edit19.Text(), 0, SkillLimit(state_.Skills, skill)), about, Names()));
    edits_.at(shown_).levels[static_cast<std::size_t>(skill)] = level;
    ListBox1.Items().SetRow(ListBox1.ItemIndex(), SkillRowText(skill));
}

// Throws the first error of the hero's changed fields, naming a hero other than the player.
void CharacterWindow::CheckEdits(std::int32_t troop, const HeroEdits& edits) {
    const Character& stored = Stored(troop);
    for (int i = 0; i < kHeroFields; ++i) {
        const std::string& text = edits.texts[static_cast<std::size_t>(i)];
        if (!stored.Has(i) || text == stored.FieldText[static_cast<std::size_t>(i)]) continue;
        Worded(About(*fieldLabels_[static_cast<std::size_t>(i)], troop), Names(), CheckCharacterField, stored, i, text);
    }
}

// Every hero's changed fields are checked, in the list's order, and the first error is
// shown with that hero in the window, which stays open. Only when all pass do the values
// of every hero reach the editor's state.
void CharacterWindow::Button2Click() {
    KeepShownEdits();
    for (const std::int32_t troop : rowHero_) {
        const auto edits = edits_.find(troop);
        if (edits == edits_.end()) continue;
        try {
            CheckEdits(troop, edits->second);
        } catch (const EditorError&) {
            if (troop != shown_) {
                ListBox2.SetItemIndex(RowOfHero(troop));
                ShowHero(troop);
            }
            throw;
        }
    }
    try {
        StorePlayerVariables();
    } catch (const EditorError&) {
        if (shown_ != 0) {
            ListBox2.SetItemIndex(RowOfHero(0));
            ShowHero(0);
        }
        throw;
    }
    for (const auto& [troop, edits] : edits_) {
        Character& stored = HeroCharacter(state_.Save, troop, [] {});
        for (int i = 0; i < kHeroFields; ++i)
            if (stored.Has(i)) stored.FieldText[static_cast<std::size_t>(i)] = edits.texts[static_cast<std::size_t>(i)];
        stored.SkillLevel = edits.levels;
    }
    state_.Save.Resized = renames_;
    Close();
}

void CharacterWindow::Button3Click() { Close(); }

void CharacterWindow::Button4Click() {
    StepSearch(ListBox2, Edit20.Text(), heroSearchPos_);
    ListBox2Click();
}

void CharacterWindow::Button5Click() { openEquipment_(shown_, HeroRowText(shown_)); }

// The hero shown gets the name typed; a name the save cannot hold changes nothing.
void CharacterWindow::Button6Click() {
    Worded(About(Label26, shown_), Names(), [&] { RenameHero(state_.Save, renames_, shown_, SystemCodePage().ToUtf8(Edit25.Text())); });
    ListBox2.Items().SetRow(RowOfHero(shown_), HeroRowText(shown_));
    Edit25.SetText(HeroNameText(shown_));
}

void CharacterWindow::Edit20Change() { heroSearchPos_ = 0; }

}  // namespace vantorel

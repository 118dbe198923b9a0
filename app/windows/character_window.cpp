/*
 * A window that edits heroes' values in per-hero buffers and writes them into the editor's save
 * state only when Confirm is pressed. FormShow clears the buffers and rebuilds the hero rows, the
 * offered skills and the player variables. Picking another hero first keeps the shown hero's typed
 * texts (KeepShownEdits), then ShowHero fills the controls from the new hero's buffer. EditsOf
 * creates that buffer from the stored character the first time the hero is touched. Renames go
 * into renames_, a copy of the save's Resized names that ConfirmClick copies back.
 */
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

// fieldLabels_[i] names field i in error messages, so both lists keep the same field order: the
// values, then face, then relation. Each player variable starts with index -1, meaning no
// variable, until FormShow looks it up.
CharacterWindow::CharacterWindow(EditorState& state, const RowList& troopNames,
               std::function<void(std::int32_t, const std::string&)> openEquipment)
    : state_(state),
      troopNames_(troopNames),
      openEquipment_(std::move(openEquipment)),
      fieldEdits_{&goldEdit, &experienceEdit, &healthEdit, &levelEdit, &skillPointsEdit, &attributePointsEdit,
                  &proficiencyPointsEdit, &strengthEdit, &agilityEdit, &intelligenceEdit, &charismaEdit, &oneHandedEdit,
                  &twoHandedEdit, &polearmsEdit, &archeryEdit, &crossbowsEdit, &throwingEdit, &firearmsEdit, &faceEdit,
                  &relationEdit},
      fieldLabels_{&goldLabel, &experienceLabel, &healthLabel, &levelLabel, &skillPointsLabel, &attributePointsLabel,
                   &proficiencyPointsLabel, &strengthLabel, &agilityLabel, &intelligenceLabel, &charismaLabel,
                   &oneHandedLabel, &twoHandedLabel, &polearmsLabel, &archeryLabel, &crossbowsLabel, &throwingLabel,
                   &firearmsLabel, &faceLabel, &relationLabel},
      playerVariables_{{{&honourLabel, &honourEdit, -1, {}}, {&rightToRuleLabel, &rightToRuleEdit, -1, {}}}} {
    // Lists every control of the window so that ApplyDesign can give each one its place, size,
    // caption, font and tab order from CharacterWindowDesign.
    controls_ = {&goldLabel, &experienceLabel, &healthLabel, &levelLabel, &skillPointsLabel, &attributePointsLabel,
                 &proficiencyPointsLabel, &strengthLabel, &agilityLabel, &intelligenceLabel, &charismaLabel,
                 &oneHandedLabel, &twoHandedLabel, &polearmsLabel, &archeryLabel, &crossbowsLabel, &throwingLabel,
                 &firearmsLabel, &skillsLabel, &skillLevelLabel, &heroesLabel, &relationLabel, &goldEdit,
                 &experienceEdit, &healthEdit, &levelEdit, &skillPointsEdit, &attributePointsEdit,
                 &proficiencyPointsEdit, &strengthEdit, &agilityEdit, &intelligenceEdit, &charismaEdit, &oneHandedEdit,
                 &twoHandedEdit, &polearmsEdit, &archeryEdit, &crossbowsEdit, &throwingEdit, &firearmsEdit,
                 &skillLevelEdit, &heroSearchEdit, &relationEdit, &skillList, &heroList, &applySkill, &confirm,
                 &cancel, &findHero, &showEquipment, &honourLabel, &rightToRuleLabel, &faceLabel,
                 &honourEdit, &rightToRuleEdit, &faceEdit, &nameLabel, &nameEdit, &renameHero};
    ApplyDesign(CharacterWindowDesign(), controls_);
    // Both list boxes get the design's horizontal extent, so rows wider than the box can be
    // scrolled sideways.
    for (ListBox* list : {&skillList, &heroList}) list->SetHorizontalExtent(CharacterWindowDesign().listHorizontalExtent);
    skillList.OnClick = [this] { SkillListClick(); };
    heroList.OnClick = [this] { HeroListClick(); };
    applySkill.OnClick = [this] { ApplySkillClick(); };
    confirm.OnClick = [this] { ConfirmClick(); };
    cancel.OnClick = [this] { CancelClick(); };
    findHero.OnClick = [this] { FindHeroClick(); };
    showEquipment.OnClick = [this] { ShowEquipmentClick(); };
    renameHero.OnClick = [this] { RenameHeroClick(); };
    heroSearchEdit.OnChange = [this] { HeroSearchEditChange(); };
}

const FormDesign& CharacterWindow::Design() const { return CharacterWindowDesign(); }

// The player by his troop's identifier and his own name; a hero renamed here by his new
// name, as the next load names him.
std::string CharacterWindow::HeroRowText(std::int32_t troop) const {
    // Only troop 0 asks for the player's name. If that name comes back empty, the player falls
    // through to the rename lookup and the plain troop row, like any other hero.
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
    // For troop 0 the subject stays empty, so a message about the player carries only the field's
    // caption.
    return {caption.Caption(), troop == 0 ? std::string() : std::string(Trim(HeroRowText(troop)))};
}

// Gives -1 when the troop has no row in the list.
int CharacterWindow::RowOfHero(std::int32_t troop) const {
    const auto at = std::find(rowHero_.begin(), rowHero_.end(), troop);
    return at == rowHero_.end() ? -1 : static_cast<int>(at - rowHero_.begin());
}

// Every showing starts afresh. Typed texts from an earlier showing are dropped, and the renames
// restart from the save's own names.
void CharacterWindow::FormShow() {
    edits_.clear();
    renames_ = state_.Save.Resized;
    heroSearchPos_ = 0;
    rowHero_ = HeroListOrder(state_.Save.Layout, state_.Save.Stream.Bytes());
    RowList& heroRows = heroList.Items();
    heroRows.Clear();
    heroRows.Reserve(rowHero_.size());
    for (const std::int32_t troop : rowHero_) heroRows.SetRow(heroRows.Count(), HeroRowText(troop));
    rowSkill_.clear();
    // Only active skills among the first min(Skills.size(), kSkillCount) get a row. rowSkill_[row]
    // holds the skill index of that row.
    const int offered = std::min(static_cast<int>(state_.Skills.size()), kSkillCount);
    for (int s = 0; s < offered; ++s)
        if (state_.Skills[static_cast<std::size_t>(s)].Active()) rowSkill_.push_back(s);
    for (std::size_t v = 0; v < playerVariables_.size(); ++v) {
        PlayerVariable& variable = playerVariables_[v];
        variable.index = state_.NamedVariable(kPlayerVariables[v].Name);
        // A variable the module does not name keeps index -1 and an empty text. It is never shown
        // and never stored.
        variable.text = variable.index < 0 ? std::string() : IntToStr(GlobalValue(state_.Save.Globals, variable.index));
    }
    heroList.SetItemIndex(0);
    // ShowHero takes a troop, not a row, so this shows the player, troop 0.
    ShowHero(0);
}

// The stored character is the baseline. EditsOf copies it into a new buffer, and CheckEdits
// compares against it to skip unchanged fields.
const Character& CharacterWindow::Stored(std::int32_t troop) { return HeroCharacter(state_.Save, troop, [] {}); }

CharacterWindow::HeroEdits& CharacterWindow::EditsOf(std::int32_t troop) {
    // try_emplace makes the buffer only on a hero's first access, seeded from the stored texts and
    // skill levels. Later calls return the same buffer, with whatever was typed since.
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
    // The player variables are read only while the player is shown, because ShowPlayerVariables
    // hides and blanks their edits for any other hero.
    if (shown_ == 0)
        for (PlayerVariable& variable : playerVariables_) variable.text = variable.edit->Text();
}

// The player's variables the module names, only while the player is shown.
void CharacterWindow::ShowPlayerVariables() {
    for (PlayerVariable& variable : playerVariables_) {
        // The two rows show only for the player, and only when the module names the variable. A
        // hidden edit is emptied.
        const bool shown = shown_ == 0 && variable.index >= 0;
        variable.label->SetVisible(shown);
        variable.edit->SetVisible(shown);
        variable.edit->SetText(shown ? variable.text : std::string());
    }
}

// Checks every variable first: an error leaves them all as they were.
void CharacterWindow::StorePlayerVariables() {
    // The first loop parses all values before the second writes any. A throwing Worded call
    // therefore leaves every global variable untouched. A variable with index -1 keeps 0 here and
    // is skipped by both loops.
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
    // EditsOf runs before the skill rows are built. SkillRowText and SkillListClick use
    // edits_.at(shown_), which needs the shown hero's buffer to exist already.
    const HeroEdits& edits = EditsOf(troop);
    for (int i = 0; i < kHeroFields; ++i) FieldEdit(i).SetText(edits.texts[static_cast<std::size_t>(i)]);
    // The relation to the player, for every hero but the player and where the record has it.
    const bool related = Stored(troop).Has(kRelationField);
    relationLabel.SetVisible(related);
    relationEdit.SetVisible(related);
    nameEdit.SetText(HeroNameText(troop));
    ShowPlayerVariables();
    RowList& skillRows = skillList.Items();
    skillRows.Clear();
    for (const int s : rowSkill_) skillRows.SetRow(skillRows.Count(), SkillRowText(s));
    skillList.SetItemIndex(0);
    SkillListClick();
}

std::string CharacterWindow::SkillRowText(int skill) const {
    const int level = edits_.at(shown_).levels[static_cast<std::size_t>(skill)];
    // Row text is the skill's name, two blanks, then level/limit. For example, level 3 with a
    // limit of 10 gives "name  3/10". The level comes from the shown hero's buffer.
    return state_.SkillNames.Row(skill) + "  " + IntToStr(level) + "/" + IntToStr(SkillLimit(state_.Skills, skill));
}

int CharacterWindow::SelectedSkill() const {
    const int row = skillList.ItemIndex();
    // -1 when no skill row is selected.
    return row < 0 ? -1 : SkillOfRow(row);
}

void CharacterWindow::SkillListClick() {
    const int skill = SelectedSkill();
    skillLevelEdit.SetText(skill < 0 ? std::string() : IntToStr(edits_.at(shown_).levels[static_cast<std::size_t>(skill)]));
}

void CharacterWindow::HeroListClick() {
    const int row = heroList.ItemIndex();
    // Clicking the shown hero's row again returns at once, so the skill list and its selection are
    // not rebuilt.
    if (row < 0 || HeroOfRow(row) == shown_) return;
    KeepShownEdits();
    ShowHero(HeroOfRow(row));
}

void CharacterWindow::ApplySkillClick() {
    const int skill = SelectedSkill();
    if (skill < 0) return;
    const MessageAbout about{skillLevelLabel.Caption(), std::string(Trim(state_.SkillNames.Row(skill)))};
    const std::int32_t level = Worded(about, Names(), StrToInt, skillLevelEdit.Text());
    // The typed level must lie in 0..SkillLimit. With a limit of 10, a typed 12 throws a message
    // giving the range 0 to 10.
    if (level < 0 || level > SkillLimit(state_.Skills, skill))
        throw EditorError(WindowMessage(OutOfRange(skillLevelEdit.Text(), 0, SkillLimit(state_.Skills, skill)), about, Names()));
    // Only the buffer and the row change here. The stored character gets the level on Confirm.
    edits_.at(shown_).levels[static_cast<std::size_t>(skill)] = level;
    skillList.Items().SetRow(skillList.ItemIndex(), SkillRowText(skill));
}

// Throws the first error of the hero's changed fields, naming a hero other than the player.
void CharacterWindow::CheckEdits(std::int32_t troop, const HeroEdits& edits) {
    const Character& stored = Stored(troop);
    for (int i = 0; i < kHeroFields; ++i) {
        const std::string& text = edits.texts[static_cast<std::size_t>(i)];
        // Unchanged texts and fields the record lacks are skipped, so a stored value that would
        // fail its check blocks nothing unless it is edited.
        if (!stored.Has(i) || text == stored.FieldText[static_cast<std::size_t>(i)]) continue;
        Worded(About(*fieldLabels_[static_cast<std::size_t>(i)], troop), Names(), CheckCharacterField, stored, i, text);
    }
}

// Every hero's changed fields are checked, in the list's order, and the first error is
// shown with that hero in the window, which stays open. Only when all pass do the values
// of every hero reach the editor's state.
void CharacterWindow::ConfirmClick() {
    // Keeps the shown hero's current texts first, so they are checked too. Heroes never opened
    // have no buffer and are skipped.
    KeepShownEdits();
    for (const std::int32_t troop : rowHero_) {
        const auto edits = edits_.find(troop);
        if (edits == edits_.end()) continue;
        try {
            CheckEdits(troop, edits->second);
        } catch (const EditorError&) {
            // Before rethrowing, the failing hero is selected and shown, so the message and its
            // field are seen together.
            if (troop != shown_) {
                heroList.SetItemIndex(RowOfHero(troop));
                ShowHero(troop);
            }
            throw;
        }
    }
    try {
        // Player variables are checked after every hero has passed. A failure here switches the
        // window to the player.
        StorePlayerVariables();
    } catch (const EditorError&) {
        if (shown_ != 0) {
            heroList.SetItemIndex(RowOfHero(0));
            ShowHero(0);
        }
        throw;
    }
    // Runs only after every check has passed. For each buffered hero, the fields its record has
    // take the buffered texts, and the skill levels are replaced as a whole.
    for (const auto& [troop, edits] : edits_) {
        Character& stored = HeroCharacter(state_.Save, troop, [] {});
        for (int i = 0; i < kHeroFields; ++i)
            if (stored.Has(i)) stored.FieldText[static_cast<std::size_t>(i)] = edits.texts[static_cast<std::size_t>(i)];
        stored.SkillLevel = edits.levels;
    }
    // The window's rename set replaces state_.Save.Resized only here.
    state_.Save.Resized = renames_;
    Close();
}

void CharacterWindow::CancelClick() { Close(); }

void CharacterWindow::FindHeroClick() {
    // StepSearch moves through heroList from heroSearchPos_. HeroListClick then shows the hero of
    // whichever row is now selected.
    StepSearch(heroList, heroSearchEdit.Text(), heroSearchPos_);
    HeroListClick();
}

void CharacterWindow::ShowEquipmentClick() { openEquipment_(shown_, HeroRowText(shown_)); }

// The hero shown gets the name typed; a name the save cannot hold changes nothing.
void CharacterWindow::RenameHeroClick() {
    // The typed name is converted from the code page to UTF-8 first. If RenameHero throws, Worded
    // passes the error on and the two lines below never run.
    Worded(About(nameLabel, shown_), Names(), [&] { RenameHero(state_.Save, renames_, shown_, SystemCodePage().ToUtf8(nameEdit.Text())); });
    // The hero's row and name edit are redrawn from renames_, so they show the name as the next
    // load will give it.
    heroList.Items().SetRow(RowOfHero(shown_), HeroRowText(shown_));
    nameEdit.SetText(HeroNameText(shown_));
}

// New search text restarts the search from the top of the list.
void CharacterWindow::HeroSearchEditChange() { heroSearchPos_ = 0; }

}  // namespace vantorel

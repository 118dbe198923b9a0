/*
 * Edits the player's character through copies, so nothing reaches the editor's state until 确定.
 * FormShow loads the field texts and skill levels into the edits and into levels_, and lists only
 * the active skills. rowSkill_ maps each list row back to its skill index. Button1 changes one
 * level in levels_ after checking it against SkillLimit. Button2 checks every changed field, then
 * writes all fields and levels together.
 */
#include "app/Unit2.h"

#include "app/Unit1.h"
#include "app/form2_design.h"
#include "app/form_setup.h"
#include "text/cptext.h"
#include "text/error.h"
#include "text/integer.h"

#include <algorithm>

namespace vantorel {

// A skill's highest allowed level. A skill index past the module's definitions gets 0, and the
// maximum is kept within 0 to kHighestSkillLevel, so a definition whose maximum is negative also
// yields 0.
int SkillLimit(int skill) {
    const std::vector<SkillDefinition>& skills = Unit1State().Skills;
    const int maximum = skill < static_cast<int>(skills.size()) ? skills[static_cast<std::size_t>(skill)].maximum : 0;
    return std::clamp(maximum, 0, kHighestSkillLevel);
}

TForm2::TForm2()
    : fieldEdits_{&Edit1, &Edit2,  &Edit3,  &Edit4,  &Edit5,  &Edit6,  &Edit7,  &Edit8,  &Edit9,
                  &Edit10, &Edit11, &Edit12, &Edit13, &Edit14, &Edit15, &Edit16, &Edit17, &Edit18} {
    controls_ = {&Label1,  &Label2,  &Label3,  &Label4,  &Label5,  &Label6,  &Label7,  &Label8,  &Label9,  &Label10,
                 &Label11, &Label12, &Label13, &Label14, &Label15, &Label16, &Label17, &Label18, &Label19, &Label20,
                 &Edit1,   &Edit2,   &Edit3,   &Edit4,   &Edit5,   &Edit6,   &Edit7,   &Edit8,   &Edit9,   &Edit10,
                 &Edit11,  &Edit12,  &Edit13,  &Edit14,  &Edit15,  &Edit16,  &Edit17,  &Edit18,  &Edit19,  &ListBox1,
                 &Button1, &Button2, &Button3};
    ApplyDesign(Form2Design(), controls_);
    ListBox1.SetHorizontalExtent(Form2Design().listHorizontalExtent);
    ListBox1.OnClick = [this] { ListBox1Click(); };
    Button1.OnClick = [this] { Button1Click(); };
    Button2.OnClick = [this] { Button2Click(); };
    Button3.OnClick = [this] { Button3Click(); };
}

const FormDesign& TForm2::Design() const { return Form2Design(); }

void TForm2::FormShow() {
    const Character& player = Unit1State().Save.Player;
    // Every field edit is refilled from the stored texts on each show, so values typed before a 取消
    // do not survive to the next opening.
    for (int i = 0; i < kCharacterFields; ++i) FieldEdit(i).SetText(player.FieldText[static_cast<std::size_t>(i)]);
    levels_ = player.SkillLevel;
    rowSkill_.clear();
    ListBox1.Items().Clear();
    const std::vector<SkillDefinition>& skills = Unit1State().Skills;
    const int offered = std::min(static_cast<int>(skills.size()), kSkillCount);
    // Only the first min(definitions, kSkillCount) skills can be listed, since levels_ holds
    // kSkillCount entries. Setting the row at Count() appends it, so the list rows stay in step
    // with rowSkill_.
    for (int s = 0; s < offered; ++s) {
        if (!skills[static_cast<std::size_t>(s)].Active()) continue;
        rowSkill_.push_back(s);
        ListBox1.Items().SetRow(ListBox1.Items().Count(), SkillRowText(s));
    }
    ListBox1.SetItemIndex(0);
    ListBox1Click();
}

std::string TForm2::SkillRowText(int skill) const {
    return Unit1State().SkillNames.Row(skill) + "  " + IntToStr(levels_[static_cast<std::size_t>(skill)]) + "/" +
           IntToStr(SkillLimit(skill));
}

int TForm2::SelectedSkill() const {
    const int row = ListBox1.ItemIndex();
    return row < 0 ? -1 : SkillOfRow(row);
}

void TForm2::ListBox1Click() {
    const int skill = SelectedSkill();
    Edit19.SetText(skill < 0 ? std::string() : IntToStr(levels_[static_cast<std::size_t>(skill)]));
}

void TForm2::Button1Click() {
    const int skill = SelectedSkill();
    if (skill < 0) return;
    const std::int32_t level = StrToInt(Edit19.Text());
    // The check runs before levels_ changes, so a refused level leaves the stored level and the
    // row text as they were.
    if (level < 0 || level > SkillLimit(skill))
        throw EditorError(std::string(Trim(Unit1State().SkillNames.Row(skill))) + " must be from 0 to " + IntToStr(SkillLimit(skill)) +
                          ", not " + Edit19.Text());
    levels_[static_cast<std::size_t>(skill)] = level;
    ListBox1.Items().SetRow(ListBox1.ItemIndex(), SkillRowText(skill));
}

// Every changed field is checked in order and the first error is shown; the window stays
// open. Only when all pass do the values reach the editor's state.
void TForm2::Button2Click() {
    Character& player = Unit1EditedState().Save.Player;
    for (int i = 0; i < kCharacterFields; ++i) {
        const std::string& text = FieldEdit(i).Text();
        // Only fields whose text differs from the stored one are checked; an unchanged field
        // passes as it stands.
        if (text != player.FieldText[static_cast<std::size_t>(i)]) CheckCharacterField(player, i, text);
    }
    // Reached only if no check above threw. The unchanged fields are written back as they were,
    // and the skill levels edited with Button1 are stored at the same time.
    for (int i = 0; i < kCharacterFields; ++i) player.FieldText[static_cast<std::size_t>(i)] = FieldEdit(i).Text();
    player.SkillLevel = levels_;
    Close();
}

// Closes without writing: the edits and levels_ are dropped and read again at the next FormShow.
void TForm2::Button3Click() { Close(); }

}  // namespace vantorel

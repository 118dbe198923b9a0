#include "app/windows/factions_design.h"

#include "app/form_parts.h"

#include <string>

namespace vantorel {

namespace {

ControlDesign CaptionLabel(std::string name, int left, int top, int width, std::string caption) {
    return {ControlKind::Label, std::move(name), left, top, width, 20, std::move(caption), Kai()};
}

ControlDesign List(std::string name, int left, int top, int width, int tabOrder) {
    return {ControlKind::ListBox, std::move(name), left, top, width, 300, "", Song(), kLime, tabOrder};
}

// The factions on the left; the relations of the one chosen there on the right, with the
// edit of the chosen pair below them.
void AddLists(std::vector<ControlDesign>& c) {
    c.push_back(CaptionLabel("factionLabel", 16, 18, 72, "阵营"));
    c.push_back(List("factionList", 16, 44, 300, 0));
    c.push_back(CaptionLabel("relationsLabel", 332, 18, 96, "阵营关系"));
    c.push_back(List("relationList", 332, 44, 324, 1));
}

void AddRelationEdit(std::vector<ControlDesign>& c) {
    c.push_back(CaptionLabel("relationLabel", 332, 358, 56, "关系值"));
    c.push_back({ControlKind::Edit, "relationEdit", 392, 356, 65, 21, "", FormFont(), kLime, 2});
    c.push_back(Button("changeRelation", 473, 354, 81, 25, "关系修改", 3));
}

// The name of the faction chosen on the left, under its list.
void AddNameEdit(std::vector<ControlDesign>& c) {
    c.push_back(CaptionLabel("nameLabel", 16, 358, 40, "名字"));
    c.push_back({ControlKind::Edit, "nameEdit", 60, 356, 168, 21, "", FormFont(), kLime, 6});
    c.push_back(Button("renameFaction", 235, 354, 81, 25, "改名", 7));
}

FormDesign MakeDesign() {
    // Centred over Form1, as the character window is, and opaque.
    FormDesign form{"阵营关系", 303, 169, 688, 480, 28, 255, FormFont(), 13, 480, "", {}};
    AddLists(form.controls);
    AddRelationEdit(form.controls);
    AddNameEdit(form.controls);
    form.controls.push_back(Button("confirm", 479, 392, 81, 33, "确定", 4));
    form.controls.push_back(Button("cancel", 575, 392, 81, 33, "取消", 5));
    return form;
}

}  // namespace

const FormDesign& FactionsWindowDesign() {
    static const FormDesign design = MakeDesign();
    return design;
}

}  // namespace vantorel

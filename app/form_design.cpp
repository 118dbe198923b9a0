/*
 * Builds the main window Form1's design once, on the first call of Form1Design. Controls are
 * pushed in order, and the one just pushed is adjusted through c.back() for its font colour, auto
 * size, visibility, read-only state or caption. Labels take the Kai font and lists are lime, while
 * edits take the form's font and an optional colour. The kind windows' buttons come last, from
 * KindWindowButtons; WindowButton gives such buttons one fixed size.
 */
#include "app/form_design.h"

#include "app/form_parts.h"

namespace vantorel {

namespace {

ControlDesign CaptionLabel(std::string name, int left, int top, int width, int height, std::string caption) {
    // Labels take no colour or tab order, leaving ControlDesign's defaults.
    return {ControlKind::Label, std::move(name), left, top, width, height, std::move(caption), Kai()};
}

ControlDesign Edit(std::string name, int left, int top, int width, int height, std::optional<std::uint32_t> color,
                   int tabOrder) {
    // Every edit starts with an empty caption; one that shows text sets it after it is pushed.
    ControlDesign edit{ControlKind::Edit, std::move(name), left, top, width, height, "", FormFont(), color, tabOrder};
    return edit;
}

ControlDesign List(std::string name, int left, int top, int width, int height, FontDesign font, int tabOrder) {
    // Every list is lime; the caller picks the font and tab order.
    return {ControlKind::ListBox, std::move(name), left, top, width, height, "", std::move(font), kLime, tabOrder};
}

FormDesign MakeDesign() {
    FormDesign form{"Form1", 223, 120, 848, 578, 28, 210, FormFont(), 13, 500, "存档|*.sav", {}};
    auto& c = form.controls;
    c.push_back(CaptionLabel("Label1", 16, 427, 65, 25, "箱子号"));
    c.push_back(CaptionLabel("Label2", 16, 451, 65, 25, "物品"));
    c.push_back(CaptionLabel("Label3", 16, 475, 65, 25, "前缀"));
    c.push_back(CaptionLabel("Label5", 632, 147, 73, 21, "人员数量"));
    c.push_back(CaptionLabel("Label6", 481, 183, 80, 28, "部队列表"));
    c.push_back(CaptionLabel("Label7", 480, 43, 81, 22, "玩家卫队"));
    // Label7 alone has its font colour set, to black.
    c.back().font.color = 0x000000;
    c.push_back(CaptionLabel("Label8", 567, 435, 33, 17, "声望"));
    c.push_back({ControlKind::Label, "Label4", 88, 504, 108, 21, "loading..", Li()});
    c.back().autoSize = true;
    c.push_back(CaptionLabel("Label9", 520, 312, 68, 15, "部队查询"));
    c.back().autoSize = true;
    c.push_back(CaptionLabel("Label10", 80, 368, 81, 25, "物品查询"));
    c.push_back(List("ListBox1", 64, 16, 225, 345, Song(), 0));
    c.push_back(List("ListBox2", 16, 16, 41, 401, FormFont(), 1));
    // ListBox2 is laid out but hidden.
    c.back().visible = false;
    c.push_back(Button("Button1", 560, 496, 121, 41, "载入存档", 2));
    c.push_back(Button("Button2", 400, 440, 97, 49, "物品栏修改", 3));
    c.push_back(List("ListBox3", 296, 16, 177, 401, Song(), 4));
    c.push_back(Edit("Edit1", 88, 424, 289, 21, kLime, 5));
    // Edit1 to Edit3 only display text; the user cannot type into them.
    c.back().readOnly = true;
    c.push_back(Edit("Edit2", 88, 448, 289, 21, kLime, 6));
    c.back().readOnly = true;
    c.push_back(Edit("Edit3", 88, 472, 289, 21, kLime, 7));
    c.back().readOnly = true;
    c.push_back(Button("Button3", 696, 496, 121, 41, "保存存档", 8));
    c.push_back(List("ListBox4", 552, 16, 281, 121, FormFont(), 9));
    c.push_back(List("ListBox5", 552, 168, 281, 137, FormFont(), 10));
    c.push_back(Edit("Edit4", 712, 144, 97, 21, kLime, 11));
    // Edit4's text starts as "1".
    c.back().caption = "1";
    c.push_back(Button("Button4", 752, 320, 81, 33, "人员修改", 12));
    c.push_back(Button("Button5", 664, 320, 81, 33, "俘虏收编", 13));
    c.push_back(Edit("Edit5", 608, 432, 89, 21, kLime, 14));
    c.push_back(Button("Button6", 712, 430, 81, 25, "声望修改", 15));
    // Edit6 and Edit7 take no colour, unlike the other edits, which are lime.
    c.push_back(Edit("Edit6", 504, 328, 97, 21, std::nullopt, 16));
    c.push_back(Button("Button7", 608, 328, 41, 25, "搜索", 17));
    c.push_back(Edit("Edit7", 64, 392, 145, 21, std::nullopt, 18));
    c.push_back(Button("Button8", 224, 392, 65, 25, "搜索", 19));
    // Beside the member list, under its caption: a stack added from the troop list, the
    // selected one removed.
    c.push_back(Button("Button13", 478, 72, 68, 29, "添加人员", 25));
    c.push_back(Button("Button14", 478, 106, 68, 29, "删除人员", 26));
    // The buttons of the kinds' windows (人物属性, 阵营关系, 全局变量, 封地, ...).
    for (ControlDesign& button : KindWindowButtons()) c.push_back(std::move(button));
    return form;
}

}  // namespace

ControlDesign WindowButton(std::string name, int left, int top, std::string caption, int tabOrder) {
    // Every window button is 121 by 41; only its place, caption and tab order vary.
    return Button(std::move(name), left, top, 121, 41, std::move(caption), tabOrder);
}

const FormDesign& Form1Design() {
    // A function-local static: built once on the first call, the same object returned after.
    static const FormDesign design = MakeDesign();
    return design;
}

}  // namespace vantorel

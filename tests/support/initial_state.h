#pragma once
// The window's state right after start-up, control by control: what every backend's
// test reads back from its own controls. Texts are UTF-8; lists have no rows.

#include <vector>

namespace vantorel::testing {

struct InitialControl {
    const char* name;
    bool visible;
    bool enabled;
    const char* text;  // caption or text; "" for a list
};

inline const std::vector<InitialControl>& Form1InitialState() {
    static const std::vector<InitialControl> table = {
        {"ListBox1", false, true, ""}, {"ListBox2", false, true, ""}, {"ListBox3", false, true, ""},
        {"ListBox4", false, true, ""}, {"ListBox5", false, true, ""}, {"Label4", false, true, "loading.."},
        {"Edit1", true, true, ""}, {"Edit2", true, true, ""}, {"Edit3", true, true, ""},
        {"Edit4", false, true, ""}, {"Edit5", false, true, "0"}, {"Edit6", false, true, ""}, {"Edit7", false, true, ""},
        {"Button1", true, true, "载入存档"}, {"Button2", true, false, "物品栏修改"}, {"Button3", true, false, "保存存档"},
        {"Button4", true, false, "人员修改"}, {"Button5", false, true, "俘虏收编"}, {"Button6", false, false, "声望修改"},
        {"Button7", false, true, "搜索"}, {"Button8", false, true, "搜索"}, {"Button9", false, true, "人物属性"},
        {"Button10", false, true, "阵营关系"}, {"Button11", false, true, "封地"}, {"Button12", false, true, "全局变量"},
        {"Button13", true, false, "添加人员"}, {"Button14", true, false, "删除人员"},
        {"Label1", true, true, "箱子号"}, {"Label2", true, true, "物品"}, {"Label3", true, true, "前缀"},
        {"Label5", true, true, "人员数量"}, {"Label6", true, true, "部队列表"}, {"Label7", true, true, "玩家卫队"},
        {"Label8", true, true, "声望"}, {"Label9", true, true, "部队查询"}, {"Label10", true, true, "物品查询"},
    };
    return table;
}

}  // namespace vantorel::testing

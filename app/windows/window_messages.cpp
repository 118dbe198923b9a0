/*
 * Words an EditorError's problem as a Chinese message in the code page. Range, number and list
 * problems are phrased from the problem's bounds and value, and refusals by their rule. Troops,
 * items and parties are named through the window's lists and the editor state, falling back to the
 * bare number when no name is found. The EditorError overload, which Worded calls, keeps an
 * error's own text when it carries no problem.
 */
#include "app/windows/window_messages.h"

#include "app/ui_texts.h"
#include "text/cptext.h"
#include "text/integer.h"

#include <array>

namespace vantorel {

namespace {

// The item types in the order of the item kinds' type field.
constexpr std::array<const char*, 21> kItemTypes = {
    "无类型的物品", "马", "单手武器", "双手武器", "长杆武器", "箭", "弩矢", "盾牌", "弓", "弩", "投掷武器",
    "货物", "头部护甲", "身体护甲", "脚部护甲", "手部护甲", "手枪", "火枪", "子弹", "动物", "书",
};

// Converts a UTF-8 literal to the code page the windows show.
std::string Text(const char* utf8) { return CodePageText(utf8); }

std::string RowOrNumber(const RowList* rows, std::int64_t n) {
    // With no list, a negative number, or a number past the list's end, the number itself is
    // shown: item 900 in a 500-row list prints "900".
    if (rows == nullptr || n < 0 || n >= rows->Count()) return IntToStr(n);
    return std::string(Trim(rows->Row(static_cast<int>(n))));
}

std::string TroopName(const ShownNames& names, std::int64_t troop) {
    // The name comes through the editor state rather than the list row alone, so a renamed hero
    // shows the state's name.
    if (names.Troops == nullptr || troop < 0 || troop >= names.Troops->Count()) return IntToStr(troop);
    return std::string(Trim(names.State.TroopName(*names.Troops, static_cast<std::int32_t>(troop))));
}

std::string ItemType(std::int64_t type) {
    // Type codes outside the 21 known types are worded as an item of unknown type.
    const bool known = type >= 0 && static_cast<std::size_t>(type) < kItemTypes.size();
    return Text(known ? kItemTypes[static_cast<std::size_t>(type)] : "未知类型的物品");
}

// "帕 拉 汶的繁荣度", or either alone.
std::string FieldOf(const MessageAbout& about) {
    if (about.Owner.empty()) return about.Field;
    if (about.Field.empty()) return about.Owner;
    return about.Owner + Text("的") + about.Field;
}

std::string Quoted(const std::string& value) { return Text("“") + value + Text("”"); }

std::string RefusalMessage(const Problem& p, const MessageAbout& about, const ShownNames& names) {
    const std::string troop = TroopName(names, p.Troop);
    const std::string newTroop = TroopName(names, p.NewTroop);
    const auto partyId = static_cast<std::int32_t>(p.Party);
    // A negative party means the party is the field's owner. Otherwise the window's own party
    // names are used ahead of the editor's, so a fief renamed in the open window shows its new
    // name.
    const std::string party = p.Party < 0 ? about.Owner : names.Party ? names.Party(partyId) : names.State.PartyName(partyId);
    switch (p.Refusal) {
    case Rule::SecondPlayer:
        return troop + Text("是玩家本人，只在他自己队伍的第一个部队里，别的部队不能是他");
    case Rule::HeroInOneParty:
        return troop + Text("已经是") + party + Text(p.Prisoner ? "的俘虏" : "的成员") +
               Text("：一个英雄至多在一支队伍里，别的部队不能是他");
    case Rule::HeroAlone:
        return troop + Text("是英雄，独自一个部队：数量只能是 1，不能是 ") + p.Value;
    case Rule::HeroToRegular:
        return troop + Text("是英雄，") + newTroop + Text("是普通兵种：部队不能在英雄和普通兵种之间变换");
    case Rule::RegularToHero:
        return troop + Text("是普通兵种，") + newTroop + Text("是英雄：部队不能在英雄和普通兵种之间变换");
    case Rule::HeroStaysPrisoner:
        return troop + Text("是被关押的英雄：英雄不能成为据点驻军的成员，只能仍是俘虏");
    case Rule::HeroNotGarrisonMember:
        return troop + Text("是英雄，不能成为") + party + Text("驻军的成员：请把他加为俘虏");
    case Rule::LordNotHero:
        return troop + Text("不是英雄，不能领有") + party + Text("：据点的领主只能是英雄、玩家或无人");
    case Rule::NoVariablesFile:
        return Text("模组缺少 variables.txt：不知道玩家的王国，不能把据点给玩家");
    case Rule::NoPlayerKingdom:
        return Text("模组的 factions.txt 没有 fac_player_supporters_faction，players_kingdom 也未设定：玩家没有王国，不能把据点给玩家");
    case Rule::FaceCode:
        return FieldOf(about) + Text("应是游戏脸型编辑器显示的脸型代码：64 位十六进制数字（0-9、a-f，大小写均可），前面可带 0x，不能是") +
               Quoted(p.Value);
    case Rule::ItemDoesNotFit:
        return RowOrNumber(names.Items, p.Item) + Text("是") + ItemType(p.ItemType) + Text("，放不进") + FieldOf(about);
    case Rule::SlotKept: return FieldOf(about) + Text("不能修改：它保持存档里的原样");
    case Rule::EmptyName: return FieldOf(about) + Text("不能为空");
    case Rule::NameNotUtf8: return FieldOf(about) + Text("不是有效的文字");
    case Rule::ControlCharacter: return FieldOf(about) + Text("不能含控制字符（第 ") + p.Value + Text(" 字节）");
    case Rule::NameTooLong:
        return FieldOf(about) + Text("按存档的写法有 ") + p.Value + Text(" 字节，最多 ") + p.Highest + Text(" 字节");
    case Rule::None: break;
    }
    // Rule::None gives an empty refusal.
    return {};
}

}  // namespace

std::string WindowMessage(const Problem& p, const MessageAbout& about, const ShownNames& names) {
    // The range is built for every kind, though only some kinds use it: Lowest "0" and Highest
    // "365" give "0 到 365".
    const std::string range = p.Lowest + Text(" 到 ") + p.Highest;
    switch (p.Kind) {
    case ProblemKind::NotAnInteger:
        // An empty Lowest marks an integer with no bounds, so the message leaves the range out.
        if (p.Lowest.empty()) return FieldOf(about) + Text("应是整数，不能是") + Quoted(p.Value);
        return FieldOf(about) + Text("应是 ") + range + Text(" 之间的整数，不能是") + Quoted(p.Value);
    case ProblemKind::NotADecimal: return FieldOf(about) + Text("应是数字（可带小数点），不能是") + Quoted(p.Value);
    case ProblemKind::OutOfRange:
        // LowestExcluded words an open lower bound, for example "greater than 0 and at most 100".
        if (p.LowestExcluded)
            return FieldOf(about) + Text("应大于 ") + p.Lowest + Text(" 且不超过 ") + p.Highest + Text("，不能是 ") + p.Value;
        return FieldOf(about) + Text("应在 ") + range + Text(" 之间，不能是 ") + p.Value;
    case ProblemKind::NotInList: return FieldOf(about) + Text("没有 ") + p.Value + Text("：只有 ") + range;
    // Every refusal ends by saying that nothing was changed.
    case ProblemKind::Refused: return RefusalMessage(p, about, names) + Text("；未作任何修改。");
    case ProblemKind::None: break;
    }
    return {};
}

std::string WindowMessage(const EditorError& error, const MessageAbout& about, const ShownNames& names) {
    // An error without a problem keeps its own what() text.
    if (error.Reason().Kind == ProblemKind::None) return error.what();
    return WindowMessage(error.Reason(), about, names);
}

}  // namespace vantorel

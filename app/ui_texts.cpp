/*
 * Converts the editor's UTF-8 source texts into the system code page. Texts() builds the UiTexts
 * set once, in a function-local static, on its first call, and every later call returns that same
 * object. GameNotFoundMessage is built anew on each call from the folders it is given.
 */
#include "app/ui_texts.h"

#include "platform/host_fs.h"
#include "text/codepage.h"

namespace vantorel {

std::string CodePageText(std::string_view utf8) { return SystemCodePage().FromUtf8(utf8); }

const UiTexts& Texts() {
    // The braced values fill UiTexts in the order its members are declared, so a new member needs
    // its text at the same position here. The three fief kinds keep FiefKind's order.
    static const UiTexts texts{CodePageText("俘虏"), CodePageText("降为俘虏"), CodePageText("俘虏收编"),
                               CodePageText("ok保存成功,请关闭修改器进行游戏"), CodePageText("交战"),
                               {CodePageText("城镇"), CodePageText("城堡"), CodePageText("村庄")},
                               CodePageText("玩家"), CodePageText("无"),
                               CodePageText("设为俘虏"), CodePageText("释放"),
                               CodePageText("Vantorel：没有所选语言的名称文件，名称取自模块文件"),
                               CodePageText("玩家的队伍")};
    return texts;
}

std::string GameNotFoundMessage(const std::vector<std::string>& looked) {
    std::string folders;
    // Each folder goes on its own line, indented two spaces, in the form host::ShownPath gives it.
    for (const std::string& folder : looked) folders += "  " + host::ShownPath(folder) + "\n";
    return CodePageText("未找到游戏：下列文件夹中都没有 Modules/Native。\n"
                        "The game was not found: none of these folders holds Modules/Native.\n\n") +
           folders +
           CodePageText("\n请在终端中用 vantorel --game 游戏文件夹 启动，或将环境变量 VANTOREL_GAME 设为游戏文件夹"
                        "（含 Modules 和 Data 的文件夹）。\n"
                        "Start it from a terminal as vantorel --game DIR, or set the environment variable "
                        "VANTOREL_GAME to the game's install folder (the one with Modules and Data).");
}

}  // namespace vantorel

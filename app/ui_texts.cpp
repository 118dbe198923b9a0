#include "app/ui_texts.h"

#include "text/codepage.h"

namespace vantorel {

std::string CodePageText(std::string_view utf8) { return SystemCodePage().FromUtf8(utf8); }

const UiTexts& Texts() {
    static const UiTexts texts{CodePageText("俘虏"), CodePageText("降为俘虏"), CodePageText("俘虏收编"),
                               CodePageText("ok保存成功,请关闭修改器进行游戏")};
    return texts;
}

}  // namespace vantorel

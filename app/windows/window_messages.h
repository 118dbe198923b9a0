#pragma once
// The messages of the windows over the main one, in the player's language. A refusal
// carries its problem (text/error.h); the window words it in Chinese, naming the field by
// its caption, what the field belongs to and what the rule names by the names the windows
// show. The command line and the main window keep the error's own message.

#include "app/editor_state.h"
#include "text/error.h"
#include "text/row_list.h"

#include <functional>
#include <string>
#include <utility>

namespace vantorel {

// What a message is about, in the code page: the field's caption ("繁荣度") and the name
// of what it belongs to (a fief, a hero, two factions, a quest); either may be empty.
struct MessageAbout {
    std::string Field;
    std::string Owner;
};

// Where a window's names come from: the editor's state (parties, fiefs, renamed heroes)
// and, where the window has them, its troop list and item list (row n names troop or item n)
// and its own names of parties (a fief renamed in it).
struct ShownNames {
    const EditorState& State;
    const RowList* Troops = nullptr;
    const RowList* Items = nullptr;
    std::function<std::string(std::int32_t)> Party = nullptr;
};

// The message of a problem in the window, in the code page.
std::string WindowMessage(const Problem& problem, const MessageAbout& about, const ShownNames& names);
// The message of an error in the window: its problem worded, or its own message when it
// has none.
std::string WindowMessage(const EditorError& error, const MessageAbout& about, const ShownNames& names);

// Runs action with args and gives its result; an EditorError it throws is thrown again
// with the window's message.
template <typename Action, typename... Args>
decltype(auto) Worded(const MessageAbout& about, const ShownNames& names, Action&& action, Args&&... args) {
    try {
        return std::invoke(std::forward<Action>(action), std::forward<Args>(args)...);
    } catch (const EditorError& error) {
        throw EditorError(WindowMessage(error, about, names));
    }
}

}  // namespace vantorel

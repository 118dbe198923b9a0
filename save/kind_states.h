#pragma once
// The state of the kinds of record that keep it by its type rather than as a member of
// SaveData or EditorState: one value of each type, made empty on first use, so that a new
// kind adds no member to either.

#include <any>
#include <map>
#include <typeindex>
#include <typeinfo>

namespace vantorel {

class KindStates {
public:
    // The value of type T, made empty on first use.
    template <class T>
    T& Of() {
        std::any& state = states_[std::type_index(typeid(T))];
        if (!state.has_value()) state = T{};
        return std::any_cast<T&>(state);
    }

    // The value of type T; an empty one when none was made.
    template <class T>
    const T& Of() const {
        static const T empty{};
        const auto found = states_.find(std::type_index(typeid(T)));
        return found == states_.end() ? empty : std::any_cast<const T&>(found->second);
    }

private:
    std::map<std::type_index, std::any> states_;
};

}  // namespace vantorel

#include "app/editor_state.h"

#include "catalog/variable_names.h"
#include "save/character.h"

#include <algorithm>

namespace vantorel {

int EditorState::SkillLimit(int skill) const {
    const int maximum = skill >= 0 && skill < static_cast<int>(Skills.size()) ? Skills[static_cast<std::size_t>(skill)].maximum : 0;
    return std::clamp(maximum, 0, kHighestSkillLevel);
}

int EditorState::NamedVariable(std::string_view name) const {
    const auto k = FindVariable(VariableNames, name);
    return k ? static_cast<int>(*k) : -1;
}

}  // namespace vantorel

#include "app/editor_state.h"

#include "catalog/variable_names.h"

namespace vantorel {

int EditorState::NamedVariable(std::string_view name) const {
    const auto k = FindVariable(VariableNames, name);
    return k ? static_cast<int>(*k) : -1;
}

}  // namespace vantorel

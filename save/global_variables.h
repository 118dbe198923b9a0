#pragma once
// The save's global variables: num_global_variables signed 64-bit values, one after
// another where the walk records them. The save holds no names for them; the module's
// variables file does (catalog/variable_names.h). An edit sets a value in place.

#include "save/region.h"
#include "save/save_layout.h"
#include "save/save_stream.h"
#include "text/pump.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace vantorel {

struct GlobalVariables {
    bool Offered = false;    // only a save whose structure was recognised has them
    std::int32_t FirstPos = 0;  // value 0
    std::vector<std::uint8_t> ValueBytes;  // value k at 8 * k, as read or as set
    std::vector<bool> Set;                 // per value: an edit gave it its bytes

    int Count() const { return static_cast<int>(Set.size()); }
};

// Reads every value where the layout puts them.
void LoadGlobalVariables(SaveStream& stream, const SaveLayout& layout, GlobalVariables& globals, const Pump& pump);
// Value k, below Count().
std::int64_t GlobalValue(const GlobalVariables& globals, int k);
// Throws an error naming the count for a value the save does not hold.
void CheckGlobalIndex(const GlobalVariables& globals, std::int64_t k);
// The value a text typed for the variable named what gives: a signed 64-bit integer,
// decimal or hexadecimal; throws an error naming what and the range for any other text.
std::int64_t GlobalValueOf(std::string_view what, std::string_view text);
// Checks k, then gives value k its bytes; a value that already holds them keeps them.
void SetGlobalVariable(GlobalVariables& globals, int k, std::int64_t value);
// Every value an edit set, where it lies, named after its index.
std::vector<EditedRegion> GlobalVariableRegions(const GlobalVariables& globals);

}  // namespace vantorel

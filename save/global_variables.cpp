#include "save/global_variables.h"

#include "text/error.h"
#include "text/integer.h"

#include <cstring>
#include <limits>
#include <span>

namespace vantorel {

namespace {

constexpr std::size_t kValueSize = 8;

std::span<const std::uint8_t> ValueSpan(const GlobalVariables& globals, int k) {
    return std::span(globals.ValueBytes).subspan(kValueSize * static_cast<std::size_t>(k), kValueSize);
}

}  // namespace

void LoadGlobalVariables(SaveStream& stream, const SaveLayout& layout, GlobalVariables& globals, const Pump& pump) {
    globals = GlobalVariables{};
    globals.FirstPos = layout.GlobalVariables.SlotPos(0);
    globals.ValueBytes.resize(kValueSize * static_cast<std::size_t>(layout.GlobalVariables.Count));
    globals.Set.assign(static_cast<std::size_t>(layout.GlobalVariables.Count), false);
    // Value by value: 2,048 of them in a Warband save.
    for (std::size_t k = 0; k < globals.ValueBytes.size(); k += kValueSize)
        ReadField(stream, globals.FirstPos + static_cast<std::int32_t>(k), std::span(globals.ValueBytes).subspan(k, kValueSize), pump);
    globals.Offered = true;
}

std::int64_t GlobalValue(const GlobalVariables& globals, int k) {
    std::int64_t value;
    std::memcpy(&value, ValueSpan(globals, k).data(), kValueSize);
    return value;
}

void CheckGlobalIndex(const GlobalVariables& globals, std::int64_t k) {
    if (k >= 0 && k < globals.Count()) return;
    throw EditorError("There is no global variable " + IntToStr(k) + " in this save: it holds " +
                      IntToStr(globals.Count()) + ", numbered from 0 to " + IntToStr(globals.Count() - 1));
}

std::int64_t GlobalValueOf(std::string_view what, std::string_view text) {
    try {
        return StrToInt64(text);
    } catch (const EditorError&) {
        throw EditorError(std::string(what) + " must be a whole number from " +
                          IntToStr(std::numeric_limits<std::int64_t>::min()) + " to " +
                          IntToStr(std::numeric_limits<std::int64_t>::max()) + ", not " + std::string(text),
                          {.Kind = ProblemKind::NotAnInteger, .Value = std::string(text),
                           .Lowest = IntToStr(std::numeric_limits<std::int64_t>::min()),
                           .Highest = IntToStr(std::numeric_limits<std::int64_t>::max())});
    }
}

void SetGlobalVariable(GlobalVariables& globals, int k, std::int64_t value) {
    CheckGlobalIndex(globals, k);
    if (GlobalValue(globals, k) == value) return;
    std::memcpy(globals.ValueBytes.data() + kValueSize * static_cast<std::size_t>(k), &value, kValueSize);
    globals.Set[static_cast<std::size_t>(k)] = true;
}

std::vector<EditedRegion> GlobalVariableRegions(const GlobalVariables& globals) {
    std::vector<EditedRegion> regions;
    for (int k = 0; k < globals.Count(); ++k)
        if (globals.Set[static_cast<std::size_t>(k)])
            regions.push_back({"global variable " + IntToStr(k), globals.FirstPos + static_cast<std::int32_t>(kValueSize) * k,
                               ValueSpan(globals, k)});
    return regions;
}

}  // namespace vantorel

#pragma once
// Names the cases of a parameterised test after the name field of each case.

#include <string>

namespace vantorel::testing {

inline constexpr auto CaseName = [](const auto& testParam) { return std::string(testParam.param.name); };

}  // namespace vantorel::testing

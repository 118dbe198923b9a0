#include "tests/support/saved_bytes.h"

#include <algorithm>

namespace vantorel::testing {

std::vector<std::int32_t> ChangedBytes(std::string_view before, std::string_view after) {
    std::vector<std::int32_t> changed;
    const std::size_t size = std::max(before.size(), after.size());
    for (std::size_t i = 0; i < size; ++i)
        if (i >= before.size() || i >= after.size() || before[i] != after[i]) changed.push_back(static_cast<std::int32_t>(i));
    return changed;
}

std::uint32_t Uint32At(std::string_view bytes, std::int32_t offset) {
    std::uint32_t value = 0;
    for (int k = 3; k >= 0; --k) value = value << 8 | static_cast<unsigned char>(bytes.at(static_cast<std::size_t>(offset + k)));
    return value;
}

}  // namespace vantorel::testing

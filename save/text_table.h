#pragma once
// A fixed table of texts indexed from 1, as the decoded save values are kept.

#include <array>
#include <cstddef>
#include <string>

namespace vantorel {

template <std::size_t N>
class TextTable {
public:
    static constexpr int kSize = static_cast<int>(N);

    std::string& operator[](int k) { return texts_.at(static_cast<std::size_t>(k - 1)); }
    const std::string& operator[](int k) const { return texts_.at(static_cast<std::size_t>(k - 1)); }

private:
    std::array<std::string, N> texts_{};
};

}  // namespace vantorel

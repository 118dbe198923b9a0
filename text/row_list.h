#pragma once
// An ordered list of texts: the rows of a list box, which the catalogue stages also use
// as line buffers. Row i is written in place when it exists and appended when i equals
// the number of rows.

#include <cstdint>
#include <string>
#include <vector>

namespace vantorel {

class RowList {
public:
    int Count() const { return static_cast<int>(rows_.size()); }
    // Throws "List index out of bounds (i)" for a row that does not exist.
    const std::string& Row(int i) const;
    void SetRow(int i, std::string text);
    void Clear();
    void Assign(std::vector<std::string> rows);
    // Makes room for this many rows in all, so that filling the list moves no row.
    void Reserve(std::size_t rows) { rows_.reserve(rows); }
    const std::vector<std::string>& Rows() const { return rows_; }

    // Grows with every change, so that a window showing the rows knows when to refresh.
    std::uint64_t Revision() const { return revision_; }

private:
    std::vector<std::string> rows_;
    std::uint64_t revision_ = 0;
};

}  // namespace vantorel

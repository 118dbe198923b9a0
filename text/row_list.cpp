#include "text/row_list.h"

#include "text/error.h"

namespace vantorel {

const std::string& RowList::Row(int i) const {
    if (i < 0 || i >= Count()) throw ListIndexError(i);
    return rows_[static_cast<std::size_t>(i)];
}

void RowList::SetRow(int i, std::string text) {
    if (i == Count()) rows_.push_back(std::move(text));
    else if (i >= 0 && i < Count()) rows_[static_cast<std::size_t>(i)] = std::move(text);
    else throw ListIndexError(i);
    ++revision_;
}

void RowList::Clear() {
    rows_.clear();
    ++revision_;
}

void RowList::Assign(std::vector<std::string> rows) {
    rows_ = std::move(rows);
    ++revision_;
}

}  // namespace vantorel

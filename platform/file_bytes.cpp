#include "platform/file_bytes.h"

#include "platform/host_files.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace vantorel::host {

FileBytes::FileBytes(std::string_view bytes) {
    Reserve(bytes.size());
    std::copy(bytes.begin(), bytes.end(), Spare().begin());
    Commit(bytes.size());
}

void FileBytes::Reserve(std::size_t capacity) {
    if (capacity <= capacity_) return;
    std::unique_ptr<char[], Free> block(AllocateFileBlock(capacity));
    if (!block) throw std::bad_alloc();
    if (size_ != 0) std::memcpy(block.get(), data_.get(), size_);
    data_ = std::move(block);
    capacity_ = capacity;
}

void FileBytes::GrowTo(std::size_t size) {
    if (size <= size_) return;
    Reserve(std::max(size, 2 * capacity_));
    std::memset(data_.get() + size_, 0, size - size_);
    size_ = size;
}

void FileBytes::Free::operator()(char* block) const { FreeFileBlock(block); }

}  // namespace vantorel::host

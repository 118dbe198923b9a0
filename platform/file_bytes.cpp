#include "platform/file_bytes.h"

#include "platform/host_files.h"
#include "text/error.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace vantorel::host {

FileBytes::FileBytes(std::string_view bytes) {
    Reserve(bytes.size());
    std::copy(bytes.begin(), bytes.end(), Spare().begin());
    size_ = bytes.size();
}

FileBytes FileBytes::ReadAll(std::size_t expected, std::string_view shownName, const ReadSome& readSome) {
    FileBytes content;
    content.Reserve(expected + kEndProbe);
    for (;;) {
        // A file that grew since it was opened: the block doubles, so that it is copied
        // a few times at most.
        if (content.Spare().empty()) content.Reserve(std::max(content.size_ + kEndProbe, 2 * content.capacity_));
        const std::size_t got = readSome(content.Spare());
        if (got == 0) return content;
        content.size_ += got;
        if (content.size_ >= kLargestFile) throw CannotOpenFile(shownName, kFileTooLarge);
    }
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

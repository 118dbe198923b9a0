#pragma once
// The bytes of a file as read, in one block of memory that the host lays out for a fast
// read: a large file's block lies on huge pages where the host offers them, so reading a
// save costs a few page faults instead of one for every 4 KiB. The block grows at its end.

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <utility>

namespace vantorel::host {

class FileBytes {
public:
    FileBytes() = default;
    // A copy of bytes.
    explicit FileBytes(std::string_view bytes);
    FileBytes(FileBytes&& other) noexcept
        : data_(std::move(other.data_)), size_(std::exchange(other.size_, 0)), capacity_(std::exchange(other.capacity_, 0)) {}
    FileBytes& operator=(FileBytes&& other) noexcept {
        data_ = std::move(other.data_);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        return *this;
    }

    std::string_view View() const { return {data_.get(), size_}; }
    operator std::string_view() const { return View(); }
    char* Data() { return data_.get(); }
    std::size_t Size() const { return size_; }

    // Holds size bytes, the new ones zero; never shrinks.
    void GrowTo(std::size_t size);

    // Reads into the room it is given, up to all of it; returns how many bytes it read,
    // 0 only at the file's end. Throws for a failed read.
    using ReadSome = std::function<std::size_t(std::span<char> room)>;
    // A file of expected bytes (its size when opened) read whole through readSome, and one
    // read more that confirms its end; a file that grew since is read whole too. A file
    // of 2 GiB or more throws the cannot-open error naming it as shownName.
    static FileBytes ReadAll(std::size_t expected, std::string_view shownName, const ReadSome& readSome);

private:
    // Room for capacity bytes in all, the bytes held kept.
    void Reserve(std::size_t capacity);
    // The room after the bytes held.
    std::span<char> Spare() { return {data_.get() + size_, capacity_ - size_}; }

    struct Free {
        void operator()(char* block) const;
    };
    std::unique_ptr<char[], Free> data_;
    std::size_t size_ = 0, capacity_ = 0;
};

}  // namespace vantorel::host

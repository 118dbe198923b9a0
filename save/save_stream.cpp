#include "save/save_stream.h"

#include "platform/host_fs.h"
#include "text/error.h"

#include <algorithm>

namespace vantorel {

void SaveStream::LoadFromFile(std::string_view fileName) {
    bytes_ = host::ReadWholeFile(fileName);
    position_ = 0;
}

void SaveStream::LoadFromBytes(std::string_view bytes) {
    bytes_ = host::FileBytes(bytes);
    position_ = 0;
}

void SaveStream::Read(std::span<std::uint8_t> out) {
    if (position_ < 0 || static_cast<std::size_t>(Size() - position_) < out.size() || position_ > Size())
        throw StreamReadError();
    std::copy_n(Bytes().begin() + position_, out.size(), out.begin());
    position_ += static_cast<std::int32_t>(out.size());
}

std::uint8_t SaveStream::ReadByte() {
    std::uint8_t byte;
    Read(std::span(&byte, 1));
    return byte;
}

void SaveStream::Write(std::span<const std::uint8_t> in) {
    if (position_ < 0) throw StreamWriteError();
    const std::size_t end = static_cast<std::size_t>(position_) + in.size();
    bytes_.GrowTo(end);
    std::copy(in.begin(), in.end(), bytes_.Data() + position_);
    position_ = static_cast<std::int32_t>(end);
}

void SaveStream::WriteByte(std::uint8_t byte) { Write(std::span(&byte, 1)); }

void SaveStream::Release() {
    bytes_ = {};
    position_ = 0;
}

}  // namespace vantorel

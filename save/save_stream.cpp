#include "save/save_stream.h"

#include "platform/host_fs.h"
#include "text/error.h"

#include <algorithm>

namespace vantorel {

void SaveStream::LoadFromFile(std::string_view fileName) {
    bytes_ = host::ReadWholeFile(fileName);
    fileName_ = fileName;
    position_ = 0;
}

void SaveStream::LoadFromBytes(std::string_view bytes) {
    bytes_ = host::FileBytes(bytes);
    fileName_.clear();
    position_ = 0;
}

EditorError SaveStream::EndsEarly() const {
    return EditorError("The save \"" + host::ShownPath(fileName_) + "\" ends at byte " + std::to_string(Size()) +
                       ", where its structure expects more: it may be cut short.");
}

// A landmark found before a region's length from the start puts that region there.
EditorError SaveStream::BeforeStart() const {
    return EditorError("The save \"" + host::ShownPath(fileName_) + "\" has no byte " + std::to_string(position_) +
                       ": its landmarks place a region before its first byte, so it is damaged or not a save.");
}

void SaveStream::Read(std::span<std::uint8_t> out) {
    const bool inside = position_ >= 0 && position_ <= Size() && static_cast<std::size_t>(Size() - position_) >= out.size();
    if (!inside) throw fileName_.empty() ? StreamReadError() : position_ < 0 ? BeforeStart() : EndsEarly();
    std::copy_n(Bytes().begin() + position_, out.size(), out.begin());
    position_ += static_cast<std::int32_t>(out.size());
}

std::uint8_t SaveStream::ReadByte() {
    std::uint8_t byte;
    Read(std::span(&byte, 1));
    return byte;
}

void SaveStream::Write(std::span<const std::uint8_t> in) {
    if (position_ < 0) throw fileName_.empty() ? StreamWriteError() : BeforeStart();
    const std::size_t end = static_cast<std::size_t>(position_) + in.size();
    bytes_.GrowTo(end);
    std::copy(in.begin(), in.end(), bytes_.Data() + position_);
    position_ = static_cast<std::int32_t>(end);
}

void SaveStream::WriteByte(std::uint8_t byte) { Write(std::span(&byte, 1)); }

void SaveStream::Release() {
    bytes_ = {};
    fileName_.clear();
    position_ = 0;
}

}  // namespace vantorel

#pragma once
// The whole save file held in memory with a current position. Everything the editor
// reads from or changes in the save goes through this image.

#include "platform/file_bytes.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vantorel {

class SaveStream {
public:
    // Replaces the whole content with the bytes of a file; throws the cannot-open error.
    void LoadFromFile(std::string_view fileName);
    void LoadFromBytes(std::string_view bytes);

    std::int32_t Size() const { return static_cast<std::int32_t>(bytes_.Size()); }
    std::int32_t Position() const { return position_; }
    void SetPosition(std::int32_t position) { position_ = position; }

    // Reads out.size() bytes at the position and advances it; "Stream read error" when
    // the position is negative or fewer bytes remain.
    void Read(std::span<std::uint8_t> out);
    std::uint8_t ReadByte();
    // Writes at the position and advances it, growing the image at its end; "Stream
    // write error" at a negative position.
    void Write(std::span<const std::uint8_t> in);
    void WriteByte(std::uint8_t byte);

    std::string_view Bytes() const { return bytes_.View(); }

    void Release();

private:
    host::FileBytes bytes_;
    std::int32_t position_ = 0;
};

}  // namespace vantorel

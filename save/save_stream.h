#pragma once
// The whole save file held in memory with a current position. Everything the editor
// reads from or changes in the save goes through this image.

#include "platform/file_bytes.h"
#include "text/error.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vantorel {

class SaveStream {
public:
    // Replaces the whole content with the bytes of a file; throws the cannot-open error.
    // Reads and writes outside the image then name the file.
    void LoadFromFile(std::string_view fileName);
    void LoadFromBytes(std::string_view bytes);
    // The image keeps its bytes but no longer stands for a file: a missing file's load.
    void ForgetFile() { fileName_.clear(); }

    std::int32_t Size() const { return static_cast<std::int32_t>(bytes_.Size()); }
    std::int32_t Position() const { return position_; }
    void SetPosition(std::int32_t position) { position_ = position; }

    // Reads out.size() bytes at the position and advances it. When the position is
    // negative or fewer bytes remain it throws: for a file's image a sentence naming the
    // file and where it ends, "Stream read error" for an image of no file.
    void Read(std::span<std::uint8_t> out);
    std::uint8_t ReadByte();
    // Writes at the position and advances it, growing the image at its end; at a
    // negative position it throws, naming the file as Read does ("Stream write error"
    // for an image of no file).
    void Write(std::span<const std::uint8_t> in);
    void WriteByte(std::uint8_t byte);

    // The error of a file whose bytes end before its structure does, naming the file.
    EditorError EndsEarly() const;

    std::string_view Bytes() const { return bytes_.View(); }

    void Release();

private:
    EditorError BeforeStart() const;

    host::FileBytes bytes_;
    std::string fileName_;  // the editor path of the file the image holds; empty for none
    std::int32_t position_ = 0;
};

}  // namespace vantorel

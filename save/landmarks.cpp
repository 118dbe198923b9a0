#include "save/landmarks.h"

#include "platform/host_fs.h"
#include "save/save_format.h"
#include "save/save_layout.h"
#include "text/error.h"

#include <array>
#include <cstring>

namespace vantorel {

namespace {

// Every save holds at least the header, the game block and the face key copy and kill
// counts at its end: a shorter file cannot be one, and its landmarks lie outside it.
void RequireCompleteSave(const SaveStream& stream, std::string_view fileName) {
    if (stream.Size() < kSmallestSave)
        throw EditorError("The file \"" + host::ShownPath(fileName) + "\" is not a complete save: it is " +
                          std::to_string(stream.Size()) + " bytes long, and the smallest save is " +
                          std::to_string(kSmallestSave) + " bytes long.");
}

// First p in [from, lastStart] at which the first matchLength bytes of pattern stand.
// Candidates are found with memchr on the pattern byte at keyIndex, a byte that is rare
// in saves, so long runs of zeros cost nothing.
std::optional<std::int32_t> FindPattern(std::string_view bytes, std::int32_t from, std::int32_t lastStart,
                                        std::string_view pattern, std::size_t matchLength, std::size_t keyIndex) {
    if (from < 0) from = 0;
    if (lastStart < from) return std::nullopt;
    const char* data = bytes.data();
    const char key = pattern[keyIndex];
    const char* scan = data + from + keyIndex;
    const char* scanEnd = data + lastStart + keyIndex + 1;
    while (scan < scanEnd) {
        const void* hit = std::memchr(scan, key, static_cast<std::size_t>(scanEnd - scan));
        if (hit == nullptr) return std::nullopt;
        const char* start = static_cast<const char*>(hit) - keyIndex;
        if (std::memcmp(start, pattern.data(), matchLength) == 0) return static_cast<std::int32_t>(start - data);
        scan = static_cast<const char*>(hit) + 1;
    }
    return std::nullopt;
}

}  // namespace

std::int32_t LoadSaveAndFindAnchor(SaveStream& stream, std::string_view fileName) {
    if (!host::FileExists(fileName)) {
        stream.ForgetFile();
        return 0;
    }
    stream.LoadFromFile(fileName);
    RequireCompleteSave(stream, fileName);
    std::array<std::uint8_t, 3> tailKey;
    stream.SetPosition(stream.Size() - 24);
    stream.Read(tailKey);
    stream.SetPosition(0);
    const std::string_view key(reinterpret_cast<const char*>(tailKey.data()), tailKey.size());
    return FindPattern(stream.Bytes(), 0, stream.Size() - 3, key, key.size(), 0).value_or(0);
}

std::optional<std::int32_t> SearchPartyName(const SaveStream& stream) {
    return FindPattern(stream.Bytes(), 0, stream.Size() - 6, kPartyNamePattern, 5, 0);
}

std::optional<std::int32_t> SearchPartyGap(const SaveStream& stream, std::int32_t from) {
    return FindPattern(stream.Bytes(), from, stream.Size() - 15, kPartyGapPattern, 14, 1);
}

std::optional<std::int32_t> FindFaceKeyCopy(const SaveStream& stream) {
    if (stream.Size() < kFaceKeysCopyFromEnd) return std::nullopt;
    const std::int32_t at = stream.Size() - kFaceKeysCopyFromEnd;
    const std::string_view copy = stream.Bytes().substr(static_cast<std::size_t>(at), kFaceKeysCopySize);
    return FindPattern(stream.Bytes(), 0, at, copy, copy.size(), 0);
}

std::int32_t FindPartyName(const SaveStream& stream) { return SearchPartyName(stream).value_or(0); }

std::int32_t FindPartyGap(const SaveStream& stream, std::int32_t from) {
    return SearchPartyGap(stream, from).value_or(0);
}

}  // namespace vantorel

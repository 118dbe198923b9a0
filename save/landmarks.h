#pragma once
// The three byte landmarks from which the editor locates the regions it edits.

#include "save/save_stream.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace vantorel {

// "p_main": only its first five bytes decide a match, the sixth must exist.
inline constexpr std::string_view kPartyNamePattern{"p_main", 6};
// A zero, 10 hex, thirteen zeros: the first fourteen bytes decide, the fifteenth must exist.
inline constexpr std::string_view kPartyGapPattern{"\x00\x10\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 15};

// Loads the file into the image and returns the anchor: the first offset of the three
// bytes found at size - 24. 0 when no such file exists; the image then keeps its content.
// A file shorter than the smallest save is refused, naming it, once it is loaded.
std::int32_t LoadSaveAndFindAnchor(SaveStream& stream, std::string_view fileName);

// Offset of the first party name, 0 when there is none.
std::int32_t FindPartyName(const SaveStream& stream);
// Offset of the first party gap at or after from, 0 when there is none.
std::int32_t FindPartyGap(const SaveStream& stream, std::int32_t from);


// The first occurrence of the face key copy; none in a file shorter than 32 bytes.
std::optional<std::int32_t> FindFaceKeyCopy(const SaveStream& stream);

// The same searches, telling "not found" apart from a match at offset 0.
std::optional<std::int32_t> SearchPartyName(const SaveStream& stream);
std::optional<std::int32_t> SearchPartyGap(const SaveStream& stream, std::int32_t from);

}  // namespace vantorel

/*
 * Writes landmarks into a zeroed buffer through chained setters, each byte bounds-checked by Put.
 * Anchor and PartyGap record the positions from which Slot, RenownMarker, RenownPos, Member and
 * EndMembers derive their offsets, so those two must be called first. StandardSave chains them
 * into the usual test save.
 */
#include "tests/support/landmark_save.h"

#include <stdexcept>

namespace vantorel::testing {

LandmarkSave::LandmarkSave(std::int32_t size) : bytes_(static_cast<std::size_t>(size), '\0') {}

void LandmarkSave::Put(std::int32_t pos, std::uint8_t byte) {
    if (pos < 0 || pos >= static_cast<std::int32_t>(bytes_.size())) throw std::out_of_range("byte outside the save");
    bytes_[static_cast<std::size_t>(pos)] = static_cast<char>(byte);
}

LandmarkSave& LandmarkSave::Bytes(std::int32_t pos, std::initializer_list<std::uint8_t> bytes) {
    for (std::uint8_t byte : bytes) Put(pos++, byte);
    return *this;
}

LandmarkSave& LandmarkSave::Anchor(std::int32_t pos) {
    anchor_ = pos;
    // The tail copy sits 24 bytes before the end; a size under 24 makes this negative and Put
    // throws.
    const auto tail = static_cast<std::int32_t>(bytes_.size()) - 24;
    Bytes(tail, {kKey[0], kKey[1], kKey[2]});
    return Bytes(pos, {kKey[0], kKey[1], kKey[2]});
}

LandmarkSave& LandmarkSave::Slot(int k, std::initializer_list<std::uint8_t> record) {
    // Slots are 8-byte records from 856 bytes before the anchor: with anchor 12000, slot 1 is at
    // 11144 and slot 96 at 11904.
    return Bytes(anchor_ - 856 + 8 * (k - 1), record);
}

LandmarkSave& LandmarkSave::RenownMarker(int row) {
    static constexpr std::uint8_t marker[8] = {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF};
    const std::int32_t window = anchor_ - 4000;
    // Marker byte i goes at the start of row row + i, rows being 16 bytes apart from anchor -
    // 4000: for row 92 and anchor 12000, bytes 9456, 9472 and so on.
    for (int i = 0; i < 8; ++i) Put(window + 16 * (row - 1 + i), marker[i]);
    return *this;
}

LandmarkSave& LandmarkSave::Renown(int row, std::int32_t value) {
    RenownMarker(row);
    const auto bits = static_cast<std::uint32_t>(value);
    // The value goes in four little-endian bytes; for row 92 and anchor 12000, RenownPos is 12000
    // + 1472 - 4640 = 8832.
    return Bytes(RenownPos(row), {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                                  static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)});
}

LandmarkSave& LandmarkSave::PartyName(std::int32_t pos) { return Bytes(pos, {'p', '_', 'm', 'a', 'i', 'n'}); }

LandmarkSave& LandmarkSave::PartyGap(std::int32_t pos) {
    gap_ = pos;
    // Only the byte after pos is set, to 0x10; the rest of the gap stays zero.
    return Bytes(pos + 1, {0x10});
}

LandmarkSave& LandmarkSave::Member(int k, int troop, int count, int prisoner) {
    // Each member record is 16 bytes from PartyPos: troop in two little-endian bytes at 0, count
    // at 4, prisoner at 12; troops and counts above 65535 lose their high part.
    const std::int32_t record = PartyPos() + 16 * (k - 1);
    Bytes(record, {static_cast<std::uint8_t>(troop % 256), static_cast<std::uint8_t>(troop / 256)});
    Bytes(record + 4, {static_cast<std::uint8_t>(count % 256), static_cast<std::uint8_t>(count / 256)});
    return Bytes(record + 12, {static_cast<std::uint8_t>(prisoner)});
}

// The end mark takes bytes 2 and 3 of record k, which Member never writes.
LandmarkSave& LandmarkSave::EndMembers(int k) { return Bytes(PartyPos() + 16 * (k - 1) + 2, {0xFF, 0xFF}); }

LandmarkSave StandardSave() {
    LandmarkSave save(20000);
    save.Anchor(12000).Renown(92, 310).PartyName(500).PartyGap(600);
    save.Member(1, 198, 1, 0).Member(2, 336, 1, 0).EndMembers(3);
    const int items[10] = {120, 114, 121, 461, 114, 117, 212, 436, 571, 254};
    for (int k = 1; k <= 96; ++k) {
        // A filled slot holds the item id in two little-endian bytes and 41 in byte 7; slots 11 to
        // 96 start with four 0xFF bytes.
        if (k <= 10) save.Slot(k, {static_cast<std::uint8_t>(items[k - 1] % 256), static_cast<std::uint8_t>(items[k - 1] / 256), 0, 0, 0, 0, 0, 41});
        else save.Slot(k, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0});
    }
    return save;
}

}  // namespace vantorel::testing

#pragma once
// Builds small synthetic saves with only the byte landmarks, slots, renown marker and
// party block at chosen offsets, everything else zero: saves whose structure the
// editor does not recognise.

#include <cstdint>
#include <initializer_list>
#include <string>

namespace vantorel::testing {

class LandmarkSave {
public:
    // Three bytes that occur nowhere else in a built save unless put there.
    static constexpr std::uint8_t kKey[3] = {0xE7, 0x5A, 0x3C};

    explicit LandmarkSave(std::int32_t size);

    LandmarkSave& Bytes(std::int32_t pos, std::initializer_list<std::uint8_t> bytes);
    // The tail key at size - 24 and, earlier, at pos: the anchor.
    LandmarkSave& Anchor(std::int32_t pos);
    LandmarkSave& Slot(int k, std::initializer_list<std::uint8_t> record);
    // The row marker in the first bytes of rows row..row+7 of the renown window.
    LandmarkSave& RenownMarker(int row);
    // The marker at row and the value at the renown field it points to.
    LandmarkSave& Renown(int row, std::int32_t value);
    LandmarkSave& PartyName(std::int32_t pos);
    // The gap at pos; the member block then starts at pos + 87.
    LandmarkSave& PartyGap(std::int32_t pos);
    LandmarkSave& Member(int k, int troop, int count, int prisoner);
    // Both end mark bytes of record k non-zero: the members end before it.
    LandmarkSave& EndMembers(int k);

    std::int32_t AnchorPos() const { return anchor_; }
    std::int32_t RenownPos(int row) const { return anchor_ + 16 * row - 4640; }
    std::int32_t PartyPos() const { return gap_ + 87; }
    std::string Build() const { return bytes_; }

private:
    void Put(std::int32_t pos, std::uint8_t byte);
    std::string bytes_;
    std::int32_t anchor_ = 0;
    std::int32_t gap_ = 0;
};

// The tests' usual save: 20000 bytes, anchor 12000, renown 310 at marker row 92,
// party name at 500 and gap at 600, two members (troops 198 and 336, one man each)
// and ten filled slots with modifier 41, like the real Native save.
LandmarkSave StandardSave();

}  // namespace vantorel::testing

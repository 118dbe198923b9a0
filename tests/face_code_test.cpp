/*
 * Checks the text and byte forms of a face code: exactly 64 hex digits, with an optional 0x or 0X
 * and in either case, parse into four 64-bit words in the order written, and format back lowercase
 * with 0x. As bytes the words take 32, each least significant byte first, and FaceWordsOf reverses
 * FaceBytesOf.
 */
#include "save/face_code.h"

#include <gtest/gtest.h>

#include <cctype>

#include <string>

namespace vantorel {
namespace {

// A new player's default face, as the game's face editor shows it.
constexpr std::string_view kDefaultFace = "0x000000018000000136db6db6db6db6db00000000001db6db0000000000000000";
// Each 16 digits form one word, e.g. the first group 0000000180000001 is 0x180000001.
constexpr FaceWords kDefaultWords = {0x180000001, 0x36db6db6db6db6db, 0x1db6db, 0};

TEST(FaceCode, ReadsTheWordsInTheFaceEditorsOrder) {
    EXPECT_EQ(ParseFaceCode(kDefaultFace), kDefaultWords);
    EXPECT_EQ(FaceCodeText(kDefaultWords), kDefaultFace);
}

TEST(FaceCode, TakesEitherCaseWithOrWithoutThePrefix) {
    const std::string digits(kDefaultFace.substr(2));
    std::string upper = digits;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const std::string& code : {digits, upper, "0X" + upper, "0x" + upper})
        EXPECT_EQ(ParseFaceCode(code), kDefaultWords) << code;
}

// Lengths of 63 or 65, a non-hex character, blanks, a sign or a wrong or doubled prefix all fail.
TEST(FaceCode, RefusesAnythingButSixtyFourDigits) {
    const std::string digits(kDefaultFace.substr(2));
    const std::string cases[] = {
        "",
        "0x",
        digits.substr(1),                 // 63 digits
        digits + "0",                     // 65
        "0x" + digits.substr(0, 63) + "g",
        " " + digits.substr(1),           // a blank is no digit
        "x" + digits,                     // only "0x" is a prefix
        "0x0x" + digits.substr(2),
        "-" + digits.substr(1),
        digits.substr(0, 32) + " " + digits.substr(33),
    };
    for (const std::string& code : cases) EXPECT_FALSE(ParseFaceCode(code).has_value()) << "'" << code << "'";
}

// Word 0 fills bytes 0 to 7 from its low byte 0xef up to 0x01; word 2, 1, puts 1 at byte 16; word
// 3's top bit lands in byte 31.
TEST(FaceCode, KeepsTheSavesLittleEndianWords) {
    const FaceWords words = {0x0123456789abcdef, 0xfedcba9876543210, 1, 0x8000000000000000};
    const auto bytes = FaceBytesOf(words);
    EXPECT_EQ(bytes[0], 0xef);
    EXPECT_EQ(bytes[7], 0x01);
    EXPECT_EQ(bytes[16], 0x01);
    EXPECT_EQ(bytes[31], 0x80);
    EXPECT_EQ(FaceWordsOf(bytes), words);
}

}  // namespace
}  // namespace vantorel

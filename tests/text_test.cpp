/*
 * Checks the text layer piece by piece. StrToInt and StrToInt64 run against tables of accepted and
 * rejected texts, with the exact error message. StrToFloat is checked by the bits of the float it
 * gives, and the error classes and Trim by their texts. Code pages 936 and 1252 are tested as they
 * scan bytes, convert from and to UTF-8 and space double-byte characters. Last comes the console
 * path, where UTF-8 becomes UTF-16 and WideTextBuffer holds back a cut character until its bytes
 * are whole.
 */
#include "text/codepage.h"
#include "text/console_out.h"
#include "text/cptext.h"
#include "text/decimal.h"
#include "text/error.h"
#include "text/integer.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace vantorel {
namespace {

// One row of the StrToInt table; an empty value means StrToInt must throw EditorError and not
// return.
struct IntCase {
    // Google Test prints a parameter through PrintTo, so a failing row shows its text in quotes
    // instead of the struct's raw bytes.
    friend void PrintTo(const IntCase& c, std::ostream* os) { *os << "\"" << c.text << "\""; }
    const char* text;
    std::optional<std::int32_t> value;  // nullopt: the conversion error
};

class StrToIntTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(StrToIntTest, ConvertsOrFailsWithTheTextInTheMessage) {
    const IntCase& c = GetParam();
    if (c.value) {
        EXPECT_EQ(StrToInt(c.text), *c.value);
    } else {
        // Only EditorError is caught, so any other exception type escapes and fails the test as
        // well.
        try {
            StrToInt(c.text);
            FAIL() << "accepted '" << c.text << "'";
        } catch (const EditorError& e) {
            // The message must quote the text as given, leading spaces and all, e.g. "12a" gives
            // "'12a' is not a valid integer value".
            EXPECT_EQ(std::string(e.what()), "'" + std::string(c.text) + "' is not a valid integer value");
        }
    }
}

// Leading spaces are accepted but a trailing space or a tab is not. "$", "x", "X", "0x" and "0X"
// start hex, and hex fills the 32 bits as they are: $FFFFFFFF gives -1 and 0X80000000 gives
// INT32_MIN. A sign before the prefix negates, so -$10 is -16. $100000000 needs 33 bits and fails,
// as does decimal one past either limit.
INSTANTIATE_TEST_SUITE_P(Table, StrToIntTest, ::testing::Values(
    IntCase{"0", 0}, IntCase{"42", 42}, IntCase{"007", 7}, IntCase{"   25", 25}, IntCase{"+5", 5}, IntCase{"-7", -7},
    IntCase{"2147483647", 2147483647}, IntCase{"-2147483648", INT32_MIN},
    IntCase{"2147483648", std::nullopt}, IntCase{"-2147483649", std::nullopt},
    IntCase{"99999999999999999999", std::nullopt},
    IntCase{"$FF", 255}, IntCase{"$FFFFFFFF", -1}, IntCase{"x10", 16}, IntCase{"X1f", 31}, IntCase{"0x7FFFFFFF", 2147483647},
    IntCase{"0X80000000", INT32_MIN}, IntCase{"-$10", -16}, IntCase{"$100000000", std::nullopt},
    IntCase{"", std::nullopt}, IntCase{" ", std::nullopt}, IntCase{"-", std::nullopt}, IntCase{"+-1", std::nullopt},
    IntCase{"$", std::nullopt}, IntCase{"0x", std::nullopt}, IntCase{"25 ", std::nullopt}, IntCase{"\t25", std::nullopt},
    IntCase{"1.5", std::nullopt}, IntCase{"12a", std::nullopt}, IntCase{"$G", std::nullopt}, IntCase{"abc", std::nullopt}));

// The same table shape for StrToInt64, with 64-bit limits.
struct Int64Case {
    friend void PrintTo(const Int64Case& c, std::ostream* os) { *os << "\"" << c.text << "\""; }
    const char* text;
    std::optional<std::int64_t> value;  // nullopt: the conversion error
};

class StrToInt64Test : public ::testing::TestWithParam<Int64Case> {};

TEST_P(StrToInt64Test, ConvertsOrFailsWithTheTextInTheMessage) {
    const Int64Case& c = GetParam();
    if (c.value) {
        EXPECT_EQ(StrToInt64(c.text), *c.value);
        return;
    }
    try {
        StrToInt64(c.text);
        FAIL() << "accepted '" << c.text << "'";
    } catch (const EditorError& e) {
        EXPECT_EQ(std::string(e.what()), "'" + std::string(c.text) + "' is not a valid integer value");
    }
}

// Here $FFFFFFFF fits as the positive 4294967295, and only 64-bit hex wraps: $FFFFFFFFFFFFFFFF
// gives -1.
INSTANTIATE_TEST_SUITE_P(Table, StrToInt64Test, ::testing::Values(
    Int64Case{"0", 0}, Int64Case{"  -42", -42}, Int64Case{"2147483648", 2147483648}, Int64Case{"-5400000000", -5'400'000'000},
    Int64Case{"9223372036854775807", INT64_MAX}, Int64Case{"-9223372036854775808", INT64_MIN},
    Int64Case{"9223372036854775808", std::nullopt}, Int64Case{"-9223372036854775809", std::nullopt},
    Int64Case{"99999999999999999999", std::nullopt}, Int64Case{"$FFFFFFFF", 0xFFFFFFFF},
    Int64Case{"$FFFFFFFFFFFFFFFF", -1}, Int64Case{"0x8000000000000000", INT64_MIN}, Int64Case{"-$10", -16},
    Int64Case{"$10000000000000000", std::nullopt}, Int64Case{"", std::nullopt}, Int64Case{"-", std::nullopt},
    Int64Case{"12a", std::nullopt}, Int64Case{"1.5", std::nullopt}));

// A decimal's bytes: a zero, whatever its sign, is the float 0 (bytes 00 00 00 00).
struct FloatCase {
    friend void PrintTo(const FloatCase& c, std::ostream* os) { *os << "\"" << c.text << "\""; }
    const char* text;
    // The IEEE-754 bit pattern the parsed float must have.
    std::uint32_t bits;
};

class StrToFloatBitsTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(StrToFloatBitsTest, GivesTheFloatsBytes) {
    const float value = StrToFloat(GetParam().text);
    // Copying the float's four bytes into an integer compares signs too, so a negative zero, whose
    // sign bit is set, would not equal 0.
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    EXPECT_EQ(bits, GetParam().bits);
    // When bits is 0 the float must print as "0"; otherwise the right side is FloatToStr(value)
    // itself, so only zeros are checked here.
    EXPECT_EQ(FloatToStr(value), GetParam().bits == 0 ? "0" : FloatToStr(value));
}

// Every spelling of zero must give bits 0, the signed ones included. -1 differs from 1 only in the
// top bit, 0xBF800000 against 0x3F800000.
INSTANTIATE_TEST_SUITE_P(Table, StrToFloatBitsTest, ::testing::Values(
    FloatCase{"0", 0}, FloatCase{"-0", 0}, FloatCase{"+0", 0}, FloatCase{"-0.0", 0}, FloatCase{"-.0", 0},
    FloatCase{"-0.", 0}, FloatCase{"-000.000", 0}, FloatCase{"1", 0x3F800000}, FloatCase{"-1", 0xBF800000},
    FloatCase{"-0.5", 0xBF000000}));

TEST(ErrorMessages, AreTheWindowsOwnTexts) {
    EXPECT_STREQ(StreamReadError().what(), "Stream read error");
    EXPECT_STREQ(StreamWriteError().what(), "Stream write error");
    EXPECT_STREQ(ListIndexError(-1).what(), "List index out of bounds (-1)");
    // The path goes in double quotes, then a period, a space and the reason.
    EXPECT_STREQ(CannotOpenFile("C:\\a.sav", "No such file").what(), "Cannot open file \"C:\\a.sav\". No such file");
    // With an empty reason the text ends at the period, with no trailing space.
    EXPECT_STREQ(CannotCreateFile("C:\\a.sav", "").what(), "Cannot create file \"C:\\a.sav\".");
}

// The command line's message stays as it was; the problem beside it is what a window words.
TEST(ErrorMessages, AConversionErrorCarriesItsProblemBesideItsMessage) {
    const EditorError error = ConversionError("10x");
    EXPECT_STREQ(error.what(), "'10x' is not a valid integer value");
    // Reason() holds the kind of problem and the offending text apart from the formatted message.
    EXPECT_EQ(error.Reason().Kind, ProblemKind::NotAnInteger);
    EXPECT_EQ(error.Reason().Value, "10x");
    const EditorError copy = error;
    // Comparing addresses proves that copying an EditorError shares one problem object instead of
    // copying it.
    EXPECT_EQ(&copy.Reason(), &error.Reason()) << "a copy shares the problem";
    // An error made from a message alone has ProblemKind::None as its reason.
    EXPECT_EQ(EditorError("only a message").Reason().Kind, ProblemKind::None);
}

TEST(Trim, RemovesCodesZeroTo32AtTheNamedEnds) {
    // The explicit length of 10 keeps the final NUL byte in the string, so code 0 is trimmed like
    // the others.
    const std::string text("\x01\t a b \r\n\x00", 10);
    EXPECT_EQ(Trim(text), "a b");
    EXPECT_EQ(TrimLeft(text), std::string("a b \r\n\x00", 7));
    EXPECT_EQ(TrimRight(text), "\x01\t a b");
    // Code 33 ("!") is above the range and stays at both ends.
    EXPECT_EQ(Trim("\x21x\x21"), "\x21x\x21");
    // Text made only of blanks trims to empty.
    EXPECT_EQ(Trim(" \t "), "");
}

class GbkTest : public ::testing::Test {
protected:
    // Each test gets new code-page objects for 936 and 1252.
    std::unique_ptr<CodePage> gbk = MakeCodePage(936);
    std::unique_ptr<CodePage> latin = MakeCodePage(1252);
};

TEST_F(GbkTest, SecondByteOfADoubleByteCharacterIsNeverASeparator) {
    // 0xB1 0x7C is one GBK character whose second byte is "|"; 0x95 0x5C ends in "\".
    const std::string text = "\xB1\x7C" "a|b" "\x95\x5C";
    // GBK reads 0xB1 0x7C as one character, so the first standalone "|" is at index 3;
    // byte-by-byte 1252 finds the one at index 1.
    EXPECT_EQ(FindChar(*gbk, text, '|'), 3u);
    EXPECT_EQ(FindChar(*latin, text, '|'), 1u);
    // The only "\" is the second byte of a GBK pair, so GBK finds nothing, while 1252 finds it at
    // index 6.
    EXPECT_EQ(FindLastCharOf(*gbk, text, "\\:"), std::string_view::npos);
    EXPECT_EQ(FindLastCharOf(*latin, text, "\\:"), 6u);
    EXPECT_EQ(CharLengthAt(*gbk, "\xB1", 0), 1u) << "a lead byte at the end stands alone";
}

TEST_F(GbkTest, KnowsItsLeadBytes) {
    EXPECT_TRUE(gbk->IsDoubleByte());
    EXPECT_FALSE(latin->IsDoubleByte());
    // The lead-byte range checked runs from 0x81 to 0xFE; both ends are in it and 0x80 and 0xFF
    // are outside.
    EXPECT_TRUE(gbk->IsLeadByte(0x81));
    EXPECT_TRUE(gbk->IsLeadByte(0xFE));
    EXPECT_FALSE(gbk->IsLeadByte(0x80));
    EXPECT_FALSE(gbk->IsLeadByte(0xFF));
    EXPECT_FALSE(latin->IsLeadByte(0xB1));
}

struct Utf8Case {
    friend void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }
    const char* name;
    // An expected empty gbk or latin string means the whole conversion was refused.
    std::string utf8;
    std::string gbk;
    std::string latin;
};

class FromUtf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(FromUtf8Test, ConvertsAllOrNothing) {
    const Utf8Case& c = GetParam();
    // MakeCodePage is called anew for each conversion, so each case runs on fresh code-page
    // objects.
    EXPECT_EQ(MakeCodePage(936)->FromUtf8(c.utf8), c.gbk);
    EXPECT_EQ(MakeCodePage(1252)->FromUtf8(c.utf8), c.latin);
}

// A byte-order mark is kept and becomes "?" like any character the page lacks, and one emoji gives
// one "?". Any malformed sequence empties the whole result, so "CutShort" loses its valid "ok"
// too.
INSTANTIATE_TEST_SUITE_P(Table, FromUtf8Test, ::testing::Values(
    Utf8Case{"Ascii", "itm_a|b\r\n", "itm_a|b\r\n", "itm_a|b\r\n"},
    Utf8Case{"Chinese", "\xE4\xBF\x98\xE8\x99\x8F", "\xB7\xFD\xC2\xB2", "??"},
    Utf8Case{"ByteOrderMark", "\xEF\xBB\xBFx", "?x", "?x"},
    Utf8Case{"MarkInTheMiddle", "a\xEF\xBB\xBF" "b", "a?b", "a?b"},
    Utf8Case{"Latin", "caf\xC3\xA9", "caf\xA8\xA6", "caf\xE9"},
    Utf8Case{"Emoji", "a\xF0\x9F\x98\x80" "b", "a?b", "a?b"},
    Utf8Case{"CutShort", "ok\xE4\xBF", "", ""},
    Utf8Case{"BadContinuation", "\xE4\x41\x98", "", ""},
    Utf8Case{"LoneContinuation", "a\x80", "", ""},
    Utf8Case{"Overlong", "\xC0\xAF", "", ""},
    Utf8Case{"Empty", "", "", ""}),
    vantorel::testing::CaseName);

TEST_F(GbkTest, ConvertsBackToUtf8ForDisplay) {
    EXPECT_EQ(gbk->ToUtf8("\xB7\xFD\xC2\xB2 ok"), "\xE4\xBF\x98\xE8\x99\x8F ok");
    // 0xFF begins no GBK character and becomes U+FFFD, the three bytes EF BF BD.
    EXPECT_EQ(gbk->ToUtf8("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(latin->ToUtf8("caf\xE9"), "caf\xC3\xA9");
}

struct ToUtf8Case {
    friend void PrintTo(const ToUtf8Case& c, std::ostream* os) { *os << c.name; }
    const char* name;
    // The code page number handed to MakeCodePage.
    unsigned codePage;
    std::string text;
    std::string utf8;
};

class ToUtf8Test : public ::testing::TestWithParam<ToUtf8Case> {};

// Each character is converted once and then taken from a table: the text converts as a
// whole, the bytes that begin no character each giving U+FFFD.
TEST_P(ToUtf8Test, ConvertsCharacterByCharacterAsAWhole) {
    const ToUtf8Case& c = GetParam();
    // Converting twice with the same object covers both the first conversion and the lookup of
    // each character already seen.
    const auto cp = MakeCodePage(c.codePage);
    EXPECT_EQ(cp->ToUtf8(c.text), c.utf8);
    EXPECT_EQ(cp->ToUtf8(c.text), c.utf8) << "the second time, from the table";
}

// A lead byte followed by a space gives one U+FFFD and keeps the space. In "\x81\x81\x40" the
// second 0x81 is taken as the trailing byte of the first. In 936 a lone 0x80 converts to a
// character, while in 1252 0x81 and 0x9D give U+FFFD around a converted 0x80.
INSTANTIATE_TEST_SUITE_P(Table, ToUtf8Test, ::testing::Values(
    ToUtf8Case{"SameCharacterTwice", 936, "\xB7\xFD\xB7\xFD", "\xE4\xBF\x98\xE4\xBF\x98"},
    ToUtf8Case{"LeadByteAtTheEnd", 936, "a\xB7", "a\xEF\xBF\xBD"},
    ToUtf8Case{"SecondByteThatEndsNoCharacter", 936, "\x81\x20x", "\xEF\xBF\xBD x"},
    ToUtf8Case{"LeadByteAsSecondByte", 936, "\x81\x81\x40", "\xE4\xBA\x96@"},
    ToUtf8Case{"SingleByteAboveAscii", 936, "\x80", "\xE2\x82\xAC"},
    ToUtf8Case{"LatinBytesOfNoCharacter", 1252, "\x81\x80\x9D", "\xEF\xBF\xBD\xE2\x82\xAC\xEF\xBF\xBD"}),
    vantorel::testing::CaseName);

TEST_F(GbkTest, SpacesAdjacentDoubleByteCharactersOnly) {
    // 俘虏 then "x" then 兵: only the pair of double-byte characters gets a space.
    EXPECT_EQ(SpaceDoubleByteChars(*gbk, "\xB7\xFD\xC2\xB2x\xB1\xF8"), "\xB7\xFD \xC2\xB2x\xB1\xF8");
    // Characters already separated by a space get no second one.
    EXPECT_EQ(SpaceDoubleByteChars(*gbk, "\xB7\xFD \xC2\xB2"), "\xB7\xFD \xC2\xB2");
    // A single-byte page leaves the bytes unchanged.
    EXPECT_EQ(SpaceDoubleByteChars(*latin, "\xB7\xFD\xC2\xB2"), "\xB7\xFD\xC2\xB2");
}

// ---- the console's wide characters

struct Utf16Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
    std::size_t whole;  // the bytes a flush gives now
    friend void PrintTo(const Utf16Case& c, std::ostream* os) { *os << c.name; }
};

class Utf16Test : public ::testing::TestWithParam<Utf16Case> {};

// Utf16OfUtf8 replaces each bad byte with U+FFFD. WholeCharactersLength counts the bytes up to the
// last complete character, holding back only an unfinished sequence at the end. For
// "ok\xF0\x9F\x98" that gives three U+FFFD and a length of 2.
TEST_P(Utf16Test, ConvertsEveryCharacterAndWaitsForACutOne) {
    const Utf16Case& c = GetParam();
    EXPECT_EQ(Utf16OfUtf8(c.utf8), c.utf16);
    EXPECT_EQ(WholeCharactersLength(c.utf8), c.whole);
}

// Outside the basic plane one character takes a surrogate pair, so "a" plus the emoji is three
// UTF-16 units from five whole bytes. "NotUtf8" starts with a continuation byte, so nothing is
// held back and both bytes count as whole.
INSTANTIATE_TEST_SUITE_P(Table, Utf16Test, ::testing::Values(
    Utf16Case{"Ascii", "show: ok\n", u"show: ok\n", 9},
    Utf16Case{"Chinese", "\xE6\xB3\xA2 \xE5\xB0\x94 \xE6\x9F\xA5", u"\u6CE2 \u5C14 \u67E5", 11},
    Utf16Case{"Arrow", "1\xE2\x86\x92" "2", u"1\u21922", 5},
    Utf16Case{"BeyondTheBasicPlane", "a\xF0\x9F\x98\x80", u"a\U0001F600", 5},
    Utf16Case{"CutAfterTheLeadByte", "ok\xE6", u"ok\uFFFD", 2},
    Utf16Case{"CutInsideAFourByteOne", "ok\xF0\x9F\x98", u"ok\uFFFD\uFFFD\uFFFD", 2},
    Utf16Case{"ALoneContinuationIsNoCut", "a\x80", u"a\uFFFD", 2},
    Utf16Case{"NotUtf8", "\xB7\xFD", u"\uFFFD\uFFFD", 2},
    Utf16Case{"Empty", "", u"", 0}),
    vantorel::testing::CaseName);

// What the program writes reaches the sink whole, however the writes and flushes cut it.
TEST(WideTextBuffer, GivesWholeCharactersAtEachFlushAndTheRestAtItsEnd) {
    std::u16string given;
    // The size of each call to the sink, counting how many times text was handed over.
    std::vector<std::size_t> gifts;
    {
        WideTextBuffer buffer([&](std::u16string_view text) {
            given += text;
            gifts.push_back(text.size());
        });
        std::ostream out(&buffer);
        // The two bytes end in the middle of a three-byte sequence, so the flush delivers only the
        // ASCII before them.
        out << "trp_npc1|\xE6\xB3";
        out.flush();
        EXPECT_EQ(given, u"trp_npc1|") << "the cut character waits";
        // The third byte completes the character, and this flush delivers it with "x".
        out << "\xA2" << 'x' << std::flush;
        EXPECT_EQ(given, u"trp_npc1|\u6CE2x");
        out << std::string(20000, 'a') << "\xE2\x86";
        // 11 units were already given and the 20000 letters make 20011, so all of them arrived
        // while the arrow's two bytes stayed held.
        EXPECT_EQ(given.size(), 20011u) << "a full buffer is given without a flush";
        out << "\x92";
    }
    // The buffer's destructor, at the end of the block, delivers the arrow once its last byte has
    // arrived.
    EXPECT_EQ(given.substr(20010), u"a\u2192") << "the end gives the rest";
    // Four calls: each flush, the long write and the end each delivered text, so each did so
    // exactly once.
    EXPECT_EQ(gifts.size(), 4u);
}

TEST(StandardText, WithoutAConsoleIsTheStreamItself) {
    std::ostringstream bytes;
    StandardText text(StandardStream::Output, bytes);
    // An ostringstream has no console behind it, so Stream() writes the bytes unchanged.
    EXPECT_FALSE(text.ToConsole()) << "a test's output is no console here";
    text.Stream() << "\xE6\xB3\xA2";
    EXPECT_EQ(bytes.str(), "\xE6\xB3\xA2");
}

}  // namespace
}  // namespace vantorel

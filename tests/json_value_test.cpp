/*
 * Checks JsonValue against nlohmann::ordered_json as the reference: each document built both ways
 * must dump to the same text. The reference dumps compactly and replaces bytes that are not UTF-8
 * instead of throwing, so JsonValue is held to that same repair. The tests cover string escaping
 * over fixed and random byte strings, number formatting including values that are not finite,
 * objects that keep the order their members were added in, and the pointer lookups, comparisons
 * and stream output that callers use.
 */
#include "app/json_value.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <iomanip>
#include <limits>
#include <random>
#include <sstream>

namespace vantorel {
namespace {

using Reference = nlohmann::ordered_json;

// The text as nlohmann's writer writes it, replacing what is not UTF-8.
std::string ReferenceText(const Reference& value) { return value.dump(-1, ' ', false, Reference::error_handler_t::replace); }

TEST(JsonValueTest, TextsAreEscapedAndRepairedAsNlohmannWritesThem) {
    // Each text is checked both as a string value and as an object key, first the fixed texts and
    // then 3000 random ones built from the pool.
    std::vector<std::string> texts = {"", "plain", "\"quoted\" \\ back/slash", "tab\tline\nfeed\rreturn\bback\fform",
                                      std::string("nul\0byte", 8), "\x01\x1f\x7f", "\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80",
                                      "\xEF\xBF\xBD", "\x80", "\xBF\xC0\xC1\xF5\xFF", "\xC0\xAF", "\xE0\x80\x80", "\xE0\x9F\xBF",
                                      "\xED\xA0\x80", "\xED\x9F\xBF", "\xF0\x8F\xBF\xBF", "\xF4\x90\x80\x80", "\xF4\x8F\xBF\xBF",
                                      "\xE4\xB8", "\xE4\xB8" "A", "\xE4" "A\xB8", "\xF0\x9F\x98", "\xF0\x9F\x98" "x\xC3", "\xC3\xA9\xC3"};
    // Bytes around the edges of UTF-8's forms, in random short texts.
    const std::string pool("\x00\x1f\x20\"\\A\x7f\x80\x8f\x90\x9f\xa0\xbf\xc0\xc1\xc2\xdf\xe0\xe1\xed\xee\xef\xf0\xf1\xf4\xf5\xff", 27);
    // The fixed seed gives the same random texts on every run, so a failure can be reproduced.
    std::mt19937 random(20240917);
    for (int n = 0; n < 3000; ++n) {
        std::string text;
        // Each random text has 0 to 8 bytes (random() % 9), each drawn from the 27 bytes of the
        // pool.
        for (std::size_t k = random() % 9; k > 0; --k) text += pool[random() % pool.size()];
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        // PrintToString shows the failing text in escaped form, because the raw bytes may not
        // print.
        EXPECT_EQ(JsonValue(text).dump(), ReferenceText(Reference(text))) << testing::PrintToString(text);
        // An object key must be escaped and repaired exactly as a string value is.
        const JsonValue object = {{text, 1}};
        const Reference reference = {{text, 1}};
        EXPECT_EQ(object.dump(), ReferenceText(reference)) << testing::PrintToString(text);
    }
}

TEST(JsonValueTest, NumbersAreWrittenAsNlohmannWritesThem) {
    // The list reaches -0.0, the smallest positive subnormal 4.9e-324, the largest double, NaN and
    // both infinities, which the reference writes as null.
    const double decimals[] = {0.0, -0.0, 1.0, 90.0, 28.523136, 95.568756, -3.25, 0.1, 1e-5, 123456789012345.0,
                               1234567890123456.0, 1e20, 1.5e300, 4.9e-324, std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity()};
    for (const double d : decimals) EXPECT_EQ(JsonValue(d).dump(), ReferenceText(Reference(d))) << d;
    // Both 32-bit limits and both 64-bit limits are included.
    const std::int64_t integers[] = {0, 7, -1, 2147483647, -2147483648LL, std::numeric_limits<std::int64_t>::min(),
                                     std::numeric_limits<std::int64_t>::max()};
    for (const std::int64_t i : integers) EXPECT_EQ(JsonValue(i).dump(), ReferenceText(Reference(i))) << i;
    EXPECT_EQ(JsonValue(true).dump(), "true");
    EXPECT_EQ(JsonValue(nullptr).dump(), "null");
}

TEST(JsonValueTest, ObjectsKeepTheOrderTheirMembersWereAddedIn) {
    // Members are added in the order z, a, m and later b and flag; assigning to z again must leave
    // it in first place.
    JsonValue document = {{"z", 1}, {"a", JsonValue::array()}, {"m", nullptr}};
    document["a"].push_back({{"id", 3}, {"name", "x"}});
    document["a"].push_back(JsonValue::object());
    document["b"]["inner"] = 2.5;
    document["z"] = "again";
    std::vector<bool> flags{true};
    // flags[0] is a std::vector<bool> proxy reference, not a bool, and must still be stored as
    // true.
    document["flag"] = flags[0];
    Reference reference = {{"z", 1}, {"a", Reference::array()}, {"m", nullptr}};
    reference["a"].push_back({{"id", 3}, {"name", "x"}});
    reference["a"].push_back(Reference::object());
    reference["b"]["inner"] = 2.5;
    reference["z"] = "again";
    reference["flag"] = true;
    EXPECT_EQ(document.dump(), ReferenceText(reference));
    EXPECT_EQ(JsonValue::array().dump(), "[]");
    EXPECT_EQ(JsonValue::object().dump(), "{}");
}

TEST(JsonValueTest, PointersComparisonsAndStreamsWorkAsTheTableNeedsThem) {
    const JsonValue document = {{"c", {{"gold", 5}, {"attributes", {{"strength", 9}}}}}, {"list", JsonValue::array()}};
    // document is const, so the push goes into a separate copy.
    JsonValue list = document;
    list["list"].push_back(4);
    EXPECT_EQ(document.at(JsonValue::json_pointer("/c/attributes/strength")).get<int>(), 9);
    EXPECT_TRUE(document["c"].contains(JsonValue::json_pointer("/gold")));
    EXPECT_FALSE(document["c"].contains(JsonValue::json_pointer("/attributes/agility")));
    EXPECT_EQ(list.at(JsonValue::json_pointer("/list/0")).get<std::int64_t>(), 4);
    // at() throws std::out_of_range for a missing pointer, while operator[] on the const document
    // gives null for a missing key.
    EXPECT_THROW(document.at(JsonValue::json_pointer("/missing")), std::out_of_range);
    EXPECT_TRUE(document["missing"].is_null());
    EXPECT_TRUE(document["c"]["gold"] == 5);
    // Comparison works with the number on either side, and 5.0 equals the stored integer 5.
    EXPECT_TRUE(5.0 == document["c"]["gold"]);
    EXPECT_FALSE(document["c"]["gold"] == 1);
    EXPECT_FALSE(document["m"] == 1);
    // Asking an object for bool must throw std::domain_error.
    EXPECT_THROW(document["c"].get<bool>(), std::domain_error);
    std::ostringstream out;
    // Only the second width shows in the output: "x" is padded to three characters.
    out << std::setw(4) << document["c"]["gold"] << std::setw(3) << "x";
    EXPECT_EQ(out.str(), "5  x");  // as nlohmann's type: the width is not applied to a value
}

}  // namespace
}  // namespace vantorel

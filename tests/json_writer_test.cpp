/*
 * Checks JsonText and JsonWriter by reading their output back with nlohmann::ordered_json instead
 * of requiring the same text in every case. Valid UTF-8 must read back unchanged and, unless it
 * holds control bytes written as hex escapes, must also match the reference text. Invalid input
 * must still give a valid document that contains the replacement bytes the test searches for.
 * Numbers must read back as the same double, with their text compared only in a middle range;
 * values that are not finite and empty optionals write null. A last test builds nested objects and
 * arrays through PutObject and callbacks and checks the member order.
 */
#include "app/json_writer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <random>

namespace vantorel {
namespace {

using Reference = nlohmann::ordered_json;

// The text as nlohmann's writer writes it, replacing what is not UTF-8.
std::string ReferenceText(const Reference& value) { return value.dump(-1, ' ', false, Reference::error_handler_t::replace); }

// Valid UTF-8 is told by whether the reference's strict dump, which throws on bytes that are not
// UTF-8, succeeds.
bool IsUtf8(const std::string& text) {
    try {
        (void)Reference(text).dump();
        return true;
    } catch (const Reference::exception&) {
        return false;
    }
}

TEST(JsonWriterTest, TextsAreEscapedAndWhatIsNotUtf8IsReplaced) {
    std::vector<std::string> texts = {"", "plain", "\"quoted\" \\ back/slash", "tab\tline\nfeed\rreturn\bback\fform",
                                      std::string("nul\0byte", 8), "\x7f", "\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80",
                                      "\xEF\xBF\xBD", "\x80", "\xBF\xC0\xC1\xF5\xFF", "\xC0\xAF", "\xE0\x80\x80", "\xE0\x9F\xBF",
                                      "\xED\xA0\x80", "\xED\x9F\xBF", "\xF0\x8F\xBF\xBF", "\xF4\x90\x80\x80", "\xF4\x8F\xBF\xBF",
                                      "\xE4\xB8", "\xE4\xB8" "A", "\xE4" "A\xB8", "\xF0\x9F\x98", "\xF0\x9F\x98" "x\xC3", "\xC3\xA9\xC3"};
    // Bytes around the edges of UTF-8's forms, in random short texts.
    const std::string pool("\x00\x1f\x20\"\\A\x7f\x80\x8f\x90\x9f\xa0\xbf\xc0\xc1\xc2\xdf\xe0\xe1\xed\xee\xef\xf0\xf1\xf4\xf5\xff", 27);
    std::mt19937 random(20240917);
    for (int n = 0; n < 3000; ++n) {
        std::string text;
        for (std::size_t k = random() % 9; k > 0; --k) text += pool[random() % pool.size()];
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        // parse throws on malformed JSON, so any output that is not a valid document fails the
        // test through an uncaught exception.
        const std::string written = JsonText(text);
        // Another library reads it back: the text itself when it is UTF-8, and for any text
        // a valid document.
        const Reference read = Reference::parse(written);
        if (IsUtf8(text)) {
            EXPECT_EQ(read.get<std::string>(), text) << testing::PrintToString(text);
            // The control characters' escapes aside (RapidJSON writes \u001F, nlohmann \u001f),
            // the texts are nlohmann's own.
            const auto hexEscaped = [](char c) { return c >= 0 && c < 0x20 && std::string_view("\t\n\r\b\f").find(c) == std::string_view::npos; };
            if (std::ranges::none_of(text, hexEscaped)) {
                EXPECT_EQ(written, ReferenceText(Reference(text))) << testing::PrintToString(text);
            }
        } else {
            // Invalid input must read back with at least one replacement sequence, whatever else
            // the writer kept.
            EXPECT_NE(read.get<std::string>().find("\xEF\xBF\xBD"), std::string::npos) << testing::PrintToString(text);
        }
    }
}

TEST(JsonWriterTest, NumbersReadBackAsTheyWereAndWhatIsNotFiniteIsNull) {
    const double decimals[] = {0.0, -0.0, 1.0, 90.0, 28.523136, 95.568756, -3.25, 0.1, 1e-5, 123456789012345.0,
                               1234567890123456.0, 1e20, 1.5e300, 4.9e-324, std::numeric_limits<double>::max()};
    for (const double d : decimals) {
        const std::string written = JsonText(d);
        // Each decimal must parse back to the identical double, so enough digits have to be
        // written for a round trip.
        EXPECT_EQ(Reference::parse(written).get<double>(), d) << written;
        // The decimals of a save's fields are written as nlohmann writes them.
        if (std::abs(d) >= 1e-4 && std::abs(d) < 1e15) {
            // Outside 1e-4 up to 1e15 the writer may choose another notation, so only this range
            // is compared as text; 1e-5 and 1e20, for example, are checked by value only.
            EXPECT_EQ(written, ReferenceText(Reference(d))) << d;
        }
    }
    for (const double d : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()})
        EXPECT_EQ(JsonText(d), "null");
    const std::int64_t integers[] = {0, 7, -1, 2147483647, -2147483648LL, std::numeric_limits<std::int64_t>::min(),
                                     std::numeric_limits<std::int64_t>::max()};
    for (const std::int64_t i : integers) EXPECT_EQ(JsonText(i), ReferenceText(Reference(i))) << i;
    // The largest uint64 is above any int64 and is checked against its literal decimal text.
    EXPECT_EQ(JsonText(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(JsonText(true), "true");
    EXPECT_EQ(JsonText(nullptr), "null");
    // An empty optional writes null and a filled one writes its value.
    EXPECT_EQ(JsonText(std::optional<int>()), "null");
    EXPECT_EQ(JsonText(std::optional<int>(4)), "4");
}

TEST(JsonWriterTest, ObjectsKeepTheOrderTheirMembersAreWrittenIn) {
    // JsonText hands its callback the writer; PutObject takes keys and values in turn, and a value
    // may be a callback that writes a nested value, while the vector<bool> element passes a proxy
    // that must still write true.
    const std::string written = JsonText([](JsonWriter& w) {
        PutObject(w, "z", 1, "a", [](JsonWriter& a) {
            a.StartArray();
            PutObject(a, "id", 3, "name", "x");
            // PutObject with no pairs writes an empty object.
            PutObject(a);
            a.EndArray();
        }, "m", nullptr, "b", [](JsonWriter& b) { PutObject(b, "inner", 2.5); }, "flag", std::vector<bool>{true}[0]);
    });
    EXPECT_EQ(written, R"({"z":1,"a":[{"id":3,"name":"x"},{}],"m":null,"b":{"inner":2.5},"flag":true})");
}

}  // namespace
}  // namespace vantorel

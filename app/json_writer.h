#pragma once
// The command line's JSON: every document it prints (show, edit, check, diff) is written
// through RapidJSON's streaming writer, compactly and without a document built first.
// Texts are UTF-8 with the quote, the backslash and the control characters escaped, each
// piece that is not UTF-8 replaced by U+FFFD; a decimal that is not finite is null.

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>

namespace vantorel {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// A value of the writer: null, a boolean, a number, a text, or what a callable writes.
inline void Put(JsonWriter& w, std::nullptr_t) { w.Null(); }
inline void Put(JsonWriter& w, bool value) { w.Bool(value); }
template <std::signed_integral T>
void Put(JsonWriter& w, T value) {
    w.Int64(value);
}
template <std::unsigned_integral T>
    requires(!std::same_as<T, bool>)
void Put(JsonWriter& w, T value) {
    w.Uint64(value);
}
inline void Put(JsonWriter& w, double value) {
    if (std::isfinite(value)) w.Double(value);
    else w.Null();
}
void Put(JsonWriter& w, std::string_view text);
inline void Put(JsonWriter& w, const char* text) { Put(w, std::string_view(text)); }
inline void Put(JsonWriter& w, const std::string& text) { Put(w, std::string_view(text)); }
// A value read back from a document.
inline void Put(JsonWriter& w, const rapidjson::Value& value) { value.Accept(w); }
template <typename T>
void Put(JsonWriter& w, const std::optional<T>& value) {
    if (value) Put(w, *value);
    else w.Null();
}
template <typename... T>
void Put(JsonWriter& w, const std::variant<T...>& value) {
    std::visit([&w](const auto& v) { Put(w, v); }, value);
}
template <std::invocable<JsonWriter&> Write>
void Put(JsonWriter& w, const Write& write) {
    write(w);
}

// The key of an object's next member: the program's own names, ASCII, written as they stand.
inline void PutKey(JsonWriter& w, std::string_view key) { w.Key(key.data(), static_cast<rapidjson::SizeType>(key.size())); }

// Members of an object, key and value in turn: PutMembers(w, "a", 1, "b", text).
inline void PutMembers(JsonWriter&) {}
template <typename V, typename... Rest>
void PutMembers(JsonWriter& w, std::string_view key, const V& value, const Rest&... rest) {
    PutKey(w, key);
    Put(w, value);
    PutMembers(w, rest...);
}

// An object of the members, in the order given.
template <typename... Members>
void PutObject(JsonWriter& w, const Members&... members) {
    w.StartObject();
    PutMembers(w, members...);
    w.EndObject();
}

// The document that write writes, as one line of text.
template <std::invocable<JsonWriter&> Write>
void WriteJsonLine(std::ostream& out, const Write& write) {
    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    write(w);
    out.write(buffer.GetString(), static_cast<std::streamsize>(buffer.GetSize()));
    out << "\n";
}

// With --json, a run that ends before its report still prints one object: the message and
// the exit status, {"error": "...", "exit": 2}.
inline void WriteJsonError(std::ostream& out, std::string_view message, int status) {
    WriteJsonLine(out, [&](JsonWriter& w) { PutObject(w, "error", message, "exit", status); });
}

// The compact text of one value.
template <typename V>
std::string JsonText(const V& value) {
    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    Put(w, value);
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace vantorel

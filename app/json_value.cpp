/*
 * Implements JsonValue over a variant whose alternative index is its Kind. Const lookups that find
 * nothing return one shared null, while non-const lookups and push_back turn null into an object
 * or array. dump writes the compact text recursively, with WriteText escaping texts and replacing
 * each broken UTF-8 piece by U+FFFD. Find walks pointers step by step for both at and contains.
 */
#include "app/json_value.h"

#include "text/utf8.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <stdexcept>

namespace vantorel {

namespace {

// One shared null, returned by the const lookups that find nothing, so the reference they give
// stays valid for the program's life.
const JsonValue& Null() {
    static const JsonValue null;
    return null;
}

// How many bytes at the start of text, which holds no well-formed UTF-8 character there,
// one U+FFFD stands for: the lead and the continuation bytes that could still have
// followed it; at least one.
std::size_t BrokenPieceLength(std::string_view text) {
    // The text must be non-empty; WriteText calls this only at a byte inside the text.
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // what may follow the lead
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    else return 1;
    // For these four leads the second byte's range narrows. Example: E0 80 stops at i == 1 because
    // 0x80 is below 0xA0, so only E0 is replaced and 80 is read on its own next.
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    std::size_t i = 1;
    for (; i < length && i < text.size(); ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        // Only the second byte is checked against low and high; later bytes need the 10xxxxxx
        // form. Example: E2 82 41 stops at i == 2, so E2 82 become one U+FFFD and the 41 is kept.
        if (i == 1 ? next < low || next > high : (next & 0xC0) != 0x80) break;
    }
    return i;
}

// The bytes that stand for themselves in a JSON text: ASCII but the controls, the quote
// and the backslash.
constexpr std::array<bool, 256> kPlain = [] {
    std::array<bool, 256> plain{};
    // Bytes 0x20 to 0x7F, so DEL stays as it is. Every byte below 0x20 and every byte from 0x80 up
    // is not plain.
    for (int c = 0x20; c < 0x80; ++c) plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return plain;
}();

bool IsPlain(char c) { return kPlain[static_cast<unsigned char>(c)]; }

void WriteEscaped(unsigned char c, std::string& out) {
    switch (c) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\b': out += "\\b"; return;
    case '\t': out += "\\t"; return;
    case '\n': out += "\\n"; return;
    case '\f': out += "\\f"; return;
    case '\r': out += "\\r"; return;
    default: {
        static constexpr char kHex[] = "0123456789abcdef";
        const char escaped[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
        out.append(escaped, sizeof escaped);
    }
    }
}

void WriteText(std::string_view text, std::string& out) {
    out += '"';
    // Each run of bytes that stand as they are is copied in one go.
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size();) {
        while (i < text.size() && IsPlain(text[i])) ++i;
        if (i == text.size()) break;
        const auto byte = static_cast<unsigned char>(text[i]);
        // A non-ASCII byte with a nonzero Utf8CharLength stays in the run. A zero length, or any
        // ASCII byte reaching this point, ends the run.
        const std::size_t length = byte < 0x80 ? 0 : Utf8CharLength(text.substr(i));
        if (length != 0) {
            i += length;
            continue;
        }
        // Flushes the run up to the byte that must change. Example: for a"b, a is copied, the
        // quote is written as backslash-quote, run moves past it, and b is copied after the loop.
        out.append(text.data() + run, i - run);
        if (byte < 0x80) {
            WriteEscaped(byte, out);
            ++i;
        } else {
            out += "\xEF\xBF\xBD";
            i += BrokenPieceLength(text.substr(i));
        }
        run = i;
    }
    out.append(text.data() + run, text.size() - run);
    out += '"';
}

// A step of a JSON pointer with "~1" and "~0" read back as "/" and "~".
std::string PointerStep(std::string_view step) {
    std::string key;
    for (std::size_t i = 0; i < step.size(); ++i) {
        if (step[i] == '~' && i + 1 < step.size() && (step[i + 1] == '0' || step[i + 1] == '1')) {
            // Only ~0 and ~1 are decoded, left to right. a~1b gives a/b, ~01 gives ~1, and a lone
            // ~ or ~2 is kept as it is.
            key += step[++i] == '1' ? '/' : '~';
        } else {
            key += step[i];
        }
    }
    return key;
}

}  // namespace

// Member::value is mutable, so std::move here moves out of the const list elements. Keys are not
// checked, so duplicates are kept as separate members.
JsonValue::JsonValue(std::initializer_list<Member> members) : data_(Members()) {
    Members& object = std::get<Members>(data_);
    object.reserve(members.size());
    for (const Member& member : members) object.emplace_back(member.key, std::move(member.value));
}

JsonValue JsonValue::array() {
    JsonValue value;
    value.data_ = std::vector<JsonValue>();
    return value;
}

JsonValue JsonValue::object() {
    JsonValue value;
    value.data_ = Members();
    return value;
}

std::size_t JsonValue::size() const {
    switch (kind()) {
    case Kind::Null: return 0;
    case Kind::Array: return std::get<std::vector<JsonValue>>(data_).size();
    case Kind::Object: return std::get<Members>(data_).size();
    default: return 1;
    }
}

std::vector<JsonValue>::const_iterator JsonValue::begin() const {
    static const std::vector<JsonValue> none;
    return is_array() ? std::get<std::vector<JsonValue>>(data_).begin() : none.begin();
}

std::vector<JsonValue>::const_iterator JsonValue::end() const {
    static const std::vector<JsonValue> none;
    return is_array() ? std::get<std::vector<JsonValue>>(data_).end() : none.end();
}

JsonValue& JsonValue::operator[](std::string_view key) {
    // A null value becomes an empty object first, so value["a"]["b"] builds nested objects; any
    // other non-object kind throws domain_error.
    if (is_null()) data_ = Members();
    if (!is_object()) ThrowNot("an object");
    Members& members = std::get<Members>(data_);
    for (auto& [name, value] : members)
        if (name == key) return value;
    // Appended at the end, keeping insertion order. As with any vector, this may reallocate and
    // invalidate references handed out earlier from this object.
    return members.emplace_back(std::string(key), JsonValue()).second;
}

const JsonValue& JsonValue::operator[](std::string_view key) const {
    if (is_object())
        for (const auto& [name, value] : std::get<Members>(data_))
            if (name == key) return value;
    return Null();
}

JsonValue& JsonValue::operator[](std::size_t index) {
    if (is_null()) data_ = std::vector<JsonValue>();
    if (!is_array()) ThrowNot("an array");
    std::vector<JsonValue>& elements = std::get<std::vector<JsonValue>>(data_);
    // Writing past the end grows the array with nulls: index 3 on an empty array gives four
    // elements, the first three null.
    if (index >= elements.size()) elements.resize(index + 1);
    return elements[index];
}

const JsonValue& JsonValue::operator[](std::size_t index) const {
    if (!is_array() || index >= std::get<std::vector<JsonValue>>(data_).size()) return Null();
    return std::get<std::vector<JsonValue>>(data_)[index];
}

bool JsonValue::contains(std::string_view key) const {
    // A linear search on each member's key; false for anything but an object.
    return is_object() && std::ranges::find(std::get<Members>(data_), key, &Members::value_type::first) != std::get<Members>(data_).end();
}

bool JsonValue::contains(const json_pointer& pointer) const { return Find(pointer) != nullptr; }

const JsonValue& JsonValue::at(const json_pointer& pointer) const {
    const JsonValue* value = Find(pointer);
    if (value == nullptr) throw std::out_of_range("the JSON document holds nothing at " + pointer.path());
    return *value;
}

const JsonValue* JsonValue::Find(const json_pointer& pointer) const {
    const JsonValue* at = this;
    std::string_view rest = pointer.path();
    // An empty path yields this value itself. A non-empty path must begin with '/', or nothing is
    // found.
    while (!rest.empty()) {
        if (rest.front() != '/') return nullptr;
        rest.remove_prefix(1);
        const std::size_t slash = rest.find('/');
        const std::string step = PointerStep(rest.substr(0, slash));
        // rest keeps the leading slash of the next step, or becomes empty after the last one.
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
        if (at->is_object()) {
            const Members& members = std::get<Members>(at->data_);
            const auto member = std::ranges::find(members, step, &Members::value_type::first);
            if (member == members.end()) return nullptr;
            at = &member->second;
        } else if (at->is_array()) {
            const std::vector<JsonValue>& elements = std::get<std::vector<JsonValue>>(at->data_);
            std::size_t index = 0;
            // An index must be the whole step in decimal digits and lie within the array; an empty
            // step, a sign or trailing text finds nothing.
            const auto [end, error] = std::from_chars(step.data(), step.data() + step.size(), index);
            if (step.empty() || error != std::errc() || end != step.data() + step.size() || index >= elements.size())
                return nullptr;
            at = &elements[index];
        } else {
            return nullptr;
        }
    }
    return at;
}

void JsonValue::push_back(JsonValue value) {
    if (is_null()) data_ = std::vector<JsonValue>();
    if (!is_array()) ThrowNot("an array");
    std::get<std::vector<JsonValue>>(data_).push_back(std::move(value));
}

std::string JsonValue::dump() const {
    std::string out;
    dump(out);
    return out;
}

void JsonValue::dump(std::string& out) const {
    switch (kind()) {
    case Kind::Null: out += "null"; return;
    case Kind::Boolean: out += std::get<bool>(data_) ? "true" : "false"; return;
    case Kind::Integer: {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, std::get<std::int64_t>(data_)).ptr;
        out.append(digits, static_cast<std::size_t>(end - digits));
        return;
    }
    // Decimals keep nlohmann's shortest form that reads back as the same value ("90.0",
    // "1e+20"), and null when not finite.
    case Kind::Decimal: out += nlohmann::json(std::get<double>(data_)).dump(); return;
    case Kind::Text: WriteText(std::get<std::string>(data_), out); return;
    case Kind::Array: {
        out += '[';
        bool first = true;
        for (const JsonValue& element : std::get<std::vector<JsonValue>>(data_)) {
            if (!first) out += ',';
            first = false;
            element.dump(out);
        }
        out += ']';
        return;
    }
    case Kind::Object: {
        out += '{';
        bool first = true;
        for (const auto& [key, value] : std::get<Members>(data_)) {
            if (!first) out += ',';
            first = false;
            // Keys go through WriteText too, so they get the same escaping and U+FFFD replacement
            // as texts.
            WriteText(key, out);
            out += ':';
            value.dump(out);
        }
        out += '}';
        return;
    }
    }
}

bool operator==(const JsonValue& a, const JsonValue& b) {
    // An integer and a decimal compare as doubles, so 1 equals 1.0. Otherwise the variants
    // compare, so objects with the same members in another order are unequal.
    if (a.is_number() && b.is_number() && a.kind() != b.kind()) return a.get<double>() == b.get<double>();
    return a.data_ == b.data_;
}

std::ostream& operator<<(std::ostream& out, const JsonValue& value) {
    out.width(0);
    return out << value.dump();
}

void JsonValue::ThrowNot(const char* kind) const { throw std::domain_error(std::string("the JSON value is not ") + kind); }

}  // namespace vantorel

#pragma once
// The command line's JSON document: null, a boolean, an integer, a decimal, a text, an
// array, or an object whose members keep the order they were added in. The operations
// are named as nlohmann's JSON type names them, and the document is written as that
// type writes it compactly: texts as UTF-8 with the quote, the backslash and the control
// characters escaped, each piece that is not UTF-8 replaced by U+FFFD, and a decimal
// that is not finite as null. Objects are built in one go, without looking keys up.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace vantorel {

class JsonValue {
public:
    // A member of an object given as a braced list, {{"key", value}, ...}.
    struct Member;

    // A place in the document: "/a/b/3", each step an object's key or an array's index
    // ("~1" stands for "/" and "~0" for "~" in a key).
    class json_pointer {
    public:
        explicit json_pointer(std::string path) : path_(std::move(path)) {}
        const std::string& path() const { return path_; }

    private:
        std::string path_;
    };

    JsonValue() = default;
    JsonValue(std::nullptr_t) {}
    JsonValue(bool value) : data_(value) {}
    JsonValue(std::vector<bool>::reference value) : JsonValue(static_cast<bool>(value)) {}
    template <typename T>
        requires std::is_integral_v<T> && (!std::is_same_v<T, bool>)
    JsonValue(T value) : data_(static_cast<std::int64_t>(value)) {}
    JsonValue(double value) : data_(value) {}
    JsonValue(const char* text) : data_(std::string(text)) {}
    JsonValue(std::string_view text) : data_(std::string(text)) {}
    JsonValue(std::string text) : data_(std::move(text)) {}
    JsonValue(std::initializer_list<Member> members);

    static JsonValue array();
    static JsonValue object();

    bool is_null() const { return kind() == Kind::Null; }
    bool is_boolean() const { return kind() == Kind::Boolean; }
    bool is_number_integer() const { return kind() == Kind::Integer; }
    bool is_number() const { return kind() == Kind::Integer || kind() == Kind::Decimal; }
    bool is_string() const { return kind() == Kind::Text; }
    bool is_array() const { return kind() == Kind::Array; }
    bool is_object() const { return kind() == Kind::Object; }

    // The value as a T: a boolean, a number or a text; throws std::domain_error when the
    // value is none of that kind.
    template <typename T>
    T get() const;

    // An array's elements or an object's members; 0 for null, 1 for any other value.
    std::size_t size() const;
    // Iterates an array's elements; nothing for any other value.
    std::vector<JsonValue>::const_iterator begin() const;
    std::vector<JsonValue>::const_iterator end() const;

    // The member of that key, added as null when there is none; null becomes an object.
    JsonValue& operator[](std::string_view key);
    // The member of that key; null when there is none.
    const JsonValue& operator[](std::string_view key) const;
    JsonValue& operator[](std::size_t index);
    const JsonValue& operator[](std::size_t index) const;
    JsonValue& operator[](const char* key) { return (*this)[std::string_view(key)]; }
    const JsonValue& operator[](const char* key) const { return (*this)[std::string_view(key)]; }

    bool contains(std::string_view key) const;
    bool contains(const json_pointer& pointer) const;
    // The value at the pointer; throws std::out_of_range when there is none.
    const JsonValue& at(const json_pointer& pointer) const;

    // Appends to an array; null becomes an array.
    void push_back(JsonValue value);

    std::string dump() const;
    void dump(std::string& out) const;

    friend bool operator==(const JsonValue& a, const JsonValue& b);
    // The compact text; as with nlohmann's type, the stream's width is not applied.
    friend std::ostream& operator<<(std::ostream& out, const JsonValue& value);

private:
    using Members = std::vector<std::pair<std::string, JsonValue>>;
    // In the order of Kind.
    using Data = std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, std::vector<JsonValue>, Members>;
    enum class Kind : std::uint8_t { Null, Boolean, Integer, Decimal, Text, Array, Object };

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    const JsonValue* Find(const json_pointer& pointer) const;
    [[noreturn]] void ThrowNot(const char* kind) const;

    Data data_;
};

// The value is mutable so that the object takes it over from the list (whose elements
// are const) instead of copying it.
struct JsonValue::Member {
    std::string key;
    mutable JsonValue value;
};

template <typename T>
T JsonValue::get() const {
    if constexpr (std::is_same_v<T, bool>) {
        if (!is_boolean()) ThrowNot("a boolean");
        return std::get<bool>(data_);
    } else if constexpr (std::is_arithmetic_v<T>) {
        if (is_number_integer()) return static_cast<T>(std::get<std::int64_t>(data_));
        if (!is_number()) ThrowNot("a number");
        return static_cast<T>(std::get<double>(data_));
    } else {
        static_assert(std::is_same_v<T, std::string>, "a JSON value is got as a boolean, a number or a text");
        if (!is_string()) ThrowNot("a text");
        return std::get<std::string>(data_);
    }
}

}  // namespace vantorel

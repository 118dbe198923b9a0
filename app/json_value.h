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
    JsonValue(bool value) : kind_(Kind::Boolean), boolean_(value) {}
    JsonValue(std::vector<bool>::reference value) : JsonValue(static_cast<bool>(value)) {}
    template <typename T>
        requires std::is_integral_v<T> && (!std::is_same_v<T, bool>)
    JsonValue(T value) : kind_(Kind::Integer), integer_(static_cast<std::int64_t>(value)) {}
    JsonValue(double value) : kind_(Kind::Decimal), decimal_(value) {}
    JsonValue(const char* text) : kind_(Kind::Text), text_(text) {}
    JsonValue(std::string_view text) : kind_(Kind::Text), text_(text) {}
    JsonValue(std::string text) : kind_(Kind::Text), text_(std::move(text)) {}
    JsonValue(std::initializer_list<Member> members);

    static JsonValue array();
    static JsonValue object();

    bool is_null() const { return kind_ == Kind::Null; }
    bool is_boolean() const { return kind_ == Kind::Boolean; }
    bool is_number_integer() const { return kind_ == Kind::Integer; }
    bool is_number() const { return kind_ == Kind::Integer || kind_ == Kind::Decimal; }
    bool is_string() const { return kind_ == Kind::Text; }
    bool is_array() const { return kind_ == Kind::Array; }
    bool is_object() const { return kind_ == Kind::Object; }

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
    enum class Kind : std::uint8_t { Null, Boolean, Integer, Decimal, Text, Array, Object };

    const JsonValue* Find(const json_pointer& pointer) const;
    [[noreturn]] void ThrowNot(const char* kind) const;

    Kind kind_ = Kind::Null;
    bool boolean_ = false;
    std::int64_t integer_ = 0;
    double decimal_ = 0;
    std::string text_;
    std::vector<JsonValue> elements_;
    std::vector<std::pair<std::string, JsonValue>> members_;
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
        if (kind_ != Kind::Boolean) ThrowNot("a boolean");
        return boolean_;
    } else if constexpr (std::is_arithmetic_v<T>) {
        if (kind_ == Kind::Integer) return static_cast<T>(integer_);
        if (kind_ == Kind::Decimal) return static_cast<T>(decimal_);
        ThrowNot("a number");
    } else {
        static_assert(std::is_same_v<T, std::string>, "a JSON value is got as a boolean, a number or a text");
        if (kind_ != Kind::Text) ThrowNot("a text");
        return text_;
    }
}

}  // namespace vantorel

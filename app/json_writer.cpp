#include "app/json_writer.h"

#include "text/utf8.h"

#include <rapidjson/encodings.h>

namespace vantorel {

namespace {

// The bytes of a text as RapidJSON's encodings read them: '\0' past the end.
struct ByteStream {
    using Ch = char;
    std::string_view bytes;
    std::size_t pos = 0;
    Ch Take() { return pos < bytes.size() ? bytes[pos++] : '\0'; }
};

struct TextStream {
    using Ch = char;
    std::string& text;
    void Put(Ch c) { text.push_back(c); }
};

struct NoStream {
    using Ch = char;
    void Put(Ch) {}
};

// The text with each byte that does not begin a UTF-8 sequence, and each sequence cut
// short, replaced by U+FFFD.
std::string RepairedUtf8(std::string_view text) {
    std::string repaired;
    repaired.reserve(text.size());
    ByteStream in{text};
    TextStream out{repaired};
    while (in.pos < text.size()) {
        const std::size_t start = in.pos, kept = repaired.size();
        if (rapidjson::UTF8<>::Validate(in, out)) continue;
        repaired.resize(kept);
        repaired += "\xEF\xBF\xBD";
        in.pos = start + 1;
    }
    return repaired;
}

bool IsUtf8(std::string_view text) {
    if (IsAscii(text)) return true;
    ByteStream in{text};
    NoStream out;
    while (in.pos < text.size())
        if (!rapidjson::UTF8<>::Validate(in, out)) return false;
    return true;
}

}  // namespace

void Put(JsonWriter& w, std::string_view text) {
    if (IsUtf8(text)) {
        w.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
        return;
    }
    const std::string repaired = RepairedUtf8(text);
    w.String(repaired.data(), static_cast<rapidjson::SizeType>(repaired.size()));
}

}  // namespace vantorel

#include "text/console_out.h"

#include "text/utf8.h"

#include <algorithm>
#include <ostream>

namespace vantorel {

namespace {

constexpr char16_t kReplacementCharacter = u'\uFFFD';
constexpr std::size_t kGiveAt = 8192;  // bytes held before they are given without a flush

void AppendUtf16(std::u16string& out, char32_t code) {
    if (code < 0x10000) {
        out.push_back(static_cast<char16_t>(code));
        return;
    }
    code -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
}

// The length of the character that a lead byte begins, as the lead byte says; 1 for a
// byte that begins none.
std::size_t LengthByLead(unsigned char lead) {
    if (lead >= 0xF5 || lead < 0xC2) return 1;
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
}

}  // namespace

std::u16string Utf16OfUtf8(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        char32_t code = 0;
        const std::size_t length = DecodeUtf8Char(utf8, code);
        if (length == 0) {
            out.push_back(kReplacementCharacter);
            utf8.remove_prefix(1);
            continue;
        }
        AppendUtf16(out, code);
        utf8.remove_prefix(length);
    }
    return out;
}

std::size_t WholeCharactersLength(std::string_view utf8) {
    const std::size_t size = utf8.size();
    for (std::size_t back = 1; back <= std::min<std::size_t>(3, size); ++back) {
        const auto byte = static_cast<unsigned char>(utf8[size - back]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
        return LengthByLead(byte) > back ? size - back : size;
    }
    return size;
}

WideTextBuffer::~WideTextBuffer() { Give(pending_.size()); }

WideTextBuffer::int_type WideTextBuffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    pending_.push_back(traits_type::to_char_type(c));
    GiveWhenFull();
    return c;
}

std::streamsize WideTextBuffer::xsputn(const char* s, std::streamsize n) {
    pending_.append(s, static_cast<std::size_t>(n));
    GiveWhenFull();
    return n;
}

int WideTextBuffer::sync() {
    Give(WholeCharactersLength(pending_));
    return 0;
}

void WideTextBuffer::Give(std::size_t length) {
    if (length == 0) return;
    sink_(Utf16OfUtf8(std::string_view(pending_).substr(0, length)));
    pending_.erase(0, length);
}

void WideTextBuffer::GiveWhenFull() {
    if (pending_.size() >= kGiveAt) Give(WholeCharactersLength(pending_));
}

StandardText::StandardText(StandardStream which, std::ostream& bytes) : bytes_(bytes) {
    WideTextBuffer::Sink sink = ConsoleSink(which);
    if (!sink) return;
    buffer_ = std::make_unique<WideTextBuffer>(std::move(sink));
    console_ = std::make_unique<std::ostream>(buffer_.get());
    // As std::cerr: each message at once.
    if (which == StandardStream::Error) console_->setf(std::ios_base::unitbuf);
}

StandardText::~StandardText() {
    if (console_) console_->flush();
}

}  // namespace vantorel

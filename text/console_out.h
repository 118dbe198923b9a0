#pragma once
// The command line's standard output and error. The program writes UTF-8; a console is
// given it as wide characters (UTF-16), which it shows whatever its code page, and a
// pipe or a file gets the UTF-8 bytes as they are.

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <streambuf>
#include <string>
#include <string_view>

namespace vantorel {

// UTF-8 as UTF-16; a byte that begins no well-formed character becomes U+FFFD.
std::u16string Utf16OfUtf8(std::string_view utf8);

// The length of the longest beginning of utf8 that does not end inside a character: the
// bytes after it may be the first of a character whose other bytes are still to come.
std::size_t WholeCharactersLength(std::string_view utf8);

// A stream buffer that gives what is written to it to a sink as UTF-16: at each flush,
// once it holds a few kilobytes, and at its end. A character cut by a flush waits for the
// rest of its bytes.
class WideTextBuffer : public std::streambuf {
public:
    using Sink = std::function<void(std::u16string_view)>;
    explicit WideTextBuffer(Sink sink) : sink_(std::move(sink)) {}
    WideTextBuffer(const WideTextBuffer&) = delete;
    WideTextBuffer& operator=(const WideTextBuffer&) = delete;
    ~WideTextBuffer() override;

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    void Give(std::size_t length);
    void GiveWhenFull();

    Sink sink_;
    std::string pending_;  // UTF-8 not given yet
};

enum class StandardStream { Output, Error };

// The host's console behind the standard output or error: a sink that writes UTF-16 to
// it. Empty when that stream is no console (a pipe, a file), and on a host whose
// terminals take UTF-8 bytes.
WideTextBuffer::Sink ConsoleSink(StandardStream which);

// The stream the program writes one of its standard streams through: the console's wide
// characters when ConsoleSink finds a console, otherwise the C++ stream it stands for
// (std::cout, std::cerr) as it is.
class StandardText {
public:
    StandardText(StandardStream which, std::ostream& bytes);
    StandardText(const StandardText&) = delete;
    StandardText& operator=(const StandardText&) = delete;
    ~StandardText();

    std::ostream& Stream() { return console_ ? *console_ : bytes_; }
    bool ToConsole() const { return console_ != nullptr; }

private:
    std::ostream& bytes_;
    std::unique_ptr<WideTextBuffer> buffer_;
    std::unique_ptr<std::ostream> console_;
};

}  // namespace vantorel

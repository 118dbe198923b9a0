#pragma once
// The one error type of the editor. Every failure that ends a command carries the
// message that the window shows in its error box, word for word.

#include <stdexcept>
#include <string>
#include <string_view>

namespace vantorel {

class EditorError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

EditorError StreamReadError();
EditorError StreamWriteError();
EditorError ListIndexError(int index);
EditorError ConversionError(std::string_view text);
// File errors name the file as the editor knows it; reason is the system's own words.
EditorError CannotOpenFile(std::string_view fileName, std::string_view reason);
EditorError CannotCreateFile(std::string_view fileName, std::string_view reason);
EditorError CannotWriteFile(std::string_view fileName, std::string_view reason);

}  // namespace vantorel

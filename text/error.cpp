#include "text/error.h"

namespace vantorel {

namespace {

EditorError FileError(std::string_view verb, std::string_view fileName, std::string_view reason) {
    std::string message = "Cannot ";
    message.append(verb).append(" file \"").append(fileName).append("\".");
    if (!reason.empty()) message.append(" ").append(reason);
    return EditorError(message);
}

}  // namespace

EditorError StreamReadError() { return EditorError("Stream read error"); }

EditorError StreamWriteError() { return EditorError("Stream write error"); }

EditorError ListIndexError(int index) {
    return EditorError("List index out of bounds (" + std::to_string(index) + ")");
}

EditorError ConversionError(std::string_view text) {
    return EditorError("'" + std::string(text) + "' is not a valid integer value");
}

EditorError CannotOpenFile(std::string_view fileName, std::string_view reason) {
    return FileError("open", fileName, reason);
}

EditorError CannotCreateFile(std::string_view fileName, std::string_view reason) {
    return FileError("create", fileName, reason);
}

EditorError CannotWriteFile(std::string_view fileName, std::string_view reason) {
    return FileError("write", fileName, reason);
}

}  // namespace vantorel

#include "text/error.h"

#include <utility>

namespace vantorel {

namespace {

EditorError FileError(std::string_view verb, std::string_view fileName, std::string_view reason) {
    std::string message = "Cannot ";
    message.append(verb).append(" file \"").append(fileName).append("\".");
    if (!reason.empty()) message.append(" ").append(reason);
    return EditorError(message);
}

}  // namespace

EditorError::EditorError(const std::string& message, Problem problem)
    : std::runtime_error(message), problem_(std::make_shared<const Problem>(std::move(problem))) {}

const Problem& EditorError::Reason() const {
    static const Problem none;
    return problem_ ? *problem_ : none;
}

Problem OutOfRange(std::string value, std::int64_t lowest, std::int64_t highest) {
    return {.Kind = ProblemKind::OutOfRange, .Value = std::move(value), .Lowest = std::to_string(lowest), .Highest = std::to_string(highest)};
}

Problem NotInList(std::string value, std::int64_t lowest, std::int64_t highest) {
    Problem problem = OutOfRange(std::move(value), lowest, highest);
    problem.Kind = ProblemKind::NotInList;
    return problem;
}

Problem Refused(Rule rule, std::int64_t troop) { return {.Kind = ProblemKind::Refused, .Refusal = rule, .Troop = troop}; }

EditorError StreamReadError() { return EditorError("Stream read error"); }

EditorError StreamWriteError() { return EditorError("Stream write error"); }

EditorError ListIndexError(int index) {
    return EditorError("List index out of bounds (" + std::to_string(index) + ")");
}

EditorError ConversionError(std::string_view text) {
    return EditorError("'" + std::string(text) + "' is not a valid integer value",
                       {.Kind = ProblemKind::NotAnInteger, .Value = std::string(text)});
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

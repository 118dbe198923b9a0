/*
 * Runs the check command: RunCheck reads the whole save, walks it with WalkSave, and hands the
 * resulting Finding to either the JSON writer or the table writer. An EditorError while reading or
 * walking ends the run before any finding is printed. It is reported on err, and also as a JSON
 * error when JSON was asked for, and the run returns the usage exit code.
 */
#include "app/cli_check.h"

#include "app/exit_codes.h"
#include "app/json_writer.h"
#include "platform/host_fs.h"
#include "save/save_layout.h"
#include "text/codepage.h"
#include "text/error.h"

#include <optional>

namespace vantorel {

namespace {

struct Finding {
    SaveLayout layout;
    std::size_t size = 0;
};

void WriteCheckJson(const Finding& finding, std::ostream& out) {
    const SaveLayout& layout = finding.layout;
    WriteJsonLine(out, [&](JsonWriter& w) {
        // stopped_at and field carry a value only when the walk did not reach the end; for an
        // exact save both are passed as empty optionals.
        const auto stopped = [&](auto value) { return layout.Exact ? std::nullopt : std::optional(value); };
        PutObject(w, "exact", layout.Exact, "version", layout.Version, "size", finding.size, "stopped_at", stopped(layout.StoppedPos),
                  "field", stopped(SystemCodePage().ToUtf8(layout.StoppedField)));
    });
}

void WriteCheckTable(const Finding& finding, std::ostream& out) {
    const SaveLayout& layout = finding.layout;
    const std::string what = "(version " + std::to_string(layout.Version) + ", " + std::to_string(finding.size) + " bytes)";
    if (layout.Exact) {
        out << "exact " << what << "\n";
        return;
    }
    out << "not exact " << what << ": the walk stopped at byte " << layout.StoppedPos << ", at the field "
        << SystemCodePage().ToUtf8(layout.StoppedField) << "\n";
}

}  // namespace

int RunCheck(const std::string& hostPath, bool json, std::ostream& out, std::ostream& err) {
    Finding finding;
    try {
        const std::string save = host::ToEditorPath(hostPath);
        host::CheckReadableFile(save);
        const host::FileBytes bytes = host::ReadWholeFile(save);
        finding.size = std::string_view(bytes).size();
        finding.layout = WalkSave(bytes, [] {});
    } catch (const EditorError& error) {
        const std::string message = SystemCodePage().ToUtf8(error.what());
        err << "vantorel-cli: " << message << "\n";
        if (json) WriteJsonError(out, message, kExitUsage);
        return kExitUsage;
    }
    if (json) WriteCheckJson(finding, out);
    else WriteCheckTable(finding, out);
    // An unreadable file has already returned kExitUsage, so here only exactness decides between
    // success and failure.
    return finding.layout.Exact ? kExitOk : kExitFailed;
}

}  // namespace vantorel

#include "app/command_line.h"

#include "app/Unit1.h"
#include "app/cli_actions.h"
#include "app/cli_check.h"
#include "app/cli_diff.h"
#include "app/json_writer.h"
#include "app/save_report.h"
#include "platform/host_fs.h"
#include "save/hero_item_edits.h"
#include "save/save_load.h"
#include "text/codepage.h"
#include "save/save_writer.h"
#include "toolkit/headless/headless_app.h"
#include "text/error.h"
#include "toolkit/user_input.h"

#include <algorithm>
#include <optional>

namespace vantorel {

namespace {

// The flags of the table that pass the test, joined by ", ".
std::string FlagsWhere(bool (*test)(const CliAction&)) {
    std::string flags;
    for (const CliAction& entry : CliActions())
        if (test(entry)) flags += (flags.empty() ? "" : ", ") + std::string(entry.flag);
    return flags;
}

bool TakenByShow(const CliAction& entry) { return entry.show; }
bool StartsSubject(const CliAction& entry) { return entry.start != nullptr; }

// The usage text: each action's flag and value, its help beside them from this column.
constexpr std::size_t kHelpColumn = 27;

std::string Usage() {
    std::string usage = "usage: vantorel-cli show SAVE [--game DIR] [--lang CODE] [--json]";
    for (const CliAction& entry : CliActions())
        if (entry.show) usage += " [" + std::string(entry.flag) + " " + std::string(entry.syntax) + "]";
    usage += "\n       vantorel-cli edit SAVE [--game DIR] [--lang CODE] [--json] ACTION...\n"
             "       vantorel-cli check SAVE [--json]     whether the save walks by its structure to its end\n"
             "       vantorel-cli diff A B [--game DIR] [--json]     what changed from save A to save B\n"
             "actions, applied in order before the save:\n";
    for (const CliAction& entry : CliActions()) {
        std::string line = "  " + std::string(entry.flag) + " " + std::string(entry.syntax) + " ";
        line.resize(std::max(line.size(), kHelpColumn), ' ');
        for (const char c : CliActionHelp(entry)) line += c == '\n' ? "\n" + std::string(kHelpColumn, ' ') : std::string(1, c);
        usage += line + "\n";
    }
    return usage + "DIR is the game's install folder (default: the folder of vantorel-cli).\n"
                   "CODE is a language folder of the module or Native (de, fr, ru, ...) whose names\n"
                   "       are shown (default: cns, then cnt; without either the module's own names).\n"
                   "       vantorel-cli --help | -h     this text\n"
                   "       vantorel-cli --version       the editor's version\n";
}

struct Options {
    std::string command, save, gameDir;  // the paths absolute, in the host's form
    std::string language;                // --lang: the language folder of the names; empty for Chinese
    std::string secondSave;              // diff: the save compared with the first
    bool json = false;
    std::vector<GivenAction> actions;  // show: only those it takes (the hero shown)
};

Options Parse(const std::vector<std::string>& args, const std::string& defaultGameDir) {
    if (args.empty() || (args[0] != "show" && args[0] != "edit" && args[0] != "check" && args[0] != "diff"))
        throw CliUsageError("a command, show, edit, check or diff, comes first");
    Options options;
    options.command = args[0];
    options.gameDir = host::AbsolutePath(defaultGameDir);
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A flag in place of the value: the value is missing.
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) throw CliUsageError("'" + arg + "' needs a value");
            return args[++i];
        };
        if (arg == "--json") options.json = true;
        else if (options.command == "check" && arg.starts_with("--"))
            throw CliUsageError("'" + arg + "': check takes only the save and --json");
        else if (arg == "--game") options.gameDir = host::AbsolutePath(value());
        else if (arg == "--lang" && options.command != "diff") options.language = value();
        else if (options.command == "diff" && FindCliAction(arg) != nullptr)
            throw CliUsageError("'" + arg + "': diff takes only the two saves, --game and --json");
        else if (const CliAction* entry = FindCliAction(arg)) {
            if (options.command == "show" && !entry->show)
                throw CliUsageError("'" + arg + "' is an action of edit: show takes only " + FlagsWhere(TakenByShow));
            options.actions.push_back({entry, value()});
        } else if (arg.starts_with("--")) throw CliUsageError("unknown option '" + arg + "'");
        else if (options.save.empty()) options.save = host::AbsolutePath(arg);
        else if (options.command == "diff" && options.secondSave.empty()) options.secondSave = host::AbsolutePath(arg);
        else throw CliUsageError(options.command == "diff" ? "diff compares two saves: '" + arg + "' is one too many"
                                                           : "one save at a time: '" + arg + "' is one too many");
    }
    if (options.save.empty()) throw CliUsageError("the save file is missing");
    if (options.command == "diff" && options.secondSave.empty()) throw CliUsageError("diff needs two saves");
    if (options.command == "edit" && options.actions.empty()) throw CliUsageError("edit needs at least one action");
    const auto startsSubject = [](const GivenAction& given) { return StartsSubject(*given.entry); };
    if (options.command == "edit" && std::ranges::all_of(options.actions, startsSubject))
        throw CliUsageError("edit needs at least one action besides " + FlagsWhere(StartsSubject));
    return options;
}

int Run(const Options& options, std::ostream& out, std::ostream& err) {
    HeadlessApp app;
    const std::string saveFile = host::ToEditorPath(options.save);
    try {
        host::CheckReadableFile(saveFile);
    } catch (const EditorError& error) {
        const std::string message = SystemCodePage().ToUtf8(error.what());
        err << message << "\n";
        if (options.json) WriteJsonError(out, message, kExitFailed);
        return kExitFailed;
    }
    app.AnswerDialog(saveFile);
    const std::string programDir = host::ToEditorPath(options.gameDir);
    TForm1 form(app, programDir.ends_with('\\') ? programDir : programDir + "\\");
    form.State.Folders.Language = options.language;
    UserClick(app, form.Button1);
    int status = form.State.Load.Outcome == LoadOutcome::Complete ? kExitOk : kExitFailed;
    // show: the hero its --hero names, the party its --party names; edit: the player,
    // until its actions are checked.
    const Subject shown =
        options.command == "show" && status == kExitOk ? ApplyActions(form, options.actions, [](const Action&) {}) : Subject{};
    const std::int32_t shownHero = shown.troop;
    if (shownHero != 0) HeroCharacter(form.State.Save, shownHero, [] {});
    // The report shows the hero's item slots; the save releases the image they are read from.
    const auto loadItems = [&form](std::int32_t hero) {
        if (form.State.Save.Player.Offered) LoadedHeroItems(form.State.Save, hero, *form.State.Save.Layout.Hero(hero), [] {});
    };
    if (status == kExitOk) loadItems(shownHero);
    const std::optional<bool> notSaved = options.command == "edit" ? std::optional(false) : std::nullopt;
    Report report = MakeReport(form, app.errors, shown, nullptr, notSaved);
    if (options.command == "edit" && status == kExitOk) {
        // A save shown for reading only refuses the edit before any action reads its slots:
        // it cannot be saved. Its actions are still checked.
        bool writable = true;
        try {
            RequireWritable(form.State.Save);
        } catch (const EditorError& error) {
            app.errors.push_back(error.what());
            writable = false;
        }
        // Each action runs once it is checked, until one is refused.
        const Subject subject = ApplyActions(form, options.actions, [&](const Action& action) {
            if (app.errors.empty()) action(app, form);
        });
        loadItems(subject.troop);
        // A value an action's window refused is a usage error, as one the checks refused.
        const bool refused = writable && !app.errors.empty();
        // The save releases the image: the heroes not read by then keep what the load read.
        const Report loaded = std::move(report);
        if (app.errors.empty()) UserClick(app, form.Button3);
        const bool saved = app.errors.empty() && !app.messages.empty();
        report = MakeReport(form, app.errors, subject, &loaded, saved);
        if (!saved) status = refused ? kExitUsage : kExitFailed;
    }
    // The window says in its status that the names are the module's; here it is said which.
    for (const std::string& piece : form.State.ModuleNamed)
        err << "vantorel-cli: no " << piece << " in the language folders " << form.State.Folders.LangPrimary << " or "
            << form.State.Folders.LangSecondary << " of the module or Native: its names are the module's own\n";
    for (const std::string& message : app.errors) err << SystemCodePage().ToUtf8(message) << "\n";
    if (options.json) WriteJson(report, out);
    else WriteTable(report, out);
    return status;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, const std::string& defaultGameDir, std::ostream& out,
                   std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << Usage();
        return kExitOk;
    }
    if (args.size() == 1 && args[0] == "--version") {
        out << "vantorel-cli " << VANTOREL_VERSION << "\n";
        return kExitOk;
    }
    // Known before the arguments are parsed: a usage error is JSON too.
    const bool json = std::ranges::find(args, "--json") != args.end();
    try {
        const Options options = Parse(args, defaultGameDir);
        if (options.command == "check") return RunCheck(options.save, options.json, out, err);
        if (options.command == "diff") return RunDiff(options.save, options.secondSave, options.gameDir, options.json, out, err);
        return Run(options, out, err);
    } catch (const CliUsageError& error) {
        err << "vantorel-cli: " << error.what() << "\n" << Usage();
        if (json) WriteJsonError(out, error.what(), kExitUsage);
        return kExitUsage;
    }
}

}  // namespace vantorel

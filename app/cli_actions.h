#pragma once
// The actions of vantorel-cli: each entry is a flag with its value syntax and help, the
// check of its value against the window (as the actions before it left it) and the user
// input it runs. Each kind of record gives its actions with its view (app/kind_view.h);
// the usage text, the parse of the arguments and the pass over the actions all come from
// them. An action of a subject (a hero's --set) applies to the current subject, which a
// subject-starting entry (--hero) sets until the next one, and which may take the action
// with a check of its own (--quest's --set).

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

class HeadlessApp;
class TForm1;

// A command line that cannot run as given: the program prints it with the usage.
struct CliUsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A kind of subject, by its name: a subject-starting entry makes subjects of its kind
// ("party" for --party), and an action lists the kinds it is for. A kind of record that
// brings a kind of subject names it with its actions.
using SubjectKind = std::string_view;
inline constexpr SubjectKind kHeroSubject = "hero";  // --hero's, and the player's before any
// The kinds of subject an action is for; the places left empty are none.
using SubjectKinds = std::array<SubjectKind, 4>;
inline constexpr SubjectKinds kNoSubject{};
inline bool IsFor(const SubjectKinds& kinds, SubjectKind kind) { return std::ranges::find(kinds, kind) != kinds.end(); }

// What the actions of a subject apply to: before any subject-starting flag, the player.
struct Subject {
    SubjectKind kind = kHeroSubject;
    std::int32_t troop = 0;   // a hero's; a party's subject shows the player's character
    std::int32_t party = -1;  // a party's id
    std::string argument;  // the flag and value that started it; empty for the player
    std::int32_t record = -1;  // the record of another kind's subject: a faction's or a quest's index
};

// An action checked against the window, ready to run as a user's input.
using Action = std::function<void(HeadlessApp&, TForm1&)>;
using ActionCheck = Action (*)(TForm1&, const Subject&, const std::string& value, const std::string& argument);

// An action of another entry (--set) as the subjects of a subject-starting entry take it:
// its check for them, and the lines its help gains (none: the action's own say it).
struct SubjectCheck {
    std::string_view flag;  // the action's: "--set"
    ActionCheck check;
    std::string_view help = {};
};

struct CliAction {
    std::string_view flag;    // "--slot"
    std::string_view syntax;  // its value: "K=ITEM[:MOD]"
    std::string_view help;    // its help, lines separated by '\n'
    // The kinds of subject it is for; kNoSubject for an action that has none (--slot is
    // the player's inventory, --member the main party's).
    SubjectKinds subjects = kNoSubject;
    bool show = false;  // show takes it too
    // Exactly one of the two: a subject-starting entry makes the subject of the actions
    // after it; an action checks its value and returns the input that applies it.
    Subject (*start)(TForm1&, const std::string& value, const std::string& argument) = nullptr;
    // A subject-starting entry: the actions of other entries that its subjects take, each
    // with its check for them (--quest's --set). A kind of subject is so taken by an action
    // without the action's entry listing it.
    std::span<const SubjectCheck> takes = {};
    ActionCheck check = nullptr;
    int place = 0;  // its place in the usage text among every kind's actions, lowest first
};

// Every kind's action of the command line, in the order of the usage text.
std::span<const CliAction> CliActions();

// The entry of that flag; null for none.
const CliAction* FindCliAction(std::string_view flag);

// The entry's help lines, with those the subjects that take it add.
std::string CliActionHelp(const CliAction& entry);

// A flag of the table with its value, as the arguments gave them.
struct GivenAction {
    const CliAction* entry;
    std::string value;
};

// The given actions in order, each checked against the window as the actions before it
// left it and then given to apply, so that the check of each sees what the earlier ones
// did (a global variable set before a fief is given); an action of a subject is for the
// current one. A CliUsageError for the first that cannot apply. Returns the subject at
// the end: the report shows its character or party.
Subject ApplyActions(TForm1& form, const std::vector<GivenAction>& given, const std::function<void(const Action&)>& apply);

}  // namespace vantorel

#pragma once
// The one error type of the editor. Every failure that ends a command carries the
// message that the command line and the main window show, word for word; a refusal of a
// value or an edit also carries its problem, which the windows over the main one word in
// the player's language with the names they show (app/window_messages.h).

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vantorel {

enum class ProblemKind {
    None,          // the message says it all
    NotAnInteger,  // Value is no integer (of Lowest to Highest, when they are given)
    NotADecimal,   // Value is no decimal number
    OutOfRange,    // Value lies outside Lowest to Highest (or is not above Lowest, when LowestExcluded)
    NotInList,     // there is no entry Value: the entries are Lowest to Highest
    Refused,       // a rule of the save (of its world, of a name) refuses the edit
};

// The rules that refuse an edit, and what each names of the problem.
enum class Rule {
    None,
    SecondPlayer,           // Troop, the player, at any place but his own first stack
    HeroInOneParty,         // Troop, a hero, already in Party: its prisoner when Prisoner
    HeroAlone,              // Troop, a hero, given Value men
    HeroToRegular,          // Troop, a hero, changed into NewTroop, a regular troop
    RegularToHero,          // Troop, a regular troop, changed into NewTroop, a hero
    HeroStaysPrisoner,      // Troop, a hero held by a fief's garrison, released
    HeroNotGarrisonMember,  // Troop, a hero, added to Party, a fief's garrison, as a member
    LordNotHero,            // Troop, not a hero, given Party, a fief
    NoVariablesFile,        // the player given a fief without the module's variables file
    NoPlayerKingdom,        // the player given a fief, having no kingdom
    FaceCode,               // Value is no face code
    ItemDoesNotFit,         // Item, of ItemType, put into a slot that does not take it
    SlotKept,               // a slot that takes no edit
    EmptyName,              // a name without a character
    NameNotUtf8,            // a name that is no UTF-8 text
    ControlCharacter,       // a name with a control character at byte Value
    NameTooLong,            // a name of Value bytes as the save writes it, more than Highest
};

struct Problem {
    ProblemKind Kind = ProblemKind::None;
    Rule Refusal = Rule::None;
    std::string Value{};              // the text or value refused
    std::string Lowest{}, Highest{};  // what is accepted
    bool LowestExcluded = false;
    std::int64_t Troop = -1, NewTroop = -1, Party = -1, Item = -1, ItemType = -1;
    bool Prisoner = false;
};

class EditorError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    EditorError(const std::string& message, Problem problem);

    // What was refused; Kind None for an error that only has its message.
    const Problem& Reason() const;

private:
    std::shared_ptr<const Problem> problem_;  // shared: an exception copies without throwing
};

// A value outside lowest to highest.
Problem OutOfRange(std::string value, std::int64_t lowest, std::int64_t highest);
// No entry value among lowest to highest.
Problem NotInList(std::string value, std::int64_t lowest, std::int64_t highest);
// A refusal by rule of troop.
Problem Refused(Rule rule, std::int64_t troop = -1);

EditorError StreamReadError();
EditorError StreamWriteError();
EditorError ListIndexError(int index);
EditorError ConversionError(std::string_view text);
// File errors name the file as the editor knows it; reason is the system's own words.
EditorError CannotOpenFile(std::string_view fileName, std::string_view reason);
EditorError CannotCreateFile(std::string_view fileName, std::string_view reason);
EditorError CannotWriteFile(std::string_view fileName, std::string_view reason);

}  // namespace vantorel

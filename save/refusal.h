#pragma once
// A refusal of an edit that breaks one of the world's rules or a name's: which rule, so
// that a window can word it in its own language, and the number the rule names. Its
// message (what()) is the command line's, word for word.

#include "text/error.h"

#include <cstdint>
#include <string>

namespace vantorel {

enum class BrokenRule {
    SecondPlayer,     // troop 0 at any place but the main party's first stack
    HeroInTwoParties, // the hero is in another stack already; Detail: the party holding him
    HeroNotAlone,     // a hero's stack of other than one man; Detail: the count
    HeadCount,        // a stack of fewer than 1 or more than 65534 men; Detail: the count
    HeroInGarrison,   // a hero as a member of a fief's garrison (he can only be its prisoner)
    EmptyName,
    NameNotUtf8,
    ControlCharacter, // Detail: the character's byte
    NameTooLong,      // Detail: the name's bytes as the save writes it
};

class RuleRefusal : public EditorError {
public:
    RuleRefusal(BrokenRule rule, const std::string& message, std::int64_t detail = 0)
        : EditorError(message), Rule(rule), Detail(detail) {}

    BrokenRule Rule;
    std::int64_t Detail;
};

}  // namespace vantorel

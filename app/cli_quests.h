#pragma once
// The command line's actions of a quest: --quest Q makes quest Q the subject of the
// --set after it (expires=N, cooldown=N), which the quests window applies.

#include "app/cli_actions.h"

#include <string>

namespace vantorel {

// The kind of subject --quest makes.
inline constexpr SubjectKind kQuestSubject = "quest";

}  // namespace vantorel

namespace vantorel {

// --quest Q: a quest's index or identifier (qst_deal_with_bandits_at_lords_village).
Subject QuestSubject(TForm1& form, const std::string& key, const std::string& argument);
// --set expires=N or cooldown=N of the subject's quest, checked by the save's rules and
// given through the quests window.
Action QuestSetAction(TForm1& form, const Subject& subject, const std::string& value, const std::string& argument);

}  // namespace vantorel

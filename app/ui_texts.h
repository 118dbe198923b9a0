#pragma once
// The editor's own texts, written in UTF-8 here and converted once into the code page.

#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

// A UTF-8 text of the source in the code page the editor runs with.
std::string CodePageText(std::string_view utf8);

struct UiTexts {
    std::string prisonerMark;   // in front of a prisoner's member row
    std::string makePrisoner;   // Button5 when the member is free
    std::string takePrisoner;   // Button5 when the member is a prisoner
    std::string saveConfirmed;  // the message after a save
    std::string warMark;        // behind a relation below zero: the two factions are at war
    std::string fiefKinds[3];   // a town, a castle, a village, in the order of FiefKind
    std::string playerLord;     // the player as a fief's lord
    std::string noLord;         // nobody as a fief's lord
    std::string holdStack;      // the fiefs window's toggle when the stack is a member
    std::string releaseStack;   // and when it is a prisoner
    std::string moduleNamesStatus;  // the status after a load whose names came from the module's files
    std::string mainParty;          // the player's own party as the windows name it
};

const UiTexts& Texts();

// The message at start-up when no game install was found, in Chinese and in English:
// the folders looked in (editor paths) and how to name the game.
std::string GameNotFoundMessage(const std::vector<std::string>& looked);

}  // namespace vantorel

#pragma once
// The speech markup the program puts in front of spoken texts, and the rules that
// build it. Texts are byte strings; the tags are ASCII, so the same functions
// serve code page 1252 and UTF-8 texts.
//   \spd=N\   speaking speed in words per minute
//   \pit=N\   voice pitch in hertz
//   \pau=N\   a pause of N milliseconds
//   \emp\     the next word is stressed
//   \lst\     repeat the last statement
//   \map="spoken"="shown"\   say the first text, show the second in the balloon
#include <string>
#include <string_view>
#include <vector>

namespace ql {

inline constexpr int kAgentDefaultSpeed[2] = {67, 156};
inline constexpr int kAgentDefaultPitch[2] = {130, 50};
inline constexpr int kAgentMinSpeed = 50, kAgentMaxSpeed = 250;

// The text a Speak request is given for `text` by AgentSpeak: "\lst\" for
// an empty text, otherwise "\spd=S\\pit=P\" in front, a leading "\map=\"" moved
// into that prefix, and at most one abbreviation row applied at the very start.
std::string agentSpeakText(std::string_view text, int speed, int pitch);
// The prefix alone followed by `text` unchanged (AgentSpeakWide).
std::string agentSpeakWideText(std::string_view text, int speed, int pitch);

// The popup menu's "Slower" and "Faster" steps.
int slowerSpeed(int speed); // -25 when above 75
int fasterSpeed(int speed); // +25 when below 226

struct SpeechPiece {
    std::string spoken;   // what the voice says
    std::string shown;    // what the balloon shows
    int pauseMs = 0;      // silence before this piece
    bool emphasis = false;
};

struct Utterance {
    bool repeatLast = false; // \lst\ .
    int speed = -1;          // words per minute, -1 = unchanged
    int pitch = -1;          // hertz, -1 = unchanged
    std::vector<SpeechPiece> pieces;

    std::string spokenText() const; // pieces' spoken texts joined
    std::string shownText() const;  // pieces' shown texts joined
};

// Parses tagged text. Unknown or malformed tags are dropped, never spoken.
Utterance parseSpeech(std::string_view tagged);

// Assistant states: bit 4 loaded, bit 2 wanted on screen, bit 1 on screen.
enum AgentStateBit : int { AgentVisible = 1, AgentWanted = 2, AgentLoaded = 4 };
inline constexpr bool agentLoaded(int state) { return state > 3; }
inline constexpr bool agentOnScreen(int state) { return state == 7; }

} // namespace ql

#pragma once
// The drill and puzzle settings packed into the words A-D of an account record.
#include "data/Accounts.h"

#include <array>

namespace ql {

// The Known List rule: a card is known when at least Cor of its last Try answers
// were right.
struct KnownRule {
    int Cor = 4;
    int Try = 6;
    int Rate = 10; // percent of draws that may come from the Known List
};

struct DrillSettings {
    // Word A: drills.
    int cbUnSide = 0, cbUnSpeak = 0;
    int cbFcSide = 0, cbFcText = 0, cbFcEngSpk = 0, cbFcSpnSpk = 0;
    int cbVbSide = 0, cbVbTense = 0, cbVbSpeak = 0;
    bool rbSkip = false, rbCorrect = false, rbWrong = false;
    // Word B: PopUp cards and conjugation choices.
    int cbUpTense = 0, cbUpSide = 0, cbUpEngDisp = 0, cbUpEngSpk = 0, cbUpSpnSpk = 0;
    bool cbUpInf = false, cbUpPsPart = false, cbUpPrPart = false;
    bool cbUp1sing = false, cbUp2sing = false, cbUp3sing = false;
    bool cbUp1plur = false, cbUp2plur = false, cbUp3plur = false;
    bool cbCloseUp = false, cbPopUpMode = false;
    // Word C: PopUp timing in seconds.
    int udUpBetween = 0, udUpBefore = 0, udUpAfter = 0;
    // Word D: puzzles.
    std::array<bool, 8> WSSize{}, CCSize{}, MatchSize{};
    bool cbCC_SLet = false, cbCC_ELet = false, cbCC_CLet = false, cbCC_ALet = false, cbCC_Arts = false;
    int cbCCSide = 0, cbWSSide = 0;
    // Known List parameters (Card Settings dialog).
    int Cor = 4, Try = 6, Rate = 10;
    KnownRule knownRule() const { return KnownRule{Cor, Try, Rate}; }

    bool operator==(const DrillSettings&) const = default;
};

// Decodes the record's words A-D and Known-List values, with Try outside 3..16
// replaced by 6, Cor outside 3..16 by 4 and Rate outside 0..25 by 10.
DrillSettings unpackSettings(const AccountRecord& rec);
// Encodes the settings into the record's words A-D and Known-List values.
void packSettings(const DrillSettings& s, AccountRecord& rec);

} // namespace ql

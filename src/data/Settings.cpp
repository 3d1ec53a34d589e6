/*
 * Converts DrillSettings to and from an AccountRecord, which holds four packed 32-bit words plus
 * Cor, Try and Rate. Each setting sits in a bit field given by a Field (shift, width).
 * unpackSettings reads every field, and packSettings rebuilds every word from zero. Both functions
 * share the same Field constants, so moving a field changes how records already saved are read.
 */
#include "data/Settings.h"

namespace ql {

namespace {

// A field of `width` bits starting at bit `shift`.
struct Field {
    int shift;
    int width;

    // Example: kVbTense {13, 4} gives ((1 << 4) - 1) << 13 = 0x1E000.
    constexpr uint32_t mask() const { return ((uint32_t{1} << width) - 1u) << shift; }
    constexpr int get(uint32_t word) const { return static_cast<int>((word & mask()) >> shift); }
    constexpr void put(uint32_t& word, int value) const
    {
        // Clears the field, then masks the shifted value, so a value wider than the field is cut
        // to its low bits and never touches its neighbours. Example: putting 17 into the 4-bit
        // kVbTense stores 1.
        word = (word & ~mask()) | ((static_cast<uint32_t>(value) << shift) & mask());
    }
};

// Word A: drills.
constexpr Field kUnSide{0, 1}, kUnSpeak{1, 3}, kFcSide{4, 1}, kFcText{5, 1}, kFcEngSpk{6, 3}, kFcSpnSpk{9, 3};
// Word A uses bits 0 to 21 for drill choices.
constexpr Field kVbSide{12, 1}, kVbTense{13, 4}, kVbSpeak{17, 2};
constexpr Field kSkip{19, 1}, kCorrect{20, 1}, kWrong{21, 1};
// Word B: PopUp cards and conjugation choices.
constexpr Field kUpTense{0, 4}, kUpSide{4, 1}, kUpEngDisp{5, 2}, kUpEngSpk{7, 2}, kUpSpnSpk{9, 2};
// Bits 11 to 19 of word B are one flag each: infinitive, past and present participle, and the six
// person-and-number forms.
constexpr Field kUpInf{11, 1}, kUpPsPart{12, 1}, kUpPrPart{13, 1};
constexpr Field kUp1sing{14, 1}, kUp2sing{15, 1}, kUp3sing{16, 1};
constexpr Field kUp1plur{17, 1}, kUp2plur{18, 1}, kUp3plur{19, 1};
constexpr Field kCloseUp{20, 1}, kPopUpMode{21, 1};
// Word C: PopUp timing.
constexpr Field kUpBetween{0, 10}, kUpBefore{10, 10}, kUpAfter{20, 10};
// Word D: puzzles (sizes are one bit each from these starts).
constexpr int kWSSizeBit = 0, kCCSizeBit = 8, kMatchSizeBit = 16;
// The letter and side flags sit in bits 24 to 30, above the three 8-bit size blocks that start at
// bits 0, 8 and 16.
constexpr Field kCC_SLet{24, 1}, kCC_ELet{25, 1}, kCC_CLet{26, 1}, kCC_ALet{27, 1}, kCC_Arts{28, 1};
constexpr Field kCCSide{29, 1}, kWSSide{30, 1};

// The tense field holds 0 to 15, but only 0 to 7 are accepted on read.
constexpr int kVerbTenses = 8;

// Out-of-range values take the fallback, not the nearest bound. Example: clamped(20, 3, 16, 4)
// gives 4, not 16.
int clamped(int value, int low, int high, int fallback)
{
    return value < low || value > high ? fallback : value;
}

// Bit first + i becomes sizes[i]; for example, CCSize[2] is bit 10 of word D.
void getSizes(uint32_t word, int first, std::array<bool, 8>& sizes)
{
    for (int i = 0; i < 8; ++i)
        sizes[static_cast<size_t>(i)] = Field{first + i, 1}.get(word) != 0;
}

void putSizes(uint32_t& word, int first, const std::array<bool, 8>& sizes)
{
    for (int i = 0; i < 8; ++i)
        Field{first + i, 1}.put(word, sizes[static_cast<size_t>(i)] ? 1 : 0);
}

} // namespace

DrillSettings unpackSettings(const AccountRecord& rec)
{
    DrillSettings s;
    const uint32_t a = rec.PackedA, b = rec.PackedB, c = rec.PackedC, d = rec.PackedD;

    s.cbUnSide = kUnSide.get(a);
    s.cbUnSpeak = kUnSpeak.get(a);
    s.cbFcSide = kFcSide.get(a);
    s.cbFcText = kFcText.get(a);
    s.cbFcEngSpk = kFcEngSpk.get(a);
    s.cbFcSpnSpk = kFcSpnSpk.get(a);
    s.cbVbSide = kVbSide.get(a);
    // Stored tenses 8 to 15 read back as 0; cbUpTense below is read without this check.
    s.cbVbTense = clamped(kVbTense.get(a), 0, kVerbTenses - 1, 0);
    s.cbVbSpeak = kVbSpeak.get(a);
    s.rbSkip = kSkip.get(a) != 0;
    s.rbCorrect = kCorrect.get(a) != 0;
    s.rbWrong = kWrong.get(a) != 0;

    s.cbUpTense = kUpTense.get(b);
    s.cbUpSide = kUpSide.get(b);
    s.cbUpEngDisp = kUpEngDisp.get(b);
    s.cbUpEngSpk = kUpEngSpk.get(b);
    s.cbUpSpnSpk = kUpSpnSpk.get(b);
    s.cbUpInf = kUpInf.get(b) != 0;
    s.cbUpPsPart = kUpPsPart.get(b) != 0;
    s.cbUpPrPart = kUpPrPart.get(b) != 0;
    s.cbUp1sing = kUp1sing.get(b) != 0;
    s.cbUp2sing = kUp2sing.get(b) != 0;
    s.cbUp3sing = kUp3sing.get(b) != 0;
    s.cbUp1plur = kUp1plur.get(b) != 0;
    s.cbUp2plur = kUp2plur.get(b) != 0;
    s.cbUp3plur = kUp3plur.get(b) != 0;
    s.cbCloseUp = kCloseUp.get(b) != 0;
    s.cbPopUpMode = kPopUpMode.get(b) != 0;

    s.udUpBetween = kUpBetween.get(c);
    s.udUpBefore = kUpBefore.get(c);
    s.udUpAfter = kUpAfter.get(c);

    getSizes(d, kWSSizeBit, s.WSSize);
    getSizes(d, kCCSizeBit, s.CCSize);
    getSizes(d, kMatchSizeBit, s.MatchSize);
    s.cbCC_SLet = kCC_SLet.get(d) != 0;
    s.cbCC_ELet = kCC_ELet.get(d) != 0;
    s.cbCC_CLet = kCC_CLet.get(d) != 0;
    s.cbCC_ALet = kCC_ALet.get(d) != 0;
    s.cbCC_Arts = kCC_Arts.get(d) != 0;
    s.cbCCSide = kCCSide.get(d);
    s.cbWSSide = kWSSide.get(d);

    // Example: an all-zero record reads as Cor 4 and Try 6 (both outside 3 to 16), and Rate 0,
    // which lies inside 0 to 25.
    s.Cor = clamped(rec.Cor, 3, 16, 4);
    s.Try = clamped(rec.Try, 3, 16, 6);
    s.Rate = clamped(rec.Rate, 0, 25, 10);
    return s;
}

void packSettings(const DrillSettings& s, AccountRecord& rec)
{
    // Because every word starts at zero, bits covered by no Field are written as 0, whatever the
    // record held there before.
    uint32_t a = 0, b = 0, c = 0, d = 0;

    kUnSide.put(a, s.cbUnSide);
    kUnSpeak.put(a, s.cbUnSpeak);
    kFcSide.put(a, s.cbFcSide);
    kFcText.put(a, s.cbFcText);
    kFcEngSpk.put(a, s.cbFcEngSpk);
    kFcSpnSpk.put(a, s.cbFcSpnSpk);
    kVbSide.put(a, s.cbVbSide);
    kVbTense.put(a, s.cbVbTense);
    kVbSpeak.put(a, s.cbVbSpeak);
    // A bool converts to 0 or 1, which fits the one-bit field.
    kSkip.put(a, s.rbSkip);
    kCorrect.put(a, s.rbCorrect);
    kWrong.put(a, s.rbWrong);

    kUpTense.put(b, s.cbUpTense);
    kUpSide.put(b, s.cbUpSide);
    kUpEngDisp.put(b, s.cbUpEngDisp);
    kUpEngSpk.put(b, s.cbUpEngSpk);
    kUpSpnSpk.put(b, s.cbUpSpnSpk);
    kUpInf.put(b, s.cbUpInf);
    kUpPsPart.put(b, s.cbUpPsPart);
    kUpPrPart.put(b, s.cbUpPrPart);
    kUp1sing.put(b, s.cbUp1sing);
    kUp2sing.put(b, s.cbUp2sing);
    kUp3sing.put(b, s.cbUp3sing);
    kUp1plur.put(b, s.cbUp1plur);
    kUp2plur.put(b, s.cbUp2plur);
    kUp3plur.put(b, s.cbUp3plur);
    kCloseUp.put(b, s.cbCloseUp);
    kPopUpMode.put(b, s.cbPopUpMode);

    kUpBetween.put(c, s.udUpBetween);
    kUpBefore.put(c, s.udUpBefore);
    kUpAfter.put(c, s.udUpAfter);

    putSizes(d, kWSSizeBit, s.WSSize);
    putSizes(d, kCCSizeBit, s.CCSize);
    putSizes(d, kMatchSizeBit, s.MatchSize);
    kCC_SLet.put(d, s.cbCC_SLet);
    kCC_ELet.put(d, s.cbCC_ELet);
    kCC_CLet.put(d, s.cbCC_CLet);
    kCC_ALet.put(d, s.cbCC_ALet);
    kCC_Arts.put(d, s.cbCC_Arts);
    kCCSide.put(d, s.cbCCSide);
    kWSSide.put(d, s.cbWSSide);

    rec.PackedA = a;
    rec.PackedB = b;
    rec.PackedC = c;
    rec.PackedD = d;
    // Cor, Try and Rate are stored unchecked; their ranges are applied only when unpackSettings
    // reads them.
    rec.Cor = s.Cor;
    rec.Try = s.Try;
    rec.Rate = s.Rate;
}

} // namespace ql

/*
 * Holds the 17 usage tips as fixed title and body pairs and serves them by index. nextTip walks
 * through them in a circle and passes over the two conjugation tips for German and Italian.
 * tipTitle and tipHtml read an entry after reducing the index modulo kTipCount.
 */
#include "users/Tips.h"

#include "data/Lang.h"

#include <array>

namespace ql {

namespace {

struct Tip {
    const char* title;
    const char* body;
};

// The order of the entries is the index that nextTip and kConjugationTips use, so moving an entry
// changes which tips those two constants name.
const std::array<Tip, kTipCount> kTips = {{
    {"Work Less, Learn More",
     "Cards you answer correctly again and again join your Known List and come up less often, so your time "
     "goes to the words you still need to learn."},
    {"Speak Correctly",
     "The talking assistants read every card aloud in its own language. Listen, repeat, and your "
     "pronunciation follows."},
    {"Ace a Test",
     "Put the words of your next test into one list, make it the only active list, and drill it until every "
     "card is known."},
    {"Your Own Word List",
     "Lists 25 to 32 belong to you alone. Collect the words you find hard and study them on their own."},
    {"Progress Reports",
     "The progress report shows, card by card and drill by drill, how many of your recent answers were "
     "right."},
    {"Spoken How-To-Use Instructions",
     "Press a Wizard button and an assistant walks you through the window, pointing at each control while "
     "explaining it."},
    {"Accented Letters",
     "Type accented letters with the accent keys beside the answer box, or let the checker complete a "
     "letter you typed without its accent."},
    {"Infinitive Conjugation",
     "The program conjugates verbs itself: every tense and every person of any infinitive, with its "
     "irregular forms marked."},
    {"Study Off Line",
     "Print your cards as cut-out paper flash cards or as word lists and study them wherever you are."},
    {"Talking Flash Cards",
     "Choose how many times each side of a flash card is spoken, or hide the front and learn by ear alone."},
    {"Save Time",
     "Switch off cards you already know well for one drill with \"Stop Using Card Temporarily\" and bring "
     "them back whenever you like."},
    {"Spoken Conjugations",
     "The Conjugation Cards can speak all the forms of a verb, one after the other, so you hear the whole "
     "tense."},
    {"More Accurate",
     "When an answer differs from the card, the Corrections window shows the difference letter by letter "
     "and lets you decide whether it counts."},
    {"Monitor Your Progress",
     "The status bar counts your questions, correct answers and known cards as you study."},
    {"Natural and Easy Way to Learn",
     "Word puzzles, unscrambled words and pop-up cards turn vocabulary practice into play."},
    {"Preset Word List",
     "The card files that come with the program are already sorted into lists of related words: open one "
     "and start at once."},
    {"Multi-User Program",
     "Everyone in the family or the class gets an account with a password, settings and progress of their "
     "own."},
}};

// These are positions in kTips, so they must follow any reordering of the array.
constexpr int kConjugationTips[] = {7, 11}; // "Infinitive Conjugation", "Spoken Conjugations"

bool isConjugationTip(int i) { return i == kConjugationTips[0] || i == kConjugationTips[1]; }

// Escaping keeps characters such as &, < and > in a tip from breaking the HTML that tipHtml builds
// around it.
QString escaped(const char* text) { return QString::fromUtf8(text).toHtmlEscaped(); }

} // namespace

int nextTip(int index, int programLang)
{
    // Adding kTipCount keeps the sum positive when index is negative. For example, index 16 gives
    // (16 + 17 + 1) % 17 = 0, and index -1 gives (-1 + 18) % 17 = 0.
    int i = ((index % kTipCount) + kTipCount + 1) % kTipCount;
    // One extra step is always enough, because 7 and 11 are not neighbours. For example, in German
    // index 6 gives 7, which is then moved on to 8.
    if ((programLang == German || programLang == Italian) && isConjugationTip(i))
        i = (i + 1) % kTipCount;
    return i;
}

QString tipTitle(int index) { return QString::fromUtf8(kTips[static_cast<size_t>(index % kTipCount)].title); }

QString tipHtml(int index)
{
    // Unlike nextTip, this reduces the index only with %, without adding kTipCount first.
    const Tip& t = kTips[static_cast<size_t>(index % kTipCount)];
    return QStringLiteral("<div style=\"font-family: Verdana; font-size: 10pt;\">"
                          "<p><b><u><span style=\"color: rgb(34,34,125);\">%1</span></u></b></p>"
                          "<p style=\"color: black;\">%2</p></div>")
        .arg(escaped(t.title), escaped(t.body));
}

} // namespace ql

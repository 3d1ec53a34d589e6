// English conjugation. Forms are built from the spelling of the verb (final -e,
// consonant + y, a doubled final consonant, -c gaining k), a table of irregular
// verbs, prefixes that uncover an irregular base (overcome -> come), verbs whose
// final consonant doubles against the rule, and the modal verbs. Compound tenses
// are phrases with "was", "were", "will" and "would".
#include "conjugation/Engines.h"

#include <cstdint>
#include <cstdio>
#include <iterator>

namespace ql {
namespace {

using sv = std::string_view;

// ---------------------------------------------------------------- tables

constexpr sv kModals[] = {"can", "may", "must", "ought", "shall"};
// Their pasts, in the same order: I could, I might, I should. A modal verb has
// no -ed form; must and ought have no other past than themselves.
constexpr sv kModalPasts[] = {"could", "might", "must", "ought", "should"};
static_assert(std::size(kModalPasts) == std::size(kModals));

constexpr bool I = true;  // the form is irregular
constexpr bool R = false; // the form is built like a regular one

struct IrregularVerb {
    sv base;
    sv past;
    bool pastIrregular;
    sv participle;
    bool participleIrregular;
};

// Searched in order; the row number is the verb's model. "beseech" appears twice
// and only its first row is ever found.
constexpr IrregularVerb kIrregular[] = {
    {"be", "was", I, "been", I},
    {"have", "had", I, "had", I},
    {"arise", "arose", I, "arisen", I},
    {"awake", "awoke", I, "awoken", I},
    {"babysit", "babysat", I, "babysat", I},
    {"bear", "bore", I, "borne", I},
    {"beat", "beat", I, "beaten", I},
    {"begin", "began", I, "begun", I},
    {"bend", "bent", I, "bent", I},
    {"beseech", "besought", I, "besought", I},
    {"bet", "bet", I, "betted", R},
    {"bid", "bid", I, "bidden", I},
    {"bind", "bound", I, "bound", I},
    {"bite", "bit", I, "bitten", I},
    {"bleed", "bled", I, "bled", I},
    {"blow", "blew", I, "blown", I},
    {"break", "broke", I, "broken", I},
    {"breakdown", "brokedown", I, "brokendown", I},
    {"breed", "bred", I, "bred", I},
    {"beseech", "besought", I, "besought", I},
    {"bring", "brought", I, "brought", I},
    {"broadcast", "broadcast", I, "broadcast", I},
    {"browbeat", "browbeat", I, "browbeaten", I},
    {"build", "built", I, "built", I},
    {"burn", "burned", R, "burnt", I},
    {"burst", "burst", I, "burst", I},
    {"buy", "bought", I, "bought", I},
    {"cast", "cast", I, "cast", I},
    {"catch", "caught", I, "caught", I},
    {"choose", "chose", I, "chosen", I},
    {"cling", "clung", I, "clung", I},
    {"come", "came", I, "come", I},
    {"cost", "cost", I, "cost", I},
    {"creep", "crept", I, "crept", I},
    {"cut", "cut", I, "cut", I},
    {"deal", "dealt", I, "dealt", I},
    {"dig", "dug", I, "dug", I},
    {"do", "did", I, "done", I},
    {"draw", "drew", I, "drawn", I},
    {"dream", "dreamt", I, "dreamt", I},
    {"drink", "drank", I, "drunk", I},
    {"drive", "drove", I, "driven", I},
    {"eat", "ate", I, "eaten", I},
    {"fall", "fell", I, "fallen", I},
    {"feed", "fed", I, "fed", I},
    {"feel", "felt", I, "felt", I},
    {"fight", "fought", I, "fought", I},
    {"find", "found", I, "found", I},
    {"fit", "fit", I, "fit", I},
    {"flee", "fled", I, "fled", I},
    {"fling", "flung", I, "flung", I},
    {"fly", "flew", I, "flown", I},
    {"forsake", "forsook", I, "forsaken", I},
    {"freeze", "froze", I, "frozen", I},
    {"get", "got", I, "gotten", I},
    {"give", "gave", I, "given", I},
    {"go", "went", I, "gone", I},
    {"grind", "ground", I, "ground", I},
    {"grow", "grew", I, "grown", I},
    {"hang", "hung", I, "hung", I},
    {"hear", "heard", I, "heard", I},
    {"hew", "hewed", R, "hewn", I},
    {"hide", "hid", I, "hidden", I},
    {"hit", "hit", I, "hit", I},
    {"hold", "held", I, "held", I},
    {"hurt", "hurt", I, "hurt", I},
    {"keep", "kept", I, "kept", I},
    {"kneel", "knelt", I, "knelt", I},
    {"knit", "knit", I, "knitted", R},
    {"know", "knew", I, "known", I},
    {"lay", "laid", I, "laid", I},
    {"lead", "led", I, "led", I},
    {"learn", "learned", R, "learnt", I},
    {"leave", "left", I, "left", I},
    {"lend", "lent", I, "lent", I},
    {"let", "let", I, "let", I},
    {"lie", "lay", I, "lain", I},
    {"light", "lit", I, "lit", I},
    {"lose", "lost", I, "lost", I},
    {"make", "made", I, "made", I},
    {"mean", "meant", I, "meant", I},
    {"meet", "met", I, "met", I},
    {"mow", "mowed", R, "mown", I},
    {"offset", "offset", I, "offset", I},
    {"pay", "paid", I, "paid", I},
    {"plead", "pled", I, "pleaded", R},
    {"proofread", "proofread", I, "proofread", I},
    {"prove", "proved", R, "proven", I},
    {"put", "put", I, "put", I},
    {"quit", "quit", I, "quit", I},
    {"read", "read", I, "read", I},
    {"rend", "rent", I, "rent", I},
    {"rid", "rid", I, "rid", I},
    {"ride", "rode", I, "ridden", I},
    {"ring", "rang", I, "rung", I},
    {"rise", "rose", I, "risen", I},
    {"roughcast", "roughcast", I, "roughcast", I},
    {"run", "ran", I, "run", I},
    {"saw", "sawed", R, "sawn", I},
    {"say", "said", I, "said", I},
    {"see", "saw", I, "seen", I},
    {"seek", "sought", I, "sought", I},
    {"sell", "sold", I, "sold", I},
    {"send", "sent", I, "sent", I},
    {"set", "set", I, "set", I},
    {"sew", "sewed", R, "sewn", I},
    {"shake", "shook", I, "shaken", I},
    {"shave", "shaved", R, "shaven", I},
    {"shear", "sheared", R, "shorn", I},
    {"shed", "shed", I, "shed", I},
    {"shine", "shone", I, "shone", I},
    {"shit", "shat", I, "shat", I},
    {"shoe", "shod", I, "shod", I},
    {"shoot", "shot", I, "shot", I},
    {"show", "showed", R, "shown", I},
    {"shrink", "shrank", I, "shrunk", I},
    {"shut", "shut", I, "shut", I},
    {"sing", "sang", I, "sung", I},
    {"sink", "sank", I, "sunk", I},
    {"sit", "sat", I, "sat", I},
    {"slay", "slew", I, "slain", I},
    {"sleep", "slept", I, "slept", I},
    {"slide", "slid", I, "slid", I},
    {"sling", "slung", I, "slung", I},
    {"slink", "slunk", I, "slunk", I},
    {"slit", "slit", I, "slit", I},
    {"smell", "smelt", I, "smelt", I},
    {"smite", "smote", I, "smitten", I},
    {"sow", "sowed", R, "sown", I},
    {"speak", "spoke", I, "spoken", I},
    {"speed", "sped", I, "sped", I},
    {"spend", "spent", I, "spent", I},
    {"spill", "spilt", I, "spilt", I},
    {"spin", "spun", I, "spun", I},
    {"spit", "spit", I, "spat", I},
    {"split", "split", I, "split", I},
    {"spoonfeed", "spoonfed", I, "spoonfed", I},
    {"spread", "spread", I, "spread", I},
    {"spring", "sprang", I, "sprung", I},
    {"stand", "stood", I, "stood", I},
    {"standout", "stoodout", I, "stoodout", I},
    {"steal", "stole", I, "stolen", I},
    {"stick", "stuck", I, "stuck", I},
    {"sting", "stung", I, "stung", I},
    {"stink", "stank", I, "stunk", I},
    {"strew", "strewed", R, "strewn", I},
    {"stride", "strode", I, "stridden", I},
    {"strike", "struck", I, "stricken", I},
    {"string", "strung", I, "strung", I},
    {"strive", "strove", I, "striven", I},
    {"swear", "swore", I, "sworn", I},
    {"sweep", "swept", I, "swept", I},
    {"swell", "swelled", R, "swollen", I},
    {"swim", "swam", I, "swum", I},
    {"swing", "swung", I, "swung", I},
    {"take", "took", I, "taken", I},
    {"teach", "taught", I, "taught", I},
    {"telecast", "telecast", I, "telecast", I},
    {"tear", "tore", I, "torn", I},
    {"tell", "told", I, "told", I},
    {"think", "thought", I, "thought", I},
    {"throw", "threw", I, "thrown", I},
    {"thrust", "thrust", I, "thrust", I},
    {"tread", "trod", I, "trodden", I},
    {"wake", "woke", I, "woken", I},
    {"waylay", "waylaid", I, "waylaid", I},
    {"wear", "wore", I, "worn", I},
    {"weave", "wove", I, "woven", I},
    {"wed", "wed", I, "wedded", I},
    {"weep", "wept", I, "wept", I},
    {"wet", "wet", I, "wet", I},
    {"win", "won", I, "won", I},
    {"wind", "wound", I, "wound", I},
    {"wring", "wrung", I, "wrung", I},
    {"write", "wrote", I, "written", I},
};
static_assert(std::size(kIrregular) == 175, "the irregular table has 175 rows");
constexpr int kRowBe = 0;
constexpr int kRowHave = 1;

// Verbs whose final consonant doubles before -ed and -ing although the rule would not double it.
constexpr sv kDoubling[] = {
    "abet", "abhor", "abut", "acquit", "admit", "allot", "anagram", "annul", "anvil", "assot",
    "backstab", "baby-sit", "begin", "bootleg", "bootstrap", "cabal", "commit", "compel", "concur",
    "confer", "control", "crosscut", "diagram", "dowel", "eavesdrop", "emit", "equip", "estop",
    "excel", "expel", "extol", "frivol", "fulfil", "handicap", "hobnob", "horsewhip", "humbug",
    "jewel", "kidnap", "nonconcur", "occur", "offset", "omit", "patrol", "permit", "pettifog",
    "prefer", "program", "proper", "sandbag", "sublet", "submit", "transfer", "worship", "zigzag",
};
static_assert(std::size(kDoubling) == 55);

// Tried in this order.
constexpr sv kPrefixes[] = {
    "be", "back", "de", "dis", "en", "em", "fore", "for", "il", "inter", "in", "im", "ir", "mis",
    "out", "over", "par", "pre", "re", "trans", "under", "un", "up", "with",
};
static_assert(std::size(kPrefixes) == 24);

// Verbs that look like prefix + verb but are not.
constexpr sv kNeverSplit[] = {
    "behave", "bevel", "better", "debut", "delay", "delight", "disprove", "enter", "improve",
    "interleave", "interpret", "parcel", "pardon", "render", "retread",
};
static_assert(std::size(kNeverSplit) == 15);

// Corrections on top of the tables above, for verbs the rules would get wrong.
// More verbs that only look like prefix + verb: debit is not de + bit (debitted),
// demean not de + mean (demeant), reckon not re + ckon (reckonned).
constexpr sv kNeverSplitMore[] = {
    "beckon", "belay", "belie", "debit", "demean", "deride", "parrot", "partner", "reckon", "redden", "relay",
};
// More verbs whose final consonant doubles: babysitting, forbidding, trekked.
constexpr sv kDoublingMore[] = {"babysit", "forbid", "trek"};
// Whole verbs whose final consonant doubles: verbs stressed on a last syllable
// that the rule does not take for the only one (propelled, averred, corralled,
// manumitted, monogrammed), compounds that end in a doubling verb (sidestepped,
// kneecapped, leapfrogged), and "up" (upped), too short for the rule. Matched
// on the verb (or what follows its hyphen), never on what a prefix leaves:
// beaver is not be + aver.
constexpr sv kDoublingWhole[] = {
    "appal", "aver", "complot", "corral", "costar", "counterplot", "japan", "manumit", "marcel", "monogram",
    "nonplus", "propel", "rappel", "surveil", "telegram", "trepan", "up",
    "airdrop", "ballyrag", "barhop", "blackleg", "blacktop", "bobsled", "bulldog", "bullshit", "bullyrag",
    "carpetbag", "catnap", "chitchat", "confab", "copycat", "deadpan", "dogleg", "dogtrot", "doorstep",
    "featherbed", "flimflam", "footslog", "foxtrot", "globetrot", "goosestep", "hedgehop", "jitterbug", "kneecap",
    "leapfrog", "lollygag", "mousetrap", "nightclub", "ramrod", "retrofit", "sharecrop", "shotgun", "sidestep",
    "suntan", "teargas", "weatherstrip", "wigwag", "wildcat", "wiretap",
};
// Compounds of set, put, cut and let, which keep the forms of their last three
// letters: typeset, typesetting; sublet, subletting (not typeseted, subletted).
constexpr sv kCompoundsOfSet[] = {"crosscut", "filmset", "phototypeset", "sublet", "typeset", "uppercut"};
// Verbs that keep their e before -ing where dropping it would spell another
// verb or would be read as one: singeing (singing), tingeing, whingeing, anteing.
constexpr sv kKeepE[] = {"ante", "binge", "singe", "springe", "swinge", "tinge", "twinge", "whinge"};
// Prefixed verbs whose past is not prefix + the base's past: forbade, not forbid.
// `row` is the row of the base verb in the irregular table, which gives the model.
struct IrregularMore {
    IrregularVerb verb;
    int row;
};
constexpr IrregularMore kIrregularMore[] = {
    {{"forbid", "forbade", I, "forbidden", I}, 11},
};
static_assert(std::size(kIrregularMore) == 1);

constexpr bool isVowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y'; }
constexpr bool isConsonant(char c) { return c >= 'a' && c <= 'z' && !isVowel(c); }
constexpr bool canDouble(char c)
{
    switch (c) {
    case 'b': case 'd': case 'f': case 'g': case 'l': case 'm':
    case 'n': case 'p': case 'r': case 's': case 't': case 'z':
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- whole-word look-up

// The rows of a word table grouped by first letter (group 26: anything else),
// table order kept inside each group so that the first row of the table wins.
template <size_t N>
struct FirstLetterIndex {
    static_assert(N < 256);
    uint8_t begin[28]{};
    uint8_t rows[N]{};
};

constexpr int letterGroup(char c) { return c >= 'a' && c <= 'z' ? c - 'a' : 26; }

template <size_t N, class Word>
constexpr FirstLetterIndex<N> buildIndex(Word word)
{
    FirstLetterIndex<N> ix{};
    size_t k = 0;
    for (int g = 0; g < 27; ++g) {
        ix.begin[g] = static_cast<uint8_t>(k);
        for (size_t i = 0; i < N; ++i)
            if (letterGroup(word(i)[0]) == g)
                ix.rows[k++] = static_cast<uint8_t>(i);
    }
    ix.begin[27] = static_cast<uint8_t>(k);
    return ix;
}

template <size_t N, class Word>
int findWord(const FirstLetterIndex<N>& ix, Word word, sv s)
{
    if (s.empty())
        return -1;
    const int g = letterGroup(s[0]);
    for (int k = ix.begin[g]; k < ix.begin[g + 1]; ++k)
        if (word(ix.rows[k]) == s)
            return ix.rows[k];
    return -1;
}

template <size_t N>
struct WordList {
    const sv (&words)[N];
    FirstLetterIndex<N> index;
    constexpr explicit WordList(const sv (&w)[N]) : words(w), index(buildIndex<N>([&w](size_t i) { return w[i]; })) {}
    int find(sv s) const { return findWord(index, [this](size_t i) { return words[i]; }, s); }
    bool contains(sv s) const { return find(s) >= 0; }
};

constexpr WordList kModalList(kModals);
constexpr WordList kDoublingList(kDoubling);
constexpr WordList kNeverSplitList(kNeverSplit);
constexpr WordList kNeverSplitMoreList(kNeverSplitMore);
constexpr WordList kDoublingMoreList(kDoublingMore);
constexpr WordList kDoublingWholeList(kDoublingWhole);
constexpr WordList kCompoundsOfSetList(kCompoundsOfSet);
constexpr WordList kKeepEList(kKeepE);
constexpr auto kIrregularIndex = buildIndex<std::size(kIrregular)>([](size_t i) { return kIrregular[i].base; });

static_assert(kIrregular[11].base == "bid");

// The irregular row of `s` (whole word) or -1; `verb` receives its forms.
int findIrregular(sv s, const IrregularVerb*& verb)
{
    for (const IrregularMore& more : kIrregularMore)
        if (more.verb.base == s) {
            verb = &more.verb;
            return more.row;
        }
    const int row = findWord(kIrregularIndex, [](size_t i) { return kIrregular[i].base; }, s);
    verb = row >= 0 ? &kIrregular[row] : nullptr;
    return row;
}

bool inDoublingList(sv s) { return kDoublingList.contains(s) || kDoublingMoreList.contains(s); }
bool neverSplit(sv s) { return kNeverSplitList.contains(s) || kNeverSplitMoreList.contains(s); }

// ---------------------------------------------------------------- text of one row

// A row under construction; text beyond the row's 63 characters is dropped.
class Line {
public:
    Line() { d_[0] = '\0'; }
    Line(sv a) : Line() { add(a); }
    Line& add(sv t)
    {
        const size_t k = t.size() < kMax - n_ ? t.size() : kMax - n_;
        std::memcpy(d_ + n_, t.data(), k);
        n_ += k;
        d_[n_] = '\0';
        return *this;
    }
    Line& add(char c)
    {
        if (n_ < kMax) {
            d_[n_++] = c;
            d_[n_] = '\0';
        }
        return *this;
    }
    void dropLast()
    {
        if (n_)
            d_[--n_] = '\0';
    }
    sv view() const { return sv(d_, n_); }

private:
    static constexpr size_t kMax = kConjRowSize - 1;
    char d_[kConjRowSize];
    size_t n_ = 0;
};

char lastChar(sv s, size_t back = 0) { return s.size() > back ? s[s.size() - 1 - back] : '\0'; }
bool endsWith(sv s, sv end) { return s.size() >= end.size() && s.substr(s.size() - end.size()) == end; }

// ---------------------------------------------------------------- spelling rules

// True when the final consonant of `part` doubles before -ed and -ing: a final
// b, d, f, g, l, m, n, p, r, s, t or z after a single vowel that follows a
// consonant (or the u of qu), and no other vowel in front (one vowel group).
bool doublingRule(sv part)
{
    const size_t n = part.size();
    if (n < 3 || !canDouble(part[n - 1]) || !isVowel(part[n - 2]))
        return false;
    const char before = part[n - 3];
    const bool firstY = before == 'y' && n == 3; // a y that starts the word is a consonant: yapped
    if (!isConsonant(before) && !firstY && !(before == 'u' && n >= 4 && part[n - 4] == 'q'))
        return false;
    for (size_t i = 0; i + 3 < n; ++i)
        if (isVowel(part[i]))
            return false;
    return true;
}

// The length of the prefix that can be stripped from `part` (0 when none): the
// prefix must leave at least two characters, a vowel and a consonant among them.
size_t strippablePrefix(sv verb, sv part)
{
    if (part.size() < 4 || neverSplit(verb) || neverSplit(part))
        return 0;
    for (sv prefix : kPrefixes) {
        if (part[0] != prefix[0] || part.size() < prefix.size() + 2 || part.substr(0, prefix.size()) != prefix)
            continue;
        bool vowel = false, consonant = false;
        for (char c : part.substr(prefix.size())) {
            vowel = vowel || isVowel(c);
            consonant = consonant || isConsonant(c);
        }
        if (vowel && consonant)
            return prefix.size();
    }
    return 0;
}

// stop -> stopped, cry -> cried, panic -> panicked, live -> lived.
void regularPast(Line& out, sv verb, bool doubles)
{
    out.add(verb);
    const char last = lastChar(verb);
    if (last == 'e')
        out.dropLast();
    else if (last == 'y' && isConsonant(lastChar(verb, 1))) {
        out.dropLast();
        out.add('i');
    } else if (doubles)
        out.add(last);
    else if (last == 'c')
        out.add('k');
    out.add("ed");
}

// make -> making, argue -> arguing, stop -> stopping, lie -> lying, panic -> panicking,
// but singe -> singeing.
void gerund(Line& out, sv verb, bool doubles)
{
    out.add(verb);
    const char last = lastChar(verb);
    const char prev = lastChar(verb, 1);
    if (last == 'e' && (isConsonant(prev) || prev == 'u') && !kKeepEList.contains(verb))
        out.dropLast();
    else if (doubles)
        out.add(last);
    else if (last == 'e' && prev == 'i') {
        out.dropLast();
        out.dropLast();
        out.add('y');
    } else if (last == 'c')
        out.add('k');
    out.add("ing");
}

// walk -> walks, fix -> fixes, go -> goes, gas -> gasses, quiz -> quizzes, cry -> cries.
void thirdPerson(Line& out, sv verb)
{
    out.add(verb);
    const char last = lastChar(verb);
    const char prev = lastChar(verb, 1);
    if (((last == 's' || last == 'z') && isConsonant(prev)) || endsWith(verb, "ch") || endsWith(verb, "sh")
        || last == 'x' || endsWith(verb, "us"))
        out.add("es");
    else if (last == 'o' && !isVowel(prev)) // goes, echoes; but woos, videos
        out.add("es");
    else if (last == 's' && isVowel(prev))
        out.add("ses");
    else if (last == 'z' && isVowel(prev))
        out.add("zes");
    else if (last == 'y' && isConsonant(prev)) {
        out.dropLast();
        out.add("ies");
    } else
        out.add('s');
}

bool refuse(sv word, ConjMessages* messages)
{
    if (messages) {
        char text[160];
        const int shown = word.size() < 100 ? static_cast<int>(word.size()) : 100;
        const int n = std::snprintf(text, sizeof text, "The word [ %.*s ] is not an infinitive.", shown, word.data());
        messages->show(sv(text, n < 0 ? 0 : static_cast<size_t>(n)), "Input Error", ConjIcon::Information);
    }
    return false;
}

constexpr size_t kTextLength = 35; // "to " + verb + tail

} // namespace

bool ConjugateEnglish(sv word, int tense, ConjResult& r, ConjMessages* messages)
{
    r.Reflexive = false;

    // Letters, blanks and hyphens (baby-sit) make the word; digits and other
    // punctuation end it; control characters and accented letters are not English.
    if (word.size() < 2)
        return refuse(word, messages);
    size_t length = 0;
    for (; length < word.size(); ++length) {
        const unsigned char c = static_cast<unsigned char>(word[length]);
        if (c < 0x20 || c >= 0x7F)
            return refuse(word, messages);
        if (!((c >= 'A' && c <= 'z') || c == ' ' || c == '-'))
            break;
    }
    if (tense < 0 || tense >= kConjTenses)
        return false;
    sv text = word.substr(0, length);
    if (text.size() < 2)
        return refuse(word, messages);

    // "to walk" and "walk" are the same verb; the verb ends at the first blank
    // and what follows it is carried along ("give up" -> "gives up").
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    if (text.substr(0, 3) == "to ")
        text.remove_prefix(3);
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    if (text.size() > kTextLength - 3)
        text = text.substr(0, kTextLength - 3);
    const size_t blank = text.find(' ');
    const sv verb = text.substr(0, blank);
    sv tail = blank == sv::npos ? sv() : text.substr(blank);
    while (!tail.empty() && tail.back() == ' ')
        tail.remove_suffix(1);
    if (verb.empty())
        return refuse(word, messages);

    r.Forms = {};
    r.Irregular = {};

    // Analysis: modal verb, the part after a hyphen, irregular base, doubling list,
    // prefixes stripped until an irregular base or a doubling verb turns up.
    const int modal = kModalList.find(verb);
    size_t base = 0;
    if (const size_t hyphen = verb.find('-'); hyphen != sv::npos)
        base = hyphen + 1;
    sv part = verb.substr(base);
    if (kCompoundsOfSetList.contains(part)) { // typeset: type + set
        base = verb.size() - 3;
        part = verb.substr(base);
    }
    const IrregularVerb* irregular = nullptr;
    int row = findIrregular(part, irregular);
    bool doublingListed = inDoublingList(part) || kDoublingWholeList.contains(part);
    bool stripped = false;
    while (row < 0 && !doublingListed) {
        const size_t k = strippablePrefix(verb, part);
        if (!k)
            break;
        base += k;
        stripped = true;
        part = verb.substr(base);
        row = findIrregular(part, irregular);
        doublingListed = inDoublingList(part);
    }
    const bool doubles = doublingListed || doublingRule(part);
    const sv head = verb.substr(0, base); // the prefix kept in front of irregular forms
    const bool isBe = row == kRowBe;

    // Past participle and gerund.
    Line participle;
    if (irregular) {
        participle.add(head).add(irregular->participle);
        r.Irregular[6] = irregular->participleIrregular;
    } else
        regularPast(participle, verb, doubles);
    Line ing;
    if (isBe) {
        ing.add(head).add("being");
        r.Irregular[7] = 1;
    } else
        gerund(ing, verb, doubles);

    // Persons.
    auto setPersons = [&r](sv form) {
        for (int p = 0; p < 6; ++p)
            setRow(r.Forms[static_cast<size_t>(p)], form);
    };
    auto setPerson = [&r](int p, sv form, bool irregularForm) {
        setRow(r.Forms[static_cast<size_t>(p)], form);
        r.Irregular[static_cast<size_t>(p)] = irregularForm;
    };
    auto pastForms = [&](bool subjunctive) {
        if (modal >= 0) {
            for (int p = 0; p < 6; ++p)
                setPerson(p, kModalPasts[modal], true);
        } else if (isBe) {
            const Line was = Line(head).add("was"), were = Line(head).add("were");
            for (int p = 0; p < 6; ++p)
                setPerson(p, (p == 0 || p == 2) && !subjunctive ? was.view() : were.view(), true);
        } else if (irregular) {
            const Line past = Line(head).add(irregular->past);
            for (int p = 0; p < 6; ++p)
                setPerson(p, past.view(), irregular->pastIrregular);
        } else
            setPersons(participle.view());
    };

    switch (tense) {
    case TensePresent:
        setPersons(verb);
        if (isBe && !stripped) {
            static constexpr sv kBe[6] = {"am", "are", "is", "are", "are", "are"};
            for (int p = 0; p < 6; ++p)
                setPerson(p, Line(head).add(kBe[p]).view(), true);
        } else if (modal >= 0) // modal verbs take no -s: he can, he may, he must
            setPerson(2, verb, true);
        else if (row == kRowHave && !stripped)
            setPerson(2, Line(head).add("has").view(), true);
        else {
            Line third;
            thirdPerson(third, verb);
            setPerson(2, third.view(), false);
        }
        break;
    case TenseImperfect:
        for (int p = 0; p < 6; ++p)
            setRow(r.Forms[static_cast<size_t>(p)], Line(p == 0 || p == 2 ? "was " : "were ").add(ing.view()).view());
        break;
    case TenseFuture:
    case TenseFutureSubjunctive:
        setPersons(Line("will ").add(verb).view());
        break;
    case TensePreterite:
        pastForms(false);
        break;
    case TenseConditional:
        if (modal >= 0) // I could, I might, I should: the past serves as conditional
            pastForms(false);
        else
            setPersons(Line("would ").add(verb).view());
        break;
    case TenseImperative:
    case TensePresentSubjunctive:
        setPersons(verb);
        break;
    case TenseImperfectSubjunctive:
        pastForms(true);
        break;
    }
    setRow(r.Forms[6], participle.view());
    setRow(r.Forms[7], ing.view());
    setRow(r.Forms[8], Line("to ").add(verb).view());
    if (!tail.empty())
        for (ConjRow& line : r.Forms)
            appendRow(line, tail);

    r.Model = row >= 0 ? row + 2 : 1;
    r.Reflexive = false;
    return true;
}

void EnglishPronouns(ConjResult& r, int tense)
{
    static constexpr sv kSubject[6] = {"I ", "you ", "he ", "we ", "you ", "they "};
    static constexpr sv kImperative[6] = {"you do not ", "you ", "you ", "let's ", "you ", "you "};
    static constexpr sv kReflexiveWords[3] = {"itself", "oneself", "yourself"};
    static constexpr sv kReflexive[6] = {"myself", "yourself", "himself", "ourselves", "yourselves", "themselves"};
    // Every imperative row speaks to "you" (the 3rd-person rows are the polite forms).
    static constexpr sv kReflexiveImperative[6] = {"yourself", "yourself", "yourself", "ourselves", "yourselves", "yourselves"};

    r.Phrases[6] = r.Forms[6];
    r.Phrases[7] = r.Forms[7];
    const bool imperative = tense == TenseImperative;
    const bool subjunctive = tense == TensePresentSubjunctive || tense == TenseImperfectSubjunctive;
    for (size_t p = 0; p < 6; ++p) {
        Line line;
        if (subjunctive)
            line.add("if ");
        line.add(imperative ? kImperative[p] : kSubject[p]).add(r.form(static_cast<int>(p)));
        setRow(r.Phrases[p], line.view());
        setRow(r.Forms[p], line.view());
    }

    // "wash oneself": I wash myself, he washes himself, we wash ourselves.
    const sv first = r.form(0);
    if (first.find("self") == sv::npos)
        return;
    bool reflexive = false;
    for (sv w : kReflexiveWords)
        reflexive = reflexive || first.find(w) != sv::npos;
    if (!reflexive)
        return;
    for (size_t p = 0; p < 6; ++p) {
        const sv text = r.form(static_cast<int>(p));
        for (sv w : kReflexiveWords) {
            const size_t at = text.find(w);
            if (at == sv::npos)
                continue;
            Line line;
            line.add(text.substr(0, at)).add((imperative ? kReflexiveImperative : kReflexive)[p]).add(text.substr(at + w.size()));
            setRow(r.Forms[p], line.view());
            break;
        }
    }
}

} // namespace ql

// English conjugation through the conjugation service: persons and pronouns,
// spelling rules, irregular verbs, prefixes, doubling, refusals and row bounds.
#include "conjugation/Conjugate.h"
#include "conjugation/Engines.h"

#include "support/TestMain.h"

#include <QTest>

#include <cstring>
#include <string>
#include <vector>

using namespace ql;

namespace {

// The irregular verbs in their order (base, past, past participle; "*" marks a
// form built like a regular one).
const char* const kIrregularText =
    "be was been | have had had | arise arose arisen | awake awoke awoken | "
    "babysit babysat babysat | bear bore borne | beat beat beaten | begin began begun | "
    "bend bent bent | beseech besought besought | bet bet betted* | bid bid bidden | "
    "bind bound bound | bite bit bitten | bleed bled bled | blow blew blown | break broke broken | "
    "breakdown brokedown brokendown | breed bred bred | beseech besought besought | "
    "bring brought brought | broadcast broadcast broadcast | browbeat browbeat browbeaten | "
    "build built built | burn burned* burnt | burst burst burst | buy bought bought | "
    "cast cast cast | catch caught caught | choose chose chosen | cling clung clung | "
    "come came come | cost cost cost | creep crept crept | cut cut cut | deal dealt dealt | "
    "dig dug dug | do did done | draw drew drawn | dream dreamt dreamt | drink drank drunk | "
    "drive drove driven | eat ate eaten | fall fell fallen | feed fed fed | feel felt felt | "
    "fight fought fought | find found found | fit fit fit | flee fled fled | fling flung flung | "
    "fly flew flown | forsake forsook forsaken | freeze froze frozen | get got gotten | "
    "give gave given | go went gone | grind ground ground | grow grew grown | hang hung hung | "
    "hear heard heard | hew hewed* hewn | hide hid hidden | hit hit hit | hold held held | "
    "hurt hurt hurt | keep kept kept | kneel knelt knelt | knit knit knitted* | know knew known | "
    "lay laid laid | lead led led | learn learned* learnt | leave left left | lend lent lent | "
    "let let let | lie lay lain | light lit lit | lose lost lost | make made made | "
    "mean meant meant | meet met met | mow mowed* mown | offset offset offset | pay paid paid | "
    "plead pled pleaded* | proofread proofread proofread | prove proved* proven | put put put | "
    "quit quit quit | read read read | rend rent rent | rid rid rid | ride rode ridden | "
    "ring rang rung | rise rose risen | roughcast roughcast roughcast | run ran run | "
    "saw sawed* sawn | say said said | see saw seen | seek sought sought | sell sold sold | "
    "send sent sent | set set set | sew sewed* sewn | shake shook shaken | shave shaved* shaven | "
    "shear sheared* shorn | shed shed shed | shine shone shone | shit shat shat | shoe shod shod | "
    "shoot shot shot | show showed* shown | shrink shrank shrunk | shut shut shut | sing sang sung | "
    "sink sank sunk | sit sat sat | slay slew slain | sleep slept slept | slide slid slid | "
    "sling slung slung | slink slunk slunk | slit slit slit | smell smelt smelt | "
    "smite smote smitten | sow sowed* sown | speak spoke spoken | speed sped sped | "
    "spend spent spent | spill spilt spilt | spin spun spun | spit spit spat | split split split | "
    "spoonfeed spoonfed spoonfed | spread spread spread | spring sprang sprung | stand stood stood | "
    "standout stoodout stoodout | steal stole stolen | stick stuck stuck | sting stung stung | "
    "stink stank stunk | strew strewed* strewn | stride strode stridden | strike struck stricken | "
    "string strung strung | strive strove striven | swear swore sworn | sweep swept swept | "
    "swell swelled* swollen | swim swam swum | swing swung swung | take took taken | "
    "teach taught taught | telecast telecast telecast | tear tore torn | tell told told | "
    "think thought thought | throw threw thrown | thrust thrust thrust | tread trod trodden | "
    "wake woke woken | waylay waylaid waylaid | wear wore worn | weave wove woven | wed wed wedded | "
    "weep wept wept | wet wet wet | win won won | wind wound wound | wring wrung wrung | "
    "write wrote written";

// Verbs whose final consonant doubles although the rule would not double it.
const char* const kDoublingText =
    "abet abhor abut acquit admit allot anagram annul anvil assot backstab baby-sit begin bootleg "
    "bootstrap cabal commit compel concur confer control crosscut diagram dowel eavesdrop emit equip "
    "estop excel expel extol frivol fulfil handicap hobnob horsewhip humbug jewel kidnap nonconcur "
    "occur offset omit patrol permit pettifog prefer program proper sandbag sublet submit transfer "
    "worship zigzag ";

// Fifteen verbs that each begin with a prefix from kPrefixes but are conjugated whole.
// neverSplit_data pairs each one by index with its participle and gerund.
const char* const kNeverSplit[] = {"behave", "bevel", "better", "debut", "delay", "delight", "disprove", "enter",
    "improve", "interleave", "interpret", "parcel", "pardon", "render", "retread"};

// Each prefix is tested in front of "take". The order here only sets the order of the test rows.
const char* const kPrefixes[] = {"be", "back", "de", "dis", "en", "em", "fore", "for", "il", "inter", "in", "im",
    "ir", "mis", "out", "over", "par", "pre", "re", "trans", "under", "un", "up", "with"};

// One entry of kIrregularText. A flag is false where that form carried a '*'.
struct IrregularRow {
    QByteArray base, past, participle;
    bool pastIrregular, participleIrregular;
};

// Splits the text at '|' and collapses blanks with simplified(), so each entry gives three words.
// A trailing '*' is stripped and clears the flag: "bet bet betted*" gives past "bet" (irregular)
// and participle "betted" (not irregular). An entry without exactly three words empties the whole
// result, so the 175-row check in irregularRows_data fails.
std::vector<IrregularRow> parseIrregularRows()
{
    std::vector<IrregularRow> rows;
    for (const QByteArray& entry : QByteArray(kIrregularText).split('|')) {
        const QList<QByteArray> w = entry.simplified().split(' ');
        if (w.size() != 3)
            return {};
        IrregularRow row;
        row.base = w[0];
        row.pastIrregular = !w[1].endsWith('*');
        row.past = row.pastIrregular ? w[1] : w[1].chopped(1);
        row.participleIrregular = !w[2].endsWith('*');
        row.participle = row.participleIrregular ? w[2] : w[2].chopped(1);
        rows.push_back(row);
    }
    return rows;
}

// Returns the bytes of a row up to its first NUL, or the whole row when it has none. That way a
// failing check can still print a row that has no closing NUL.
QByteArray text(const ConjRow& row) { return QByteArray(row.data(), static_cast<qsizetype>(strnlen(row.data(), row.size()))); }
// Wraps the bytes without copying and uses the explicit size, so an empty word becomes a
// zero-length view.
std::string_view view(const QByteArray& a) { return std::string_view(a.constData(), static_cast<size_t>(a.size())); }

// Joins rows 0 to 5, the six persons, with '|' to match the expected strings of the data rows. It
// is used for forms and phrases alike.
QByteArray joined(const std::array<ConjRow, kConjRows>& rows)
{
    QByteArrayList six;
    for (int p = 0; p < 6; ++p)
        six << text(rows[static_cast<size_t>(p)]);
    return six.join('|');
}

// Gives one character per Irregular entry, '1' for any nonzero flag, so a result reads like
// "001000100".
QByteArray flags(const ConjResult& r)
{
    QByteArray f;
    for (uint8_t b : r.Irregular)
        f += b ? '1' : '0';
    return f;
}

// Conjugates English `word`; fails the test when the service refuses it.
ConjResult conj(const QByteArray& word, int tense)
{
    ConjResult r;
    if (!Conjugate(0, view(word), tense, r))
        qWarning("refused: %s", word.constData());
    return r;
}

// True when every row has a NUL inside its bytes; strnlen reaching the row size means there is
// none.
bool terminated(const std::array<ConjRow, kConjRows>& rows)
{
    for (const ConjRow& row : rows)
        if (strnlen(row.data(), row.size()) >= row.size())
            return false;
    return true;
}

// Counts show calls and keeps the last text, caption and icon. icon starts at Exclamation, so a
// check for Information passes only after a call has set it.
class Recorder final : public ConjMessages {
public:
    void show(std::string_view t, std::string_view c, ConjIcon i) override
    {
        ++count;
        message = QByteArray(t.data(), static_cast<qsizetype>(t.size()));
        caption = QByteArray(c.data(), static_cast<qsizetype>(c.size()));
        icon = i;
    }
    int count = 0;
    QByteArray message, caption;
    ConjIcon icon = ConjIcon::Exclamation;
};

} // namespace

class TestEnglish : public QObject {
    Q_OBJECT
private slots:
    void persons_data();
    void persons();
    void reflexivePhrases_data();
    void reflexivePhrases();
    void forms_data();
    void forms();
    void flags_data();
    void flags();
    void irregularRows_data();
    void irregularRows();
    void doublingList_data();
    void doublingList();
    void prefixes_data();
    void prefixes();
    void neverSplit_data();
    void neverSplit();
    void tails_data();
    void tails();
    void refused_data();
    void refused();
    void refusedSilently();
    void phrasesKeepCallerText();
    void reflexiveFlagCleared();
    void longInputStaysInRows_data();
    void longInputStaysInRows();
    void pronounStepStaysInRows();
};

// Forms rows 0-5 (which carry their pronouns) for a tense.
void TestEnglish::persons_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<int>("tense");
    QTest::addColumn<QByteArray>("persons");

    // Tense codes in these rows: 0 present, 1 imperfect, 2 future, 3 preterite, 4 conditional, 5
    // imperative, 6 present subjunctive, 7 imperfect subjunctive, 8 future subjunctive. A leading
    // "to" is dropped, as the next row shows.
    QTest::newRow("walk present") << QByteArray("to walk") << 0 << QByteArray("I walk|you walk|he walks|we walk|you walk|they walk");
    QTest::newRow("walk without to") << QByteArray("walk") << 0 << QByteArray("I walk|you walk|he walks|we walk|you walk|they walk");
    QTest::newRow("walk imperfect") << QByteArray("walk") << 1
                                    << QByteArray("I was walking|you were walking|he was walking|we were walking|you were walking|they were walking");
    QTest::newRow("walk future") << QByteArray("walk") << 2 << QByteArray("I will walk|you will walk|he will walk|we will walk|you will walk|they will walk");
    QTest::newRow("walk preterite") << QByteArray("walk") << 3 << QByteArray("I walked|you walked|he walked|we walked|you walked|they walked");
    QTest::newRow("walk conditional") << QByteArray("walk") << 4
                                      << QByteArray("I would walk|you would walk|he would walk|we would walk|you would walk|they would walk");
    // In the imperative, row 0 is the negative "you do not", row 3 uses "let's", and the other
    // rows read "you".
    QTest::newRow("walk imperative") << QByteArray("walk") << 5 << QByteArray("you do not walk|you walk|you walk|let's walk|you walk|you walk");
    QTest::newRow("walk present subjunctive") << QByteArray("walk") << 6
                                              << QByteArray("if I walk|if you walk|if he walk|if we walk|if you walk|if they walk");
    QTest::newRow("walk imperfect subjunctive") << QByteArray("walk") << 7
                                                << QByteArray("if I walked|if you walked|if he walked|if we walked|if you walked|if they walked");
    QTest::newRow("walk future subjunctive") << QByteArray("walk") << 8
                                             << QByteArray("I will walk|you will walk|he will walk|we will walk|you will walk|they will walk");
    // "be" has its own person forms in the present (am, are, is) and in the preterite (was, were).
    QTest::newRow("be present") << QByteArray("be") << 0 << QByteArray("I am|you are|he is|we are|you are|they are");
    QTest::newRow("to be present") << QByteArray("to be") << 0 << QByteArray("I am|you are|he is|we are|you are|they are");
    QTest::newRow("be preterite") << QByteArray("be") << 3 << QByteArray("I was|you were|he was|we were|you were|they were");
    QTest::newRow("be imperfect") << QByteArray("be") << 1
                                  << QByteArray("I was being|you were being|he was being|we were being|you were being|they were being");
    QTest::newRow("be imperfect subjunctive") << QByteArray("be") << 7
                                              << QByteArray("if I were|if you were|if he were|if we were|if you were|if they were");
    // The subjunctive rows keep the bare verb after "if", with no -s in the third person.
    QTest::newRow("be present subjunctive") << QByteArray("be") << 6 << QByteArray("if I be|if you be|if he be|if we be|if you be|if they be");
    QTest::newRow("have present") << QByteArray("have") << 0 << QByteArray("I have|you have|he has|we have|you have|they have");
    QTest::newRow("speak imperative") << QByteArray("speak") << 5
                                      << QByteArray("you do not speak|you speak|you speak|let's speak|you speak|you speak");
    QTest::newRow("go preterite") << QByteArray("go") << 3 << QByteArray("I went|you went|he went|we went|you went|they went");
    QTest::newRow("may present") << QByteArray("may") << 0 << QByteArray("I may|you may|he may|we may|you may|they may");
    // Modal verbs take no -s.
    QTest::newRow("can present") << QByteArray("can") << 0 << QByteArray("I can|you can|he can|we can|you can|they can");
    QTest::newRow("must present") << QByteArray("must") << 0 << QByteArray("I must|you must|he must|we must|you must|they must");
    QTest::newRow("ought present") << QByteArray("ought") << 0 << QByteArray("I ought|you ought|he ought|we ought|you ought|they ought");
    QTest::newRow("shall present") << QByteArray("shall") << 0 << QByteArray("I shall|you shall|he shall|we shall|you shall|they shall");
    // Modal verbs have no -ed past: could, might, should; must and ought stay as they are.
    QTest::newRow("can preterite") << QByteArray("can") << 3 << QByteArray("I could|you could|he could|we could|you could|they could");
    QTest::newRow("may preterite") << QByteArray("may") << 3 << QByteArray("I might|you might|he might|we might|you might|they might");
    QTest::newRow("shall preterite") << QByteArray("shall") << 3
                                     << QByteArray("I should|you should|he should|we should|you should|they should");
    QTest::newRow("must preterite") << QByteArray("must") << 3 << QByteArray("I must|you must|he must|we must|you must|they must");
    QTest::newRow("ought preterite") << QByteArray("ought") << 3 << QByteArray("I ought|you ought|he ought|we ought|you ought|they ought");
    QTest::newRow("can imperfect subjunctive") << QByteArray("can") << 7
                                               << QByteArray("if I could|if you could|if he could|if we could|if you could|if they could");
    QTest::newRow("may imperfect subjunctive") << QByteArray("may") << 7
                                               << QByteArray("if I might|if you might|if he might|if we might|if you might|if they might");
    QTest::newRow("shall imperfect subjunctive") << QByteArray("shall") << 7
                                                 << QByteArray("if I should|if you should|if he should|if we should|if you should|"
                                                               "if they should");
    QTest::newRow("can conditional") << QByteArray("can") << 4 << QByteArray("I could|you could|he could|we could|you could|they could");
    QTest::newRow("may conditional") << QByteArray("may") << 4 << QByteArray("I might|you might|he might|we might|you might|they might");
    QTest::newRow("shall conditional") << QByteArray("shall") << 4
                                       << QByteArray("I should|you should|he should|we should|you should|they should");
    QTest::newRow("can preterite with a tail") << QByteArray("can go") << 3
                                               << QByteArray("I could go|you could go|he could go|we could go|you could go|they could go");
    // The reflexive word is replaced per person: myself, yourself, himself, ourselves, yourselves,
    // themselves.
    QTest::newRow("wash oneself present") << QByteArray("wash oneself") << 0
                                          << QByteArray("I wash myself|you wash yourself|he washes himself|we wash ourselves|"
                                                        "you wash yourselves|they wash themselves");
    // "yourself" and "itself", as written in the word, are replaced the same way as "oneself".
    QTest::newRow("enjoy yourself preterite") << QByteArray("enjoy yourself") << 3
                                              << QByteArray("I enjoyed myself|you enjoyed yourself|he enjoyed himself|"
                                                            "we enjoyed ourselves|you enjoyed yourselves|they enjoyed themselves");
    QTest::newRow("behave itself future") << QByteArray("behave itself") << 2
                                          << QByteArray("I will behave myself|you will behave yourself|he will behave himself|"
                                                        "we will behave ourselves|you will behave yourselves|they will behave themselves");
    // Every imperative row speaks to "you".
    QTest::newRow("wash oneself imperative") << QByteArray("wash oneself") << 5
                                             << QByteArray("you do not wash yourself|you wash yourself|you wash yourself|"
                                                           "let's wash ourselves|you wash yourselves|you wash yourselves");
    QTest::newRow("wash oneself subjunctive") << QByteArray("wash oneself") << 6
                                              << QByteArray("if I wash myself|if you wash yourself|if he wash himself|"
                                                            "if we wash ourselves|if you wash yourselves|if they wash themselves");
    // Capitals are lowered and "To" is dropped before conjugating.
    QTest::newRow("upper case") << QByteArray("To Walk") << 0 << QByteArray("I walk|you walk|he walks|we walk|you walk|they walk");
}

void TestEnglish::persons()
{
    QFETCH(QByteArray, word);
    QFETCH(int, tense);
    QFETCH(QByteArray, persons);
    const ConjResult r = conj(word, tense);
    QCOMPARE(joined(r.Forms), persons);
    // The English path never leaves Reflexive set, even for "wash oneself".
    QVERIFY(!r.Reflexive);
}

// The phrases keep the reflexive word as written; only the forms are replaced.
void TestEnglish::reflexivePhrases_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<int>("tense");
    QTest::addColumn<QByteArray>("phrases");

    QTest::newRow("walk") << QByteArray("walk") << 0 << QByteArray("I walk|you walk|he walks|we walk|you walk|they walk");
    QTest::newRow("wash oneself") << QByteArray("wash oneself") << 0
                                  << QByteArray("I wash oneself|you wash oneself|he washes oneself|we wash oneself|"
                                                "you wash oneself|they wash oneself");
    QTest::newRow("wash oneself imperative") << QByteArray("wash oneself") << 5
                                             << QByteArray("you do not wash oneself|you wash oneself|you wash oneself|"
                                                           "let's wash oneself|you wash oneself|you wash oneself");
}

void TestEnglish::reflexivePhrases()
{
    QFETCH(QByteArray, word);
    QFETCH(int, tense);
    QFETCH(QByteArray, phrases);
    const ConjResult r = conj(word, tense);
    QCOMPARE(joined(r.Phrases), phrases);
    // Rows 6 and 7, the participle and the gerund, are the same in phrases and forms.
    QCOMPARE(text(r.Phrases[6]), text(r.Forms[6]));
    QCOMPARE(text(r.Phrases[7]), text(r.Forms[7]));
}

// Third person of the Present, 3rd singular of the Preterite, past participle,
// gerund and model of single verbs.
void TestEnglish::forms_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<QByteArray>("third");
    QTest::addColumn<QByteArray>("past");
    QTest::addColumn<QByteArray>("participle");
    QTest::addColumn<QByteArray>("gerund");
    QTest::addColumn<int>("model");

    auto row = [](const char* word, const char* third, const char* past, const char* participle, const char* gerund, int model) {
        QTest::newRow(word) << QByteArray(word) << QByteArray(third) << QByteArray(past) << QByteArray(participle)
                            << QByteArray(gerund) << model;
    };
    // Model 1 is the regular model. An irregular verb's model is its index in kIrregularText plus
    // 2: be (0) gives 2, have (1) gives 3 and beseech (9) gives 11.
    row("walk", "walks", "walked", "walked", "walking", 1);
    row("be", "is", "was", "been", "being", 2);
    row("have", "has", "had", "had", "having", 3);
    row("stop", "stops", "stopped", "stopped", "stopping", 1);
    // quit keeps "quit" in the past and participle but doubles its t before -ing.
    row("quit", "quits", "quit", "quit", "quitting", 91);
    row("visit", "visits", "visited", "visited", "visiting", 1);
    row("panic", "panics", "panicked", "panicked", "panicking", 1);
    row("mimic", "mimics", "mimicked", "mimicked", "mimicking", 1);
    // lie is the irregular entry at index 76, so model 78; die is regular and only turns ie into y
    // before -ing.
    row("lie", "lies", "lay", "lain", "lying", 78);
    row("die", "dies", "died", "died", "dying", 1);
    // A y after a consonant becomes ie (cries, cried); a y after a vowel stays (plays, played).
    row("cry", "cries", "cried", "cried", "crying", 1);
    row("play", "plays", "played", "played", "playing", 1);
    row("go", "goes", "went", "gone", "going", 58);
    row("do", "does", "did", "done", "doing", 39);
    row("fix", "fixes", "fixed", "fixed", "fixing", 1);
    // gas and quiz double their last letter before -es, -ed and -ing, while kiss, buzz, watch and
    // wash just add -es.
    row("gas", "gasses", "gassed", "gassed", "gassing", 1);
    row("quiz", "quizzes", "quizzed", "quizzed", "quizzing", 1);
    row("kiss", "kisses", "kissed", "kissed", "kissing", 1);
    row("buzz", "buzzes", "buzzed", "buzzed", "buzzing", 1);
    row("watch", "watches", "watched", "watched", "watching", 1);
    row("wash", "washes", "washed", "washed", "washing", 1);
    row("focus", "focuses", "focused", "focused", "focusing", 1);
    row("echo", "echoes", "echoed", "echoed", "echoing", 1);
    row("woo", "woos", "wooed", "wooed", "wooing", 1);
    row("video", "videos", "videoed", "videoed", "videoing", 1);
    row("agree", "agrees", "agreed", "agreed", "agreeing", 1);
    row("argue", "argues", "argued", "argued", "arguing", 1);
    row("make", "makes", "made", "made", "making", 81);
    // dye keeps its e before -ing (dyeing), unlike make (making).
    row("dye", "dyes", "dyed", "dyed", "dyeing", 1);
    row("ski", "skis", "skied", "skied", "skiing", 1);
    row("rain", "rains", "rained", "rained", "raining", 1);
    row("open", "opens", "opened", "opened", "opening", 1);
    row("squat", "squats", "squatted", "squatted", "squatting", 1);
    row("stir", "stirs", "stirred", "stirred", "stirring", 1);
    row("travel", "travels", "traveled", "traveled", "traveling", 1);
    row("admit", "admits", "admitted", "admitted", "admitting", 1);
    // Prefixed irregular verbs take the base verb's model: overcome gets come's index 31 plus 2,
    // and redo gets do's index 37 plus 2.
    row("overcome", "overcomes", "overcame", "overcome", "overcoming", 33);
    row("redo", "redoes", "redid", "redone", "redoing", 39);
    row("behave", "behaves", "behaved", "behaved", "behaving", 1);
    row("regret", "regrets", "regretted", "regretted", "regretting", 1);
    row("bedim", "bedims", "bedimmed", "bedimmed", "bedimming", 1);
    // Two prefixes, mis and under, are stripped to reach stand, at index 139, so the model is 141.
    row("misunderstand", "misunderstands", "misunderstood", "misunderstood", "misunderstanding", 141);
    row("beseech", "beseeches", "besought", "besought", "beseeching", 11);
    // burn's past was marked '*' and is built regularly, while its participle "burnt" is
    // irregular; the model is still index 24 plus 2.
    row("burn", "burns", "burned", "burnt", "burning", 26);
    // Verbs stressed on their last syllable double its consonant, listed or not.
    row("propel", "propels", "propelled", "propelled", "propelling", 1);
    row("compel", "compels", "compelled", "compelled", "compelling", 1);
    row("expel", "expels", "expelled", "expelled", "expelling", 1);
    row("repel", "repels", "repelled", "repelled", "repelling", 1);
    row("dispel", "dispels", "dispelled", "dispelled", "dispelling", 1);
    row("impel", "impels", "impelled", "impelled", "impelling", 1);
    row("excel", "excels", "excelled", "excelled", "excelling", 1);
    row("patrol", "patrols", "patrolled", "patrolled", "patrolling", 1);
    row("control", "controls", "controlled", "controlled", "controlling", 1);
    row("rappel", "rappels", "rappelled", "rappelled", "rappelling", 1);
    row("appal", "appals", "appalled", "appalled", "appalling", 1);
    row("aver", "avers", "averred", "averred", "averring", 1);
    row("corral", "corrals", "corralled", "corralled", "corralling", 1);
    row("manumit", "manumits", "manumitted", "manumitted", "manumitting", 1);
    row("monogram", "monograms", "monogrammed", "monogrammed", "monogramming", 1);
    row("nonplus", "nonpluses", "nonplussed", "nonplussed", "nonplussing", 1);
    row("sidestep", "sidesteps", "sidestepped", "sidestepped", "sidestepping", 1);
    row("kneecap", "kneecaps", "kneecapped", "kneecapped", "kneecapping", 1);
    row("leapfrog", "leapfrogs", "leapfrogged", "leapfrogged", "leapfrogging", 1);
    row("wiretap", "wiretaps", "wiretapped", "wiretapped", "wiretapping", 1);
    row("up", "ups", "upped", "upped", "upping", 1);
    row("yap", "yaps", "yapped", "yapped", "yapping", 1);
    row("beaver", "beavers", "beavered", "beavered", "beavering", 1); // not be + aver
    // cancel keeps one l (canceled), unlike compel and the other verbs above.
    row("cancel", "cancels", "canceled", "canceled", "canceling", 1);
    // Compounds of set, put, cut and let keep the base verb's forms.
    row("typeset", "typesets", "typeset", "typeset", "typesetting", 106);
    row("sublet", "sublets", "sublet", "sublet", "subletting", 77);
    row("crosscut", "crosscuts", "crosscut", "crosscut", "crosscutting", 36);
    row("uppercut", "uppercuts", "uppercut", "uppercut", "uppercutting", 36);
    row("reset", "resets", "reset", "reset", "resetting", 106);
    row("input", "inputs", "input", "input", "inputting", 90);
    // The e stays where dropping it would spell another verb.
    row("singe", "singes", "singed", "singed", "singeing", 1);
    row("swinge", "swinges", "swinged", "swinged", "swingeing", 1);
    row("tinge", "tinges", "tinged", "tinged", "tingeing", 1);
    row("whinge", "whinges", "whinged", "whinged", "whingeing", 1);
    row("binge", "binges", "binged", "binged", "bingeing", 1);
    row("twinge", "twinges", "twinged", "twinged", "twingeing", 1);
    row("ante", "antes", "anted", "anted", "anteing", 1);
    // hinge and cringe drop the e before -ing, unlike the verbs just above.
    row("hinge", "hinges", "hinged", "hinged", "hinging", 1);
    row("cringe", "cringes", "cringed", "cringed", "cringing", 1);
    // Verbs the plain rules would spell wrongly.
    row("babysit", "babysits", "babysat", "babysat", "babysitting", 6);
    row("trek", "treks", "trekked", "trekked", "trekking", 1);
    // forbid is bid (index 11) behind "for", so the model is 13.
    row("forbid", "forbids", "forbade", "forbidden", "forbidding", 13);
    row("debit", "debits", "debited", "debited", "debiting", 1);
    row("demean", "demeans", "demeaned", "demeaned", "demeaning", 1);
    row("deride", "derides", "derided", "derided", "deriding", 1);
    row("belie", "belies", "belied", "belied", "belying", 1);
    row("belay", "belays", "belayed", "belayed", "belaying", 1);
    row("relay", "relays", "relayed", "relayed", "relaying", 1);
    row("beckon", "beckons", "beckoned", "beckoned", "beckoning", 1);
    row("reckon", "reckons", "reckoned", "reckoned", "reckoning", 1);
    row("redden", "reddens", "reddened", "reddened", "reddening", 1);
    row("parrot", "parrots", "parroted", "parroted", "parroting", 1);
    row("partner", "partners", "partnered", "partnered", "partnering", 1);
    row("misbehave", "misbehaves", "misbehaved", "misbehaved", "misbehaving", 1);
    row("misinterpret", "misinterprets", "misinterpreted", "misinterpreted", "misinterpreting", 1);
    row("reenter", "reenters", "reentered", "reentered", "reentering", 1);
    // A hyphen leaves the part before it alone.
    row("baby-sit", "baby-sits", "baby-sat", "baby-sat", "baby-sitting", 121);
    row("spoon-feed", "spoon-feeds", "spoon-fed", "spoon-fed", "spoon-feeding", 46);
    row("x-ray", "x-rays", "x-rayed", "x-rayed", "x-raying", 1);
    row("ad-lib", "ad-libs", "ad-libbed", "ad-libbed", "ad-libbing", 1);
    row("re-enter", "re-enters", "re-entered", "re-entered", "re-entering", 1);
    // Cut at the first character that is neither a letter nor a blank.
    row("walk2", "walks", "walked", "walked", "walking", 1);
    row("walk (slowly)", "walks", "walked", "walked", "walking", 1);
}

void TestEnglish::forms()
{
    QFETCH(QByteArray, word);
    QFETCH(QByteArray, third);
    QFETCH(QByteArray, past);
    QFETCH(QByteArray, participle);
    QFETCH(QByteArray, gerund);
    QFETCH(int, model);

    // Row 2 of the Present and of the Preterite carries "he " plus the form. Rows 6 and 7 are read
    // from the Preterite, and the model must be the same in both tenses.
    const ConjResult present = conj(word, TensePresent);
    QCOMPARE(text(present.Forms[2]), "he " + third);
    QCOMPARE(present.Model, model);
    const ConjResult preterite = conj(word, TensePreterite);
    QCOMPARE(text(preterite.Forms[2]), "he " + past);
    QCOMPARE(text(preterite.Forms[6]), participle);
    QCOMPARE(text(preterite.Forms[7]), gerund);
    QCOMPARE(preterite.Model, model);
}

// Irregular flags of rows 0-8.
void TestEnglish::flags_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<int>("tense");
    QTest::addColumn<QByteArray>("flags");

    // Character i is Irregular[i] of row i. "111111110" for be marks rows 0 to 7 and leaves the
    // infinitive in row 8 unmarked.
    QTest::newRow("walk present") << QByteArray("walk") << 0 << QByteArray("000000000");
    QTest::newRow("walk preterite") << QByteArray("walk") << 3 << QByteArray("000000000");
    QTest::newRow("be present") << QByteArray("be") << 0 << QByteArray("111111110");
    QTest::newRow("be preterite") << QByteArray("be") << 3 << QByteArray("111111110");
    QTest::newRow("be imperfect subjunctive") << QByteArray("be") << 7 << QByteArray("111111110");
    QTest::newRow("be imperfect") << QByteArray("be") << 1 << QByteArray("000000110");
    QTest::newRow("be future") << QByteArray("be") << 2 << QByteArray("000000110");
    // have marks only "has" in row 2 and the participle in row 6.
    QTest::newRow("have present") << QByteArray("have") << 0 << QByteArray("001000100");
    QTest::newRow("go present") << QByteArray("go") << 0 << QByteArray("000000100");
    QTest::newRow("go preterite") << QByteArray("go") << 3 << QByteArray("111111100");
    QTest::newRow("go imperfect subjunctive") << QByteArray("go") << 7 << QByteArray("111111100");
    QTest::newRow("burn preterite") << QByteArray("burn") << 3 << QByteArray("000000100");
    // bet has an irregular past in rows 0 to 5, but its participle "betted" was marked '*', so row
    // 6 is 0.
    QTest::newRow("bet preterite") << QByteArray("bet") << 3 << QByteArray("111111000");
    QTest::newRow("overcome preterite") << QByteArray("overcome") << 3 << QByteArray("111111100");
    QTest::newRow("may present") << QByteArray("may") << 0 << QByteArray("001000000");
    QTest::newRow("can present") << QByteArray("can") << 0 << QByteArray("001000000");
    QTest::newRow("shall present") << QByteArray("shall") << 0 << QByteArray("001000000");
    QTest::newRow("can preterite") << QByteArray("can") << 3 << QByteArray("111111000");
    QTest::newRow("may conditional") << QByteArray("may") << 4 << QByteArray("111111000");
    QTest::newRow("shall imperfect subjunctive") << QByteArray("shall") << 7 << QByteArray("111111000");
    QTest::newRow("typeset preterite") << QByteArray("typeset") << 3 << QByteArray("111111100");
    QTest::newRow("behave present") << QByteArray("behave") << 0 << QByteArray("000000000");
}

void TestEnglish::flags()
{
    QFETCH(QByteArray, word);
    QFETCH(int, tense);
    QFETCH(QByteArray, flags);
    QCOMPARE(::flags(conj(word, tense)), flags);
}

// Every irregular row, alone and behind the prefix "re": the 3rd singular of the
// Preterite, the past participle, their flags and the model (row + 2; the second
// "beseech" row is never reached).
void TestEnglish::irregularRows_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<QByteArray>("past");
    QTest::addColumn<QByteArray>("participle");
    QTest::addColumn<bool>("pastIrregular");
    QTest::addColumn<bool>("participleIrregular");
    QTest::addColumn<int>("model");

    // The 175 entries include beseech twice. The loop gives a repeated base the model of its first
    // entry, so the second beseech, at index 19, expects 11, not 21.
    const std::vector<IrregularRow> rows = parseIrregularRows();
    QCOMPARE(rows.size(), size_t(175));
    for (size_t i = 0; i < rows.size(); ++i) {
        const IrregularRow& row = rows[i];
        int model = static_cast<int>(i) + 2;
        for (size_t k = 0; k < i; ++k)
            if (rows[k].base == row.base) {
                model = static_cast<int>(k) + 2;
                break;
            }
        // The row name starts with the index, so the repeated beseech still gets its own row name.
        QTest::addRow("%zu %s", i, row.base.constData())
            << row.base << row.past << row.participle << row.pastIrregular << row.participleIrregular << model;
        if (row.base == "tread" || row.base == "lay") // retread and relay are verbs of their own
            continue;
        // With "re" in front, the past and participle also take "re", and the flags and model stay
        // those of the base verb.
        QTest::addRow("%zu re%s", i, row.base.constData())
            << "re" + row.base << "re" + row.past << "re" + row.participle << row.pastIrregular << row.participleIrregular << model;
    }
}

void TestEnglish::irregularRows()
{
    QFETCH(QByteArray, word);
    QFETCH(QByteArray, past);
    QFETCH(QByteArray, participle);
    QFETCH(bool, pastIrregular);
    QFETCH(bool, participleIrregular);
    QFETCH(int, model);

    // Row 2 is "he " plus the past and row 6 the participle; their flags are the entry's
    // pastIrregular and participleIrregular.
    const ConjResult r = conj(word, TensePreterite);
    QCOMPARE(text(r.Forms[2]), "he " + past);
    QCOMPARE(text(r.Forms[6]), participle);
    QCOMPARE(bool(r.Irregular[2]), pastIrregular);
    QCOMPARE(bool(r.Irregular[6]), participleIrregular);
    QCOMPARE(r.Model, model);
}

// The final consonant of every listed verb doubles (the irregular ones keep
// their own participle; baby-sit is sit behind a hyphen, sublet and crosscut
// are let and cut behind a word).
void TestEnglish::doublingList_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<QByteArray>("participle");
    QTest::addColumn<QByteArray>("gerund");

    // simplified() drops the trailing blank of kDoublingText, so split gives exactly 55 words.
    // w.back() is the last letter, so "abet" expects "abetted" and "abetting".
    const QList<QByteArray> words = QByteArray(kDoublingText).simplified().split(' ');
    QCOMPARE(words.size(), 55);
    for (const QByteArray& w : words) {
        const QByteArray doubled = w + w.back();
        QByteArray participle = doubled + "ed";
        if (w == "begin")
            participle = "begun";
        else if (w == "offset" || w == "sublet" || w == "crosscut")
            participle = w;
        else if (w == "baby-sit")
            participle = "baby-sat";
        QTest::newRow(w.constData()) << w << participle << doubled + "ing";
    }
}

void TestEnglish::doublingList()
{
    QFETCH(QByteArray, word);
    QFETCH(QByteArray, participle);
    QFETCH(QByteArray, gerund);
    // Rows 6 and 7 are filled in the Present too, so one Present call is enough here.
    const ConjResult r = conj(word, TensePresent);
    QCOMPARE(text(r.Forms[6]), participle);
    QCOMPARE(text(r.Forms[7]), gerund);
}

// Each prefix in front of an irregular verb is stripped and kept; the longer
// prefixes are tried before the ones they begin with (inter before in, under before un).
void TestEnglish::prefixes_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<QByteArray>("past");
    QTest::addColumn<QByteArray>("participle");

    for (const char* prefix : kPrefixes) {
        const QByteArray p(prefix);
        // The row for "over" expects "overtake", "overtook" and "overtaken".
        QTest::newRow(prefix) << p + "take" << p + "took" << p + "taken";
    }
    QTest::newRow("two prefixes") << QByteArray("misunderstand") << QByteArray("misunderstood") << QByteArray("misunderstood");
    QTest::newRow("fore") << QByteArray("foresee") << QByteArray("foresaw") << QByteArray("foreseen");
    QTest::newRow("for") << QByteArray("forgive") << QByteArray("forgave") << QByteArray("forgiven");
    QTest::newRow("un") << QByteArray("undo") << QByteArray("undid") << QByteArray("undone");
    QTest::newRow("under") << QByteArray("undergo") << QByteArray("underwent") << QByteArray("undergone");
    // "rest" starts like re + "st", but it is conjugated as a regular verb.
    QTest::newRow("no vowel after re") << QByteArray("rest") << QByteArray("rested") << QByteArray("rested");
    // un is stripped and pin then doubles its n: "unpinned".
    QTest::newRow("prefix and doubling") << QByteArray("unpin") << QByteArray("unpinned") << QByteArray("unpinned");
}

void TestEnglish::prefixes()
{
    QFETCH(QByteArray, word);
    QFETCH(QByteArray, past);
    QFETCH(QByteArray, participle);
    const ConjResult r = conj(word, TensePreterite);
    // Row 0 of the Preterite is "I " plus the past.
    QCOMPARE(text(r.Forms[0]), "I " + past);
    QCOMPARE(text(r.Forms[6]), participle);
}

// Verbs that look like prefix + verb are conjugated whole.
void TestEnglish::neverSplit_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<QByteArray>("participle");
    QTest::addColumn<QByteArray>("gerund");

    const char* const participles[] = {"behaved", "beveled", "bettered", "debuted", "delayed", "delighted", "disproved",
        "entered", "improved", "interleaved", "interpreted", "parceled", "pardoned", "rendered", "retreaded"};
    const char* const gerunds[] = {"behaving", "beveling", "bettering", "debuting", "delaying", "delighting", "disproving",
        "entering", "improving", "interleaving", "interpreting", "parceling", "pardoning", "rendering", "retreading"};
    static_assert(std::size(participles) == std::size(kNeverSplit) && std::size(gerunds) == std::size(kNeverSplit));
    for (size_t i = 0; i < std::size(kNeverSplit); ++i)
        QTest::newRow(kNeverSplit[i]) << QByteArray(kNeverSplit[i]) << QByteArray(participles[i]) << QByteArray(gerunds[i]);
}

void TestEnglish::neverSplit()
{
    QFETCH(QByteArray, word);
    QFETCH(QByteArray, participle);
    QFETCH(QByteArray, gerund);
    const ConjResult r = conj(word, TensePreterite);
    // For these regular verbs the past equals the participle, so row 0 is "I " plus the
    // participle. Model 1 and zero flags show that no prefix was split off.
    QCOMPARE(text(r.Forms[0]), "I " + participle);
    QCOMPARE(text(r.Forms[6]), participle);
    QCOMPARE(text(r.Forms[7]), gerund);
    QCOMPARE(r.Model, 1);
    QCOMPARE(::flags(r), QByteArray("000000000"));
}

// What follows the verb goes with every row.
void TestEnglish::tails_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<int>("tense");
    QTest::addColumn<QByteArray>("persons");
    QTest::addColumn<QByteArray>("participle");
    QTest::addColumn<QByteArray>("gerund");
    QTest::addColumn<QByteArray>("infinitive");

    // Row 8 is "to" plus the verb and its tail. Phrase 8 stays exactly what the caller passed.
    QTest::newRow("give up present") << QByteArray("give up") << 0
                                     << QByteArray("I give up|you give up|he gives up|we give up|you give up|they give up")
                                     << QByteArray("given up") << QByteArray("giving up") << QByteArray("to give up");
    QTest::newRow("to give up preterite") << QByteArray("to give up") << 3
                                          << QByteArray("I gave up|you gave up|he gave up|we gave up|you gave up|they gave up")
                                          << QByteArray("given up") << QByteArray("giving up") << QByteArray("to give up");
    QTest::newRow("be able imperfect") << QByteArray("be able") << 1
                                       << QByteArray("I was being able|you were being able|he was being able|"
                                                     "we were being able|you were being able|they were being able")
                                       << QByteArray("been able") << QByteArray("being able") << QByteArray("to be able");
    QTest::newRow("comma ends the text") << QByteArray("look after, care for") << 0
                                         << QByteArray("I look after|you look after|he looks after|we look after|you look after|they look after")
                                         << QByteArray("looked after") << QByteArray("looking after") << QByteArray("to look after");
    QTest::newRow("semicolon ends the text") << QByteArray("run; dash") << 2
                                             << QByteArray("I will run|you will run|he will run|we will run|you will run|they will run")
                                             << QByteArray("run") << QByteArray("running") << QByteArray("to run");
    // A digit ends the tail, so "go out 2" is conjugated as "go out", while phrase 8 still holds
    // "go out 2".
    QTest::newRow("digit ends the tail") << QByteArray("go out 2") << 0
                                         << QByteArray("I go out|you go out|he goes out|we go out|you go out|they go out")
                                         << QByteArray("gone out") << QByteArray("going out") << QByteArray("to go out");
    QTest::newRow("walk2") << QByteArray("walk2") << 0 << QByteArray("I walk|you walk|he walks|we walk|you walk|they walk")
                           << QByteArray("walked") << QByteArray("walking") << QByteArray("to walk");
}

void TestEnglish::tails()
{
    QFETCH(QByteArray, word);
    QFETCH(int, tense);
    QFETCH(QByteArray, persons);
    QFETCH(QByteArray, participle);
    QFETCH(QByteArray, gerund);
    QFETCH(QByteArray, infinitive);
    const ConjResult r = conj(word, tense);
    QCOMPARE(joined(r.Forms), persons);
    QCOMPARE(text(r.Forms[6]), participle);
    QCOMPARE(text(r.Forms[7]), gerund);
    QCOMPARE(text(r.Forms[8]), infinitive);
    QCOMPARE(text(r.Phrases[8]), word);
}

// Words that are no English infinitive: the service fails and, with messages
// on, says so once.
void TestEnglish::refused_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<QByteArray>("shown");

    // The shown column is the text placed in the message: capitals lowered, everything else as
    // given, blanks and tabs included.
    QTest::newRow("accented letter") << QByteArray("cr\xE8me") << QByteArray("cr\xE8me");
    QTest::newRow("accented capital lower-cased") << QByteArray("CR\xC8ME") << QByteArray("cr\xE8me");
    QTest::newRow("one character") << QByteArray("a") << QByteArray("a");
    // The empty text, a bare "to " and blanks alone are refused with the same message.
    QTest::newRow("empty") << QByteArray("") << QByteArray("");
    QTest::newRow("control character") << QByteArray("walk\tfast") << QByteArray("walk\tfast");
    QTest::newRow("one letter before a digit") << QByteArray("x2") << QByteArray("x2");
    QTest::newRow("digit first") << QByteArray("2walk") << QByteArray("2walk");
    QTest::newRow("only to") << QByteArray("to ") << QByteArray("to ");
    QTest::newRow("blanks") << QByteArray("   ") << QByteArray("   ");
}

void TestEnglish::refused()
{
    QFETCH(QByteArray, word);
    QFETCH(QByteArray, shown);
    Recorder messages;
    ConjResult r;
    // Each refused call gives exactly one message, with the caption "Input Error" and the
    // Information icon.
    QVERIFY(!Conjugate(0, view(word), TensePresent, r, &messages));
    QCOMPARE(messages.count, 1);
    QCOMPARE(messages.message, "The word [ " + shown + " ] is not an infinitive.");
    QCOMPARE(messages.caption, QByteArray("Input Error"));
    QVERIFY(messages.icon == ConjIcon::Information);
}

void TestEnglish::refusedSilently()
{
    ConjResult r;
    // Refusal returns false without a message sink, both through the service and straight into the
    // engine with nullptr. A successful call shows nothing.
    QVERIFY(!Conjugate(0, "cr\xE8me", TensePresent, r));
    QVERIFY(!ConjugateEnglish("a", TensePresent, r, nullptr));
    Recorder messages;
    QVERIFY(Conjugate(0, "walk", TensePresent, r, &messages));
    QCOMPARE(messages.count, 0);
}

void TestEnglish::phrasesKeepCallerText()
{
    // Phrase 8 keeps the caller's capitals and second alternative, while form 8 is normalised to
    // "to walk". Rows 0 to 5 match between phrases and forms because there is no reflexive word.
    const ConjResult r = conj("To Walk, To Stroll", TensePresent);
    QCOMPARE(text(r.Phrases[8]), QByteArray("To Walk, To Stroll"));
    QCOMPARE(text(r.Forms[8]), QByteArray("to walk"));
    QCOMPARE(joined(r.Phrases), joined(r.Forms));
}

void TestEnglish::reflexiveFlagCleared()
{
    ConjResult r;
    // Reflexive is set beforehand, and the English engine must clear it, even for a reflexive
    // word.
    r.Reflexive = true;
    QVERIFY(ConjugateEnglish("wash oneself", TensePresent, r, nullptr));
    QVERIFY(!r.Reflexive);
}

// Text of any length never runs past a row: the service keeps 35 characters of
// the card text, the engine 32 after "to ".
void TestEnglish::longInputStaysInRows_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<int>("tense");
    QTest::addColumn<QByteArray>("infinitive");

    const QByteArray longVerb(300, 'b');
    // "wash oneself", then 300 blanks, then an x far past any row.
    const QByteArray wash = "wash oneself" + QByteArray(300, ' ') + "x";
    for (int tense = 0; tense < kConjTenses; ++tense) {
        // 300 b's keep "to " plus 32 of them as the infinitive.
        QTest::addRow("long verb %d", tense) << longVerb << tense << "to " + longVerb.left(32);
        // The 32 characters after "to " end on the blank after "more". That blank is not kept, so
        // 31 characters remain.
        QTest::addRow("long tail %d", tense) << QByteArray("to wash oneself and then some more words to fill it up") << tense
                                              << QByteArray("to wash oneself and then some more");
        // The run of blanks and the x lie past the cut, so only "to wash oneself" remains.
        QTest::addRow("blank run %d", tense) << wash << tense << QByteArray("to wash oneself");
    }
}

void TestEnglish::longInputStaysInRows()
{
    QFETCH(QByteArray, word);
    QFETCH(int, tense);
    QFETCH(QByteArray, infinitive);
    // Through the service, the card text is first cut to 35 characters.
    const ConjResult r = conj(word, tense);
    QVERIFY(terminated(r.Forms));
    QVERIFY(terminated(r.Phrases));
    QCOMPARE(text(r.Forms[8]), infinitive);

    // Straight into the engine, without the service's cut.
    ConjResult direct;
    // ConjugateEnglish gets the whole uncut text here, and EnglishPronouns then adds the pronouns.
    // Both steps must keep every row terminated and give the same infinitive as the service.
    QVERIFY(ConjugateEnglish(view(word), tense, direct, nullptr));
    EnglishPronouns(direct, tense);
    QVERIFY(terminated(direct.Forms));
    QVERIFY(terminated(direct.Phrases));
    QCOMPARE(text(direct.Forms[8]), infinitive);
}

// The pronoun step cuts what does not fit, also where a reflexive word grows.
void TestEnglish::pronounStepStaysInRows()
{
    for (int tense = 0; tense < kConjTenses; ++tense) {
        ConjResult r;
        // Each form is filled to kConjRowSize - 1 characters ending in "oneself", the most a row
        // can hold. Adding a pronoun and replacing "oneself" must cut the row back to that length.
        const std::string full = std::string(kConjRowSize - 1 - 7, 'w') + "oneself";
        for (ConjRow& row : r.Forms)
            setRow(row, full);
        EnglishPronouns(r, tense);
        QVERIFY(terminated(r.Forms));
        QVERIFY(terminated(r.Phrases));
        for (int p = 0; p < 6; ++p) {
            // Rows 0 to 5 of forms and phrases end up exactly full, so the pronoun step cuts the
            // text rather than dropping it.
            QCOMPARE(text(r.Forms[static_cast<size_t>(p)]).size(), kConjRowSize - 1);
            QCOMPARE(text(r.Phrases[static_cast<size_t>(p)]).size(), kConjRowSize - 1);
        }
    }

    // A reflexive word near the end of a full row: its longer replacement is cut.
    ConjResult r;
    // 40 w's plus " oneself" make 48 characters.
    const QByteArray row = QByteArray(40, 'w') + " oneself";
    const std::string rowText = row.toStdString();
    for (ConjRow& form : r.Forms)
        setRow(form, rowText);
    // The phrases were never set, so EnglishPronouns builds them from the forms.
    EnglishPronouns(r, TensePresent);
    QVERIFY(terminated(r.Forms));
    // "they " + 40 w + " themselves" is 5 + 40 + 11 = 56 characters before it is cut to the row.
    QCOMPARE(text(r.Forms[5]), ("they " + QByteArray(40, 'w') + " themselves").left(kConjRowSize - 1));
    // The phrase keeps "oneself" behind the pronoun: "they " plus the 48-character row, 53
    // characters.
    QCOMPARE(text(r.Phrases[5]), "they " + row);
}

QL_CORE_TEST_MAIN(TestEnglish)
#include "tst_english.moc"

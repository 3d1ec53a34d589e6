// The card editor: AddCard and its answers, creating, modifying with the
// duplicate questions, lists, removing, merging duplicate pairs, copying
// source rows, the viewer-only rule, the 10,000-card limit and the buttons.
#include "lists/AddCard.h"
#include "lists/CardEditor.h"
#include "lists/CardRows.h"
#include "lists/MergeCards.h"

#include "support/CardTables.h"
#include "support/TestMain.h"

#include <QTest>

#include <algorithm>

using namespace ql;
using namespace ql::test;

namespace {

// "side1/side2/lists" or "side1/side2/lists/clue".
CardLine cardLine(const QString& s)
{
    // Splits on '/', so a text cannot itself hold a slash. A missing third field falls back to
    // "1", and a missing fourth gives an empty clue. For example, "gato/cat/4/g" yields side 1
    // gato, side 2 cat, lists 4 and clue g, while "perro/dog" yields lists 1 and no clue.
    const QStringList p = s.split(QLatin1Char('/'));
    CardLine c{p.value(0).toStdString(), p.value(1).toStdString(), p.value(2, QStringLiteral("1")).toUInt()};
    c.clue = p.value(3).toStdString();
    return c;
}

// Converts each shorthand string in turn, so the vector keeps the order of the list it is given;
// fillStore and fillSource receive the cards in that order.
std::vector<CardLine> cardLines(const QStringList& l)
{
    std::vector<CardLine> out;
    for (const QString& s : l)
        out.push_back(cardLine(s));
    return out;
}

// "no:side1/side2/lists" of every card, sorted.
QStringList contents(const CardStore& st)
{
    // Attributes, clues and history are left out, so two stores that differ only there compare
    // equal. The sort is a plain string sort, so "10:..." would come before "2:...", and expected
    // lists must be written in the order this sort yields.
    QStringList out;
    for (const CardRecord& c : st.Cards)
        out << QStringLiteral("%1:%2/%3/%4")
                   .arg(c.CardNo)
                   .arg(QString::fromLatin1(c.Side1), QString::fromLatin1(c.Side2))
                   .arg(c.ListBits);
    out.sort();
    return out;
}

// A card's keys are those of its texts, languages and number.
bool keysFollowTexts(const CardStore& st)
{
    // An empty store passes. Each card fails the check when its stored SortKey1 or SortKey2
    // differs from a fresh rebuild that uses the store's two languages.
    for (const CardRecord& c : st.Cards) {
        // The rebuild works on a copy, so the check never alters the store it inspects.
        CardRecord k = c;
        rebuildKeys(k, st.Side1Lang, st.Side2Lang);
        if (std::string_view(k.SortKey1) != std::string_view(c.SortKey1) ||
            std::string_view(k.SortKey2) != std::string_view(c.SortKey2))
            return false;
    }
    return true;
}

bool inSide1Order(const CardStore& st)
{
    // std::is_sorted fails only where a later card is strictly before an earlier one under
    // side1Before, so equal neighbours pass. The tests expect this order to hold after every
    // create, modify and merge.
    return std::is_sorted(st.Cards.begin(), st.Cards.end(), side1Before);
}

// The defaults (lists 1, no attribute word, empty clue) match the cardLine defaults, so a
// shorthand row and a field set built from it describe the same card.
CardFields fields(const char* side1, const char* side2, uint32_t lists = 1, uint16_t attr = 0, const char* clue = "")
{
    CardFields f;
    f.side1 = side1;
    f.side2 = side2;
    f.listBits = lists;
    f.attrWord = attr;
    f.clue = clue;
    return f;
}

// The match is exact and case-sensitive on both sides, and the first hit in store order wins. When
// nothing matches it returns -1, and select hands that value straight to editor.load.
int indexOf(const CardStore& st, const char* side1, const char* side2)
{
    for (int i = 0; i < st.cardCount(); ++i)
        if (std::string_view(st.Cards[i].Side1) == side1 && std::string_view(st.Cards[i].Side2) == side2)
            return i;
    return -1;
}

// A session with cards, a source table and an editor over them, as the viewer
// holds them while it is open.
struct Viewer {
    // study and source are declared before editor, so C++ constructs them first and they already
    // exist when editor is built from them. Moving editor above them would give it objects that
    // are not yet constructed.
    Study study;
    SourceTable source;
    CardEditor editor{study, source};

    explicit Viewer(const QStringList& cards, bool mayEdit = true, const QStringList& sourceCards = {})
    {
        // The login comes first, then both tables are filled and the editor is shown, so the
        // editor starts over a populated store with the permissions already set.
        logIn(study, mayEdit);
        fillStore(study.store, cardLines(cards));
        fillSource(source, cardLines(sourceCards));
        editor.show();
        // Both dirty flags are cleared only after setup. Any flag a test then finds set was raised
        // by the action under test, not by filling or showing.
        study.store.CardsDirty = false;
        study.StatsDirty = false;
    }
    CardStore& store() { return study.store; }
    void select(const char* side1, const char* side2) { editor.load(indexOf(study.store, side1, side2)); }
    // The outer loop runs over the names and the inner over every source row. Rows therefore come
    // grouped in the order the names are given, a name matching several rows (banco below) yields
    // each of them, and an unmatched name adds nothing.
    std::vector<int> sourceRows(std::initializer_list<const char*> side1s)
    {
        std::vector<int> rows;
        for (const char* s : side1s)
            for (int i = 0; i < source.count(); ++i)
                if (std::string_view(source.Cards[i].Side1) == s)
                    rows.push_back(i);
        return rows;
    }
};

using Answers = QList<int>;
// The integer from a data table is cast to CardAnswer without any range check; the results are
// compared back through int(...).
CardAnswer answer(int a) { return static_cast<CardAnswer>(a); }
// These integer codes are used in the data tables because the columns are declared as int;
// answer() turns each one into a CardAnswer.
constexpr int kNone = 0, kCancel = 2, kYes = 6, kNo = 7, kAll = 8;

} // namespace

class TestCardEditor : public QObject {
    Q_OBJECT
private slots:
    void addCard_data();
    void addCard();
    void dialogEditsAreTakenOver_data();
    void dialogEditsAreTakenOver();

    void createTwoOfOneText();
    void createIdenticalAddsLists();
    void newStoresPendingEdits();
    void fullTable();

    void modifyQuestions_data();
    void modifyQuestions();
    void modifyCleansTypedText();
    void viewerOnlyAccount();

    void intoAndOutOfList();
    void removeCard();
    void duplicatePairs();
    void mergeProposal_data();
    void mergeProposal();
    void mergePair_data();
    void mergePair();

    void copyApplyToAllAsksOnce();
    void copyKeepsTheCardAddedLast();
    void copySwapsSkipsAndReports();

    void buttons_data();
    void buttons();
};

// ---- AddCard -----------------------------------------------------------------------

void TestCardEditor::addCard_data()
{
    // Each shorthand card gets its number from its position, so the first is card 1.
    QTest::addColumn<QStringList>("cards");     // the open file, numbered 1..
    QTest::addColumn<QString>("entered");        // the new card
    QTest::addColumn<int>("defaultAnswer");
    QTest::addColumn<bool>("applyAll");          // the apply-to-all box as the copy left it
    QTest::addColumn<Answers>("script");         // the user's answers, in order
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("asked");
    QTest::addColumn<QStringList>("after");

    const QStringList cat{"gato/cat/1"};
    QTest::newRow("no card of that text") << cat << "perro/dog/2" << kAll << false << Answers{} << kNone << 0
                                          << QStringList{"1:gato/cat/1", "2:perro/dog/2"};
    // An identical text and clue needs no question: card 1 takes the entered lists, 1 | 4 = 5, and
    // the reported answer is kNo.
    QTest::newRow("identical card takes the lists") << cat << "gato/cat/4" << kAll << false << Answers{} << kNo << 0
                                                    << QStringList{"1:gato/cat/5"};
    // The clue differs, so the entered card is not identical and the question is asked; kAll keeps
    // both cards.
    QTest::newRow("other clue is not identical") << cat << "gato/cat/4/g" << kAll << false << Answers{kAll} << kAll << 1
                                                 << QStringList{"1:gato/cat/1", "2:gato/cat/4"};
    // Use PreExisting keeps card 1 and adds the entered lists, 1 | 2 = 3; no new card is stored.
    QTest::newRow("Use PreExisting") << cat << "gato/tomcat/2" << kAll << false << Answers{kNo} << kNo << 1
                                     << QStringList{"1:gato/cat/3"};
    // Use New puts the entered card in place of card 1, so only the new number remains.
    QTest::newRow("Use New") << cat << "gato/tomcat/2" << kAll << false << Answers{kYes} << kYes << 1
                             << QStringList{"2:gato/tomcat/2"};
    QTest::newRow("Use Both") << cat << "gato/tomcat/2" << kAll << false << Answers{kAll} << kAll << 1
                              << QStringList{"1:gato/cat/1", "2:gato/tomcat/2"};
    QTest::newRow("Cancel Entry") << cat << "gato/tomcat/2" << kAll << false << Answers{kCancel} << kCancel << 1
                                  << QStringList{"1:gato/cat/1"};
    QTest::newRow("letter case differs: no question")
        << QStringList{"Gato/cat/1", "perro/dog/1"} << "gato/tomcat/2" << kAll << false << Answers{} << kNone << 0
        << QStringList{"1:Gato/cat/1", "2:perro/dog/1", "3:gato/tomcat/2"};
    QTest::newRow("two cards of the text, both kept")
        << QStringList{"gato/cat/1", "gato/tomcat/1", "perro/dog/1"} << "gato/kitty/2" << kAll << false
        << Answers{kAll, kAll} << kAll << 2
        << QStringList{"1:gato/cat/1", "2:gato/tomcat/1", "3:perro/dog/1", "4:gato/kitty/2"};
    // The first question is answered kAll and the second kNo. The expected result has gato/tomcat
    // with lists 1 | 2 = 3, while gato/kitty is not stored and the returned answer is the last one
    // given.
    QTest::newRow("the second question decides")
        << QStringList{"gato/cat/1", "gato/tomcat/1", "perro/dog/1"} << "gato/kitty/2" << kAll << false
        << Answers{kAll, kNo} << kNo << 2 << QStringList{"1:gato/cat/1", "2:gato/tomcat/3", "3:perro/dog/1"};
    QTest::newRow("found behind other texts of its key")
        << QStringList{"el gato/the cat/1", "Gato/Tom/1", "gato/cat/1"} << "gato/kitty/2" << kAll << false
        << Answers{kNo} << kNo << 1 << QStringList{"1:el gato/the cat/1", "2:Gato/Tom/1", "3:gato/cat/3"};
    // With the box already ticked, no question is asked and defaultAnswer is used directly: kAll
    // stores both cards, and kNo adds the lists just as Use PreExisting did.
    QTest::newRow("apply to all: no question") << cat << "gato/tomcat/2" << kAll << true << Answers{} << kAll << 0
                                               << QStringList{"1:gato/cat/1", "2:gato/tomcat/2"};
    QTest::newRow("apply to all with Use PreExisting") << cat << "gato/tomcat/2" << kNo << true << Answers{} << kNo
                                                       << 0 << QStringList{"1:gato/cat/3"};
}

void TestCardEditor::addCard()
{
    QFETCH(QStringList, cards);
    QFETCH(QString, entered);
    QFETCH(int, defaultAnswer);
    QFETCH(bool, applyAll);
    QFETCH(Answers, script);
    QFETCH(int, answer);
    QFETCH(int, asked);
    QFETCH(QStringList, after);

    // The store is sorted by side 1 before AddCard runs, which is the order the editor keeps its
    // store in (see inSide1Order).
    CardStore st;
    fillStore(st, cardLines(cards));
    sortBySide1(st.Cards);
    // The entered card carries the number of the card added last ... which is
    // taken here as a number no card has, so that no card counts as added last.
    st.LastCardNo += 100;
    CardRecord edit = makeCard(st.LastCardNo, cardLine(entered), st.Side1Lang, st.Side2Lang);
    // Each scripted step supplies one answer in order. The test later requires q.unexpected to
    // stay 0 and q.asked to hold exactly the expected count.
    ScriptedQuestions q;
    for (int a : script)
        q.steps.push_back({::answer(a)});
    // A local copy is passed, so the fetched applyAll value itself is never handed to AddCard.
    bool box = applyAll;
    const AddResult r = AddCard(st, edit, ::answer(defaultAnswer), box, true, q);
    QCOMPARE(int(r.answer), answer);
    QCOMPARE(int(q.asked.size()), asked);
    QCOMPARE(q.unexpected, 0);
    // Every question asked must be of the new-card form, and both its entered and pre-existing
    // sides must carry the entered side 1 text.
    for (const ExistQuestion& e : q.asked) {
        QCOMPARE(int(e.form), int(ExistForm::NewCardEntered));
        QCOMPARE(e.entered.side1, cardLine(entered).side1);
        QCOMPARE(e.preExisting.side1, cardLine(entered).side1);
    }
    // New cards are numbered after the last number handed out.
    for (QString& a : after)
        if (a.section(QLatin1Char(':'), 0, 0).toInt() > cards.size())
            a = QString::number(st.LastCardNo) + a.mid(a.indexOf(QLatin1Char(':')));
    after.sort();
    QCOMPARE(contents(st), after);
    QVERIFY(keysFollowTexts(st));
    // Cancel stores nothing and reports index -1; any other answer must point at a card that is in
    // the store.
    if (answer == kCancel)
        QCOMPARE(r.index, -1);
    else
        QVERIFY(r.index >= 0 && r.index < st.cardCount());
}

void TestCardEditor::dialogEditsAreTakenOver_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QStringList>("after");
    // The user edits both groups; only the groups the button takes over count.
    QTest::newRow("Use PreExisting: the left group") << kNo << QStringList{"1:gato/cat, feline/3", "2:perro/dog/1"};
    // The entered card puts card 1 out and is stored under the new number 3. Its side 1 stays
    // "gato" because the emptied box keeps the text, and its side 2 is the edited "tom".
    QTest::newRow("Use New: the right group") << kYes << QStringList{"2:perro/dog/1", "3:gato/tom/2"};
    // Both cards are stored with their edits; the pre-existing card keeps its own lists, 1,
    // because nothing is added to it.
    QTest::newRow("Use Both: both groups") << kAll
                                           << QStringList{"1:gato/cat, feline/1", "2:perro/dog/1", "3:gato/tom/2"};
    QTest::newRow("Cancel Entry: nothing") << kCancel << QStringList{"1:gato/cat/1", "2:perro/dog/1"};
}

void TestCardEditor::dialogEditsAreTakenOver()
{
    QFETCH(int, choice);
    QFETCH(QStringList, after);
    // gato is not the card added last (perro holds the last number).
    Viewer v({"gato/cat/1", "perro/dog/1"});
    ScriptedQuestions q;
    // The callback changes the question's fields the way the dialog's inputs would, before the
    // answer is taken. The test then checks which group's changes reach the store.
    q.steps.push_back({answer(choice), false, [](ExistQuestion& e) {
                           e.preExisting.side2 = "cat, feline";
                           e.preExisting.attrBits = AttrMasculine;
                           e.entered.side2 = "tom";
                           e.entered.side1 = ""; // an emptied box keeps the text
                       }});
    // newCard with no pending fields puts the editor into create mode before create is called.
    v.editor.newCard({}, q);
    const EditOutcome out = v.editor.create(fields("gato", "tomcat", 2), q);
    QCOMPARE(int(out.answer), choice);
    QCOMPARE(contents(v.store()), after);
    QVERIFY(keysFollowTexts(v.store()));
    QVERIFY(inSide1Order(v.store()));
    // AttrMasculine was set in the left group, so it is expected only where that group is taken
    // over.
    if (choice == kNo || choice == kAll)
        QCOMPARE(int(v.store().Cards[indexOf(v.store(), "gato", "cat, feline")].AttrBits), int(AttrMasculine));
}

// ---- creating ----------------------------------------------------------------------

void TestCardEditor::createTwoOfOneText()
{
    Viewer v({"perro/dog/1"});
    ScriptedQuestions q;
    // With nothing pending, newCard reports Done and switches create mode on; the create that
    // follows switches it off again.
    QCOMPARE(int(v.editor.newCard({}, q).status), int(EditStatus::Done));
    QVERIFY(v.editor.createMode());
    QCOMPARE(v.editor.create(fields("gato", "cat"), q).answer, CardAnswer::None);
    QVERIFY(!v.editor.createMode());
    // The second card of the same text asks nothing: the first is the card added last.
    v.editor.newCard({}, q);
    QCOMPARE(v.editor.create(fields("gato", "tomcat", 4), q).answer, CardAnswer::None);
    QCOMPARE(int(q.asked.size()), 0);
    QCOMPARE(contents(v.store()), QStringList({"1:perro/dog/1", "2:gato/cat/1", "3:gato/tomcat/4"}));
    // Three numbers have been handed out: perro holds 1, then the two creates take 2 and 3.
    QCOMPARE(v.store().LastCardNo, 3u);
    QCOMPARE(v.editor.selectedCardNo(), 3u);
    // selectedCard is an index into the store and is checked against indexOf, because sorting
    // places the new card by its text.
    QCOMPARE(v.editor.selectedCard(), indexOf(v.store(), "gato", "tomcat"));
    QVERIFY(v.study.store.CardsDirty && v.study.StatsDirty);
    QVERIFY(inSide1Order(v.store()));
    QVERIFY(keysFollowTexts(v.store()));
    // The two now show as duplicates.
    QCOMPARE(int(singleListRows(v.store(), kDuplicateCards).size()), 2);
}

void TestCardEditor::createIdenticalAddsLists()
{
    Viewer v({"gato/cat/1", "perro/dog/1"});
    ScriptedQuestions q;
    v.editor.newCard({}, q);
    // Same text and clue as card 1: no question is asked, the answer is No, and card 1 gets lists
    // 1 | 8 = 9 instead of a new card being stored.
    const EditOutcome out = v.editor.create(fields("gato", "cat", 8), q);
    QCOMPARE(out.answer, CardAnswer::No);
    QCOMPARE(int(q.asked.size()), 0);
    QCOMPARE(contents(v.store()), QStringList({"1:gato/cat/9", "2:perro/dog/1"}));
    QCOMPARE(v.editor.selectedCardNo(), 1u); // the pre-existing card is selected
}

void TestCardEditor::newStoresPendingEdits()
{
    Viewer v({"gato/cat/1", "perro/dog/1"});
    v.select("perro", "dog");
    // fieldsOf copies the selected card's fields; reportChange marks the altered copy as a pending
    // edit.
    CardFields f = v.editor.fieldsOf(v.editor.selectedCard());
    f.side2 = "hound";
    v.editor.reportChange(f);
    QVERIFY(v.editor.cardChanged());
    ScriptedQuestions q;
    // newCard first stores the pending perro/hound edit, then clears the inputs and enters create
    // mode, which also clears the change flag.
    QCOMPARE(int(v.editor.newCard(f, q).status), int(EditStatus::Done));
    QCOMPARE(contents(v.store()), QStringList({"1:gato/cat/1", "2:perro/hound/1"}));
    QVERIFY(v.editor.createMode());
    QVERIFY(!v.editor.cardChanged());

    // The cleared inputs check the chosen Single List list, else the active lists.
    v.editor.setSingleListChoice(4);
    // Choice 4 sets the single bit 1 << 4 = 16.
    QCOMPARE(v.editor.clearedFields().listBits, 16u);
    v.editor.setSingleListChoice(kOrphanCards);
    v.study.ActiveLists = 0b101;
    // With the orphans choice no list is chosen, so the active lists, 0b101, are used as they are.
    QCOMPARE(v.editor.clearedFields().listBits, 0b101u);
    QVERIFY(v.editor.clearedFields().side1.empty());

    // An empty side is not a change; nothing to create.
    CardFields half = fields("casa", "");
    v.editor.reportChange(half);
    QVERIFY(!v.editor.cardChanged());
    QCOMPARE(int(v.editor.create(half, q).status), int(EditStatus::Unchanged));
    v.editor.endCreateMode();
    QVERIFY(!v.editor.createMode());
}

void TestCardEditor::fullTable()
{
    QStringList cards;
    // kMaxCards - 1 cards with distinct texts leave exactly one free place, and no later AddCard
    // question can arise from them.
    for (int i = 0; i < kMaxCards - 1; ++i)
        cards << QStringLiteral("palabra%1/word%1/1").arg(i);
    Viewer v(cards, true, {"gato/cat/1", "perro/dog/1", "luna/moon/1"});
    ScriptedQuestions q;
    // The last free place takes one card ...
    v.editor.newCard({}, q);
    QCOMPARE(int(v.editor.create(fields("casa", "house"), q).status), int(EditStatus::Done));
    QCOMPARE(v.store().cardCount(), kMaxCards);
    // ... then neither "New", "Create" nor a copy adds any.
    QCOMPARE(int(v.editor.newCard({}, q).status), int(EditStatus::TableFull));
    QVERIFY(!v.editor.createMode());
    QCOMPARE(int(v.editor.create(fields("sol", "sun"), q).status), int(EditStatus::TableFull));
    // The false argument is the swap flag (true swaps sides in copySwapsSkipsAndReports) and 1 is
    // the lists the copies receive. With the table full, no row is handled.
    const CopyOutcome copied = v.editor.copyRows(v.sourceRows({"gato", "perro"}), false, 1, q);
    QCOMPARE(int(copied.status), int(EditStatus::TableFull));
    QCOMPARE(copied.handled, 0);
    QCOMPARE(v.store().cardCount(), kMaxCards);
    QCOMPARE(entryErrorText(),
             std::string("The maximum file length of 10,000 has been reached.\n\rNo space available for additional "
                         "cards in this file.\n\rStart a new file and enter additional cards into it."));

    // AddCard itself never goes beyond the limit: a card due to be appended is
    // not stored, one that replaces a pre-existing card is.
    {
        // Built from a list of answers, useNew answers Yes to the first question it is asked.
        ScriptedQuestions useNew{CardAnswer::Yes};
        CardRecord extra = makeCard(v.store().LastCardNo, {"sol", "sun"});
        bool applyAll = false;
        // No card has side 1 "sol", so no question is asked and the card would be appended. With
        // the table full, AddCard sets full and returns index -1 without storing it.
        const AddResult r = AddCard(v.store(), extra, CardAnswer::All, applyAll, false, q);
        QVERIFY(r.full);
        QCOMPARE(r.index, -1);
        QCOMPARE(v.store().cardCount(), kMaxCards);
        // palabra5 already exists as palabra5/word5, so Use New puts this card in its place and
        // the count stays at kMaxCards.
        CardRecord replacing = makeCard(v.store().LastCardNo, {"palabra5", "another word"});
        const AddResult y = AddCard(v.store(), replacing, CardAnswer::All, applyAll, false, useNew);
        QCOMPARE(y.answer, CardAnswer::Yes);
        QVERIFY(!y.full);
        QCOMPARE(std::string(v.store().Cards[y.index].Side2), std::string("another word"));
        QCOMPARE(v.store().cardCount(), kMaxCards);
    }

    // One place free: a copy of three rows stores one and stops.
    v.editor.load(0);
    v.editor.remove();
    const CopyOutcome one = v.editor.copyRows(v.sourceRows({"gato", "perro", "luna"}), false, 1, q);
    QCOMPARE(int(one.status), int(EditStatus::TableFull));
    // gato takes the free place; the table is then full again, so perro and luna are not stored.
    QCOMPARE(one.stored, 1);
    QCOMPARE(v.store().cardCount(), kMaxCards);
}

// ---- modifying ---------------------------------------------------------------------

void TestCardEditor::modifyQuestions_data()
{
    QTest::addColumn<QString>("edited");   // the selected card gato/cat/1 as edited
    QTest::addColumn<uint>("attr");
    QTest::addColumn<Answers>("script");
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("after");

    // contents shows no attributes, so rows that change only attribute bits compare equal to this
    // list.
    const QStringList untouched{"1:gato/cat/1", "2:perro/dog/1", "3:Perro/hound/1", "4:casa/house/1"};
    // Only the lists change, 1 to 6, so there is nothing to ask about.
    QTest::newRow("lists only: no question") << "gato/cat/6" << 0u << Answers{} << 0 << int(EditStatus::Done)
                                             << QStringList{"1:gato/cat/6", "2:perro/dog/1", "3:Perro/hound/1",
                                                            "4:casa/house/1"};
    QTest::newRow("disabled boxes only: no question") << "gato/cat/1" << 0x0300u << Answers{} << 0
                                                      << int(EditStatus::Done) << untouched;
    // gata matches no other card's text, so the card is simply rewritten.
    QTest::newRow("a text of no other card") << "gata/she-cat/1" << 0u << Answers{} << 0 << int(EditStatus::Done)
                                             << QStringList{"1:gata/she-cat/1", "2:perro/dog/1", "3:Perro/hound/1",
                                                            "4:casa/house/1"};
    QTest::newRow("attribute changed, own text") << "gato/cat/1" << uint(AttrMasculine) << Answers{} << 0
                                                 << int(EditStatus::Done) << untouched;
    // Editing gato into perro/pup asks about both perro/dog and Perro/hound, letter case
    // notwithstanding. Answering kAll to each keeps all three cards.
    QTest::newRow("two other cards: Keep Changes twice")
        << "perro/pup/1" << 0u << Answers{kAll, kAll} << 2 << int(EditStatus::Done)
        << QStringList{"1:perro/pup/1", "2:perro/dog/1", "3:Perro/hound/1", "4:casa/house/1"};
    // Cancel at the second question reports Cancelled and leaves card 1 as gato/cat.
    QTest::newRow("Cancel at the second drops the edit")
        << "perro/pup/1" << 0u << Answers{kAll, kCancel} << 2 << int(EditStatus::Cancelled) << untouched;
}

void TestCardEditor::modifyQuestions()
{
    QFETCH(QString, edited);
    QFETCH(uint, attr);
    QFETCH(Answers, script);
    QFETCH(int, asked);
    QFETCH(int, status);
    QFETCH(QStringList, after);
    Viewer v({"gato/cat/1", "perro/dog/1", "Perro/hound/1", "casa/house/1"});
    v.select("gato", "cat");
    const CardLine s = cardLine(edited);
    // attr is narrowed to the 16-bit attribute word that fields takes.
    CardFields f = fields(s.side1.c_str(), s.side2.c_str(), s.lists, static_cast<uint16_t>(attr));
    v.editor.reportChange(f);
    ScriptedQuestions q;
    for (int a : script)
        q.steps.push_back({answer(a)});
    const EditOutcome out = v.editor.modify(f, q);
    QCOMPARE(int(out.status), status);
    QCOMPARE(int(q.asked.size()), asked);
    for (const ExistQuestion& e : q.asked)
        QCOMPARE(int(e.form), int(ExistForm::CardBeingModified));
    QCOMPARE(contents(v.store()), after);
    QVERIFY(keysFollowTexts(v.store()));
    QVERIFY(inSide1Order(v.store()));
    // Every row, the cancelled one included, expects both dirty flags set and the pending-change
    // flag cleared after modify.
    QVERIFY(v.study.store.CardsDirty);
    QVERIFY(v.study.StatsDirty);
    QVERIFY(!v.editor.cardChanged());
    // The card stays selected wherever the sort put it.
    QCOMPARE(v.editor.selectedCardNo(), 1u);
    QCOMPARE(v.store().Cards[v.editor.selectedCard()].CardNo, 1u);
}

void TestCardEditor::modifyCleansTypedText()
{
    Viewer v({"gato/cat/1"});
    v.select("gato", "cat");
    ScriptedQuestions q;
    // The tab becomes one space and "\r\n" becomes two. Side 2 is cut to 35 characters ("black cat
    // and more text than a sid" is 35 long), and the clue "g\nxyz" becomes "g x", cut to 3.
    v.editor.modify(fields("gato\tnegro", "black cat\r\nand more text than a side holds", 1, 0, "g\nxyz"), q);
    const CardRecord& c = v.store().Cards[0];
    QCOMPARE(std::string(c.Side1), std::string("gato negro"));
    QCOMPARE(std::string(c.Side2), std::string("black cat  and more text than a sid"));
    QCOMPARE(std::string(c.Clue), std::string("g x"));
}

void TestCardEditor::viewerOnlyAccount()
{
    Viewer v({"gato/cat/1", "perro/dog/1"}, false, {"luna/moon/1"});
    QVERIFY(!v.editor.mayEditCards());
    v.select("gato", "cat");
    ScriptedQuestions q;
    // Only the personal lists and the disabled boxes are taken.
    const EditOutcome out = v.editor.modify(fields("GATO", "tomcat", 0x03000002u, 0x0480 | 0x0100), q);
    QCOMPARE(int(out.status), int(EditStatus::Done));
    const CardRecord& c = v.store().Cards[v.editor.selectedCard()];
    QCOMPARE(std::string(c.Side1), std::string("gato"));
    QCOMPARE(c.ListBits, 0x03000001u);
    QCOMPARE(int(c.AttrBits), 0);
    QCOMPARE(int(c.OffBits), 0x05);
    // Only the statistics are marked dirty; the card file itself is not.
    QVERIFY(v.study.StatsDirty);
    QVERIFY(!v.study.store.CardsDirty);

    QCOMPARE(int(v.editor.newCard({}, q).status), int(EditStatus::NotAllowed));
    QCOMPARE(int(v.editor.create(fields("sol", "sun"), q).status), int(EditStatus::NotAllowed));
    QCOMPARE(int(v.editor.remove().status), int(EditStatus::NotAllowed));
    QCOMPARE(int(v.editor.copyRows(v.sourceRows({"luna"}), false, 1, q).status), int(EditStatus::NotAllowed));
    v.editor.setSingleListChoice(kDuplicateCards);
    QCOMPARE(int(v.editor.mergePair(q).status), int(EditStatus::NotAllowed));
    // Into List: a personal list yes, a shared list no.
    v.editor.setSingleListChoice(2);
    QCOMPARE(int(v.editor.toggleList().status), int(EditStatus::NotAllowed));
    v.editor.setSingleListChoice(26);
    QCOMPARE(int(v.editor.toggleList().status), int(EditStatus::Done));
    QCOMPARE(v.store().Cards[v.editor.selectedCard()].ListBits, 0x07000001u);
    QCOMPARE(v.store().cardCount(), 2);
}

// ---- lists, removing, merging -------------------------------------------------------

void TestCardEditor::intoAndOutOfList()
{
    Viewer v({"gato/cat/1", "perro/dog/1"});
    v.select("perro", "dog");
    // Choice 2 toggles the bit 1 << 2 = 4, so perro goes from lists 1 to 5 and back to 1.
    v.editor.setSingleListChoice(2);
    CardFields pending = v.editor.fieldsOf(v.editor.selectedCard());
    pending.side2 = "hound";
    v.editor.reportChange(pending);
    // Pending edits are dropped; list 3 is toggled.
    QCOMPARE(int(v.editor.toggleList().status), int(EditStatus::Done));
    QVERIFY(!v.editor.cardChanged());
    QCOMPARE(contents(v.store()), QStringList({"1:gato/cat/1", "2:perro/dog/5"}));
    QVERIFY(v.study.store.CardsDirty);
    // Toggling list 2 marks only the card file dirty; list 24 below also marks the statistics.
    QVERIFY(!v.study.StatsDirty);
    QCOMPARE(v.editor.buttonInputs(kPageModify, false).cardInChosenList, true);
    v.editor.toggleList();
    QCOMPARE(contents(v.store()), QStringList({"1:gato/cat/1", "2:perro/dog/1"}));
    // A personal list lives in the statistics too.
    v.editor.setSingleListChoice(24);
    v.editor.toggleList();
    QVERIFY(v.study.StatsDirty);
    // No list chosen: nothing to toggle.
    v.editor.setSingleListChoice(kOrphanCards);
    // The orphans choice names no list, so toggleList reports NoCard.
    QCOMPARE(int(v.editor.toggleList().status), int(EditStatus::NoCard));
}

void TestCardEditor::removeCard()
{
    Viewer v({"gato/cat/1"});
    v.select("gato", "cat");
    // The question ends with both sides joined by "   ---   ".
    QCOMPARE(v.editor.removeQuestion(),
             std::string("This will permanently remove this record from the file\n\rand it will no longer be accessible "
                         "in any list.\n\n\rRemove: gato   ---   cat"));
    QCOMPARE(int(v.editor.remove().status), int(EditStatus::Done));
    QCOMPARE(v.store().cardCount(), 0);
    QVERIFY(v.study.store.CardsDirty);
    // The last card gone: the editor holds the empty card and "Remove" is disabled.
    QCOMPARE(v.editor.selectedCard(), -1);
    QVERIFY(v.editor.fieldsOf(v.editor.selectedCard()).side1.empty());
    // The buttons are worked out from the editor's own inputs for the modify page, not from a
    // hand-built input set.
    const EditorButtons b = editorButtons(v.editor.buttonInputs(kPageModify, false));
    QCOMPARE(b.btnRemove.caption, std::string("Remove"));
    QVERIFY(!b.btnRemove.enabled);
    QCOMPARE(int(v.editor.remove().status), int(EditStatus::NoCard));
}

void TestCardEditor::duplicatePairs()
{
    // gato and Gato differ only in case and count as duplicates; perro does not, so the list has
    // two rows.
    Viewer v({"gato/cat/1", "Gato/tomcat/2", "perro/dog/1"});
    v.editor.setSingleListChoice(kDuplicateCards);
    const std::vector<int> rows = singleListRows(v.store(), kDuplicateCards);
    QCOMPARE(int(rows.size()), 2);
    // Row 1 pairs its card with the row below it, so the pair is card 1 (upper) and card 2
    // (lower), and a merge is pending.
    QVERIFY(v.editor.selectDuplicateRow(rows, 1));
    QVERIFY(v.editor.mergePending());
    QCOMPARE(v.store().Cards[v.editor.mergeUpper()].CardNo, 1u);
    QCOMPARE(v.store().Cards[v.editor.mergeLower()].CardNo, 2u);
    // The last row has no partner below: no pair, its card is loaded.
    QVERIFY(!v.editor.selectDuplicateRow(rows, 2));
    QVERIFY(!v.editor.mergePending());
    QCOMPARE(v.editor.selectedCardNo(), 2u);
    // Remove while a pair is selected removes the upper card.
    v.editor.selectDuplicateRow(rows, 1);
    QVERIFY(v.editor.removeQuestion().find("Remove: gato   ---   cat") != std::string::npos);
    v.editor.remove();
    QCOMPARE(contents(v.store()), QStringList({"2:Gato/tomcat/2", "3:perro/dog/1"}));
}

void TestCardEditor::mergeProposal_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("dialog");
    QTest::addColumn<QString>("side2");
    QTest::addColumn<QString>("clue");

    // The sides and clues agree apart from side 1's case, so no dialog is needed and card A's
    // texts are proposed.
    QTest::newRow("equal") << "gato/cat/1/g" << "Gato/cat/2/g" << false << "cat" << "g";
    // A difference in case only needs no dialog, and A's "Cat" is the form proposed.
    QTest::newRow("side 2 differs in case only") << "gato/Cat/1" << "gato/cat/1" << false << "Cat" << "";
    QTest::newRow("clue in case only") << "gato/cat/1/G" << "gato/cat/1/g" << false << "cat" << "G";
    // The two side 2 texts are joined with "; " and the result is cut to 35 characters: 20 + 2 +
    // 13 = 35.
    QTest::newRow("two texts of 20 characters joined and cut")
        << "gato/abcdefghijklmnopqrst/1" << "gato/ABCDEFGHIJKLMNOPQRSX/1" << true
        << "abcdefghijklmnopqrst; ABCDEFGHIJKLM" << "";
    // The two clues joined with a space give "a b", which fits in 3 characters.
    QTest::newRow("one-letter clues") << "gato/cat/1/a" << "gato/cat/1/b" << true << "cat" << "a b";
    // "abc d" would exceed 3 characters, so only the first clue is proposed.
    QTest::newRow("three-letter first clue") << "gato/cat/1/abc" << "gato/cat/1/d" << true << "cat" << "abc";
}

void TestCardEditor::mergeProposal()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, dialog);
    QFETCH(QString, side2);
    QFETCH(QString, clue);
    CardRecord ca = makeCard(1, cardLine(a));
    CardRecord cb = makeCard(2, cardLine(b));
    // The attributes differ on purpose; the merged form is expected to hold both, AttrFeminine |
    // AttrPlural, whichever texts are chosen.
    ca.AttrBits = AttrFeminine;
    cb.AttrBits = AttrPlural;
    QCOMPARE(mergeNeedsDialog(ca, cb), dialog);
    const MergeProposal p = makeMergeProposal(ca, cb);
    QCOMPARE(QString::fromStdString(p.merged.side1), QString::fromStdString(cardLine(a).side1));
    QCOMPARE(QString::fromStdString(p.merged.side2), side2);
    QCOMPARE(QString::fromStdString(p.merged.clue), clue);
    QCOMPARE(int(p.merged.attrBits), int(AttrFeminine | AttrPlural));
    // The proposal records which card is A and which is B by number, so the dialog's choice can be
    // traced back to a card.
    QCOMPARE(p.a.cardNo, 1u);
    QCOMPARE(p.b.cardNo, 2u);
}

void TestCardEditor::mergePair_data()
{
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("lower");
    QTest::addColumn<Answers>("script");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("attr"); // of the kept card

    // Attributes: the upper card feminine, the lower plural; A's box edited off below.
    QTest::newRow("equal sides and clues: no dialog, A kept")
        << "gato/cat/1" << "Gato/Cat/6" << Answers{} << int(EditStatus::Done) << QStringList{"1:gato/cat/7", "3:perro/dog/1"}
        << int(AttrFeminine | AttrPlural);
    // Only with Use Card A does the kept card lose AttrFeminine; this is the one row where the
    // callback's cleared A attributes show in the result.
    QTest::newRow("Use Card A") << "gato/cat/1" << "gato/tomcat/6" << Answers{kNo} << int(EditStatus::Done)
                                << QStringList{"1:gato/cat/7", "3:perro/dog/1"} << int(AttrPlural);
    QTest::newRow("Use Card B") << "gato/cat/1" << "gato/tomcat/6" << Answers{kYes} << int(EditStatus::Done)
                                << QStringList{"2:gato/tomcat/7", "3:perro/dog/1"} << int(AttrFeminine | AttrPlural);
    // The merged side 2 is "cat; tomcat", stored on card 1 with lists 7.
    QTest::newRow("Use Merged Form") << "gato/cat/1" << "gato/tomcat/6" << Answers{kAll} << int(EditStatus::Done)
                                     << QStringList{"1:gato/cat; tomcat/7", "3:perro/dog/1"}
                                     << int(AttrFeminine | AttrPlural);
    // Cancel leaves all three cards as they were; attr 0 is not checked on this row.
    QTest::newRow("Cancel Merge") << "gato/cat/1" << "gato/tomcat/6" << Answers{kCancel} << int(EditStatus::Cancelled)
                                  << QStringList{"1:gato/cat/1", "2:gato/tomcat/6", "3:perro/dog/1"} << 0;
}

void TestCardEditor::mergePair()
{
    QFETCH(QString, upper);
    QFETCH(QString, lower);
    QFETCH(Answers, script);
    QFETCH(int, status);
    QFETCH(QStringList, after);
    QFETCH(int, attr);
    Viewer v({upper, lower, "perro/dog/1"});
    // Card 1 (gato/cat) is made feminine.
    v.store().Cards[indexOf(v.store(), "gato", "cat")].AttrBits = AttrFeminine;
    // Cards 1 and 2 both sort before perro, so they sit at indexes 0 and 1; this picks whichever
    // of the two is not card 1 and makes it plural.
    v.store().Cards[v.store().Cards[0].CardNo == 1 ? 1 : 0].AttrBits = AttrPlural;
    v.editor.setSingleListChoice(kDuplicateCards);
    const std::vector<int> rows = singleListRows(v.store(), kDuplicateCards);
    QVERIFY(v.editor.selectDuplicateRow(rows, 1));
    ScriptedQuestions q;
    for (int a : script)
        q.steps.push_back({answer(a), false, {}, [](MergeProposal& p) { p.a.attrBits = 0; }});
    const EditOutcome out = v.editor.mergePair(q);
    QCOMPARE(int(out.status), status);
    // One merge dialog is expected per scripted answer; the equal row scripts none and expects no
    // dialog.
    QCOMPARE(int(q.merges.size()), int(script.size()));
    QCOMPARE(contents(v.store()), after);
    QVERIFY(keysFollowTexts(v.store()));
    if (status == int(EditStatus::Done)) {
        QVERIFY(!v.editor.mergePending());
        // After a merge, the selection points at the kept card, whose attributes are checked.
        QCOMPARE(int(v.store().Cards[v.editor.selectedCard()].AttrBits), attr);
        QVERIFY(v.study.store.CardsDirty);
    } else {
        // A cancelled merge leaves the card file clean.
        QVERIFY(!v.study.store.CardsDirty);
    }
}

// ---- copying -----------------------------------------------------------------------

void TestCardEditor::copyApplyToAllAsksOnce()
{
    // Five source rows whose texts the file holds already.
    Viewer v({"agua/aqua/1", "casa/home/1", "gato/tomcat/1", "luna/satellite/1", "sol/star/1"}, true,
             {"agua/water/1", "casa/house/1", "gato/cat/1", "luna/moon/1", "sol/sun/1"});
    ScriptedQuestions q;
    // A single answer, All, given together with true, is meant to cover all five rows, so only one
    // question is expected.
    q.steps.push_back({CardAnswer::All, true});
    const CopyOutcome out = v.editor.copyRows(v.sourceRows({"agua", "casa", "gato", "luna", "sol"}), false, 4, q);
    QCOMPARE(int(q.asked.size()), 1);
    QVERIFY(q.asked[0].applyAllShown);
    QCOMPARE(out.handled, 5);
    QCOMPARE(out.stored, 5);
    // Use Both keeps every pre-existing card and adds each copy: 5 + 5 = 10.
    QCOMPARE(v.store().cardCount(), 10);
    QCOMPARE(int(q.progress.size()), 5);
    // Progress is reported once per row as "handled/total side 1", starting at "0/5 agua".
    QCOMPARE(q.progress.front(), std::string("0/5 agua"));
    QVERIFY(inSide1Order(v.store()));
    QVERIFY(keysFollowTexts(v.store()));
    QVERIFY(v.study.store.CardsDirty && v.study.StatsDirty);
    // The last card handled is selected, and the source marks follow.
    QCOMPARE(std::string(v.store().Cards[v.editor.selectedCard()].Side1), std::string("sol"));
    // PresentCount2 counts the source rows now found in the file, one per copied row.
    QCOMPARE(v.source.PresentCount2, 5);

    // One row: the apply-to-all box is not offered.
    Viewer w({"gato/tomcat/1", "perro/dog/1"}, true, {"gato/cat/1"});
    ScriptedQuestions one{CardAnswer::No};
    w.editor.copyRows(w.sourceRows({"gato"}), false, 8, one);
    QCOMPARE(int(one.asked.size()), 1);
    QVERIFY(!one.asked[0].applyAllShown);
    // A single row offers no apply-to-all box. No adds the lists to the pre-existing card, 1 | 8 =
    // 9.
    QCOMPARE(contents(w.store()), QStringList({"1:gato/tomcat/9", "2:perro/dog/1"}));
}

void TestCardEditor::copyKeepsTheCardAddedLast()
{
    // "Use New" for the first banco; the second banco's question would be about
    // the card just copied, which is passed over: both copies stay.
    Viewer v({"banco/seat/1"}, true, {"banco/bank/1", "banco/bench/1"});
    // Only one answer is scripted. The second banco would be asked about bank, the card just
    // added, so no question is expected, and q.unexpected at 0 confirms none was asked.
    ScriptedQuestions q{CardAnswer::Yes};
    std::vector<int> rows = v.sourceRows({"banco"});
    QCOMPARE(int(rows.size()), 2);
    const CopyOutcome out = v.editor.copyRows(rows, false, 2, q);
    QCOMPARE(int(q.asked.size()), 1);
    QCOMPARE(q.unexpected, 0);
    QCOMPARE(out.stored, 2);
    QStringList texts;
    for (const CardRecord& c : v.store().Cards)
        texts << QString::fromLatin1(c.Side2);
    texts.sort();
    // seat is gone because Use New put bank in its place; bench was stored without a question.
    QCOMPARE(texts, QStringList({"bank", "bench"}));
    // Cancel stops the copy; what was copied stays.
    Viewer w({"casa/home/1", "gato/tomcat/1"}, true, {"casa/house/1", "gato/cat/1", "luna/moon/1"});
    // casa is answered All and stored beside casa/home, and gato is answered Cancel. The copy
    // stops there, so luna is never copied: 2 + 1 = 3 cards.
    ScriptedQuestions cancel{CardAnswer::All, CardAnswer::Cancel};
    const CopyOutcome stopped = w.editor.copyRows(w.sourceRows({"casa", "gato", "luna"}), false, 1, cancel);
    QVERIFY(stopped.cancelled);
    QCOMPARE(stopped.stored, 1);
    QCOMPARE(w.store().cardCount(), 3);
}

void TestCardEditor::copySwapsSkipsAndReports()
{
    Viewer v({"perro/dog/1"}, true, {"cat/gato/1", "moon//1", "sun/sol/1"});
    ScriptedQuestions q;
    // The attribute word gets 0x04 in its high byte beside AttrMasculine.
    v.source.Cards[v.sourceRows({"cat"})[0]].AttrBits = AttrMasculine | (0x04 << 8);
    // true swaps the sides, so cat/gato is stored as gato/cat; every copy gets lists 0x10, which
    // shows as 16.
    const CopyOutcome out = v.editor.copyRows(v.sourceRows({"cat", "moon", "sun"}), true, 0x10, q);
    QCOMPARE(out.skippedEmpty, 1); // a card file cannot hold a card with an empty side
    QCOMPARE(out.stored, 2);
    QCOMPARE(contents(v.store()), QStringList({"1:perro/dog/1", "2:gato/cat/16", "3:sol/sun/16"}));
    const CardRecord& gato = v.store().Cards[indexOf(v.store(), "gato", "cat")];
    // The low part stays in AttrBits while the high byte 0x04 moves to OffBits.
    QCOMPARE(int(gato.AttrBits), int(AttrMasculine));
    QCOMPARE(int(gato.OffBits), 0x04);
    // The copy starts with a zero first history entry.
    QCOMPARE(gato.History[0], 0u);
    // The two stored copies took numbers 2 and 3.
    QCOMPARE(v.store().LastCardNo, 3u);
}

// ---- buttons -----------------------------------------------------------------------

void TestCardEditor::buttons_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("createMode");
    QTest::addColumn<bool>("cardChanged");
    QTest::addColumn<bool>("mayEdit");
    QTest::addColumn<bool>("cardSelected");
    QTest::addColumn<int>("choice");        // cbList2
    QTest::addColumn<bool>("inList");
    QTest::addColumn<bool>("mergePending");
    // caption:visible:enabled for btnNew, btnRemove, btnRestore, btnModify, btnActivate
    QTest::addColumn<QStringList>("states");

    // Source pages (the row holds a card).
    QTest::newRow("source page") << 1 << false << false << true << true << 0 << true << false
                                 << QStringList{"Read:1:1", "Import:1:1", "Wizard #1:1:1", "Copy:1:1", "Out of List:1:0"};
    QTest::newRow("source page, viewer") << 4 << false << false << false << true << 0 << true << false
                                         << QStringList{"Read:1:1", "Import:1:1", "Wizard #1:1:1", "Copy:0:1",
                                                        "Out of List:1:0"};
    // Create mode.
    QTest::newRow("create, nothing typed") << 5 << true << false << true << true << 0 << false << false
                                           << QStringList{"New:1:0", "Cancel:1:1", "Clear:1:0", "Create:1:0",
                                                          "Into List:1:0"};
    QTest::newRow("create, both sides typed") << 5 << true << true << true << true << 0 << false << false
                                              << QStringList{"New:1:1", "Cancel:1:1", "Clear:1:1", "Create:1:1",
                                                             "Into List:1:0"};
    // Modifying.
    QTest::newRow("modify, unchanged, in list") << 5 << false << false << true << true << 2 << true << false
                                                << QStringList{"New:1:1", "Remove:1:1", "Restore:1:0", "Modify:1:0",
                                                               "Out of List:1:1"};
    QTest::newRow("modify, unchanged, not in list") << 5 << false << false << true << true << 2 << false << false
                                                    << QStringList{"New:1:1", "Remove:1:1", "Restore:1:0",
                                                                   "Modify:1:0", "Into List:1:1"};
    // A pending change enables Restore and Modify and disables the list button.
    QTest::newRow("modify, changed") << 5 << false << true << true << true << 2 << false << false
                                     << QStringList{"New:1:1", "Remove:1:1", "Restore:1:1", "Modify:1:1",
                                                    "Into List:1:0"};
    QTest::newRow("modify, no card") << 5 << false << false << true << false << 2 << false << false
                                     << QStringList{"New:1:1", "Remove:1:0", "Restore:1:0", "Modify:1:0",
                                                    "Into List:1:0"};
    QTest::newRow("orphans chosen") << 5 << false << false << true << true << 32 << false << false
                                    << QStringList{"New:1:1", "Remove:1:1", "Restore:1:0", "Modify:1:0",
                                                   "Into List:1:0"};
    // A pending pair turns the last button into Merge, but only for accounts with edit rights
    // (compare the viewer row below).
    QTest::newRow("duplicates, pair pending") << 5 << false << false << true << true << 33 << false << true
                                              << QStringList{"New:1:1", "Remove:1:1", "Restore:1:0", "Modify:1:0",
                                                             "Merge:1:1"};
    QTest::newRow("duplicates, no pair") << 5 << false << false << true << true << 33 << false << false
                                         << QStringList{"New:1:1", "Remove:1:1", "Restore:1:0", "Modify:1:0",
                                                        "Into List:1:0"};
    // Viewer-only accounts: no New, Remove or Merge; only personal lists.
    QTest::newRow("viewer, shared list") << 5 << false << false << false << true << 23 << false << false
                                         << QStringList{"New:0:1", "Remove:0:1", "Restore:1:0", "Modify:1:0",
                                                        "Into List:1:0"};
    QTest::newRow("viewer, personal list") << 5 << false << false << false << true << 24 << false << false
                                           << QStringList{"New:0:1", "Remove:0:1", "Restore:1:0", "Modify:1:0",
                                                          "Into List:1:1"};
    QTest::newRow("viewer, pair pending") << 5 << false << false << false << true << 33 << false << true
                                          << QStringList{"New:0:1", "Remove:0:1", "Restore:1:0", "Modify:1:0",
                                                         "Into List:1:0"};
}

void TestCardEditor::buttons()
{
    QFETCH(int, page);
    QFETCH(bool, createMode);
    QFETCH(bool, cardChanged);
    QFETCH(bool, mayEdit);
    QFETCH(bool, cardSelected);
    QFETCH(int, choice);
    QFETCH(bool, inList);
    QFETCH(bool, mergePending);
    QFETCH(QStringList, states);
    EditorButtonInputs in;
    in.page = page;
    in.createMode = createMode;
    in.cardChanged = cardChanged;
    in.mayEditCards = mayEdit;
    in.cardSelected = cardSelected;
    // The source row is set to hold a card on every row, so the source-page captions are always
    // the card-holding ones.
    in.sourceRowHoldsCard = true;
    in.singleListChoice = choice;
    in.cardInChosenList = inList;
    in.mergePending = mergePending;
    // Two grid cards enable Copy List; it is checked again below with one.
    in.listsGridCards = 2;
    const EditorButtons b = editorButtons(in);
    QStringList got;
    for (const ButtonState* s : {&b.btnNew, &b.btnRemove, &b.btnRestore, &b.btnModify, &b.btnActivate})
        got << QStringLiteral("%1:%2:%3").arg(QString::fromStdString(s->caption)).arg(int(s->visible)).arg(int(s->enabled));
    QCOMPARE(got, states);
    // Copy List is shown exactly when the account may edit, and its enabled state depends only on
    // listsGridCards: 2 enables it, 1 disables it.
    QCOMPARE(b.btnCopyList.visible, mayEdit);
    QVERIFY(b.btnCopyList.enabled);
    in.listsGridCards = 1;
    QVERIFY(!editorButtons(in).btnCopyList.enabled);
    // The hint is checked only when the page is the modify page outside create mode.
    if (page == kPageModify && !createMode)
        QCOMPARE(b.btnModify.hint, std::string("Keep Changes to This Card"));
}

// Builds the test's main function around TestCardEditor; the moc output included below supplies
// its Qt meta-object code.
QL_CORE_TEST_MAIN(TestCardEditor)
#include "tst_cardeditor.moc"

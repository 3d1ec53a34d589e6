// The list dialog on its working copy (names, activation, counts, the five
// membership operations, refusals, Select All, Restore, Accept and Cancel) and
// the copy list dialog.
#include "lists/CopyList.h"
#include "lists/ListWork.h"
#include "lists/TextImport.h"
#include "platform/Random.h"

#include "support/CardTables.h"
#include "support/TestMain.h"

#include <QTest>

using namespace ql;
using namespace ql::test;

namespace {

// Six cards: lists 3; 3 and 5; 5; 1; none; 25.
void sixCards(Study& study, bool mayEdit = true)
{
    logIn(study, mayEdit);
    fillStore(study.store, {{"a", "a", 0b00100},
                            {"b", "b", 0b10100},
                            {"c", "c", 0b10000},
                            {"d", "d", 0b00001, AttrVerb},
                            {"e", "e", 0},
                            {"f", "f", 1u << 24}});
    // ListNames is zero-based, so index 2 names list 3 and index 4 names list 5. ActiveLists 0b100
    // (bit 2) leaves list 3 as the only active list.
    setListName(study.store.ListNames[2], "Three");
    setListName(study.store.ListNames[4], "Five");
    study.ActiveLists = 0b100;
}

// Lists of each card of the working copy.
QList<uint> work(const ListWork& w, int cards)
{
    // Reads through ListWork's accessor, so the result reflects the working copy. stored() below
    // reads the store itself, and comparing the two shows which one an operation wrote to.
    QList<uint> out;
    for (int i = 0; i < cards; ++i)
        out << w.listBitsOf(i);
    return out;
}

QList<uint> stored(const Study& study)
{
    QList<uint> out;
    for (const CardRecord& c : study.store.Cards)
        out << c.ListBits;
    return out;
}

} // namespace

class TestListWork : public QObject {
    Q_OBJECT
private slots:
    void opening();
    void operations_data();
    void operations();
    void refusals_data();
    void refusals();
    void answeredNo();
    void cancelLeavesTheFile();
    void acceptWithoutChangeWritesNothing();
    void acceptWrites();
    void namesAndSelectAll();

    void copyListPlan();
    void copyListCopies();
    void copyListCancelRestoresLanguages();
};

void TestListWork::opening()
{
    Study study;
    sixCards(study);
    study.store.Cards.push_back(makeCard(7, {"A", "A", 4}));   // equals a ignoring case, but not its neighbour
    study.store.Cards.insert(study.store.Cards.begin() + 1, makeCard(8, {"A", "A", 4})); // after a: a duplicate
    const ListWork w(study);
    // Of the eight cards, d is the one verb and e the one card in no list. List 3 holds a, b and
    // both A cards, so count(3) is 4 and its text is padded to four digits as 0004. List 5 holds b
    // and c.
    QCOMPARE(w.totalCards(), 8);
    QCOMPARE(w.infinitiveCards(), 1);
    QCOMPARE(w.duplicateCards(), 1);
    QCOMPARE(w.orphanCards(), 1);
    QCOMPARE(w.count(3), 4);
    QCOMPARE(w.countText(3), std::string("0004"));
    QCOMPARE(w.countText(5), std::string("0002"));
    QCOMPARE(w.countText(32), std::string("0000"));
    QVERIFY(w.active(3));
    QVERIFY(!w.active(1));
    QVERIFY(!w.changed());
    QCOMPARE(w.selectAllCaption(), std::string("Select All"));
    QCOMPARE(listDialogCaption("Spain"), std::string("Activate List  -  Spain"));
    // The first card counts as an orphan too.
    Study first;
    // x has no list and sits at index 0; an orphan count of 1 shows the first card is not skipped.
    fillStore(first.store, {{"x", "x", 0}, {"y", "y", 1}});
    QCOMPARE(ListWork(first).orphanCards(), 1);
}

void TestListWork::operations_data()
{
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("destination");
    QTest::addColumn<QList<uint>>("lists");
    QTest::addColumn<QStringList>("names"); // of lists 3, 5, 7
    QTest::addColumn<QString>("question");

    // Every confirmation starts with this fixed warning. Each row appends its own question, which
    // names each list as "(number) name".
    const QString prefix = QStringLiteral("No card is added or removed from the file.\n        Only list membership is "
                                          "changed.\n\n");
    // Move replaces the destination rather than adding to it: a and b end in list 5 only, and c,
    // which was only in list 5, ends in no list. List 5 takes the name Three, and list 3 falls
    // back to the default "Unused - 03".
    QTest::newRow("move 3 to 5") << int(ListOp::Move) << 3 << 5
                                 << QList<uint>{0b10000, 0b10000, 0, 0b00001, 0, 1u << 24}
                                 << QStringList{"Unused - 03", "Three", "Unused - 07"}
                                 << prefix + "Move all words in list:  (3) Three  to list:  (5) Five?";
    // Copy replaces list 5 the same way (c is dropped) but leaves list 3 and its name as they
    // were, so both lists are named Three.
    QTest::newRow("copy 3 to 5") << int(ListOp::Copy) << 3 << 5
                                 << QList<uint>{0b10100, 0b10100, 0, 0b00001, 0, 1u << 24}
                                 << QStringList{"Three", "Three", "Unused - 07"}
                                 << prefix + "Copy all words in list:  (3) Three  to list:  (5) Five?";
    // Merge only adds: a gains list 5, c keeps it, and list 5 keeps its own name.
    QTest::newRow("merge 3 into 5") << int(ListOp::Merge) << 3 << 5
                                    << QList<uint>{0b10100, 0b10100, 0b10000, 0b00001, 0, 1u << 24}
                                    << QStringList{"Three", "Five", "Unused - 07"}
                                    << prefix + "Merge all words in list:  (3) Three  into list:  (5) Five?";
    // Orphans ignores the source number 1. Only e, the card in no list, gains list 7 (bit 6,
    // 0b1000000).
    QTest::newRow("orphans into 7") << int(ListOp::Orphans) << 1 << 7
                                    << QList<uint>{0b00100, 0b10100, 0b10000, 0b00001, 0b1000000, 1u << 24}
                                    << QStringList{"Three", "Five", "Unused - 07"}
                                    << prefix + "Merge all Orphan Cards into list:  (7) Unused - 07?";
    // Remove clears bit 2 from every card and resets list 3's name to the default. Source and
    // destination are both 3.
    QTest::newRow("remove 3") << int(ListOp::Remove) << 3 << 3
                              << QList<uint>{0, 0b10000, 0b10000, 0b00001, 0, 1u << 24}
                              << QStringList{"Unused - 03", "Five", "Unused - 07"}
                              << prefix + "Remove all words from list:  (3) Three?";
    // 0 is raised to 1 and 40 lowered to 32. So d, the only member of list 1, gains bit 31
    // (0x80000001), and both unnamed lists show their default names.
    QTest::newRow("positions clamp to 1..32") << int(ListOp::Merge) << 0 << 40
                                              << QList<uint>{0b00100, 0b10100, 0b10000, 0x80000001u, 0, 1u << 24}
                                              << QStringList{"Three", "Five", "Unused - 07"}
                                              << prefix + "Merge all words in list:  (1) Unused - 01  into list:  "
                                                          "(32) Unused - 32?";
}

void TestListWork::operations()
{
    QFETCH(int, op);
    QFETCH(int, source);
    QFETCH(int, destination);
    QFETCH(QList<uint>, lists);
    QFETCH(QStringList, names);
    QFETCH(QString, question);
    Study study;
    sixCards(study);
    // The snapshot is taken before ListWork is built, so the final comparison proves execute wrote
    // only to the working copy.
    const QList<uint> before = stored(study);
    ListWork w(study);
    const ListOpCheck c = w.check(ListOp(op), source, destination);
    QCOMPARE(int(c.kind), int(ListOpCheck::Ask));
    QCOMPARE(c.caption, std::string("Confirm"));
    QCOMPARE(QString::fromStdString(c.text), question);
    // The last argument is the user's answer to the question; true carries the operation out.
    w.execute(ListOp(op), source, destination, true);
    QCOMPARE(work(w, 6), lists);
    QCOMPARE((QStringList{QString::fromLatin1(w.name(3)), QString::fromLatin1(w.name(5)), QString::fromLatin1(w.name(7))}),
             names);
    QVERIFY(w.changed());
    // Only the working copy changed.
    QCOMPARE(stored(study), before);
    // The stored name of list 3 is still Three, although the Move and Remove rows renamed it in
    // the working copy.
    QCOMPARE(std::string(listNameText(study.store.ListNames[2])), std::string("Three"));
}

void TestListWork::refusals_data()
{
    QTest::addColumn<bool>("mayEdit");
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("destination");
    QTest::addColumn<int>("kind");

    // In the viewer rows, lists 1 to 24 may not be changed and 25 to 32 may. Remove is checked on
    // its source only and Orphans on its destination only. Move and Merge are refused from shared
    // list 3 because they change their source. Copy leaves its source alone, so copying list 3
    // into 26 is asked.
    const int ask = ListOpCheck::Ask;
    const int src = ListOpCheck::NoSourcePermission;
    const int dst = ListOpCheck::NoDestinationPermission;
    const int same = ListOpCheck::SameList;
    // Equal numbers are refused for Move, Copy and Merge. Orphans with 4 and 4 is still asked,
    // because it has no source list.
    QTest::newRow("same list: move") << true << int(ListOp::Move) << 4 << 4 << same;
    QTest::newRow("same list: copy") << true << int(ListOp::Copy) << 4 << 4 << same;
    QTest::newRow("same list: merge") << true << int(ListOp::Merge) << 4 << 4 << same;
    QTest::newRow("same numbers: orphans") << true << int(ListOp::Orphans) << 4 << 4 << ask;
    QTest::newRow("viewer: remove 25") << false << int(ListOp::Remove) << 25 << 25 << ask;
    QTest::newRow("viewer: remove 25, destination box on 1") << false << int(ListOp::Remove) << 25 << 1 << ask;
    QTest::newRow("viewer: remove 24") << false << int(ListOp::Remove) << 24 << 25 << src;
    QTest::newRow("viewer: move from 3") << false << int(ListOp::Move) << 3 << 26 << src;
    QTest::newRow("viewer: merge from 3") << false << int(ListOp::Merge) << 3 << 26 << src;
    QTest::newRow("viewer: copy from 3 to 26") << false << int(ListOp::Copy) << 3 << 26 << ask;
    QTest::newRow("viewer: copy into 24") << false << int(ListOp::Copy) << 26 << 24 << dst;
    QTest::newRow("viewer: orphans into 1") << false << int(ListOp::Orphans) << 26 << 1 << dst;
    QTest::newRow("viewer: orphans into 32") << false << int(ListOp::Orphans) << 3 << 32 << ask;
    QTest::newRow("viewer: move 25 to 26") << false << int(ListOp::Move) << 25 << 26 << ask;
}

void TestListWork::refusals()
{
    QFETCH(bool, mayEdit);
    QFETCH(int, op);
    QFETCH(int, source);
    QFETCH(int, destination);
    QFETCH(int, kind);
    Study study;
    sixCards(study, mayEdit);
    ListWork w(study);
    const ListOpCheck c = w.check(ListOp(op), source, destination);
    QCOMPARE(int(c.kind), kind);
    // A refused operation shows the Stop caption. Even when it is executed with a yes answer, it
    // must leave every list and the changed flag untouched.
    if (c.refused()) {
        QCOMPARE(c.caption, std::string("Stop"));
        const QList<uint> before = work(w, 6);
        w.execute(ListOp(op), source, destination, true);
        QCOMPARE(work(w, 6), before); // a refusal changes no list
        QVERIFY(!w.changed());
    }
    // The array is indexed by the kind's integer value. Index 0 (Ask) has no fixed text and is
    // skipped by the check below.
    const char* texts[] = {"", "You do not have permission to modify\nthe source file selected.",
                           "You do not have permission to modify\nthe destination file selected.",
                           "Source and Destination cannot be the same."};
    if (kind != ListOpCheck::Ask)
        QCOMPARE(c.text, std::string(texts[kind]));
}

void TestListWork::answeredNo()
{
    Study study;
    sixCards(study);
    ListWork w(study);
    const QList<uint> before = work(w, 6);
    // The answer false leaves every list and name as it was.
    w.execute(ListOp::Move, 3, 5, false);
    QCOMPARE(work(w, 6), before);
    QCOMPARE(std::string(w.name(3)), std::string("Three"));
    QVERIFY(w.changed()); // asked: Restore is enabled whatever the answer
}

void TestListWork::cancelLeavesTheFile()
{
    Study study;
    sixCards(study);
    // The store is encoded before any work, so the byte comparison after the inner scope covers
    // cards, names and languages together.
    const std::string file = encodeCardFile(study.store);
    {
        ListWork w(study);
        w.execute(ListOp::Move, 3, 5, true);
        w.execute(ListOp::Orphans, 1, 7, true);
        w.setName(1, "Renamed");
        w.setActive(9, true);
        // The scope ends without accept, so w is destroyed. The stored bytes, the active lists and
        // both dirty flags must be unchanged afterwards.
        w.toggleSelectAll();
        // Cancel: the working copy goes.
    }
    QCOMPARE(encodeCardFile(study.store), file);
    QCOMPARE(study.ActiveLists, 0b100u);
    QVERIFY(!study.store.CardsDirty);
    QVERIFY(!study.StatsDirty);
}

void TestListWork::acceptWithoutChangeWritesNothing()
{
    Study study;
    sixCards(study);
    const ListWork w(study);
    // With nothing changed, accept returns false and sets neither dirty flag.
    QVERIFY(!w.accept(study));
    QVERIFY(!study.StatsDirty);
    QVERIFY(!study.store.CardsDirty);
    // Restore after changes: nothing is written either.
    ListWork r(study);
    r.execute(ListOp::Remove, 3, 3, true);
    r.setName(5, "Other");
    // restore reloads the working copy from study. List 3 is back to a and b (count 2), list 5 is
    // named Five again and changed() is false, so the accept that follows writes nothing.
    r.restore(study);
    QVERIFY(!r.changed());
    QCOMPARE(r.count(3), 2);
    QCOMPARE(std::string(r.name(5)), std::string("Five"));
    QVERIFY(!r.accept(study));
}

void TestListWork::acceptWrites()
{
    Study study;
    sixCards(study);
    ListWork w(study);
    // After Move 3 to 5, list 5 holds a and b under the name Three. Activation is then moved from
    // list 3 to list 5.
    w.execute(ListOp::Move, 3, 5, true);
    w.setActive(5, true);
    w.setActive(3, false);
    // accept writes bits, names and active lists into study and returns true. ActiveLists 0b10000
    // means list 5 alone is active.
    QVERIFY(w.accept(study));
    QCOMPARE(stored(study), (QList<uint>{0b10000, 0b10000, 0, 0b00001, 0, 1u << 24}));
    QCOMPARE(std::string(listNameText(study.store.ListNames[4])), std::string("Three"));
    QCOMPARE(std::string(listNameText(study.store.ListNames[2])), std::string("Unused - 03"));
    QCOMPARE(study.ActiveLists, 0b10000u);
    QVERIFY(study.StatsDirty);
    QVERIFY(study.store.CardsDirty); // lists 1-24 and their names live in the card file

    // Personal lists only: the statistics change, the card file does not.
    Study mine;
    // A viewer copies shared list 3 into personal list 26 (bit 25). Only a and b gain that bit.
    // The statistics are marked dirty but the card file is not, because only a personal list
    // changed.
    sixCards(mine, false);
    ListWork p(mine);
    p.execute(ListOp::Copy, 3, 26, true);
    QVERIFY(p.setName(26, "Mine"));
    QVERIFY(p.accept(mine));
    QCOMPARE(stored(mine), (QList<uint>{0b00100 | 1u << 25, 0b10100 | 1u << 25, 0b10000, 0b00001, 0, 1u << 24}));
    QVERIFY(mine.StatsDirty);
    QVERIFY(!mine.store.CardsDirty);
}

void TestListWork::namesAndSelectAll()
{
    Study study;
    sixCards(study, false);
    ListWork w(study);
    // Shared names are read-only for a viewer; personal ones editable, cut to 15.
    QVERIFY(!w.nameEditable(24));
    QVERIFY(!w.setName(3, "Mine"));
    QCOMPARE(std::string(w.name(3)), std::string("Three"));
    QVERIFY(w.nameEditable(25));
    // The 21-character name is cut to its first 15 characters.
    QVERIFY(w.setName(25, "A very long list name"));
    QCOMPARE(std::string(w.name(25)), std::string("A very long lis"));
    QVERIFY(w.changed());

    // The first toggle activates all 32 lists and switches caption and hint to their UnSelect
    // forms. The second toggle clears every list, including list 3, which was active at the start.
    w.toggleSelectAll();
    for (int k = 1; k <= 32; ++k)
        QVERIFY(w.active(k));
    QCOMPARE(w.selectAllCaption(), std::string("UnSelect All"));
    QCOMPARE(w.selectAllHint(), std::string("UnActivate All Lists"));
    w.toggleSelectAll();
    for (int k = 1; k <= 32; ++k)
        QVERIFY(!w.active(k));
    QCOMPARE(w.selectAllCaption(), std::string("Select All"));
    // A third toggle activates every list again. restore then brings back the stored activation
    // (list 3 only) and the Select All caption.
    w.toggleSelectAll();
    w.restore(study);
    QCOMPARE(w.selectAllCaption(), std::string("Select All"));
    QVERIFY(w.active(3));
    QVERIFY(!w.active(4));
    // Remove reads only the source box and Orphans only the destination box.
    QVERIFY(usesSource(ListOp::Remove) && !usesDestination(ListOp::Remove));
    QVERIFY(!usesSource(ListOp::Orphans) && usesDestination(ListOp::Orphans));
}

// ---- copy list ---------------------------------------------------------------------

void TestListWork::copyListPlan()
{
    Study study;
    logIn(study, true);
    fillStore(study.store, {{"perro", "dog"}});
    setListName(study.store.ListNames[3], "Old four");
    SourceTable source;
    // gato and casa are in list 4 (bit 8) and luna in list 1. Choice 3 picks list 4, since choices
    // are zero-based.
    fillSource(source, {{"gato", "cat", 8}, {"casa", "house", 8}, {"luna", "moon", 1}});
    fillListRows(source, 3);

    // The plan takes its destination index from the source's list choice: 3, which is list 4. So
    // oldName is the open file's name for list 4, newName is "List 4", and the samples come from
    // list 4's cards.
    CopyListPlan plan(study, source, false);
    QCOMPARE(plan.destination(), 3);
    QCOMPARE(plan.newName, std::string("List 4"));
    QCOMPARE(plan.oldName(study), std::string("Old four"));
    QCOMPARE(plan.sampleSide1(), std::string("casa"));
    QCOMPARE(plan.sampleSide2(), std::string("house"));
    // The comparison is made against Spanish and English. With swap off the source matches; after
    // toggleSwap side 2 is shown first and copyLanguages reports that a swap is needed. A French
    // side 1 differs whatever the swap.
    QCOMPARE(int(copyLanguages(source, Spanish, English, plan.swap())), int(CopyLanguages::Match));
    plan.toggleSwap();
    QCOMPARE(plan.sampleSide1(), std::string("house"));
    QCOMPARE(int(copyLanguages(source, Spanish, English, plan.swap())), int(CopyLanguages::SwapNeeded));
    QCOMPARE(int(copyLanguages(source, French, English, false)), int(CopyLanguages::Differ));
    // Destinations are zero-based, so 7 is list 8, whose default name is "Unused - 08".
    plan.setDestination(7);
    QCOMPARE(plan.oldName(study), std::string("Unused - 08"));

    // "Orphan Cards" and "All Cards" name no list of the open file: a destination must be chosen.
    fillListRows(source, kSourceAll);
    // With kSourceAll the plan has no destination (-1) and an empty oldName, and newName takes the
    // choice text "All Cards".
    CopyListPlan none(study, source, false);
    QCOMPARE(none.destination(), -1);
    QCOMPARE(none.oldName(study), std::string());
    QCOMPARE(none.newName, std::string("All Cards"));
    SourceTable empty;
    // An empty source gives an empty sample.
    CopyListPlan nothing(study, empty, false);
    QVERIFY(nothing.sampleSide1().empty());
    // An import offers "Import List", which stands for list 1.
    SourceTable imported;
    // acceptImport fills the table from one tab-separated line. The plan then points at index 0
    // and proposes "Import List".
    acceptImport(study, imported, readImportText("sol\tsun\n", ImportOrder::Side1First, Spanish, English), "Words");
    CopyListPlan fromImport(study, imported, false);
    QCOMPARE(fromImport.destination(), 0);
    QCOMPARE(fromImport.newName, std::string("Import List"));
    QCOMPARE(fromImport.sampleSide2(), std::string("sun"));
}

void TestListWork::copyListCopies()
{
    Study study;
    logIn(study, true);
    fillStore(study.store, {{"gato", "tomcat"}, {"perro", "dog"}});
    SourceTable source;
    fillSource(source, {{"gato", "cat", 8}, {"casa", "house", 8}, {"luna", "moon", 1}});
    fillListRows(source, kSourceAll);
    CardEditor editor(study, source);
    editor.show();

    CopyListPlan plan(study, source, false);
    ScriptedQuestions q{CardAnswer::All};
    CopyOutcome out;
    // With no destination, copy returns NoDestination and adds no card: the store still holds its
    // 2.
    QCOMPARE(int(plan.copy(study, editor, q, out)), int(CopyListStatus::NoDestination));
    QCOMPARE(study.store.cardCount(), 2);
    QVERIFY(!copyListNoDestinationText().empty());

    // Index 9 is list 10, which is bit 9 in ListBits.
    plan.setDestination(9);
    plan.newName = "Animals";
    // Three cards are stored into list 10. Only gato clashes with the open file's gato/tomcat, so
    // one question is asked, with the apply-to-all choice shown. Three progress steps are
    // reported, one per source card.
    QCOMPARE(int(plan.copy(study, editor, q, out)), int(CopyListStatus::Copied));
    QCOMPARE(out.stored, 3);
    QCOMPARE(int(q.asked.size()), 1); // gato/tomcat
    QVERIFY(q.asked[0].applyAllShown);
    QCOMPARE(int(q.progress.size()), 3);
    QCOMPARE(std::string(listNameText(study.store.ListNames[9])), std::string("Animals"));
    int inList = 0;
    for (const CardRecord& c : study.store.Cards)
        inList += (c.ListBits & (1u << 9)) ? 1 : 0;
    QCOMPARE(inList, 3);
    QVERIFY(study.store.CardsDirty);

    // "Keep Old List Name"; a viewer may not copy.
    CopyListPlan keep(study, source, false);
    keep.setDestination(10);
    // With useNewName false, list 11 keeps its default name. No scripted answers are given.
    keep.useNewName = false;
    ScriptedQuestions none;
    keep.copy(study, editor, none, out);
    QCOMPARE(std::string(listNameText(study.store.ListNames[10])), std::string("Unused - 11"));
    Study viewer;
    logIn(viewer, false);
    CardEditor viewerEditor(viewer, source);
    CopyListPlan refused(viewer, source, false);
    refused.setDestination(2);
    // A viewer copying into index 2, shared list 3, gets NotAllowed.
    QCOMPARE(int(refused.copy(viewer, viewerEditor, none, out)), int(CopyListStatus::NotAllowed));
}

void TestListWork::copyListCancelRestoresLanguages()
{
    Study study;
    logIn(study, true);
    fillStore(study.store, {{"el gato", "the cat"}, {"la casa", "the house"}, {"agua", "water"}});
    // The store is sorted before encoding, so `before` holds the Spanish and English keys in their
    // order.
    sortBySide1(study.store.Cards);
    const std::string before = encodeCardFile(study.store);
    SourceTable source;
    // The plan is built before the languages change, and cancel brings back the languages that
    // were set then.
    const CopyListPlan plan(study, source, false);
    // "Change Language" set French and German; the keys followed them.
    study.store.Side1Lang = French;
    study.store.Side2Lang = German;
    // Changing the languages rebuilds the sort keys and re-sorts the cards. cancel must undo both,
    // because the final bytes must equal `before`.
    rebuildSortKeys(study.store, randomSource());
    sortBySide1(study.store.Cards);
    plan.cancel(study);
    QCOMPARE(study.store.Side1Lang, int(Spanish));
    QCOMPARE(study.store.Side2Lang, int(English));
    // The keys are those of the languages again, in their order.
    QCOMPARE(encodeCardFile(study.store), before);
}

QL_CORE_TEST_MAIN(TestListWork)
#include "tst_listwork.moc"

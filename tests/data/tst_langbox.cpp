// The card languages: the names on the side controls and the language dialog.
#include "data/TLangBox.h"
#include "drills/ConjugationPage.h"
#include "drills/FlashCardsPage.h"
#include "drills/PopUpPage.h"
#include "drills/UnScramblePage.h"
#include "puzzles/PuzzlesPage.h"
#include "support/Fixtures.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <memory>

using namespace ql;
using namespace ql::test;

namespace {

struct Session : FormSession {
    // Returns the main form's language dialog without opening it, so a test can show and inspect
    // it directly.
    TLangBox* box() { return form->LangBox; }
    // Replaces the card store, then rebuilds the active lists and renames the side controls, so
    // both follow the new cards.
    void load(const std::vector<std::pair<std::string, std::string>>& cards)
    {
        study.store = makeStore(cards);
        form->RebuildActiveLists();
        form->ApplyLanguageNames();
    }
    // Opens the dialog, checks the two languages and presses a button.
    void choose(int side1, int side2, bool accept)
    {
        // The handler is queued before the menu command because the dialog runs modally inside
        // mnuSetLanguage. It checks side1 in the first radio group and side2 in the second, then
        // clicks a button. It hands back the dialog's result as the exec code.
        dialogs.windows.enqueue([=](QDialog* d) {
            auto* b = qobject_cast<TLangBox*>(d);
            b->rbSide0[size_t(side1)]->setChecked(true);
            b->rbSide1[size_t(side2)]->setChecked(true);
            (accept ? b->btnAccept : b->btnCancel)->click();
            return b->result();
        });
        form->mnuSetLanguage();
    }
};

// Only the first two entries are compared, one per card side.
QStringList items(const QComboBox* box) { return {box->itemText(0), box->itemText(1)}; }

} // namespace

class TestLangBox : public QObject {
    Q_OBJECT
private slots:
    void namesFollowTheSidesAndTheSideShownFirst()
    {
        Session s;
        s.study.store.Side1Lang = French;
        s.study.store.Side2Lang = German;
        // Flash Cards is set to show side 2 first, while Conjugation and UnScramble show side 1
        // first, so the label checks below tell the drills apart.
        s.form->Flash->cbFcSide->setCurrentIndex(1);
        s.form->Conj->cbVbSide->setCurrentIndex(0);
        s.form->Un->cbUnSide->setCurrentIndex(0);
        s.form->ApplyLanguageNames();
        for (QComboBox* b : {s.form->Puzzles->cbWSSide, s.form->Puzzles->cbCCSide, s.form->Un->cbUnSide, s.form->PopUp->cbUpSide,
                             s.form->Flash->cbFcSide, s.form->Conj->cbVbSide})
            QCOMPARE(items(b), (QStringList{"French", "German"}));
        // The selected side did not change.
        QCOMPARE(s.form->Flash->cbFcSide->currentIndex(), 1);
        // With side 2 shown first, Flash Cards puts German, the side 2 language, on its first
        // label and first speak item.
        QCOMPARE(s.form->Flash->LabFCSide1->text(), QStringLiteral("German"));
        QCOMPARE(s.form->Flash->LabFCSide2->text(), QStringLiteral("French"));
        QCOMPARE(s.form->Flash->mnuFCSpkEng->text(), QStringLiteral("Speak German"));
        QCOMPARE(s.form->Flash->mnuFCSpkSpn->text(), QStringLiteral("Speak French"));
        // The Conjugation labels read side 2 then side 1, even though this drill shows side 1
        // first.
        QCOMPARE(s.form->Conj->labVbEng->text(), QStringLiteral("German"));
        QCOMPARE(s.form->Conj->labVbSpn->text(), QStringLiteral("French"));
        QCOMPARE(s.form->Conj->mnuVbSpkSpn->text(), QStringLiteral("Speak French"));
        // The UnScramble speak items keep side order: French for the first, German for the second.
        QCOMPARE(s.form->Un->mnuUnSpkEng->text(), QStringLiteral("Speak French"));
        QCOMPARE(s.form->Un->mnuUnSpkSpn->text(), QStringLiteral("Speak German"));
    }

    void acceptRekeysAndSortsBySide1()
    {
        Session s;
        // Side 1 is in fact English: "the" must be passed over, "el" not.
        s.load({{"the zebra", "la cebra"}, {"el apple", "la manzana"}, {"a cat", "el gato"}});
        s.choose(English, Spanish, true);
        QCOMPARE(s.study.store.Side1Lang, int(English));
        QCOMPARE(s.study.store.Side2Lang, int(Spanish));
        QStringList order;
        for (const CardRecord& c : s.study.store.Cards)
            order << QString::fromLatin1(fieldText(c.Side1).data(), int(fieldText(c.Side1).size()));
        QCOMPARE(order, (QStringList{"a cat", "el apple", "the zebra"}));
        // Every stored side 1 key must equal a freshly built English key for the same text and
        // card number, which shows the keys were rebuilt for the new language.
        for (const CardRecord& c : s.study.store.Cards) {
            // buildSortKey needs a random source even when the card number fixes the tail.
            DefaultRandom unused(1);
            const SortKey k = buildSortKey(English, fieldText(c.Side1), c.CardNo, unused);
            QCOMPARE(std::string(c.SortKey1), std::string(k.data()));
        }
        // Re-keying and re-sorting count as an unsaved change.
        QVERIFY(s.study.store.CardsDirty);
        QCOMPARE(items(s.form->Flash->cbFcSide), (QStringList{"English", "Spanish"}));
        // The candidate list follows the new order.
        QCOMPARE(s.study.active.all.size(), size_t(3));
    }

    void sameLanguageOnBothSides()
    {
        Session s;
        // Both sides may name the same language; the combo boxes then simply repeat it.
        s.choose(Italian, Italian, true);
        QCOMPARE(items(s.form->PopUp->cbUpSide), (QStringList{"Italian", "Italian"}));
    }

    void cancelChangesNothing()
    {
        Session s;
        s.load({{"el sol", "the sun"}});
        // The handler clicks Cancel, so the default Spanish and English pair and the clean flag
        // must survive.
        s.choose(German, French, false);
        QCOMPARE(s.study.store.Side1Lang, int(Spanish));
        QCOMPARE(s.study.store.Side2Lang, int(English));
        QVERIFY(!s.study.store.CardsDirty);
    }

    void samplesShowCardsOrPhrases()
    {
        Session s;
        TLangBox* b = s.box();
        // With no cards loaded, the dialog shows built-in sample phrases, one per language, and
        // swaps them as each radio button is checked.
        b->show();
        QCOMPARE(b->Side1->text(), QStringLiteral("hacer las compras"));
        QCOMPARE(b->Side2->text(), QStringLiteral("to shop at the market"));
        QCOMPARE(b->labSide1->text(), QStringLiteral("Spanish Side of Card"));
        b->rbSide0[French]->setChecked(true);
        QCOMPARE(b->Side1->text(), QString::fromUtf8("faire le march\u00e9"));
        QCOMPARE(b->labSide1->text(), QStringLiteral("French Side of Card"));
        b->rbSide1[German]->setChecked(true);
        QCOMPARE(b->Side2->text(), QStringLiteral("auf dem Markt einkaufen"));
        // Rejecting closes the dialog, so the next show starts again from whatever cards are
        // loaded.
        b->reject();

        // Once a card exists, the samples come from that card's two sides instead.
        s.load({{"la noche", "the night"}});
        b->show();
        QCOMPARE(b->Side1->text(), QStringLiteral("la noche"));
        QCOMPARE(b->Side2->text(), QStringLiteral("the night"));
        b->reject();
    }

    void acceptWithoutCardsChangesOnlyNames()
    {
        Session s;
        // Accepting with an empty store creates no cards; only the names on the controls change.
        s.choose(French, English, true);
        QCOMPARE(s.study.store.cardCount(), 0);
        QCOMPARE(s.form->Flash->LabFCSide1->text(), QStringLiteral("English")); // side 2 shown first by default
        QCOMPARE(items(s.form->Puzzles->cbWSSide), (QStringList{"French", "English"}));
    }
};

QL_GUI_TEST_MAIN(TestLangBox)
#include "tst_langbox.moc"

// The Flash Cards page: answering right and wrong, the Corrections dialog's
// verdicts, hints, Show, Skip, disabling, verb cards and the statistics file.
#include "data/UserStats.h"
#include "drills/FlashCardsPage.h"
#include "drills/TErrorBox.h"
#include "platform/Audio.h"
#include "platform/Text.h"
#include "support/Fixtures.h"
#include "support/TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace ql;
using namespace ql::test;

namespace {

using Cards = std::vector<std::pair<std::string, std::string>>;
// Four cards for the Spanish/English list. The last card is the one with leading and trailing
// punctuation.
const Cards kCards = {
    {"el libro", "the book"}, {"la casa", "the house"}, {"el perro", "the dog"}, {"\xBFQu\xE9 hora es?", "what time is it"}};

// Each test gets a new form session. Audio is silenced, the card file is written to
// CardList/SpnEngCards.qlc, the log-in dialog answer is queued and the form is activated.
// StatsDirty is reset afterwards so a test can tell whether an answer set it.
struct Session : FormSession {
    FlashCardsPage* page = nullptr;
    explicit Session(const Cards& cards = kCards)
    {
        Audio::setSilent(true);
        writeCards(folder.path(QStringLiteral("CardList/SpnEngCards.qlc")), cards);
        queueLogin(dialogs, QStringLiteral("Administrator"));
        form->FormActivate();
        page = form->Flash;
        study.StatsDirty = false;
    }
    // Small helpers for the page's slot, its current card and the answer field.
    int slot() const { return page->slot(); }
    const CardRecord& card() const { return study.store.Cards[size_t(page->current())]; }
    void type(const QString& text) { page->FCSide2->setText(text); }
    // The Corrections dialog answers with `result`.
    void verdict(int result)
    {
        // The queued handler runs when the form opens the next dialog. It clicks the button for
        // `result` and returns the box's result, so the page sees what a real click would give.
        // Any code other than 6 or 7 clicks Skip.
        dialogs.windows.enqueue([result](QDialog* d) {
            auto* box = qobject_cast<TErrorBox*>(d);
            (result == 6 ? box->btnYes : result == 7 ? box->btnNo : box->btnSkip)->click();
            return box->result();
        });
    }
};

} // namespace

class TestFlashCards : public QObject {
    Q_OBJECT
private slots:
    // A right answer counts one question and one correct answer, sets the low History bit for this
    // slot and marks the statistics dirty. It opens no Corrections dialog, moves to another card
    // and clears the answer field.
    void rightAnswerCountsAndMovesOn()
    {
        Session s;
        QVERIFY(s.page->current() >= 0);
        const int first = s.page->current();
        s.type(fromCp(s.page->answer()));
        s.page->btnCheckFC->click();
        QCOMPARE(s.study.counters.questions[size_t(s.slot())], 1);
        QCOMPARE(s.study.counters.correct[size_t(s.slot())], 1);
        QCOMPARE(s.study.store.Cards[size_t(first)].History[size_t(s.slot())] & 1u, 1u);
        QVERIFY(s.study.StatsDirty);
        QVERIFY(s.dialogs.windowsShown.size() == 1); // only the log-in: no Corrections dialog
        QVERIFY(s.page->current() != first);
        QCOMPARE(s.page->FCSide2->text(), QString());
        QCOMPARE(s.form->statusPanel(1), QStringLiteral("Questions:   1"));
        QCOMPARE(s.form->statusPanel(3), QStringLiteral("PerCent: 100.0"));
    }

    void leadingAndTrailingCharactersAreCompleted()
    {
        // The typed text leaves out the stored answer's first and last characters, and the check
        // still counts it correct.
        Session s(Cards{{"\xBFQu\xE9 hora es?", "what time is it"}});
        s.form->Flash->cbFcSide->setCurrentIndex(1); // English first: the answer is the Spanish side
        QCOMPARE(s.page->answer(), std::string("\xBFQu\xE9 hora es?"));
        s.type(QString::fromUtf8("Qu\u00e9 hora es"));
        s.page->btnCheckFC->click();
        QCOMPARE(s.study.counters.correct[size_t(s.slot())], 1);
    }

    // Correct counts a right answer and moves on. Wrong counts nothing yet and keeps the card for
    // another try. Skip counts a question without a right answer and moves on.
    void correctionsVerdicts_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("correct");
        QTest::addColumn<bool>("sameCard");
        QTest::newRow("Correct") << 6 << 1 << 1 << false;
        QTest::newRow("Wrong") << 7 << 0 << 0 << true;
        QTest::newRow("Skip") << 2 << 1 << 0 << false;
    }
    void correctionsVerdicts()
    {
        QFETCH(int, result);
        QFETCH(int, questions);
        QFETCH(int, correct);
        QFETCH(bool, sameCard);
        Session s;
        const int card = s.page->current();
        s.type(QStringLiteral("something else"));
        s.verdict(result);
        s.page->btnCheckFC->click();
        // The last shown dialog must be the Corrections box, which proves the wrong text opened
        // it.
        QCOMPARE(s.dialogs.windowsShown.last(), s.form->ErrorBox->objectName());
        QCOMPARE(s.study.counters.questions[size_t(s.slot())], questions);
        QCOMPARE(s.study.counters.correct[size_t(s.slot())], correct);
        QCOMPARE(s.page->current() == card, sameCard);
        if (result == 7) {
            // The wrong answer counts once the card is skipped.
            s.page->btnSkipFC->click();
            QCOMPARE(s.study.counters.questions[size_t(s.slot())], 1);
            QCOMPARE(s.study.counters.correct[size_t(s.slot())], 0);
        }
    }

    // Skipping records a question only once enough help was taken: one hint is not enough and
    // three are.
    void skipRecordsOnlyAfterHelp_data()
    {
        QTest::addColumn<int>("hints");
        QTest::addColumn<bool>("recorded");
        QTest::newRow("no help") << 0 << false;
        QTest::newRow("one hint") << 1 << false;
        QTest::newRow("three hints") << 3 << true;
    }
    void skipRecordsOnlyAfterHelp()
    {
        QFETCH(int, hints);
        QFETCH(bool, recorded);
        Session s;
        for (int i = 0; i < hints; ++i)
            s.page->bthHintFC->click();
        // Each hint fills in one more leading character of the answer, so after n hints the field
        // holds the first n characters.
        QCOMPARE(s.page->FCSide2->text(), fromCp(s.page->answer().substr(0, size_t(hints))));
        s.page->btnSkipFC->click();
        QCOMPARE(s.study.counters.questions[size_t(s.slot())], recorded ? 1 : 0);
        QCOMPARE(s.study.counters.correct[size_t(s.slot())], 0);
    }

    // Index 1 of cbFcText starts with an empty front side. The first Show reveals the front and
    // the second reveals the answer. An answer checked after Show counts as a question but not as
    // correct.
    void showInReverseOnlyModeRevealsTheFrontFirst()
    {
        Session s;
        s.form->Flash->cbFcText->setEnabled(true);
        s.form->Flash->cbFcText->setCurrentIndex(1);
        s.page->cbFcTextChange();
        QCOMPARE(s.page->FCSide1->text(), QString());
        s.page->btnFCShow->click();
        QCOMPARE(s.page->FCSide1->text(), fromCp(s.page->question()));
        QCOMPARE(s.page->FCSide2->text(), QString());
        s.page->btnFCShow->click();
        QCOMPARE(s.page->FCSide2->text(), fromCp(s.page->answer()));
        // Shown: even the right answer counts as not correct.
        s.page->btnCheckFC->click();
        QCOMPARE(s.study.counters.questions[size_t(s.slot())], 1);
        QCOMPARE(s.study.counters.correct[size_t(s.slot())], 0);
    }

    // Disabling and then skipping sets the slot's OffBits bit on the card and drops the card from
    // the Flash drill list. It also clears the checkbox for the next card, and status panel 4
    // shows one card fewer.
    void aDisabledCardLeavesTheNextDraw()
    {
        Session s;
        const int card = s.page->current();
        s.page->FCDisableCkBox->setChecked(true);
        s.page->btnSkipFC->click();
        QVERIFY(s.study.store.Cards[size_t(card)].OffBits & (1u << s.slot()));
        const auto& list = s.study.active.drill[DrillFlash];
        QVERIFY(std::find(list.begin(), list.end(), card) == list.end());
        QCOMPARE(int(list.size()), int(kCards.size()) - 1);
        QVERIFY(!s.page->FCDisableCkBox->isChecked());
        QCOMPARE(s.form->statusPanel(4), QStringLiteral("Cards:    3"));
    }

    // With the card flagged as a verb and only present tense and first person singular enabled,
    // NextFlashCard asks a conjugated form. The person and tense labels name that form.
    void verbCardsAskAConjugatedForm()
    {
        Session s(Cards{{"hablar", "to speak"}});
        s.study.store.Cards[0].AttrBits = AttrVerb;
        DrillSettings set = s.form->currentSettings();
        set.cbUpTense = 0;
        set.cbUpInf = false;
        set.cbUp1sing = true;
        s.form->applySettings(set);
        s.form->Flash->cbFcSide->setCurrentIndex(0);
        s.page->NextFlashCard(false);
        QCOMPARE(s.page->question(), std::string("yo hablo"));
        QCOMPARE(s.page->answer(), std::string("I speak"));
        QCOMPARE(s.page->labPerson->text(), QStringLiteral("1st Singular"));
        QCOMPARE(s.page->labTense->text(), QStringLiteral("Present"));
    }

    // After a right answer and a save, the card file and the user-1 statistics file are read back.
    // The answered card's History for this slot must be 1.
    void statisticsFileHoldsTheNewHistory()
    {
        Session s;
        const uint32_t no = s.card().CardNo;
        s.type(fromCp(s.page->answer()));
        s.page->btnCheckFC->click();
        s.form->mnuSaveClick();
        CardStore again;
        QVERIFY(readCardFile(s.folder.path(QStringLiteral("CardList/SpnEngCards.qlc")).toStdString(), again).status ==
                CardReadStatus::Ok);
        uint32_t active = 0;
        QCOMPARE(loadStats(s.folder.path(QStringLiteral("UserList/SpnEngCards.001")).toStdString(), 1, again, active),
                 StatsLoadStatus::Loaded);
        for (const CardRecord& c : again.Cards)
            if (c.CardNo == no)
                QCOMPARE(c.History[size_t(s.slot())], 1u);
    }

    // Accent keys combine with the next letter: an apostrophe before n or ?, and a tilde before a.
    // A comma before e is typed as is.
    void accentKeysTypeAccentedLetters_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::newRow("apostrophe n") << "ma'na" << QString::fromUtf8("maña");
        QTest::newRow("tilde a") << "~a" << QString::fromUtf8("ã");
        QTest::newRow("comma e stays") << ",e" << ",e";
        QTest::newRow("question mark") << "'?" << QString::fromUtf8("¿");
    }
    void accentKeysTypeAccentedLetters()
    {
        QFETCH(QString, keys);
        QFETCH(QString, text);
        Session s;
        s.form->show();
        s.page->FCSide2->clear();
        QTest::keyClicks(s.page->FCSide2, keys);
        QCOMPARE(s.page->FCSide2->text(), text);
    }

    // Alt+N types ñ, Alt+Shift+E types É and Ctrl+U types ü into the answer field.
    void altAndCtrlShortcuts()
    {
        Session s;
        s.form->show();
        s.page->FCSide2->clear();
        QTest::keyClick(s.page->FCSide2, Qt::Key_N, Qt::AltModifier);
        QTest::keyClick(s.page->FCSide2, Qt::Key_E, Qt::AltModifier | Qt::ShiftModifier);
        QTest::keyClick(s.page->FCSide2, Qt::Key_U, Qt::ControlModifier);
        QCOMPARE(s.page->FCSide2->text(), QString::fromUtf8("ñÉü"));
    }

    void noCandidatesMeansNoQuestion()
    {
        Session s;
        s.study.ActiveLists = 0x2; // no card in list 2
        // The active lists must be rebuilt before the next draw. With no candidate the page shows
        // its notice, CheckFlashAnswer returns 6 and Skip records nothing.
        s.form->RebuildActiveLists();
        s.page->NextFlashCard(false);
        QCOMPARE(s.page->FCSide1->text(), QStringLiteral("   No Card is Active in Current List"));
        QCOMPARE(s.page->CheckFlashAnswer(), 6);
        s.page->btnSkipFC->click();
        QCOMPARE(s.study.counters.questions[size_t(s.slot())], 0);
    }
};

QL_GUI_TEST_MAIN(TestFlashCards)
#include "tst_flashcards.moc"

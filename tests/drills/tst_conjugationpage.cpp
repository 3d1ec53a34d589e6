// The Conjugation Cards page: checking typed forms, the Corrections dialog's
// tabs, the imperative boxes, infinitives of one's own, hints, the side change
// and the tense list.
#include "drills/ConjugationPage.h"
#include "drills/TErrorBox.h"
#include "drills/VerbLookup.h"
#include "platform/Audio.h"
#include "platform/Text.h"
#include "speech/AgentServer.h"
#include "support/Fixtures.h"
#include "support/TimeScale.h"
#include "support/TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

using namespace ql;
using namespace ql::test;

namespace {

using Cards = std::vector<std::pair<std::string, std::string>>;
// Exercises ConjugationPage inside the full form, with sound off and time scaled down, by typing
// into its answer boxes, clicking its buttons and answering the Corrections dialog through a
// queued handler. Session writes a card file, logs in, marks each card a verb, applies fixed drill
// settings, rebuilds the candidate lists and sets up a verb before clearing the dirty flag, so
// each test starts on a drawn card with nothing recorded. Tests then read the boxes, labels and
// the drilled slot's counters to check checking, the dialog's tabs, imperative rows, own
// infinitives, hints, accent keys, side and tense changes, settings and the context menu.
const Cards kVerbs = {{"hablar", "to speak"}, {"comer", "to eat"}, {"vivir", "to live"}};

// Builds on FormSession, which supplies the form, the dialog queue, the study and the temporary
// folder used here.
struct Session : FormSession {
    ConjugationPage* page = nullptr;
    explicit Session(const Cards& cards = kVerbs, int side1Lang = Spanish, int side2Lang = English)
    {
        // Sound is switched off and time scaled by 0.01 before the form starts.
        Audio::setSilent(true);
        ql::test::scaleTime(0.01);
        // The card file is written before activation.
        writeCards(folder.path(QStringLiteral("CardList/SpnEngCards.qlc")), cards);
        queueLogin(dialogs, QStringLiteral("Administrator"));
        form->FormActivate();
        // Languages and the verb attribute are set after activation, so they act on the loaded
        // cards before the lists are rebuilt.
        study.store.Side1Lang = side1Lang;
        study.store.Side2Lang = side2Lang;
        for (CardRecord& c : study.store.Cards)
            c.AttrBits |= AttrVerb;
        page = form->Conj;
        // Side, tense and speak choices all start at index 0, so each test begins on side 1, the
        // first tense and the first speech option.
        DrillSettings s = form->currentSettings();
        s.cbVbSide = 0;
        s.cbVbTense = 0;
        s.cbVbSpeak = 0;
        page->apply(s);
        // The page is told of the rebuilt lists and its tab made current before SetUpVerb draws
        // the first verb.
        form->RebuildActiveLists();
        page->candidatesRebuilt();
        form->PageControl1->setCurrentIndex(PageCJ);
        page->SetUpVerb(true);
        // Cleared last so the setup itself does not count as a change.
        study.StatsDirty = false;
    }
    int slot() const { return page->slot(); }
    // Expected form of a row, converted to a QString.
    QString expect(int row) const { return fromCp(page->expected().form(row)); }
    void type(int row, const QString& text) { page->answerBox(row)->setText(text); }
    // The Corrections dialog answers with `result`; its tab and rows are kept.
    int shownTab = -1;
    QString shownTabText;
    std::array<bool, 9> shownJudged{};
    // Queues a handler for the next dialog shown: it records the tab and judged rows, then clicks
    // Yes for 6, No for 7 and Skip for any other result. It must be queued before the click that
    // opens the dialog.
    void verdict(int result)
    {
        dialogs.windows.enqueue([this, result](QDialog* d) {
            auto* box = qobject_cast<TErrorBox*>(d);
            shownTab = box->TabControl1->currentIndex();
            shownTabText = box->TabControl1->tabText(shownTab);
            shownJudged = box->content().judged;
            (result == 6 ? box->btnYes : result == 7 ? box->btnNo : box->btnSkip)->click();
            return box->result();
        });
    }
    // Counts the showings of the Corrections dialog, found by the object name of the form's
    // ErrorBox.
    int correctionsShown() const { return int(dialogs.windowsShown.count(form->ErrorBox->objectName())); }
};

} // namespace

class TestConjugationPage : public QObject {
    Q_OBJECT
private slots:
    // Answer boxes carry Tag properties 2000 to 2008 in row order and the meaning box 2009; each
    // box starts empty and the disable box is usable on a card.
    void pageShowsAVerbCard()
    {
        Session s;
        QCOMPARE(s.page->objectName(), QStringLiteral("TabSheetCJ"));
        QVERIFY(s.page->current() >= 0);
        const CardRecord& c = s.study.store.Cards[size_t(s.page->current())];
        QCOMPARE(s.page->verb(), std::string(fieldText(c.Side1)));
        QCOMPARE(s.page->VbEng->text(), fromField(c.Side2));
        QCOMPARE(s.page->labVbSpn->text(), QStringLiteral("Spanish"));
        QCOMPARE(s.page->labVbEng->text(), QStringLiteral("English"));
        QCOMPARE(s.page->labYo->text(), QStringLiteral("yo "));
        QCOMPARE(s.page->labEllos->text(), QStringLiteral("ellos "));
        for (int row = 0; row < 9; ++row) {
            QCOMPARE(s.page->answerBox(row)->property("Tag").toInt(), 2000 + row);
            QCOMPARE(s.page->answerBox(row)->text(), QString());
        }
        QCOMPARE(s.page->VbEng->property("Tag").toInt(), 2009);
        QVERIFY(s.page->ConjDisableCkBox->isEnabled());
    }

    // Rows 3 and 5 typed wrong open the plural tab and judge just those rows; after No the miss is
    // held and recorded only when Skip leaves the verb.
    void onlyPluralRowsTypedOpensPluralForms()
    {
        Session s(Cards{{"hablar", "to speak"}});
        QCOMPARE(s.page->verb(), std::string("hablar"));
        s.type(3, QStringLiteral("hablamos"));
        s.type(5, QStringLiteral("hablon"));
        s.verdict(7);
        s.page->btnConjCheck->click();
        QCOMPARE(s.correctionsShown(), 1);
        QCOMPARE(s.form->ErrorBox->content().caption, QStringLiteral("Verb Conjugation"));
        QCOMPARE(s.form->ErrorBox->content().tabs,
                 QStringList({"Singular Forms", "Plural Forms", "Nominal Forms"}));
        QCOMPARE(s.shownTab, 1);
        QCOMPARE(s.shownTabText, QStringLiteral("Plural Forms"));
        for (int row = 0; row < 9; ++row)
            QCOMPARE(s.shownJudged[size_t(row)], row == 3 || row == 5);
        // Wrong: the verb stays, nothing is recorded until it is left.
        QCOMPARE(s.study.counters.questions[size_t(s.slot())], 0);
        QVERIFY(s.study.counters.missed[size_t(s.slot())]);
        QCOMPARE(s.page->verb(), std::string("hablar"));
        s.page->btnSkip->click();
        QCOMPARE(s.study.counters.questions[size_t(s.slot())], 1);
        QCOMPARE(s.study.counters.correct[size_t(s.slot())], 0);
    }

    void firstTabWithATypedRow_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("tab");
        QTest::newRow("1st singular") << 0 << 0;
        QTest::newRow("3rd singular") << 2 << 0;
        QTest::newRow("2nd plural") << 4 << 1;
        QTest::newRow("past participle") << 6 << 2;
        QTest::newRow("infinitive") << 8 << 2;
    }
    // One wrong row opens the tab that holds it; the Skip result closes the dialog without a Yes
    // or No.
    void firstTabWithATypedRow()
    {
        QFETCH(int, row);
        QFETCH(int, tab);
        Session s(Cards{{"hablar", "to speak"}});
        s.type(row, QStringLiteral("xx"));
        s.verdict(2);
        s.page->btnConjCheck->click();
        QCOMPARE(s.shownTab, tab);
    }

    // In the French imperative rows 0, 2 and 5 are greyed out, Show leaves them empty and checking
    // ignores them.
    void frenchImperativeGreysAndSkipsThreeRows()
    {
        Session s(Cards{{"parler", "to speak"}}, French, English);
        s.page->cbVbTense->setCurrentIndex(7); // Imperative
        for (int row : {0, 2, 5})
            QVERIFY(!s.page->answerBox(row)->isEnabled());
        for (int row : {1, 3, 4, 6, 7, 8})
            QVERIFY(s.page->answerBox(row)->isEnabled());
        // Show leaves the three grey boxes empty.
        s.page->btnConjShow->click();
        for (int row : {0, 2, 5})
            QCOMPARE(s.page->answerBox(row)->text(), QString());
        QCOMPARE(s.page->VbTu->text(), s.expect(1));
        QCOMPARE(s.page->VbNos->text(), s.expect(3));
        QCOMPARE(s.page->VbInf->text(), QStringLiteral("parler"));
        s.page->btnSkip->click(); // shown: recorded as not correct

        // Whatever the grey boxes hold is not judged.
        s.type(0, QStringLiteral("nonsense"));
        s.type(2, QStringLiteral("nonsense"));
        s.type(5, QStringLiteral("nonsense"));
        s.type(1, s.expect(1));
        s.type(3, s.expect(3));
        s.type(4, s.expect(4));
        // Rows 1, 3 and 4 right with nonsense only in the grey rows pass without the dialog,
        // giving two tries with the second correct.
        s.page->btnConjCheck->click();
        QCOMPARE(s.correctionsShown(), 0);
        QCOMPARE(s.study.counters.questions[size_t(s.slot())], 2);
        QCOMPARE(s.study.counters.correct[size_t(s.slot())], 1);
    }

    // The Spanish imperative keeps all nine boxes enabled, unlike the French one.
    void spanishImperativeAsksEveryPerson()
    {
        Session s(Cards{{"hablar", "to speak"}});
        s.page->cbVbTense->setCurrentIndex(7);
        for (int row = 0; row < 9; ++row)
            QVERIFY(s.page->answerBox(row)->isEnabled());
        s.page->btnConjShow->click();
        QCOMPARE(s.page->VbYo->text(), QStringLiteral("no hables"));
        QCOMPARE(s.page->VbEls->text(), QStringLiteral("hablen"));
    }

    // Set with an infinitive absent from the file conjugates it as an own verb: no card, the
    // not-found text as meaning, and the disable box off since no card can be disabled.
    void setWithAnUnknownInfinitive()
    {
        Session s;
        s.page->VbInf->setText(QStringLiteral("bailar"));
        QVERIFY(s.page->btnSet->isEnabled());
        s.page->btnSet->click();
        QCOMPARE(s.page->current(), -1);
        QCOMPARE(s.page->verb(), std::string("bailar"));
        QCOMPARE(s.page->VbEng->text(), QStringLiteral("  - No Translation Found -"));
        QCOMPARE(s.page->meaning(), std::string());
        QVERIFY(!s.page->ConjDisableCkBox->isEnabled());
        QCOMPARE(s.expect(0), QStringLiteral("bailo"));
        // Its answers count in the status bar but in no card's history.
        s.type(0, QStringLiteral("bailo"));
        s.type(3, QStringLiteral("bailamos"));
        s.page->btnConjCheck->click();
        QCOMPARE(s.correctionsShown(), 0);
        QCOMPARE(s.study.counters.questions[size_t(s.slot())], 1);
        QCOMPARE(s.study.counters.correct[size_t(s.slot())], 1);
        // The status bar's second panel shows the new question count.
        QCOMPARE(s.form->statusPanel(1), QStringLiteral("Questions:   1"));
        // No card's history changes in this slot, since no card is current.
        for (const CardRecord& c : s.study.store.Cards)
            QCOMPARE(c.History[size_t(s.slot())], 0u);
    }

    // An infinitive in the file takes that card's meaning but still leaves current at -1, and the
    // gerund box is empty.
    void setWithAnInfinitiveOfTheFile()
    {
        Session s;
        s.page->VbInf->setText(QStringLiteral("comer"));
        s.page->btnSet->click();
        QCOMPARE(s.page->current(), -1);
        QCOMPARE(s.page->VbEng->text(), QStringLiteral("to eat"));
        QCOMPARE(s.page->meaning(), std::string("to eat"));
        QCOMPARE(s.page->VbGer->text(), QString());
        QCOMPARE(s.expect(0), QStringLiteral("como"));
    }

    // All nine expected forms pass without the dialog; the try counts as correct, the card's
    // history in this slot gets its low bit, and a new card is drawn with boxes 0 to 7 and the
    // infinitive box emptied.
    void fullyCorrectAnswerRecordsAndMovesOn()
    {
        Session s;
        const int card = s.page->current();
        QCOMPARE(s.page->cbVbSpeak->currentIndex(), 0);
        for (int row = 0; row < 9; ++row)
            s.type(row, s.expect(row));
        s.page->btnConjCheck->click();
        QCOMPARE(s.correctionsShown(), 0);
        QCOMPARE(s.study.counters.questions[size_t(s.slot())], 1);
        QCOMPARE(s.study.counters.correct[size_t(s.slot())], 1);
        QCOMPARE(s.study.store.Cards[size_t(card)].History[size_t(s.slot())] & 1u, 1u);
        QVERIFY(s.study.StatsDirty);
        QVERIFY(s.page->current() != card);
        QVERIFY(!s.page->speaking());
        for (int row = 0; row < 8; ++row)
            QCOMPARE(s.page->answerBox(row)->text(), QString());
        QCOMPARE(s.page->VbInf->text(), QString());
    }

    // Upper-case HABLO is accepted for hablo.
    void answersAreJudgedWithoutCaseOfPlainLetters()
    {
        Session s(Cards{{"hablar", "to speak"}});
        s.type(0, QStringLiteral("HABLO"));
        s.page->btnConjCheck->click();
        QCOMPARE(s.correctionsShown(), 0);
        QCOMPARE(s.study.counters.correct[size_t(s.slot())], 1);
    }

    // With speak option 2 and no speech assistant, the page does not stay speaking: the button
    // still reads Speak and the next verb is drawn.
    void speakingWithoutAssistantsStillMovesOn()
    {
        Session s;
        s.page->cbVbSpeak->setCurrentIndex(2);
        const int card = s.page->current();
        s.type(8, s.expect(8));
        s.page->btnConjCheck->click();
        QCOMPARE(s.study.counters.correct[size_t(s.slot())], 1);
        QVERIFY(!s.page->speaking());
        QCOMPARE(s.page->btnConjStopAll->text(), QStringLiteral("Speak"));
        QVERIFY(s.page->current() != card);
    }

    // With every box empty CheckConjAnswers returns 6 and draws a new verb without counting a try.
    void emptyAnswersTakeANewVerb()
    {
        Session s;
        const int card = s.page->current();
        QCOMPARE(s.page->CheckConjAnswers(), 6);
        QVERIFY(s.page->current() != card);
        QCOMPARE(s.study.counters.questions[size_t(s.slot())], 0);
    }

    // After Wrong the miss is pending; choosing Future records it as a not-correct try, keeps the
    // verb, reconjugates it and clears the boxes.
    void tenseChangeAfterAWrongAnswerRecordsATry()
    {
        Session s(Cards{{"hablar", "to speak"}});
        s.type(0, QStringLiteral("hablas"));
        s.verdict(7);
        s.page->btnConjCheck->click();
        QCOMPARE(s.study.counters.questions[size_t(s.slot())], 0);
        s.page->cbVbTense->setCurrentIndex(3); // Future
        QCOMPARE(s.study.counters.questions[size_t(s.slot())], 1);
        QCOMPARE(s.study.counters.correct[size_t(s.slot())], 0);
        QCOMPARE(s.page->verb(), std::string("hablar"));
        QCOMPARE(s.expect(0), QString::fromUtf8("hablaré"));
        QCOMPARE(s.page->VbYo->text(), QString());
    }

    // With pen typed in the tú box for pensar, Hint keeps the right prefix p and adds one letter,
    // so pen becomes pi.
    void hintRevealsOneLetterOfTheFocusedRow()
    {
        Session s(Cards{{"pensar", "to think"}});
        s.page->show();
        s.page->activateWindow();
        // Focus only takes in an active window, and hintTarget follows the focused box.
        QVERIFY(QTest::qWaitForWindowActive(s.page));
        s.page->VbTu->setFocus();
        QCOMPARE(s.page->hintTarget(), s.page->VbTu);
        s.page->VbTu->setText(QStringLiteral("pen"));
        s.page->btnConjHint->click();
        QCOMPARE(s.page->VbTu->text(), QStringLiteral("pi"));
        // The model's change for the tense.
        QCOMPARE(s.page->labRules->text(), QStringLiteral("e>ie"));
        // The hint counts on the Flash Cards slot, not on the conjugation slot.
        QCOMPARE(s.study.counters.hints[size_t(s.form->currentSlot(DrillFlash))], 1);
    }

    void accentKeysInAnAnswerBox()
    {
        Session s(Cards{{"hablar", "to speak"}});
        s.page->show();
        s.page->VbVos->setFocus();
        // An apostrophe before a vowel puts an acute accent on it: habl'ais becomes habláis.
        QTest::keyClicks(s.page->VbVos, QStringLiteral("habl'ais"));
        QCOMPARE(s.page->VbVos->text(), QString::fromUtf8("habláis"));
        // Alt+N appends ñ.
        QTest::keyClick(s.page->VbVos, Qt::Key_N, Qt::AltModifier);
        QCOMPARE(s.page->VbVos->text(), QString::fromUtf8("habláisñ"));
    }

    // German is unsupported: the first box says so, and checking returns 6 with nothing counted.
    void unsupportedLanguage()
    {
        Session s(Cards{{"sprechen", "to speak"}}, German, English);
        QCOMPARE(s.page->VbYo->text(), QStringLiteral(" German is Not Supported"));
        s.type(1, QStringLiteral("sprichst"));
        QCOMPARE(s.page->CheckConjAnswers(), 6);
        QCOMPARE(s.study.counters.questions[size_t(s.slot())], 0);
    }

    void subjunctiveItemFollowsTheSide_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("item");
        QTest::newRow("English") << int(English) << "Past  Subj.";
        QTest::newRow("French") << int(French) << "Impf.  Subj.";
        QTest::newRow("German") << int(German) << "Past  Subj.";
        QTest::newRow("Italian") << int(Italian) << "Impf.  Subj.";
        QTest::newRow("Spanish") << int(Spanish) << "Impf.  Subj.";
    }
    // Tense item 5 follows the drilled side's language: Past Subj. for English and German, Impf.
    // Subj. for French, Italian and Spanish; a side change keeps index 5 selected.
    void subjunctiveItemFollowsTheSide()
    {
        QFETCH(int, lang);
        QFETCH(QString, item);
        // The other side is Spanish unless the tested language is English, so the two sides always
        // differ.
        const int other = lang == English ? Spanish : English;
        Session s(Cards{{"hablar", "to speak"}}, other, lang);
        s.page->cbVbTense->setCurrentIndex(5);
        s.page->cbVbSide->setCurrentIndex(1);
        QCOMPARE(s.page->cbVbTense->itemText(5), item);
        QCOMPARE(s.page->cbVbTense->currentIndex(), 5);
        QCOMPARE(s.page->labVbSpn->text(), QString::fromLatin1(langName(lang).data()));
        s.page->cbVbSide->setCurrentIndex(0);
        QCOMPARE(s.page->cbVbTense->itemText(5),
                 other == English ? QStringLiteral("Past  Subj.") : QStringLiteral("Impf.  Subj."));
        QCOMPARE(s.page->cbVbTense->currentIndex(), 5);
    }

    // Side 1 swaps verb and meaning, both language labels and the speak menu items, and uses
    // SlotConj + 1.
    void sideChangeDrillsTheOtherSide()
    {
        Session s(Cards{{"hablar", "to speak"}});
        s.page->cbVbSide->setCurrentIndex(1);
        QCOMPARE(s.page->slot(), int(SlotConj) + 1);
        QCOMPARE(s.page->verb(), std::string("to speak"));
        QCOMPARE(s.page->VbEng->text(), QStringLiteral("hablar"));
        QCOMPARE(s.page->labVbEng->text(), QStringLiteral("Spanish"));
        QCOMPARE(s.page->labVbSpn->text(), QStringLiteral("English"));
        QCOMPARE(s.page->mnuVbSpkSpn->text(), QStringLiteral("Speak English"));
        QCOMPARE(s.page->mnuVbSpkEng->text(), QStringLiteral("Speak Spanish"));
    }

    // apply followed by readInto gives back the same side, tense and speak indexes.
    void settingsRoundTrip()
    {
        Session s;
        DrillSettings in;
        in.cbVbSide = 1;
        in.cbVbTense = 6;
        in.cbVbSpeak = 3;
        s.page->apply(in);
        DrillSettings out;
        s.page->readInto(out);
        QCOMPARE(out.cbVbSide, 1);
        QCOMPARE(out.cbVbTense, 6);
        QCOMPARE(out.cbVbSpeak, 3);
    }

    // Disable checked, then Skip sets the card's bit in the slot, removes the card from the
    // conjugation candidates and unchecks the box for the next card.
    void disabledCardLeavesTheNextDraw()
    {
        Session s;
        const int card = s.page->current();
        s.page->ConjDisableCkBox->setChecked(true);
        s.page->btnSkip->click();
        QVERIFY(s.study.store.Cards[size_t(card)].OffBits & (1u << s.slot()));
        const auto& list = s.study.active.drill[DrillConj];
        QVERIFY(std::find(list.begin(), list.end(), card) == list.end());
        QVERIFY(!s.page->ConjDisableCkBox->isChecked());
    }

    // With no verbs, candidatesRebuilt and SetUpVerb show no-card texts with different leading
    // spaces; checking returns 6, Show and Hint fill nothing, and no try is counted.
    void noVerbCards()
    {
        Session s;
        for (CardRecord& c : s.study.store.Cards)
            c.AttrBits = 0;
        s.form->RebuildActiveLists();
        s.page->candidatesRebuilt();
        QCOMPARE(s.page->VbEng->text(), QStringLiteral("    No Card is Active"));
        s.page->SetUpVerb(true);
        QCOMPARE(s.page->VbEng->text(), QStringLiteral("      No Card is Active"));
        QCOMPARE(s.page->VbGer->text(), QStringLiteral("    No Card is Available"));
        QVERIFY(!s.page->ConjDisableCkBox->isEnabled());
        QCOMPARE(s.page->CheckConjAnswers(), 6);
        s.page->btnConjShow->click();
        s.page->btnConjHint->click();
        QCOMPARE(s.page->VbYo->text(), QString());
        QCOMPARE(s.study.counters.questions[size_t(s.slot())], 0);
    }

    void contextMenuItems()
    {
        Session s;
        QStringList texts;
        for (QAction* a : s.page->mnuPopUpVb->actions())
            if (!a->isSeparator())
                texts << a->text();
        // The first two items are left unchecked; the rest are compared in menu order.
        QCOMPARE(texts.mid(2), QStringList({"Check Answer", "Show Answer", "Skip to Next", "Show Hint",
                                            "Very First Help", "User's Guide"}));
        const int card = s.page->current();
        // Skip to Next in the menu draws another card, as the Skip button does.
        s.page->mnuVbSkip->trigger();
        QVERIFY(s.page->current() != card);
    }
};

QL_GUI_TEST_MAIN(TestConjugationPage)
#include "tst_conjugationpage.moc"

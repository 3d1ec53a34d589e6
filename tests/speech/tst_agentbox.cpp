// The Assistant Options window: choosing characters, speeds, tones and
// languages; Cancel restores everything, Accept reaches the account.
#include "drills/FlashCardsPage.h"
#include "platform/Audio.h"
#include "speech/AgentServer.h"
#include "speech/Assistants.h"
#include "speech/TAgentBox.h"
#include "support/Fixtures.h"
#include "support/TestMain.h"
#include "support/TimeScale.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>

using namespace ql;
using namespace ql::test;

namespace {

// Creates a Chars subfolder in the program folder and writes three character files into it. It
// returns false as soon as one file cannot be opened, so a test can check the fixture with QVERIFY
// before relying on it.
bool writeCharacters(const ProgramFolder& folder)
{
    QDir(folder.path()).mkpath(QStringLiteral("Chars"));
    const std::pair<const char*, const char*> files[] = {
        {"Peedy.acs", "name=Peedy\nfigure=parrot\nvoice=male\nspeed=160\npitch=40\n"
                      "extra=Hello! I am Peedy, and I love words.^\n"},
        {"Merlin.acs", "name=Merlin\nfigure=wizard\nvoice=male\nspeed=150\npitch=70\n"},
        {"Robby.acs", "name=Robby\nfigure=robot\nvoice=male\nspeed=140\npitch=90\n"},
    };
    for (const auto& [name, text] : files) {
        QFile f(folder.path(QStringLiteral("Chars/") + QLatin1String(name)));
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(text);
    }
    return true;
}

// Each test builds its own Session, so every test starts from a fresh program folder, study and
// main window with the same three characters.
struct Session {
    ProgramFolder folder;
    // Members are initialised in declaration order, so the character files are written into the
    // folder before the constructor body builds the main window.
    bool chars = writeCharacters(folder);
    ScriptedDialogs dialogs;
    Study study;
    std::unique_ptr<TSpanishForm> form;

    Session()
    {
        // Sound is turned off and timing is scaled by 0.01 before the main window exists.
        Audio::setSilent(true);
        ql::test::scaleTime(0.01);
        form = std::make_unique<TSpanishForm>(study, QStringList{QStringLiteral("Quillory")});
        // The Administrator login answer is queued ahead of FormActivate, so it is already in
        // place when the activation runs.
        queueLogin(dialogs, QStringLiteral("Administrator"));
        form->FormActivate();
    }
    // Runs the window with `drive`, which returns the button to press.
    int run(const std::function<QPushButton*(TAgentBox*)>& drive)
    {
        // The handler runs for the next dialog window. `drive` may move controls and returns the
        // button to press, or null to press none. The window's result becomes the dialog's return
        // value.
        dialogs.windows.enqueue([drive](QDialog* d) {
            auto* box = qobject_cast<TAgentBox*>(d);
            if (QPushButton* b = drive(box))
                b->click();
            return box->result();
        });
        // Comparing the count of shown windows before and after tells whether mnuAgentOptionsClick
        // opened a window. run returns 1 if it did and 0 otherwise, and no test here checks that
        // value.
        const int before = dialogs.windowsShown.size();
        form->mnuAgentOptionsClick();
        return dialogs.windowsShown.size() > before ? 1 : 0;
    }
    AssistantSlot& slot(int a) { return form->assistants().slot(a); }
};

// Moves the current assistant to the character file `file`.
void choose(TAgentBox* box, const QString& file)
{
    // Rewinds to the first character and then steps forward. The guard of ten steps ends the walk
    // if `file` never comes up, leaving the last character reached.
    while (box->btnPrev->isEnabled())
        box->btnPrevClick();
    // The options window belongs to the main window, which owns the assistants.
    Assistants& assistants = qobject_cast<TSpanishForm*>(box->parentWidget())->assistants();
    // Stops as soon as the current assistant's slot holds `file`. With three characters, at most
    // two steps are needed after the rewind.
    for (int guard = 0; guard < 10 && assistants.slot(box->current()).file != file; ++guard)
        box->btnNextClick();
}

} // namespace

class TestAgentBox : public QObject {
    Q_OBJECT
private slots:
    void opensWithTheAssistantsOfTheAccount()
    {
        Session s;
        QVERIFY(s.chars);
        QVERIFY(s.form->assistants().AgentsUsable());
        QStringList list, tabs;
        s.run([&](TAgentBox* box) {
            list = box->characterList();
            tabs = {box->TabControl->tabText(0), box->TabControl->tabText(1)};
            return box->bthCancel;
        });
        // Sorted so that the check does not depend on the order in which the window lists the
        // characters.
        list.sort();
        QCOMPARE(list, (QStringList{"Merlin.acs", "Peedy.acs", "Robby.acs"}));
        QCOMPARE(tabs, (QStringList{"Spanish Assistant", "English Assistant"}));
        // Opening again does not grow the list.
        int again = 0;
        s.run([&](TAgentBox* box) {
            again = int(box->characterList().size());
            return box->bthCancel;
        });
        // A count of three on the second opening shows the list is rebuilt, not appended to, each
        // time the window opens.
        QCOMPARE(again, 3);
    }

    void cancelRestoresEverything()
    {
        Session s;
        // Speed, pitch and state are taken before the window opens so that Cancel can be checked
        // against them. File and side language are compared with the session's starting values:
        // Peedy, Merlin and Spanish.
        const int speed0 = s.slot(0).speed, pitch0 = s.slot(0).pitch, state0 = s.slot(0).state;
        s.run([](TAgentBox* box) {
            choose(box, QStringLiteral("Robby.acs"));
            box->SpdBar->setValue(220);
            box->PitBar->setValue(60);
            // The combo index is set and the change handler is then called directly with the same
            // index.
            box->cbLang->setCurrentIndex(1);
            box->cbLangChange(1);
            return box->bthCancel;
        });
        QCOMPARE(s.slot(0).file, QStringLiteral("Peedy.acs"));
        QCOMPARE(s.slot(0).speed, speed0);
        QCOMPARE(s.slot(0).pitch, pitch0);
        QCOMPARE(s.slot(0).state, state0);
        QCOMPARE(s.slot(1).file, QStringLiteral("Merlin.acs"));
        QCOMPARE(s.study.store.Side1Lang, int(Spanish));
        QVERIFY(s.form->assistants().AgentsUsable());
    }

    void acceptWritesTheAccount()
    {
        Session s;
        s.run([](TAgentBox* box) {
            choose(box, QStringLiteral("Robby.acs"));
            box->SpdBar->setValue(120);
            box->PitBar->setValue(90);
            return box->btnClose;
        });
        QCOMPARE(s.slot(0).file, QStringLiteral("Robby.acs"));
        QCOMPARE(s.slot(0).speed, 120);
        AccountRecord rec;
        // Account record 1 is read back from storage, so the check covers what Accept wrote and
        // not only the slots in memory. Slot 1 keeps Merlin because it was not touched.
        QVERIFY(s.study.Accounts.read(1, rec));
        QCOMPARE(QString::fromLatin1(rec.AgentFile0), QStringLiteral("Robby.acs"));
        QCOMPARE(rec.AgentSpeed0, 120);
        QCOMPARE(rec.AgentPitch0, 90);
        QCOMPARE(QString::fromLatin1(rec.AgentFile1), QStringLiteral("Merlin.acs"));
        // The study's in-memory account copy must carry the new character as well.
        QCOMPARE(QString::fromLatin1(s.study.Account.AgentFile0), QStringLiteral("Robby.acs"));
    }

    void anotherCharacterTakesItsDefaults()
    {
        Session s;
        s.run([](TAgentBox* box) {
            // Speed is moved before the character is chosen, so the later choice must replace 200
            // with side 0's defaults instead of keeping it.
            box->SpdBar->setValue(200);
            choose(box, QStringLiteral("Robby.acs"));
            return box->btnClose;
        });
        QCOMPARE(s.slot(0).speed, kAgentDefaultSpeed[0]);
        QCOMPARE(s.slot(0).pitch, kAgentDefaultPitch[0]);
    }

    void theSameCharacterTwiceIsRefused()
    {
        Session s;
        // Two answers are queued for the refusal message: Retry for the Close pressed inside
        // `drive`, and Cancel for the second refusal when the returned btnClose is clicked.
        s.dialogs.answers.enqueue(MsgResult::Retry);
        s.dialogs.answers.enqueue(MsgResult::Cancel);
        bool stayedOpen = false;
        s.run([&](TAgentBox* box) {
            // The second assistant already has Merlin, so choosing Merlin for the first makes both
            // assistants the same.
            choose(box, QStringLiteral("Merlin.acs"));
            box->btnCloseClick();
            // After Retry the window must still be visible and have no result yet, which is result
            // 0.
            stayedOpen = box->isVisible() && box->result() == 0;
            return box->btnClose;
        });
        QVERIFY(stayedOpen);
        QCOMPARE(s.dialogs.lastText(), QStringLiteral("The two Assistants must be different characters."));
        QCOMPARE(s.dialogs.lastCaption(), QStringLiteral("Invalid Selection"));
        QCOMPARE(s.dialogs.messages.last().buttons, MsgButtons::RetryCancel);
        // Cancel in the question cancels the window: the assistants are as before.
        QCOMPARE(s.slot(0).file, QStringLiteral("Peedy.acs"));
        QCOMPARE(s.slot(1).file, QStringLiteral("Merlin.acs"));
        QVERIFY(s.form->assistants().AgentsUsable());
    }

    void languageChosenHereBecomesTheSideLanguage()
    {
        Session s;
        s.run([](TAgentBox* box) {
            box->cbLang->setCurrentIndex(1);
            box->cbLangChange(1);
            return box->btnClose;
        });
        QCOMPARE(s.study.store.Side1Lang, int(English));
        // The flash card label for side 2 shows the new language name too.
        QCOMPARE(s.form->Flash->LabFCSide2->text(), QStringLiteral("English"));
    }

    void defaultTakesTheCharactersOwnVoice()
    {
        Session s;
        int speed = 0, pitch = 0;
        s.run([&](TAgentBox* box) {
            box->btnDefaultClick();
            speed = box->SpdBar->value();
            pitch = box->PitBar->value();
            return box->btnClose;
        });
        // Peedy's file gives speed 160. 160 × 2 / 3 is 106.67, and the fraction is dropped to give
        // 106.
        QCOMPARE(speed, 106); // two thirds of 160 for the side-1 assistant
        QCOMPARE(pitch, 50);  // 40 is raised to the lowest tone
    }
};

QL_GUI_TEST_MAIN(TestAgentBox)
#include "tst_agentbox.moc"

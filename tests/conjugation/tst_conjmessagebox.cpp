// The engines' messages reach the user through the dialog service.
#include "conjugation/ConjMessageBox.h"
#include "data/Lang.h"
#include "support/ScriptedDialogs.h"
#include "support/TestMain.h"

using namespace ql;

class TestConjMessageBox : public QObject {
    Q_OBJECT
private slots:
    void refusalAndNoticesAreShown()
    {
        // dialogs records the messages the box passes on, and the checks read the last one.
        test::ScriptedDialogs dialogs;
        ConjMessageBox box;
        ConjResult r;
        // A refusal comes as an Information message with the caption "Input Error".
        QVERIFY(!Conjugate(Spanish, "x", TensePresent, r, &box));
        QCOMPARE(dialogs.lastText(), QStringLiteral("The word [ x ] is not a Spanish infinitive."));
        QCOMPARE(dialogs.lastCaption(), QStringLiteral("Input Error"));
        QCOMPARE(dialogs.messages.last().icon, MsgIcon::Information);

        // Arming lets the German notice appear once, with the language as its caption and the
        // Exclamation icon. A repeated call adds nothing until the notices are armed again.
        ArmConjugationNotices();
        QVERIFY(!Conjugate(German, "sein", TensePresent, r, &box));
        QCOMPARE(dialogs.lastText(), QStringLiteral("German verb conjugation is not supported."));
        QCOMPARE(dialogs.lastCaption(), QStringLiteral("German"));
        QCOMPARE(dialogs.messages.last().icon, MsgIcon::Exclamation);
        const int shown = dialogs.messages.size();
        QVERIFY(!Conjugate(German, "sein", TensePresent, r, &box)); // once per arming
        QCOMPARE(dialogs.messages.size(), shown);
    }
};

QL_GUI_TEST_MAIN(TestConjMessageBox)
#include "tst_conjmessagebox.moc"

// The Alt and Ctrl accent keys in every answer box of the drill pages come
// before the menu bar's Alt letters: Alt+A types á there and does not open the
// Administrator menu. From any other control, and for Alt letters that type
// nothing, the menus open as before; F10 opens the menu bar from anywhere.
#include "support/KeyboardSession.h"
#include "support/TestMain.h"

#include <QLineEdit>
#include <QPushButton>

using namespace ql;
using namespace ql::test;

namespace {

// The answer boxes of the drill pages, each with its page.
struct AnswerBox {
    // The drill page that answerBox passes to s.page before looking the box up.
    int page;
    QString name;
};
// The list holds the flash-card answer box, nine conjugation boxes found by object name, and the
// unscramble tile. The tile's name is only a label for failure messages, because answerBox fetches
// it through cursorTile.
QList<AnswerBox> answerBoxes()
{
    QList<AnswerBox> boxes{{PageFC, QStringLiteral("FCSide2")}};
    for (const char* name : {"VbYo", "VbTu", "VbEl", "VbNos", "VbVos", "VbEls", "VbGer", "VbPP", "VbInf"})
        boxes.append({PageCJ, QLatin1String(name)});
    boxes.append({PageUn, QStringLiteral("answer tile")});
    return boxes;
}

QLineEdit* answerBox(KeyboardSession& s, const AnswerBox& b)
{
    // The page is switched first, so the box found belongs to the page on view.
    s.page(b.page);
    if (b.page == PageUn)
        return s.cursorTile();
    auto* box = s.form->findChild<QLineEdit*>(b.name);
    // Clearing makes the later text check compare the typed letter alone. The unscramble tile is
    // returned without being cleared.
    if (box)
        box->clear();
    return box;
}

} // namespace

class TestAccentMenus : public QObject {
    Q_OBJECT
private slots:
    void accentKeysTypeInEveryAnswerBox_data()
    {
        // Each row gives a key, its modifiers and the single letter expected. B and S give ß with
        // or without Shift. The Shift rows for 1 and / send the shifted key codes Key_Exclam and
        // Key_Question and expect the same ¡ and ¿.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("letter");
        const int alt = Qt::AltModifier, altShift = Qt::AltModifier | Qt::ShiftModifier;
        QTest::newRow("Alt+A") << int(Qt::Key_A) << alt << QStringLiteral("á");
        QTest::newRow("Alt+U") << int(Qt::Key_U) << alt << QStringLiteral("ú");
        QTest::newRow("Alt+C") << int(Qt::Key_C) << alt << QStringLiteral("ç");
        QTest::newRow("Alt+Shift+A") << int(Qt::Key_A) << altShift << QStringLiteral("Á");
        QTest::newRow("Alt+Shift+U") << int(Qt::Key_U) << altShift << QStringLiteral("Ú");
        QTest::newRow("Alt+Shift+C") << int(Qt::Key_C) << altShift << QStringLiteral("Ç");
        QTest::newRow("Alt+1") << int(Qt::Key_1) << alt << QStringLiteral("¡");
        QTest::newRow("Alt+Shift+1") << int(Qt::Key_Exclam) << altShift << QStringLiteral("¡");
        QTest::newRow("Alt+B") << int(Qt::Key_B) << alt << QStringLiteral("ß");
        QTest::newRow("Alt+Shift+B") << int(Qt::Key_B) << altShift << QStringLiteral("ß");
        QTest::newRow("Alt+E") << int(Qt::Key_E) << alt << QStringLiteral("é");
        QTest::newRow("Alt+Shift+E") << int(Qt::Key_E) << altShift << QStringLiteral("É");
        QTest::newRow("Alt+I") << int(Qt::Key_I) << alt << QStringLiteral("í");
        QTest::newRow("Alt+Shift+I") << int(Qt::Key_I) << altShift << QStringLiteral("Í");
        QTest::newRow("Alt+N") << int(Qt::Key_N) << alt << QStringLiteral("ñ");
        QTest::newRow("Alt+Shift+N") << int(Qt::Key_N) << altShift << QStringLiteral("Ñ");
        QTest::newRow("Alt+O") << int(Qt::Key_O) << alt << QStringLiteral("ó");
        QTest::newRow("Alt+Shift+O") << int(Qt::Key_O) << altShift << QStringLiteral("Ó");
        QTest::newRow("Alt+S") << int(Qt::Key_S) << alt << QStringLiteral("ß");
        QTest::newRow("Alt+Shift+S") << int(Qt::Key_S) << altShift << QStringLiteral("ß");
        QTest::newRow("Alt+/") << int(Qt::Key_Slash) << alt << QStringLiteral("¿");
        QTest::newRow("Alt+Shift+/") << int(Qt::Key_Question) << altShift << QStringLiteral("¿");
        // Ctrl+U is the only Ctrl combination here, and it gives ü and Ü.
        QTest::newRow("Ctrl+U") << int(Qt::Key_U) << int(Qt::ControlModifier) << QStringLiteral("ü");
        QTest::newRow("Ctrl+Shift+U") << int(Qt::Key_U) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                      << QStringLiteral("Ü");
    }
    void accentKeysTypeInEveryAnswerBox()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, letter);
        // A single session serves every answer box of the row, and each box is checked in turn.
        KeyboardSession s;
        for (const AnswerBox& b : answerBoxes()) {
            QLineEdit* box = answerBox(s, b);
            QVERIFY2(box, qPrintable(b.name));
            KeyboardSession::focus(box);
            QTest::keyClick(box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            // The box was cleared beforehand, so anything besides the one letter, such as a
            // doubled letter, fails the row.
            QVERIFY2(box->text() == letter, qPrintable(b.name + QStringLiteral(": ") + box->text()));
            // Two independent checks are made: the session's count of opened menus, and whether
            // any popup is active at all.
            QVERIFY2(s.menusOpened() == 0, qPrintable(b.name + QStringLiteral(" opened a menu")));
            QVERIFY2(!QApplication::activePopupWidget(), qPrintable(b.name));
            QVERIFY2(box->hasFocus(), qPrintable(b.name));
        }
    }

    // The same Alt letters open their menus from the other controls of a page.
    void menuLettersFromOtherControls_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("menu");
        QTest::newRow("Alt+A, Check button") << int(PageFC) << "btnCheckFC" << int(Qt::Key_A) << "&Administrator";
        QTest::newRow("Alt+U, Check button") << int(PageFC) << "btnCheckFC" << int(Qt::Key_U) << "&Users";
        QTest::newRow("Alt+C, Check button") << int(PageFC) << "btnCheckFC" << int(Qt::Key_C) << "&Cards";
        QTest::newRow("Alt+C, side box") << int(PageFC) << "cbFcSide" << int(Qt::Key_C) << "&Cards";
        QTest::newRow("Alt+A, tense box") << int(PageCJ) << "cbVbTense" << int(Qt::Key_A) << "&Administrator";
        QTest::newRow("Alt+U, Conjugation Check") << int(PageCJ) << "btnConjCheck" << int(Qt::Key_U) << "&Users";
        QTest::newRow("Alt+C, UnScramble Check") << int(PageUn) << "btnUnCheck" << int(Qt::Key_C) << "&Cards";
    }
    void menuLettersFromOtherControls()
    {
        QFETCH(int, page);
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(QString, menu);
        KeyboardSession s;
        s.page(page);
        // The control is searched only within the page's own widget, so a name from another page
        // fails QVERIFY(w).
        auto* w = s.form->PageControl1->widget(page)->findChild<QWidget*>(control);
        QVERIFY(w);
        KeyboardSession::focus(w);
        QMenu* m = s.menu(menu);
        QVERIFY(m);
        // The spy is attached before the key, so the opening cannot be missed.
        QSignalSpy opened(m, &QMenu::aboutToShow);
        QTest::keyClick(w, Qt::Key(key), Qt::AltModifier);
        // QTRY_COMPARE polls until the count reaches 1 or its timeout passes, so a menu shown
        // later from the event loop still counts.
        QTRY_COMPARE(opened.count(), 1);
        QVERIFY(m->isVisible());
        // Menus are closed so the next row starts with none open.
        s.closeMenus();
    }

    // Alt letters that type nothing still open their menus from an answer box.
    void otherAltLettersOpenMenusFromAnswerBoxes_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("menu");
        QTest::newRow("Alt+F") << int(Qt::Key_F) << "&File";
        QTest::newRow("Alt+T") << int(Qt::Key_T) << "&Text";
        QTest::newRow("Alt+P") << int(Qt::Key_P) << "&Print";
        QTest::newRow("Alt+H") << int(Qt::Key_H) << "&Help";
    }
    void otherAltLettersOpenMenusFromAnswerBoxes()
    {
        QFETCH(int, key);
        QFETCH(QString, menu);
        KeyboardSession s;
        QMenu* m = s.menu(menu);
        QVERIFY(m);
        for (const AnswerBox& b : answerBoxes()) {
            QLineEdit* box = answerBox(s, b);
            QVERIFY2(box, qPrintable(b.name));
            KeyboardSession::focus(box);
            // The text is kept before the key because the tile may not start empty, so the check
            // is that the key leaves the text unchanged.
            const QString before = box->text();
            QSignalSpy opened(m, &QMenu::aboutToShow);
            QTest::keyClick(box, Qt::Key(key), Qt::AltModifier);
            // Here the opening is checked at once with QVERIFY2, not polled as in
            // menuLettersFromOtherControls.
            QVERIFY2(opened.count() == 1, qPrintable(b.name));
            QVERIFY2(box->text() == before, qPrintable(b.name));
            s.closeMenus();
        }
    }

    // F10 opens the menu bar (on its File menu) from an answer box.
    void f10OpensTheMenuBarFromAnswerBoxes()
    {
        KeyboardSession s;
        QMenu* file = s.menu(QStringLiteral("&File"));
        QVERIFY(file);
        for (const AnswerBox& b : answerBoxes()) {
            QLineEdit* box = answerBox(s, b);
            QVERIFY2(box, qPrintable(b.name));
            KeyboardSession::focus(box);
            QSignalSpy opened(file, &QMenu::aboutToShow);
            // F10 carries no modifier, so no accent handling applies and the File menu alone is
            // watched.
            QTest::keyClick(box, Qt::Key_F10);
            QVERIFY2(opened.count() == 1, qPrintable(b.name));
            s.closeMenus();
        }
    }

    // Within one menu (and along the menu bar) no two items share an Alt
    // letter, or the letter only moves between them instead of choosing one.
    void menuLettersAreUnique()
    {
        KeyboardSession s;
        // Returns the lowercased letter after the first single &, and skips && pairs. For example,
        // "&&Save &As" skips the pair at 0 and returns 'a', while "Save" returns a null QChar. A
        // trailing & is never examined.
        const auto letterOf = [](const QString& text) -> QChar {
            for (qsizetype i = 0; i + 1 < text.size(); ++i) {
                if (text[i] != u'&')
                    continue;
                if (text[i + 1] != u'&')
                    return text[i + 1].toLower();
                ++i;
            }
            return {};
        };
        // The checked widgets are the menu bar itself plus every QMenu found beneath it, submenus
        // included.
        QList<QWidget*> menus{s.form->menuBar()};
        for (QMenu* m : s.form->menuBar()->findChildren<QMenu*>())
            menus.append(m);
        for (QWidget* menu : menus) {
            // seen is rebuilt for each menu, so the same letter may appear in different menus.
            QHash<QChar, QString> seen;
            for (QAction* a : menu->actions()) {
                const QChar c = letterOf(a->text());
                // Actions without a letter and hidden actions are skipped, so only letters a user
                // can reach are compared.
                if (c.isNull() || !a->isVisible())
                    continue;
                QVERIFY2(!seen.contains(c), qPrintable(QStringLiteral("\"%1\" and \"%2\" share Alt+%3")
                                                           .arg(seen.value(c), a->text(), c)));
                seen.insert(c, a->text());
            }
        }
    }
};

QL_GUI_TEST_MAIN(TestAccentMenus)
#include "tst_accentmenus.moc"

#pragma once
// The main window shown and active, logged in, with cards for every drill page,
// for tests that type on the keyboard: keys go to the control with the focus,
// and the menu bar's Alt letters act as they do for the user.
#include "data/StudyHost.h"
#include "drills/ConjugationPage.h"
#include "drills/FlashCardsPage.h"
#include "drills/UnScramblePage.h"
#include "platform/Audio.h"
#include "support/Fixtures.h"
#include "support/TimeScale.h"

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <memory>
#include <vector>

namespace ql::test {

using Cards = std::vector<std::pair<std::string, std::string>>;

// Verb cards, so that the Conjugation page has cards as well.
inline const Cards kVerbCards = {{"hablar", "to speak"}, {"comer", "to eat"}, {"vivir", "to live"},
                                 {"cantar", "to sing"}};

struct KeyboardSession : FormSession {
    std::vector<std::unique_ptr<QSignalSpy>> menuSpies;

    explicit KeyboardSession(const Cards& cards = kVerbCards)
    {
        Audio::setSilent(true);
        scaleTime(0.01);
        writeCards(folder.path(QStringLiteral("CardList/SpnEngCards.qlc")), cards);
        queueLogin(dialogs, QStringLiteral("Administrator"));
        form->FormActivate();
        study.store.Side1Lang = Spanish;
        study.store.Side2Lang = English;
        for (CardRecord& c : study.store.Cards)
            c.AttrBits |= AttrVerb;
        DrillSettings d = form->currentSettings();
        d.cbFcSide = 1;   // English first: the answers are Spanish
        d.cbVbSide = 0;   // Spanish verbs
        d.cbVbTense = 0;  // Present: every person box takes an answer
        d.cbVbSpeak = 0;
        d.cbUnSide = 1;   // Spanish answer tiles
        form->applySettings(d);
        form->RebuildActiveLists();
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        for (QAction* a : form->menuBar()->actions())
            if (a->menu())
                menuSpies.push_back(std::make_unique<QSignalSpy>(a->menu(), &QMenu::aboutToShow));
        page(PageFC);
        study.StatsDirty = false;
    }

    // Makes a drill page the current one (its card is drawn when it has none).
    void page(int index)
    {
        form->PageControl1->setCurrentIndex(index);
        if (index == PageFC)
            form->Flash->ValidateCurrentCard();
        else if (index == PageCJ && form->Conj->current() < 0)
            form->Conj->SetUpVerb(true);
        else if (index == PageUn)
            form->Un->ValidateCurrentCard();
    }
    // Gives `w` the focus (the window being active).
    static void focus(QWidget* w)
    {
        w->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(w->hasFocus());
    }
    QLineEdit* cursorTile() const { return form->Un->answerTiles[size_t(form->Un->word().cursor())]; }

    // The menu of the menu bar titled `title` ("&Cards").
    QMenu* menu(const QString& title) const
    {
        for (QAction* a : form->menuBar()->actions())
            if (a->text() == title)
                return a->menu();
        return nullptr;
    }
    // How many times a menu of the menu bar has opened.
    int menusOpened() const
    {
        int n = 0;
        for (const auto& spy : menuSpies)
            n += int(spy->count());
        return n;
    }
    // Closes an open menu and leaves the menu bar.
    void closeMenus()
    {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        form->menuBar()->setActiveAction(nullptr);
        for (auto& spy : menuSpies)
            spy->clear();
    }
};

} // namespace ql::test

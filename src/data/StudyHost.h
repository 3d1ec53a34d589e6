#pragma once
// What the pages and dialogs see of the main window: the study session and the
// handful of operations they share. The main window implements it; a test may
// implement it with a fake. No window below the main window includes it.
#include "data/Settings.h"
#include "data/Study.h"

class QString;
class QWidget;

namespace ql {

class Assistants;

// The main window's pages in tab order (1 and 2 are hidden sheets of the puzzle window).
enum PageIndex : int { PageWS = 0, PageCC = 1, PageM = 2, PageUn = 3, PageGR = 4, PageFC = 5, PageCJ = 6 };

class StudyHost {
public:
    virtual ~StudyHost() = default;

    virtual Study& study() = 0;
    // The drill and puzzle settings as the controls hold them now.
    virtual DrillSettings currentSettings() const = 0;

    // After anything that changes which cards may be asked: rebuilds the
    // candidate lists (and lets every page check its current card).
    virtual void RebuildActiveLists() = 0;
    // Refreshes the status bar; `reset` starts the question counters anew.
    virtual void UpdateStatus(bool reset) = 0;
    virtual void UpdatePuzzleStatus(int tries, int correct, const QString& puzzleName) = 0;
    // Names the card sides after the open file's languages on every page.
    virtual void ApplyLanguageNames() = 0;
    // Sets each loaded assistant's language to the language of its card side.
    virtual void SetAssistantLanguages() = 0;
    virtual void SetSpeechControlsUsable(bool usable) = 0;

    // The Card Settings dialog on its "Known Cards" (0) or "Conjugations" (1) page.
    virtual void showCardSettings(int page) = 0;
    // Sounds and animations at every 25th question or correct answer of a slot.
    virtual void Rewards(int slot, bool animate) = 0;
    // Plays the account's sound of an event slot (0-8).
    virtual void PlayEventSound(int slot) = 0;
    // The pages' "ReSet Known" and "ReEnable Cards": ask, then clear the slot's
    // histories or disabled flags and refresh the lists and status bar.
    virtual void askResetKnown(QWidget* parent, int slot) = 0;
    virtual void askReenableSlot(QWidget* parent, int slot) = 0;

    // Merges the statistics of `account` for the open card file into the cards,
    // then has the pages pick their cards anew and refreshes the candidate lists
    // and the status bar (counters reset). False when nothing was loaded.
    virtual bool LoadStats(int account) = 0;
    // Writes the statistics of the current account; a failure has been shown.
    virtual bool SaveStats() = 0;
    // Saves the card file and statistics; false when a write failed and the user
    // chose to keep the changes (see the main window).
    virtual bool saveCardsAndStats(bool closing = false) = 0;
    // Switches to account n: reads and applies it, opens its most recent card file.
    virtual void OpenAccount(int n) = 0;

    // The main window, for placing windows beside it, minimising and restoring it.
    virtual QWidget& mainWindow() = 0;
    // How much taller the main window is than its designed height.
    virtual int mainStretch() const = 0;
    // The two talking assistants (speech/Assistants.h), owned by the main window.
    virtual Assistants& assistants() = 0;
    // Places the visible assistants beside a dialog that is being shown.
    virtual void AgentsBesideDialog(QWidget* dialog) = 0;
    // The About window (the tips viewer offers it).
    virtual void showAboutBox() = 0;
};

// What the main window does with every drill and puzzle page alike.
class StudyPage {
public:
    virtual ~StudyPage() = default;
    // Packs the page's controls into the settings, and back.
    virtual void readInto(DrillSettings&) const {}
    virtual void apply(const DrillSettings&) {}
    // Forgets the current card (a new card file or account is coming).
    virtual void resetCard() {}
    // Replaces the current card when it stopped being a candidate.
    virtual void ValidateCurrentCard() {}
    // The page's part of rebuilding the candidate lists.
    virtual void candidatesRebuilt() {}
};

} // namespace ql

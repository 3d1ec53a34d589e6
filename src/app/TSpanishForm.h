#pragma once
// The main window: menus, tool bar, the drill and puzzle pages, the status bar,
// the open card file and the logged-in account.
#include "data/Settings.h"
#include "data/Study.h"
#include "data/StudyHost.h"
#include "drills/Answers.h"
#include "speech/Assistants.h"

#include <QMainWindow>
#include <array>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace ql {

class FlashCardsPage;
class PopUpPage;
class UnScramblePage;
class ConjugationPage;
class PuzzlesPage;
class TMatchBox;
class TAboutBox;
class TAgentBox;
class TErrorBox;
class TSetBox;
class TFolderBox;
class TLangBox;
class TSoundsBox;
class TUserBox;
class TNewUserBox;
class TPassWdBox;
class TModUser;
class TReptBox;
class TListMaker;
class TGrpNameBox;

class TSpanishForm : public QMainWindow, public StudyHost, private AssistantHost {
    Q_OBJECT
public:
    // `arguments` as the program got them (argument 1 may name the program language).
    TSpanishForm(Study& study, const QStringList& arguments, QWidget* parent = nullptr);
    ~TSpanishForm() override;

    Study& study() override { return study_; }

    // ---- start-up and shut-down
    void FormActivate();            // first activation: accounts file and log-in
    bool started() const { return started_; }
    // 0, or 1 when the program ends because the accounts file could not be used.
    int exitStatus() const { return exitStatus_; }

    // ---- card file
    bool ReadCardFile(const QString& path, int* error = nullptr);
    bool WriteCardFile(const QString& path);
    void FileNew1Execute();
    void FileOpen1Execute();
    void mnuSaveClick();
    void FileSaveAsExecute();
    void ReOpenFile(int entry);

    // ---- accounts and statistics
    void PackSettings();
    bool LoadStats(int account) override;
    bool SaveStats() override;
    // Writes the card file (when the account may) and the statistics. When a
    // write fails the user has been told why and is asked whether to go on
    // without the changes (to close the program, when `closing`). True when the
    // caller may go on; false keeps everything in memory for another try.
    bool saveCardsAndStats(bool closing = false) override;
    void OpenAccount(int n) override;
    void mnuOpenDefaultClick();
    void mnuOpenAdminClick();
    void mnuRestoreDefClick();
    // The settings held by the controls (and, for controls not on the window,
    // the values last applied).
    DrillSettings currentSettings() const override;
    void applySettings(const DrillSettings& s);

    // ---- pages, status bar, languages
    void RebuildActiveLists() override;
    void UpdateStatus(bool reset) override;
    void UpdatePuzzleStatus(int tries, int correct, const QString& puzzleName) override;
    void ApplyLanguageNames() override;
    void mnuSetLanguage();
    void SetSpeechControlsUsable(bool usable) override;
    int currentSlot(int drill) const;
    QString statusPanel(int i) const;

    // ---- dialogs
    void mnuFoldersClick();
    void mnuAboutClick();
    void showAboutBox() override { mnuAboutClick(); }
    // ---- accounts: Switch User, Add New User, Password, Modify User Accounts, View Usage Tips
    void mnuSwitchUserClick();
    void mnuAddUserClick();
    void mnuPassWdClick();
    void mnuUserOptionsClick();
    void mnuTipsClick();
    // Users / Progress Report.
    void mnuReportClick();
    // Cards / Modify Card, Add Cards, List Viewer and Activate List.
    void mnuModifyCardClick();
    void mnuAddCardClick();
    void mnuListMakerClick();
    void mnuActivateListClick();
    // The address Help / Home Page opens; the item is shown only with one.
    QString homePage() const { return HomePage; }
    void setHomePage(const QString& address);
    void showCardSettings(int page) override;
    // Sounds and animations at every 25th question or correct answer of a slot.
    void Rewards(int slot, bool animate) override;
    // The pages' "ReSet Known" and "ReEnable Cards" buttons: ask, then clear the
    // slot's histories or disabled flags and refresh the lists and status bar.
    void askResetKnown(QWidget* parent, int slot) override;
    void askReenableSlot(QWidget* parent, int slot) override;
    void mnuAgentOptionsClick();
    // Plays the account's sound of an event slot (0-8).
    void PlayEventSound(int slot) override;
    // Sets each loaded assistant's language to the language of its card side.
    void SetAssistantLanguages() override;
    QWidget& mainWindow() override { return *this; }
    int mainStretch() const override { return MainStretch; }
    Assistants& assistants() override { return assistants_; }
    void AgentsBesideDialog(QWidget* dialog) override;

    // The pages and the dialogs the tests drive, and the menus they check.
    QTabWidget* PageControl1 = nullptr;
    FlashCardsPage* Flash = nullptr;
    PopUpPage* PopUp = nullptr;
    UnScramblePage* Un = nullptr;
    ConjugationPage* Conj = nullptr;
    PuzzlesPage* Puzzles = nullptr;
    TErrorBox* ErrorBox = nullptr;
    TUserBox* UserBox = nullptr;
    TNewUserBox* NewUserBox = nullptr;
    TPassWdBox* PassWdBox = nullptr;
    TModUser* ModUser = nullptr;
    TReptBox* ReptBox = nullptr;
    TLangBox* LangBox = nullptr;
    TGrpNameBox* GrpNameBox = nullptr;
    TListMaker* ListMaker = nullptr;
    QMenu* mnuSuper = nullptr;
    QMenu* mnuDevelop = nullptr;
    QAction *mnuNewFile = nullptr, *mnuSaveAs = nullptr, *mnuFolders = nullptr, *mnuPopUpAction = nullptr;
    std::array<QAction*, 9> mnuFile{};
    QAction *mnuOpenDefault = nullptr, *mnuOpenAdmin = nullptr;
    QAction *mnuAddCard = nullptr, *mnuListMaker = nullptr, *mnuModifyCard = nullptr, *mnuActivateList = nullptr;
    QAction *mnuSwitchUser = nullptr, *mnuAddUser = nullptr, *mnuPassWd = nullptr, *mnuUserOptions = nullptr,
            *mnuRestoreDef = nullptr, *mnuTips = nullptr, *mnuReport = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Handlers and steps that only the window itself uses.
    void SetCurrentFile(const QString& path, bool updateRecent);
    void RebuildRecentMenu();
    void ApplyAccount();
    void mnuRestoreAdminClick();
    void PageControl1Change();
    void mnuHomePageClick();
    void mnuPopUpClick();
    void mnuSoundsClick();
    // The Card Settings dialog on its "Known Cards" or "Conjugations" page.
    void btnSetupKnownClick();
    void btnSetConjClick();
    void FormCreate(const QStringList& arguments);
    void createMenus();
    void createToolBar();
    void createPages();
    void createStatusBar();
    bool FormCloseQuery();
    void FormDestroy();
    // "Save changes to: %s" when cards or statistics changed; false on Cancel.
    bool askSaveChanges(bool always = false);
    bool goOnWithoutSaving(bool closing);
    bool openAccountsFile();
    void restoreFactoryAccount(int record);
    void loadAccountAssistants();
    // Opens the List Viewer on a page; afterwards the drills check their cards.
    void runListMaker(int page, uint32_t cardNo);
    // The card the current drill page shows, by number; 0 when none.
    uint32_t currentCardNo() const;
    // After a window that may have changed cards or lists: the candidate
    // lists, every page's current card and the status bar.
    void cardsChanged();

    // Controls named as the rest of the program refers to them.
    std::array<QLabel*, 6> StatusPanels{};
    QToolBar* ToolBar = nullptr;
    QToolButton* mnuPopUp = nullptr;
    QMenu *mnuFileMenu = nullptr, *mnuReOpen = nullptr, *mnuTextMenu = nullptr, *mnuUsers = nullptr,
          *mnuCards = nullptr, *mnuPrint = nullptr, *mnuHelp = nullptr;
    QAction *mnuOpen = nullptr, *mnuSave = nullptr, *mnuBackup = nullptr, *mnuRestore = nullptr, *mnuExit = nullptr;
    QAction *mnuReader = nullptr, *mnuWriter = nullptr;
    QAction *mnuSounds = nullptr, *mnuAgentOptions = nullptr;
    QAction* mnuRestoreAdmin = nullptr;
    QAction *mnuInfinitives = nullptr, *mnuLanguages = nullptr,
            *mnuKnown = nullptr, *mnuConjugation = nullptr;
    QAction *mnuPrintCards = nullptr, *mnuPrintList = nullptr, *mnuPrintInfinitives = nullptr;
    QAction *mnuGuide = nullptr, *mnuFirstHelp = nullptr, *mnuCheckSpeaking = nullptr, *mnuHomePage = nullptr,
            *mnuAbout = nullptr;
    QAction *mnuAlphabatize = nullptr, *mnuReNumber = nullptr, *mnuExport = nullptr, *mnuWriteFile = nullptr;
    TAboutBox* AboutBox = nullptr;
    TFolderBox* FolderBox = nullptr;
    TSoundsBox* SoundsBox = nullptr;
    TSetBox* SetBox = nullptr;
    TMatchBox* MatchBox = nullptr;
    TAgentBox* AgentBox = nullptr;
    int MainStretch = 0;
    QString HomePage;

    RewardMemory rewardMemory_;
    QString cardPathText(std::string_view base) const;
    QString cardListFolder() const;
    std::string recent(int index) const;

    // AssistantHost
    int assistantLanguage(int assistant) const override;
    QRect mainWindowFrame() const override { return frameGeometry(); }
    const QWidget* assistantWindow() const override { return this; }

    Study& study_;
    Assistants assistants_{this};
    DrillSettings settings_;   // values of controls that are not on the window
    bool started_ = false;
    bool activating_ = false;
    bool loggingIn_ = false;
    int exitStatus_ = 0;
    int CurrentPage = PageFC;
    std::vector<StudyPage*> pages_; // the drill and puzzle pages, treated alike
    StudyPage* pageAt(int index) const;
};

} // namespace ql

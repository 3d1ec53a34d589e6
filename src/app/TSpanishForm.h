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
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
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
    int MainStretch = 0;

    // ---- card file
    bool ReadCardFile(const QString& path, int* error = nullptr);
    bool WriteCardFile(const QString& path);
    void SetCurrentFile(const QString& path, bool updateRecent);
    void FileNew1Execute();
    void FileOpen1Execute();
    void mnuSaveClick();
    void FileSaveAsExecute();
    void ReOpenFile(int entry);
    void RebuildRecentMenu();

    // ---- accounts and statistics
    void PackSettings();
    bool LoadStats(int account);
    bool SaveStats();
    // Writes the card file (when the account may) and the statistics. When a
    // write fails the user has been told why and is asked whether to go on
    // without the changes (to close the program, when `closing`). True when the
    // caller may go on; false keeps everything in memory for another try.
    bool saveCardsAndStats(bool closing = false) override;
    void OpenAccount(int n) override;
    void ApplyAccount();
    void mnuOpenDefaultClick();
    void mnuOpenAdminClick();
    void mnuRestoreDefClick();
    void mnuRestoreAdminClick();
    // The settings held by the controls (and, for controls not on the window,
    // the values last applied).
    DrillSettings currentSettings() const override;
    void applySettings(const DrillSettings& s);

    // ---- pages, status bar, languages
    void RebuildActiveLists() override;
    void UpdateStatus(bool reset) override;
    void UpdatePuzzleStatus(int tries, int correct, const QString& puzzleName) override;
    void PageControl1Change();
    void ApplyLanguageNames() override;
    void mnuSetLanguage();
    void SetSpeechControlsUsable(bool usable) override;
    int currentSlot(int drill) const;
    QString statusPanel(int i) const;

    // ---- dialogs
    void mnuFoldersClick();
    void mnuAboutClick();
    void mnuHomePageClick();
    void mnuPopUpClick();
    void mnuSoundsClick();
    // The Card Settings dialog on its "Known Cards" or "Conjugations" page.
    void btnSetupKnownClick();
    void btnSetConjClick();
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

    // Controls named as the rest of the program refers to them.
    QTabWidget* PageControl1 = nullptr;
    std::array<QLabel*, 6> StatusPanels{};
    QToolBar* ToolBar = nullptr;
    QToolButton* mnuPopUp = nullptr;
    QAction* mnuPopUpAction = nullptr;

    QMenu *mnuFileMenu = nullptr, *mnuReOpen = nullptr, *mnuTextMenu = nullptr, *mnuUsers = nullptr,
          *mnuSuper = nullptr, *mnuCards = nullptr, *mnuPrint = nullptr, *mnuHelp = nullptr, *mnuDevelop = nullptr;
    QAction *mnuNewFile = nullptr, *mnuOpen = nullptr, *mnuSave = nullptr, *mnuSaveAs = nullptr,
            *mnuFolders = nullptr, *mnuBackup = nullptr, *mnuRestore = nullptr, *mnuExit = nullptr;
    std::array<QAction*, 9> mnuFile{};
    QAction *mnuReader = nullptr, *mnuWriter = nullptr;
    QAction *mnuSwitchUser = nullptr, *mnuAddUser = nullptr, *mnuPassWd = nullptr, *mnuSounds = nullptr,
            *mnuAgentOptions = nullptr, *mnuReport = nullptr;
    QAction *mnuOpenDefault = nullptr, *mnuOpenAdmin = nullptr, *mnuUserOptions = nullptr,
            *mnuRestoreDef = nullptr, *mnuRestoreAdmin = nullptr;
    QAction *mnuModifyCard = nullptr, *mnuAddCard = nullptr, *mnuListMaker = nullptr, *mnuInfinitives = nullptr,
            *mnuActivateList = nullptr, *mnuLanguages = nullptr, *mnuKnown = nullptr, *mnuConjugation = nullptr;
    QAction *mnuPrintCards = nullptr, *mnuPrintList = nullptr, *mnuPrintInfinitives = nullptr;
    QAction *mnuGuide = nullptr, *mnuFirstHelp = nullptr, *mnuCheckSpeaking = nullptr, *mnuTips = nullptr,
            *mnuHomePage = nullptr, *mnuAbout = nullptr;
    QAction *mnuAlphabatize = nullptr, *mnuReNumber = nullptr, *mnuExport = nullptr, *mnuWriteFile = nullptr;

    // Side boxes of the puzzles and drills, and the controls named after the sides.
    QComboBox *cbWSSide = nullptr, *cbCCSide = nullptr, *cbUnSide = nullptr, *cbUpSide = nullptr,
              *cbFcSide = nullptr, *cbVbSide = nullptr;
    QComboBox *cbFcText = nullptr, *cbFcEngSpk = nullptr, *cbFcSpnSpk = nullptr;
    QLabel *LabFCSide1 = nullptr, *LabFCSide2 = nullptr, *labVbEng = nullptr, *labVbSpn = nullptr;
    QLineEdit *FCSide1 = nullptr, *FCSide2 = nullptr, *VbEng = nullptr;
    QCheckBox* FCDisableCkBox = nullptr;
    QMenu *mnuPopUpUn = nullptr, *mnuPopUpFC = nullptr, *mnuPopUpVb = nullptr;
    QAction *mnuUnSpkEng = nullptr, *mnuUnSpkSpn = nullptr, *mnuFCSpkEng = nullptr, *mnuFCSpkSpn = nullptr,
            *mnuVbSpkSpn = nullptr, *mnuVbSpkEng = nullptr;

    TAboutBox* AboutBox = nullptr;
    TUserBox* UserBox = nullptr;
    TFolderBox* FolderBox = nullptr;
    TLangBox* LangBox = nullptr;
    TSoundsBox* SoundsBox = nullptr;
    TErrorBox* ErrorBox = nullptr;
    TSetBox* SetBox = nullptr;
    FlashCardsPage* Flash = nullptr;
    PopUpPage* PopUp = nullptr;
    UnScramblePage* Un = nullptr;
    ConjugationPage* Conj = nullptr;
    PuzzlesPage* Puzzles = nullptr;
    TMatchBox* MatchBox = nullptr;
    TAgentBox* AgentBox = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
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
    RewardMemory rewardMemory_;
    QString cardPathText(std::string_view base) const;
    QString cardListFolder() const;
    std::string recent(int index) const;

    // AssistantHost
    int assistantLanguage(int assistant) const override;
    QRect mainWindowFrame() const override { return frameGeometry(); }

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

/*
 * The program's main window. At construction it builds the menus, the tool bar, the drill and
 * puzzle tabs, a six-panel status bar and every secondary dialog once. On the first show it opens
 * the accounts file and runs the log-in, keeping itself small behind the log-in window meanwhile.
 * The cards, statistics, accounts and counters live in the shared Study. The form turns menu
 * actions into calls on Study and shows the results in the title, the recent-file menu and the
 * status panels. applySettings pushes an account's DrillSettings into the Corrections box, the
 * card settings box and each page; currentSettings reads them back, and PackSettings stores them
 * in the account before any step that may switch account, open another file or quit. The card file
 * and the statistics save separately, and each path that could lose changes asks first through
 * askSaveChanges or FormCloseQuery.
 */
#include "app/TSpanishForm.h"

#include "app/TAboutBox.h"
#include "app/TFolderBox.h"
#include "data/TLangBox.h"
#include "data/UserStats.h"
#include "drills/FlashCardsPage.h"
#include "drills/ConjugationPage.h"
#include "drills/PopUpPage.h"
#include "drills/UnScramblePage.h"
#include "puzzles/PuzzlesPage.h"
#include "puzzles/TMatchBox.h"
#include "drills/TErrorBox.h"
#include "drills/TSetBox.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Text.h"
#include "speech/Assistants.h"
#include "speech/AgentServer.h"
#include "speech/Sounds.h"
#include "speech/SpeechText.h"
#include "speech/TAgentBox.h"
#include "speech/TSoundsBox.h"
#include "lists/TGrpNameBox.h"
#include "lists/TListMaker.h"
#include "users/TModUser.h"
#include "users/TNewUserBox.h"
#include "users/TPassWdBox.h"
#include "users/TReptBox.h"
#include "users/TUserBox.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QPushButton>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

// The product's home page comes from the build (the QUILLORY_HOME_PAGE cache
// variable); a build without one has no Home Page item.
#ifndef QUILLORY_HOME_PAGE
#define QUILLORY_HOME_PAGE ""
#endif

namespace ql {

namespace {

using controls::indexOf;

// Both the Open and the Save As dialogs use these two filters: the first shows only .qlc files,
// the second shows everything.
const char* const kCardFilters[] = {"Quillory Cards (*.qlc)", "All Files (*)"};

// The path first, then what may have happened and what to do.
QString missingCardFile(const QString& path)
{
    return QStringLiteral("%1\n\nThere is no card file at this place: it may have been moved, renamed or deleted.\n"
                          "Open it where it is now with File > Open, or start a new one with File > New.")
        .arg(path);
}

// After the card file and the statistics both failed to save (each told why).
QString nothingSaved(const QString& base)
{
    return QStringLiteral("%1\n\nNeither the card file nor your statistics were saved. Your changes are kept "
                          "while the program stays open: make room on the disk or choose another folder with "
                          "File > Save As, then save again.")
        .arg(base);
}

// CardFileName is held in the code page, so fromCp converts it for display.
QString saveQuestion(const std::string& base) { return QStringLiteral("Save changes to: %1").arg(fromCp(base)); }

QString titleOf(int lang) { return QString::fromStdString(programTitle(lang)); }

QString langText(int lang) { return QString::fromLatin1(langName(lang).data()); }

} // namespace


TSpanishForm::TSpanishForm(Study& study, const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent), study_(study)
{
    setObjectName(QStringLiteral("SpanishForm"));
    // FormCreate runs inside the constructor, so every widget and dialog exists before the window
    // is first shown.
    FormCreate(arguments);
}

// The assistants shut down and the accounts file closes when the window object is destroyed, not
// when it is closed.
TSpanishForm::~TSpanishForm() { FormDestroy(); }

// ---------------------------------------------------------------- creation

void TSpanishForm::FormCreate(const QStringList& arguments)
{
    // Data folders such as CardList, Chars and UserList are looked up under the directory the
    // program was started from.
    study_.ProgramFolder = QDir::currentPath().toStdString();
    if (arguments.size() > 1) {
        // An optional first argument names the program language. A name that langFromName does not
        // know (a result below 0) keeps the default.
        const int lang = langFromName(arguments.at(1).toStdString());
        if (lang >= 0)
            study_.ProgramLang = lang;
    }
    // Until an account is opened, the settings come from factory record 0.
    settings_ = unpackSettings(factoryRecord(0));

    // The order matters. The tool bar reuses menu actions, and the Flash and Conjugation pages
    // take ErrorBox, so the menus come first, then the tool bar, then ErrorBox, then the pages.
    createMenus();
    createToolBar();
    ErrorBox = new TErrorBox(assistants_, this); // the Corrections window of the drill pages
    createPages();
    createStatusBar();
    // The default size shows the whole tool bar and every page's controls in
    // the window's font.
    resize(QSize(960, 620)
               .expandedTo(minimumSizeHint())
               .expandedTo(QSize(ToolBar->sizeHint().width(), 0)));
    setWindowTitle(titleOf(study_.ProgramLang));

    // The other windows, created once and shown on demand.
    AboutBox = new TAboutBox(this);
    UserBox = new TUserBox(*this);
    NewUserBox = new TNewUserBox(*this);
    // UserBox gets NewUserBox directly, so the log-in window can open the new-user window.
    UserBox->NewUserBox = NewUserBox;
    PassWdBox = new TPassWdBox(*this);
    ModUser = new TModUser(*this);
    ReptBox = new TReptBox(*this);
    FolderBox = new TFolderBox(*this);
    LangBox = new TLangBox(*this);
    SoundsBox = new TSoundsBox(*this);
    SetBox = new TSetBox(assistants_, this);
    MatchBox = new TMatchBox(*this);
    // MatchBox works on the Puzzles page, and the page starts it with the chosen size through
    // onStartMatching.
    MatchBox->Page = Puzzles;
    Puzzles->onStartMatching = [this](int size) { MatchBox->startMatching(size); };
    // When the card settings box closes, the candidate lists are rebuilt and the status is
    // refreshed without resetting the counters.
    SetBox->onClose = [this] {
        RebuildActiveLists();
        UpdateStatus(false);
    };
    AgentBox = new TAgentBox(*this);
    GrpNameBox = new TGrpNameBox(*this);
    // ListMaker shares GrpNameBox with the Activate List command. Its save requests take the same
    // paths as File > Save and File > Save As.
    ListMaker = new TListMaker(*this, *GrpNameBox);
    ListMaker->onSaveFile = [this] { mnuSaveClick(); };
    ListMaker->onSaveFileAs = [this] { FileSaveAsExecute(); };

    // The assistants: the factory characters until an account brings its own.
    if (assistants_.AgentInit(QString::fromStdString((study_.ProgramFolder / "Chars").string()))) {
        assistants_.AgentLoad(0, QStringLiteral("Peedy.acs"));
        assistants_.AgentLoad(1, QStringLiteral("Merlin.acs"));
    } else {
        // Without the character folder, Assistant Options is disabled for the whole session.
        mnuAgentOptions->setEnabled(false);
    }

    // applySettings needs every page and box in place, since it pushes into each of them. The
    // Flash speech controls stay off until FormActivate finds usable assistants.
    applySettings(settings_);
    SetSpeechControlsUsable(false);
    RebuildRecentMenu();
}

void TSpanishForm::createMenus()
{
    // Each action gets an object name, and optionally a shortcut and a status tip. The tip reaches
    // the first status panel through event().
    auto add = [this](QMenu* menu, const char* name, const QString& text, const QKeySequence& key = {},
                      const QString& hint = {}) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        if (!hint.isEmpty())
            a->setStatusTip(hint);
        return a;
    };
    // Disabled actions stay visible in their menus and on the tool bar, but they cannot be chosen.
    auto later = [](QAction* a) { a->setEnabled(false); };

    QMenuBar* bar = menuBar();
    mnuFileMenu = bar->addMenu(QStringLiteral("&File"));
    mnuFileMenu->setObjectName(QStringLiteral("mnuFileMenu"));
    mnuNewFile = add(mnuFileMenu, "mnuNewFile", QStringLiteral("&New File"), QKeySequence(Qt::CTRL | Qt::Key_N),
                     QStringLiteral("Start a new, empty card file"));
    mnuOpen = add(mnuFileMenu, "mnuOpen", QStringLiteral("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O),
                  QStringLiteral("Open a card file"));
    mnuReOpen = mnuFileMenu->addMenu(QStringLiteral("&Re-Open"));
    mnuReOpen->setObjectName(QStringLiteral("mnuReOpen"));
    // Nine recent-file items start hidden. Each one calls ReOpenFile with its own index, and
    // RebuildRecentMenu and SetCurrentFile fill in their text and visibility.
    for (int i = 0; i < 9; ++i) {
        QAction* a = mnuReOpen->addAction(QString());
        a->setObjectName(QStringLiteral("mnuFile%1").arg(i));
        a->setData(i);
        a->setVisible(false);
        connect(a, &QAction::triggered, this, [this, i] { ReOpenFile(i); });
        mnuFile[static_cast<size_t>(i)] = a;
    }
    mnuSave = add(mnuFileMenu, "mnuSave", QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S),
                  QStringLiteral("Save the card file and your statistics"));
    mnuSaveAs = add(mnuFileMenu, "mnuSaveAs", QStringLiteral("Save &As..."), QKeySequence(Qt::CTRL | Qt::Key_A),
                    QStringLiteral("Save the card file under another name"));
    mnuFileMenu->addSeparator();
    mnuFolders = add(mnuFileMenu, "mnuFolders", QStringLiteral("&Folders"), QKeySequence(Qt::CTRL | Qt::Key_F),
                     QStringLiteral("Open the program's data folders"));
    mnuBackup = add(mnuFileMenu, "mnuBackup", QStringLiteral("&Backup"), QKeySequence(Qt::CTRL | Qt::Key_B));
    mnuRestore = add(mnuFileMenu, "mnuRestore", QStringLiteral("Res&tore"), QKeySequence(Qt::CTRL | Qt::Key_R));
    later(mnuBackup);
    later(mnuRestore);
    mnuFileMenu->addSeparator();
    mnuExit = add(mnuFileMenu, "mnuExit", QStringLiteral("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_X),
                  QStringLiteral("Close the program"));
    connect(mnuNewFile, &QAction::triggered, this, &TSpanishForm::FileNew1Execute);
    connect(mnuOpen, &QAction::triggered, this, &TSpanishForm::FileOpen1Execute);
    connect(mnuSave, &QAction::triggered, this, &TSpanishForm::mnuSaveClick);
    connect(mnuSaveAs, &QAction::triggered, this, &TSpanishForm::FileSaveAsExecute);
    connect(mnuFolders, &QAction::triggered, this, &TSpanishForm::mnuFoldersClick);
    // Exit closes the window, so it goes through closeEvent and the save question like any other
    // close.
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);

    mnuTextMenu = bar->addMenu(QStringLiteral("&Text"));
    mnuReader = add(mnuTextMenu, "mnuReader", QStringLiteral("&Reader"));
    mnuWriter = add(mnuTextMenu, "mnuWriter", QStringLiteral("&Writer"));
    later(mnuReader);
    later(mnuWriter);

    mnuUsers = bar->addMenu(QStringLiteral("&Users"));
    mnuSwitchUser = add(mnuUsers, "mnuSwitchUser", QStringLiteral("&Switch User"));
    mnuAddUser = add(mnuUsers, "mnuAddUser", QStringLiteral("&Add New User"));
    mnuPassWd = add(mnuUsers, "mnuPassWd", QStringLiteral("&Password"));
    mnuSounds = add(mnuUsers, "mnuSounds", QStringLiteral("Sou&nds Options"));
    mnuAgentOptions = add(mnuUsers, "mnuAgentOptions", QStringLiteral("Assistant &Options"));
    mnuReport = add(mnuUsers, "mnuReport", QStringLiteral("Progress &Report"), QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(mnuSwitchUser, &QAction::triggered, this, &TSpanishForm::mnuSwitchUserClick);
    connect(mnuAddUser, &QAction::triggered, this, &TSpanishForm::mnuAddUserClick);
    connect(mnuPassWd, &QAction::triggered, this, &TSpanishForm::mnuPassWdClick);
    connect(mnuReport, &QAction::triggered, this, &TSpanishForm::mnuReportClick);
    mnuAgentOptions->setStatusTip(QStringLiteral("User Setting For Assistants"));
    connect(mnuSounds, &QAction::triggered, this, &TSpanishForm::mnuSoundsClick);
    connect(mnuAgentOptions, &QAction::triggered, this, &TSpanishForm::mnuAgentOptionsClick);

    // ApplyAccount shows this menu only to accounts 0 and 1.
    mnuSuper = bar->addMenu(QStringLiteral("&Administrator"));
    mnuSuper->setObjectName(QStringLiteral("mnuSuper"));
    mnuOpenDefault = add(mnuSuper, "mnuOpenDefault", QStringLiteral("New User Settings"));
    mnuOpenAdmin = add(mnuSuper, "mnuOpenAdmin", QStringLiteral("Open &Administrator Account"));
    mnuUserOptions = add(mnuSuper, "mnuUserOptions", QStringLiteral("Modify &User Accounts"));
    connect(mnuUserOptions, &QAction::triggered, this, &TSpanishForm::mnuUserOptionsClick);
    mnuSuper->addSeparator();
    mnuRestoreDef = add(mnuSuper, "mnuRestoreDef", QStringLiteral("Restore New User Settings"));
    mnuRestoreAdmin = add(mnuSuper, "mnuRestoreAdmin", QStringLiteral("Restore Account Settings"));
    connect(mnuOpenDefault, &QAction::triggered, this, &TSpanishForm::mnuOpenDefaultClick);
    connect(mnuOpenAdmin, &QAction::triggered, this, &TSpanishForm::mnuOpenAdminClick);
    connect(mnuRestoreDef, &QAction::triggered, this, &TSpanishForm::mnuRestoreDefClick);
    connect(mnuRestoreAdmin, &QAction::triggered, this, &TSpanishForm::mnuRestoreAdminClick);

    mnuCards = bar->addMenu(QStringLiteral("&Cards"));
    mnuModifyCard = add(mnuCards, "mnuModifyCard", QStringLiteral("&Modify Card"), QKeySequence(Qt::CTRL | Qt::Key_M));
    mnuAddCard = add(mnuCards, "mnuAddCard", QStringLiteral("A&dd Cards"));
    mnuListMaker = add(mnuCards, "mnuListMaker", QStringLiteral("List Viewer"));
    mnuInfinitives = add(mnuCards, "mnuInfinitives", QStringLiteral("&Infinitives"), QKeySequence(Qt::CTRL | Qt::Key_I));
    mnuActivateList = add(mnuCards, "mnuActivateList", QStringLiteral("Ac&tivate List"),
                          QKeySequence(Qt::CTRL | Qt::Key_T));
    mnuLanguages = add(mnuCards, "mnuSetLanguage", QStringLiteral("&Languages"), {},
                       QStringLiteral("Set the languages of the two card sides"));
    mnuKnown = add(mnuCards, "mnuKnown", QStringLiteral("&Known"));
    mnuConjugation = add(mnuCards, "mnuConjugation", QStringLiteral("&Conjugation"));
    mnuActivateList->setStatusTip(QStringLiteral("Select Active Lists"));
    later(mnuInfinitives);
    connect(mnuModifyCard, &QAction::triggered, this, &TSpanishForm::mnuModifyCardClick);
    connect(mnuAddCard, &QAction::triggered, this, &TSpanishForm::mnuAddCardClick);
    connect(mnuListMaker, &QAction::triggered, this, &TSpanishForm::mnuListMakerClick);
    connect(mnuActivateList, &QAction::triggered, this, &TSpanishForm::mnuActivateListClick);
    connect(mnuKnown, &QAction::triggered, this, &TSpanishForm::btnSetupKnownClick);
    connect(mnuConjugation, &QAction::triggered, this, &TSpanishForm::btnSetConjClick);
    connect(mnuLanguages, &QAction::triggered, this, &TSpanishForm::mnuSetLanguage);

    mnuPrint = bar->addMenu(QStringLiteral("&Print"));
    mnuPrintCards = add(mnuPrint, "mnuPrintCards", QStringLiteral("&Flash Cards"));
    mnuPrintList = add(mnuPrint, "mnuPrintList", QStringLiteral("&Word List"));
    mnuPrintInfinitives = add(mnuPrint, "mnuPrintInfinitives", QStringLiteral("&Infinitives"));
    for (QAction* a : {mnuPrintCards, mnuPrintList, mnuPrintInfinitives})
        later(a);

    mnuHelp = bar->addMenu(QStringLiteral("&Help"));
    mnuGuide = add(mnuHelp, "mnuGuide", QStringLiteral("&User's Guide"));
    mnuFirstHelp = add(mnuHelp, "mnuFirstHelp", QStringLiteral("&Very First Help"));
    mnuCheckSpeaking = add(mnuHelp, "mnuCheckSpeaking", QStringLiteral("&Check Speaking"));
    mnuTips = add(mnuHelp, "mnuTips", QStringLiteral("View Usage &Tips"));
    for (QAction* a : {mnuGuide, mnuFirstHelp, mnuCheckSpeaking})
        later(a);
    connect(mnuTips, &QAction::triggered, this, &TSpanishForm::mnuTipsClick);
    mnuHomePage = add(mnuHelp, "mnuHomePage", QStringLiteral("&Home Page"), {},
                      QStringLiteral("Open the Quillory home page in your web browser"));
    // An empty QUILLORY_HOME_PAGE hides the Home Page item through setHomePage.
    setHomePage(QString::fromUtf8(QUILLORY_HOME_PAGE));
    mnuHelp->addSeparator();
    mnuAbout = add(mnuHelp, "mnuAbout", QStringLiteral("&About..."));
    connect(mnuHomePage, &QAction::triggered, this, &TSpanishForm::mnuHomePageClick);
    connect(mnuAbout, &QAction::triggered, this, &TSpanishForm::mnuAboutClick);

    mnuDevelop = bar->addMenu(QStringLiteral("&Develop"));
    mnuDevelop->setObjectName(QStringLiteral("mnuDevelop"));
    mnuAlphabatize = add(mnuDevelop, "mnuAlphabatize", QStringLiteral("&Alphabetize"));
    mnuReNumber = add(mnuDevelop, "mnuReNumber", QStringLiteral("&Re-Number"));
    mnuExport = add(mnuDevelop, "mnuExport", QStringLiteral("Export Cards"));
    mnuWriteFile = add(mnuDevelop, "mnuWriteFile", QStringLiteral("Write To File"));
    // The Develop items are disabled either way. Building with QUILLORY_DEVELOP_MENU only shows
    // the menu; without it the menu is also hidden and disabled.
    for (QAction* a : {mnuAlphabatize, mnuReNumber, mnuExport, mnuWriteFile})
        later(a);
#ifdef QUILLORY_DEVELOP_MENU
    mnuDevelop->menuAction()->setVisible(true);
#else
    mnuDevelop->menuAction()->setVisible(false);
    mnuDevelop->setEnabled(false);
#endif

    // F10 opens the menu bar from any control, the answer boxes included, whose
    // Alt letters type accented letters rather than open menus.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, [this, bar] { bar->setActiveAction(mnuFileMenu->menuAction()); });
}

void TSpanishForm::createToolBar()
{
    ToolBar = addToolBar(QStringLiteral("Tools"));
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setMovable(false);
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Each tool button shares its menu action's trigger, enabled state and visibility, but shows
    // shorter text. Its tool tip is the menu text without the '&' marks, so "&Open..." gives
    // "Open...".
    auto button = [this](QAction* action, const QString& text) {
        auto* b = new QToolButton(ToolBar);
        b->setDefaultAction(action);
        b->setText(text);
        b->setToolTip(action->text().remove(QLatin1Char('&')));
        ToolBar->addWidget(b);
        return b;
    };
    button(mnuOpen, QStringLiteral("Open"));
    button(mnuSave, QStringLiteral("Save"));
    ToolBar->addSeparator();
    button(mnuWriter, QStringLiteral("Writer"));
    button(mnuSwitchUser, QStringLiteral("Switch User"));
    button(mnuReport, QStringLiteral("Progress"));
    ToolBar->addSeparator();
    button(mnuModifyCard, QStringLiteral("Modify Card"));
    button(mnuInfinitives, QStringLiteral("Infinitives"));
    button(mnuActivateList, QStringLiteral("Activate List"));
    ToolBar->addSeparator();
    button(mnuPrintCards, QStringLiteral("Flash Cards"));
    button(mnuPrintList, QStringLiteral("Word List"));
    ToolBar->addSeparator();
    button(mnuGuide, QStringLiteral("User's Guide"));
    button(mnuAbout, QStringLiteral("About"));
    ToolBar->addSeparator();
    // The pop-up action has no menu entry. PageControl1Change hides it on the puzzle and PopUp
    // pages, and mnuPopUpClick ignores the pages that have no pop-up menu.
    mnuPopUpAction = new QAction(QStringLiteral("Menu"), this);
    mnuPopUpAction->setObjectName(QStringLiteral("mnuPopUp"));
    mnuPopUpAction->setToolTip(QStringLiteral("Activate Pop Up Menu"));
    connect(mnuPopUpAction, &QAction::triggered, this, &TSpanishForm::mnuPopUpClick);
    mnuPopUp = button(mnuPopUpAction, QStringLiteral("Menu"));
    mnuPopUp->setToolTip(QStringLiteral("Activate Pop Up Menu"));
    ToolBar->addSeparator();
    button(mnuExit, QStringLiteral("Exit"));
}

void TSpanishForm::createPages()
{
    // The order in which tabs are added fixes the page constants: 0 puzzles, 1 and 2 hidden
    // sheets, 3 UnScramble, 4 PopUp, 5 Flash, 6 Conjugation. UpdateStatus relies on tabs 3 to 6
    // following the drill order.
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    setCentralWidget(PageControl1);
    const QStringList spoken = {QStringLiteral("None"), QStringLiteral("1 Time"), QStringLiteral("2 Times"),
                                QStringLiteral("3 Times")};

    auto page = [this](const char* name, const QString& caption) {
        auto* w = new QWidget(PageControl1);
        w->setObjectName(QLatin1String(name));
        PageControl1->addTab(w, caption);
        return w;
    };

    // 0: the three puzzles' start boxes.
    {
        Puzzles = new PuzzlesPage(*this, PageControl1);
        PageControl1->addTab(Puzzles, QStringLiteral("Word Puzzles"));
        // The User's Guide is not part of the program yet.
        for (QPushButton* help : {Puzzles->WSHelp, Puzzles->CCHelp, Puzzles->btnHelpMat})
            help->setEnabled(false);
    }
    // 1, 2: hidden sheets of the puzzle window.
    for (auto [name, caption] : {std::pair{"TabSheetCC", "CrissCross"}, std::pair{"TabSheetM", "Matching"}}) {
        // The hidden sheets hold indexes 1 and 2, so the later tabs land at 3 to 6. They are
        // neither visible nor enabled.
        page(name, QLatin1String(caption));
        const int i = PageControl1->count() - 1;
        PageControl1->setTabVisible(i, false);
        PageControl1->setTabEnabled(i, false);
    }
    // 3: UnScramble.
    {
        Un = new UnScramblePage(*this, PageControl1);
        PageControl1->addTab(Un, QStringLiteral("UnScramble Cards"));
    }
    // 4: PopUp Flash Cards.
    {
        PopUp = new PopUpPage(*this, PageControl1);
        PageControl1->addTab(PopUp, QStringLiteral("Popup Flash Cards"));
    }
    // 5: Flash Cards.
    {
        Flash = new FlashCardsPage(*this, *ErrorBox, PageControl1);
        PageControl1->addTab(Flash, QStringLiteral("Flash Cards"));
    }
    // 6: Conjugation Cards.
    {
        Conj = new ConjugationPage(*this, *ErrorBox, PageControl1);
        PageControl1->addTab(Conj, QStringLiteral("Conjugation Cards"));
    }

    // pages_ holds the five study pages that the settings, card resets and candidate rebuilds loop
    // over. The hidden sheets are not among them.
    pages_ = {Puzzles, Un, PopUp, Flash, Conj};

    // The index is set before currentChanged is connected, so PageControl1Change does not run
    // during construction.
    PageControl1->setCurrentIndex(PageFC);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TSpanishForm::PageControl1Change);
}

void TSpanishForm::createStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(false);
    // Each counter panel is at least as wide as its widest text in the
    // window's font; the hint panel takes the rest of the bar.
    const int widths[6] = {190, 92, 82, 88, 77, 77};
    // Panel 0 has no sample text, so its width comes from the 190 figure alone. Panel 5 must fit
    // the Know counter or any puzzle name that UpdatePuzzleStatus writes there.
    const QStringList widest[6] = {{},
                                   {QStringLiteral("Questions: 9999")},
                                   {QStringLiteral("Correct: 9999")},
                                   {QStringLiteral("PerCent: 100.0")},
                                   {QStringLiteral("Cards: 10000")},
                                   {QStringLiteral("Know: 10000"), QStringLiteral("Word Search"),
                                    QStringLiteral("Criss Cross"), QStringLiteral("Matching")}};
    for (int i = 0; i < 6; ++i) {
        auto* label = new QLabel(bar);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        label->setAlignment(Qt::AlignCenter);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        const int width = controls::panelWidth(label, widths[i], widest[i]);
        if (i == 0) {
            label->setMinimumWidth(width);
            // A long hint must not widen the window.
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            // Stretch factor 1 gives the hint panel whatever width the fixed counter panels leave.
            bar->addWidget(label, 1);
        } else {
            label->setFixedWidth(width);
            bar->addWidget(label);
        }
        StatusPanels[static_cast<size_t>(i)] = label;
    }
}

bool TSpanishForm::event(QEvent* e)
{
    // Menu hints go to the first status panel instead of covering the others.
    if (e->type() == QEvent::StatusTip) {
        StatusPanels[0]->setText(static_cast<QStatusTipEvent*>(e)->tip());
        // Returning true marks the tip as handled, so QMainWindow does not also show it as a
        // temporary status message.
        return true;
    }
    return QMainWindow::event(e);
}

// ---------------------------------------------------------------- start-up and shut-down

void TSpanishForm::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // A zero-delay timer queues FormActivate, so it runs after the show has finished, inside the
    // event loop.
    if (!started_ && !activating_)
        QTimer::singleShot(0, this, &TSpanishForm::FormActivate);
}

void TSpanishForm::FormActivate()
{
    // The check is repeated because two shows before the first queued call runs would queue it
    // twice.
    if (started_ || activating_)
        return;
    activating_ = true;
    assistants_.AgentsToMainWindow();
    SetSpeechControlsUsable(assistants_.AgentsUsable());

    // If the accounts file cannot be used, the exit status becomes 1 and the window closes.
    // started_ is still false, so FormCloseQuery lets it go without a question.
    if (!study_.Accounts.isOpen() && !openAccountsFile()) {
        exitStatus_ = 1;
        activating_ = false;
        close();
        return;
    }

    // MainStretch is how much taller than 431 the window is. A window 620 high gives 189.
    MainStretch = height() - 431;
    const QSize full = size();
    // Collapsed, the window hides behind the log-in window, which opens over
    // its top-left corner; its pages may be squeezed meanwhile.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    setMinimumSize(0, 0);
    // The collapsed size is the full size less 300 by 380, at least 200 by 60, and no larger than
    // the log-in window. A 960 by 620 window becomes 660 by 240 unless UserBox is smaller.
    resize(QSize(qMax(full.width() - 300, 200), qMax(full.height() - 380, 60))
               .boundedTo(UserBox->size().expandedTo(UserBox->minimumSizeHint())));
    setWindowTitle(titleOf(study_.ProgramLang));
    // The flag stays set for the whole log-in, so a close requested from inside it is not
    // questioned.
    loggingIn_ = true;
    const int result = UserBox->runLogin();
    loggingIn_ = false;
    // When the log-in is refused, the size constraint is restored before closing. started_ stays
    // false, so the close asks nothing.
    if (result != QDialog::Accepted) {
        activating_ = false;
        layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
        close(); // no save question: nothing was opened
        return;
    }
    layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    resize(full);
    started_ = true;
    activating_ = false;
    // MainStretch is worked out again for the restored full height.
    MainStretch = height() - 431;
    assistants_.AgentsToMainWindow();
    // Stepping to Conjugation and back makes currentChanged fire for Flash, even though Flash was
    // already current. That lets PageControl1Change run once start-up is done.
    PageControl1->setCurrentIndex(PageCJ);
    PageControl1->setCurrentIndex(PageFC);
}

bool TSpanishForm::openAccountsFile()
{
    const std::filesystem::path accounts = study_.accountsPath();
    const QString where = pathText(accounts);
    // A Damaged result asks whether to start again. On Yes the damaged file is renamed aside with
    // setAside, and the accounts are opened again.
    AccountFile::OpenResult r = study_.openAccounts();
    if (r.status == AccountFile::OpenStatus::Damaged) {
        const MsgResult answer = dialogs().message(
            this,
            QStringLiteral("The accounts file cannot be used because %1:\n%2\n\n"
                           "Start again with the factory accounts? The damaged file is kept beside it under a new name.")
                .arg(QString::fromStdString(r.problem), where),
            QStringLiteral("Error"), MsgButtons::YesNo, MsgIcon::Stop);
        if (answer != MsgResult::Yes)
            return false;
        std::error_code ec;
        const std::filesystem::path aside = AccountFile::setAside(accounts, ec);
        // An empty path means the rename failed, and ec holds the reason.
        if (aside.empty()) {
            dialogs().message(this,
                              QStringLiteral("The damaged accounts file could not be renamed:\n%1\n\n%2.")
                                  .arg(where, QString::fromStdString(describeError(ec))),
                              QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Stop);
            return false;
        }
        r = study_.openAccounts();
        // The factory-restart notice appears only when the second open succeeds.
        if (r)
            dialogs().message(this,
                              QStringLiteral("The damaged accounts file was kept as:\n%1\n\n"
                                             "Quillory starts again with the factory accounts.")
                                  .arg(pathText(aside)),
                              QStringLiteral("Information"), MsgButtons::Ok, MsgIcon::Information);
    }
    // Any failure still left is reported and returns false. This covers a first failure that was
    // not Damaged, and a second open that failed too.
    if (!r) {
        const QString why = r.status == AccountFile::OpenStatus::Damaged ? QString::fromStdString(r.problem)
                                                                         : QString::fromStdString(describeError(r.error));
        dialogs().message(this, QStringLiteral("The accounts file cannot be opened:\n%1\n\n%2.").arg(where, why),
                          QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    return true;
}

void TSpanishForm::closeEvent(QCloseEvent* e)
{
    if (!FormCloseQuery()) {
        // Ignoring the event keeps the window open on Cancel, and when saving fails and the user
        // declines to close without saving.
        e->ignore();
        return;
    }
    e->accept();
}

bool TSpanishForm::FormCloseQuery()
{
    if (!started_ || loggingIn_)
        return true; // collapsed for the log-in: leave without a question
    // Unlike askSaveChanges, this asks on every close after start-up, even with nothing changed.
    const MsgResult r = dialogs().message(this, saveQuestion(study_.store.CardFileName), QStringLiteral("Confirm"),
                                          MsgButtons::YesNoCancel, MsgIcon::Question);
    if (r == MsgResult::Cancel)
        return false;
    // Settings are packed on Yes and on No alike, so the account keeps its page settings even when
    // nothing else is saved.
    PackSettings();
    // closing=true makes the question after a failed save ask about closing the program.
    if (r == MsgResult::Yes)
        return saveCardsAndStats(true);
    return true;
}

void TSpanishForm::FormDestroy()
{
    if (assistants_.available())
        assistants_.AgentShutdown();
    study_.Accounts.close();
}

void TSpanishForm::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    // Positions laid out for the designed height follow a taller window.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && started_)
        MainStretch = height() - 431;
}

// ---------------------------------------------------------------- card file

QString TSpanishForm::cardListFolder() const
{
    return QString::fromStdString((study_.ProgramFolder / "CardList").string());
}

QString TSpanishForm::cardPathText(std::string_view base) const
{
    return QString::fromStdString(study_.cardPathOf(base).string());
}

std::string TSpanishForm::recent(int index) const
{
    // Recent entries are kept per account and per program language.
    return recentName(study_.Account, study_.ProgramLang, index);
}

bool TSpanishForm::ReadCardFile(const QString& path, int* error)
{
    // The error codes are 1 for a missing file, 2 for a damaged file or any other failed read, and
    // 0 for success. ReOpenFile uses 1 to drop the entry from the recent list.
    auto fail = [error](int code) {
        if (error)
            *error = code;
        return false;
    };
    const CardReadResult r = study_.readCards(path.toStdString());
    if (r.status == CardReadStatus::NotExist) {
        dialogs().message(this, missingCardFile(path), QStringLiteral("File Does Not Exist."), MsgButtons::Ok,
                          MsgIcon::Stop);
        // With no cards loaded, the title shows NotExist.qlc without touching the recent list.
        if (study_.store.Cards.empty())
            SetCurrentFile(QStringLiteral("NotExist.qlc"), false);
        return fail(1);
    }
    // Only Damaged gets a message here. Any other status that is not Ok returns 2 without one.
    if (r.status == CardReadStatus::Damaged)
        dialogs().message(this,
                          QStringLiteral("The card file cannot be opened because %1:\n%2")
                              .arg(QString::fromStdString(r.problem), path),
                          QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Stop);
    if (r.status != CardReadStatus::Ok)
        return fail(2);

    // After a good read, the steps run in order: side names in the boxes, assistant languages,
    // candidate lists, then the title and recent list. UpdateStatus(true) resets the counters
    // last.
    ApplyLanguageNames();
    SetAssistantLanguages();
    // A file cut off at the maximum size is still accepted; the warning is all that marks it.
    if (r.reachedMax)
        dialogs().message(this, QStringLiteral("Not all records were read.\nReached maximum file size."),
                          QStringLiteral("Warning"), MsgButtons::Ok, MsgIcon::Exclamation);
    RebuildActiveLists();
    SetCurrentFile(path, true);
    UpdateStatus(true);
    if (error)
        *error = 0;
    return true;
}

bool TSpanishForm::WriteCardFile(const QString& path)
{
    const SaveResult r = study_.writeCards(path.toStdString());
    // A good save plays event sound 1 and records the path. A Failed status shows why. Any other
    // status that is not saved returns false quietly.
    if (r.saved()) {
        PlayEventSound(1);
        SetCurrentFile(path, true);
    } else if (r.status == SaveStatus::Failed) {
        dialogs().message(this, saveFailure(fromCp(study_.store.CardFileName), QStringLiteral("card file"), path, r.error),
                          QStringLiteral("Cards File Save Error"), MsgButtons::Ok, MsgIcon::Stop);
    }
    return r.saved();
}

void TSpanishForm::SetCurrentFile(const QString& path, bool updateRecent)
{
    // Only the base name is stored, in the code page. The title reads "<program title> - <base
    // name>".
    study_.store.CardFileName = baseNameOf(toCp(path));
    setWindowTitle(QStringLiteral("%1 - %2").arg(titleOf(study_.ProgramLang), fromCp(study_.store.CardFileName)));
    // When the current file is not recorded, as with a new or missing file, the most recent entry
    // is shown as item &0 so it stays reachable. RebuildRecentMenu hides it again.
    if (!updateRecent) {
        const QString name = fromCp(recent(0));
        mnuFile[0]->setText(QStringLiteral("&0 %1").arg(name));
        mnuFile[0]->setVisible(!name.isEmpty());
        return;
    }
    addRecent(study_.Account, study_.ProgramLang, study_.store.CardFileName);
    RebuildRecentMenu();
}

void TSpanishForm::RebuildRecentMenu()
{
    mnuFile[0]->setVisible(false);
    // Items 1 to 8 show entries 1 to 8 as "&1 name" and so on. Empty entries are hidden.
    for (int i = 1; i < 9; ++i) {
        const QString name = fromCp(recent(i));
        mnuFile[static_cast<size_t>(i)]->setText(QStringLiteral("&%1 %2").arg(i).arg(name));
        mnuFile[static_cast<size_t>(i)]->setVisible(!name.isEmpty());
    }
}

bool TSpanishForm::askSaveChanges(bool always)
{
    // With always false and nothing dirty, nothing is asked. The result is false only on Cancel,
    // or when saving fails and the user declines to go on.
    if (!always && !study_.store.CardsDirty && !study_.StatsDirty)
        return true;
    const MsgResult r = dialogs().message(this, saveQuestion(study_.store.CardFileName), QStringLiteral("Confirm"),
                                          MsgButtons::YesNoCancel, MsgIcon::Question);
    if (r == MsgResult::Cancel)
        return false;
    if (r == MsgResult::Yes)
        return saveCardsAndStats();
    return true;
}

bool TSpanishForm::saveCardsAndStats(bool closing)
{
    // An account without the right to save card files skips that write silently.
    const bool cards = !study_.maySaveCardFile() || WriteCardFile(pathText(study_.currentCardPath()));
    // The statistics are saved even if the card file failed, so each failure shows its own
    // message.
    const bool stats = SaveStats();
    // If the cards saved but the statistics failed, goOnWithoutSaving decides. Only Yes there lets
    // the caller go on.
    return (cards && stats) || goOnWithoutSaving(closing);
}

bool TSpanishForm::goOnWithoutSaving(bool closing)
{
    const QString text = closing ? QStringLiteral("Your changes have not been saved; they are kept while Quillory "
                                                  "stays open.\n\nClose Quillory without saving them?")
                                 : QStringLiteral("Your changes have not been saved; they are kept while you "
                                                  "stay here.\n\nGo on without saving them?");
    // Only an explicit Yes returns true; every other answer keeps the caller from going on.
    return dialogs().message(this, text, QStringLiteral("Warning"), MsgButtons::NoYes, MsgIcon::Exclamation) ==
           MsgResult::Yes;
}

void TSpanishForm::FileNew1Execute()
{
    // Settings are packed before the question, so they are kept whatever the answer.
    PackSettings();
    if (!askSaveChanges())
        return;
    study_.ActiveLists = 1;
    study_.store.Cards.clear();
    study_.store.LastCardNo = 0;
    RebuildActiveLists();
    // The new file is named UnNamed in the CardList folder and is not added to the recent list.
    SetCurrentFile(cardPathText("UnNamed"), false);
    study_.store.ListNames = defaultListNames();
    UpdateStatus(false);
}

void TSpanishForm::FileOpen1Execute()
{
    FileRequest request;
    request.title = QStringLiteral("Open File");
    request.folder = cardListFolder();
    request.fileName = fromCp(study_.store.CardFileName);
    request.filters = {QLatin1String(kCardFilters[0]), QLatin1String(kCardFilters[1])};
    request.defaultSuffix = QStringLiteral("qlc");
    // The assistants are hidden while the file dialog is open and restored after it.
    assistants_.AgentsHideAll();
    const QString chosen = dialogs().openFile(this, request);
    assistants_.AgentsRestore();
    // A cancelled dialog returns before anything is packed or asked.
    if (chosen.isEmpty())
        return;
    PackSettings();
    if (!askSaveChanges())
        return;
    // Statistics load only if the card file read, and they load for the current account.
    if (ReadCardFile(chosen))
        LoadStats(study_.CurrentAccount);
}

void TSpanishForm::mnuSaveClick()
{
    PackSettings();
    const bool cards = WriteCardFile(QString::fromStdString(study_.currentCardPath().string()));
    const bool stats = SaveStats();
    // When both saves fail, one combined message follows the two individual ones. When only one
    // save succeeds, the message names just that one.
    if (!cards && !stats) {
        dialogs().message(this, nothingSaved(fromCp(study_.store.CardFileName)), QStringLiteral("Card File Save Error"),
                          MsgButtons::Ok, MsgIcon::Stop);
        return;
    }
    QString text;
    if (cards)
        text = QStringLiteral("Card File Saved: %1 \n\r").arg(fromCp(study_.store.CardFileName));
    if (stats)
        text += QStringLiteral("User Statistics File Saved");
    dialogs().message(this, text, QStringLiteral("File Saved"), MsgButtons::Ok, MsgIcon::Information);
}

void TSpanishForm::FileSaveAsExecute()
{
    FileRequest request;
    request.title = QStringLiteral("Save File");
    request.folder = cardListFolder();
    request.fileName = fromCp(study_.store.CardFileName);
    request.filters = {QLatin1String(kCardFilters[0]), QLatin1String(kCardFilters[1])};
    request.defaultSuffix = QStringLiteral("qlc");
    assistants_.AgentsHideAll();
    const QString chosen = dialogs().saveFile(this, request);
    assistants_.AgentsRestore();
    // Settings are packed even when the dialog was cancelled.
    PackSettings();
    if (chosen.isEmpty())
        return;
    // Statistics save only after the card file saved under the new name.
    if (WriteCardFile(chosen))
        SaveStats();
}

void TSpanishForm::ReOpenFile(int entry)
{
    PackSettings();
    if (!askSaveChanges())
        return;
    // Event sound 0 plays before the file is read.
    PlayEventSound(0);
    const std::string name = recent(entry);
    int error = 0;
    if (ReadCardFile(cardPathText(name), &error)) {
        LoadStats(study_.CurrentAccount);
    } else if (error == 1) {
        removeRecent(study_.Account, study_.ProgramLang, entry);
        RebuildRecentMenu();
    }
}

// ---------------------------------------------------------------- accounts and statistics

DrillSettings TSpanishForm::currentSettings() const
{
    // Starts from the settings last applied, then overlays the Corrections default button, the
    // card settings box and each page. A later source overwrites any field it shares with an
    // earlier one.
    DrillSettings s = settings_;
    if (ErrorBox) {
        const int b = ErrorBox->defaultButton();
        // A button index of 1 sets rbWrong alone. An index outside 0 to 2 clears all three.
        s.rbCorrect = b == 0;
        s.rbWrong = b == 1;
        s.rbSkip = b == 2;
    }
    if (SetBox)
        SetBox->readInto(s);
    for (const StudyPage* page : pages_)
        page->readInto(s);
    return s;
}

void TSpanishForm::applySettings(const DrillSettings& s)
{
    settings_ = s;
    if (ErrorBox)
        ErrorBox->setDefaultButton(s.rbWrong ? 1 : s.rbSkip ? 2 : 0);
    if (SetBox)
        SetBox->apply(s);
    for (StudyPage* page : pages_)
        page->apply(s);
    // The side boxes changed without their signals: name the sides again.
    ApplyLanguageNames();
}

void TSpanishForm::PackSettings()
{
    // With no account open (CurrentAccount below 0), nothing is packed or written.
    if (study_.CurrentAccount < 0)
        return;
    settings_ = currentSettings();
    packSettings(settings_, study_.Account);
    // The packed record is written to the accounts file at once.
    study_.Accounts.write(study_.CurrentAccount, study_.Account);
}

bool TSpanishForm::LoadStats(int account)
{
    // Each page drops its current card before the statistics change under it.
    for (StudyPage* page : pages_)
        page->resetCard();
    const StatsLoadStatus status = study_.loadStats(account);
    // ShortHeader returns false without rebuilding anything. Other results that are not Loaded
    // still rebuild the lists and status, then return false.
    if (status == StatsLoadStatus::ShortHeader)
        return false;
    RebuildActiveLists();
    // PageControl1Change is called directly so the current page checks its card.
    // UpdateStatus(true) then resets the counters.
    PageControl1Change();
    UpdateStatus(true);
    return status == StatsLoadStatus::Loaded;
}

bool TSpanishForm::SaveStats()
{
    const SaveResult r = study_.saveStats();
    if (r.saved()) {
        PlayEventSound(1);
    } else {
        dialogs().message(this,
                          saveFailure(fromCp(study_.store.CardFileName), QStringLiteral("user statistics file"),
                                      pathText(r.path), r.error),
                          QStringLiteral("User File Save Error"), MsgButtons::Ok, MsgIcon::Stop);
    }
    return r.saved();
}

void TSpanishForm::OpenAccount(int n)
{
    // The account is selected and its assistants, menus and settings applied before any file is
    // read.
    study_.useAccount(n);
    ApplyAccount();
    PlayEventSound(0);
    const std::string first = recent(0);
    // Only the account's most recent file is read, and its statistics load only if the read
    // succeeds.
    if (!first.empty() && ReadCardFile(cardPathText(first)))
        LoadStats(n);
    if (!isVisible())
        show();
}

void TSpanishForm::loadAccountAssistants()
{
    if (!assistants_.available())
        return;
    assistants_.AgentUnload(0, true);
    assistants_.AgentUnload(1, true);
    const AccountRecord& rec = study_.Account;
    AssistantSlot* assistant[2] = {&assistants_.slot(0), &assistants_.slot(1)};
    assistants_.AgentLoad(0, fromField(rec.AgentFile0));
    // Speed and pitch are both clamped into kAgentMinSpeed to kAgentMaxSpeed.
    assistant[0]->speed = qBound(kAgentMinSpeed, rec.AgentSpeed0, kAgentMaxSpeed);
    assistant[0]->pitch = qBound(kAgentMinSpeed, rec.AgentPitch0, kAgentMaxSpeed);
    assistants_.AgentLoad(1, fromField(rec.AgentFile1));
    assistant[1]->speed = qBound(kAgentMinSpeed, rec.AgentSpeed1, kAgentMaxSpeed);
    assistant[1]->pitch = qBound(kAgentMinSpeed, rec.AgentPitch1, kAgentMaxSpeed);
}

int TSpanishForm::assistantLanguage(int assistant) const
{
    return assistant == 0 ? study_.store.Side1Lang : study_.store.Side2Lang;
}

void TSpanishForm::SetAssistantLanguages()
{
    // Without a speech server nothing is set. Assistant 0 speaks side 1 and assistant 1 speaks
    // side 2.
    if (!assistants_.server())
        return;
    for (int a = 0; a < 2; ++a) {
        AssistantSlot& s = assistants_.slot(a);
        if (!agentLoaded(s.state))
            continue;
        const int lang = a == 0 ? study_.store.Side1Lang : study_.store.Side2Lang;
        // A side language that isLang rejects falls back to entry 0 of kLangWindowsId. The
        // server's answer is kept in sideLanguageSet.
        s.sideLanguageSet = assistants_.server()->setLanguageID(s.characterId, kLangWindowsId[isLang(lang) ? lang : 0]);
    }
}

void TSpanishForm::ApplyAccount()
{
    loadAccountAssistants();
    SetSpeechControlsUsable(assistants_.AgentsUsable());
    // Accounts that may not edit cards lose New, Save As, Folders and Add Cards, and the list
    // window is named List Viewer.
    const bool edit = study_.mayEditCards();
    for (QAction* a : {mnuNewFile, mnuSaveAs, mnuFolders, mnuAddCard})
        a->setVisible(edit);
    mnuListMaker->setText(edit ? QStringLiteral("List Maker") : QStringLiteral("List Viewer"));
    const int n = study_.CurrentAccount;
    // Account 0 holds the new-user settings and account 1 is opened as Administrator. Both see the
    // Administrator menu. Only account 1 sees New User Settings and Modify User Accounts; only
    // account 0 sees Open Administrator Account.
    mnuSuper->menuAction()->setVisible(n == 0 || n == 1);
    mnuRestoreDef->setVisible(n == 0 || n == 1);
    mnuOpenDefault->setVisible(n == 1);
    mnuUserOptions->setVisible(n == 1);
    mnuOpenAdmin->setVisible(n == 0);
    applySettings(unpackSettings(study_.Account));
    PageControl1->setCurrentIndex(PageFC);
}

void TSpanishForm::mnuOpenDefaultClick()
{
    const MsgResult r = dialogs().message(
        this,
        QStringLiteral("This opens an account for New User Settings.\nWhen a new user is created his account will\n"
                       "be identical to this account except for the\npassword. The password in this account is the\n"
                       "Creation password that users must enter when\ncreating their own account.\n\n"
                       "Do you want to continue?"),
        QStringLiteral("New Account Settings"), MsgButtons::YesNo, MsgIcon::Exclamation);
    if (r != MsgResult::Yes)
        return;
    PackSettings();
    // The open account's settings and statistics are kept before switching. A failed save asks
    // whether to go on anyway.
    if (!SaveStats() && !goOnWithoutSaving(false))
        return;
    OpenAccount(0);
}

void TSpanishForm::mnuOpenAdminClick()
{
    PackSettings();
    if (!SaveStats() && !goOnWithoutSaving(false))
        return;
    OpenAccount(1);
}

void TSpanishForm::restoreFactoryAccount(int record)
{
    // The open account is written first, so the accounts file is up to date before writeFactory
    // runs. writeFactory gets 1 for record 0 and 2 for record 1.
    study_.Accounts.write(study_.CurrentAccount, study_.Account);
    study_.Accounts.writeFactory(record == 0 ? 1 : 2);
    // If another account is open, it is just read back and the screen does not change. Only when
    // the restored account is the open one are its settings applied and the recent menu rebuilt.
    if (study_.CurrentAccount != record) {
        study_.Accounts.read(study_.CurrentAccount, study_.Account);
        return;
    }
    study_.Accounts.read(record, study_.Account);
    applySettings(unpackSettings(study_.Account));
    RebuildRecentMenu();
}

void TSpanishForm::mnuRestoreDefClick()
{
    const MsgResult r = dialogs().message(
        this,
        QStringLiteral("This will remove all settings in\nthe Default settings account and\nrestore the Factory "
                       "settings.\n\nDo you want to continue?"),
        QStringLiteral("Restore Factory Settings"), MsgButtons::YesNo, MsgIcon::Exclamation);
    if (r == MsgResult::Yes)
        restoreFactoryAccount(0);
}

void TSpanishForm::mnuRestoreAdminClick()
{
    const MsgResult r = dialogs().message(
        this,
        QStringLiteral("This will remove all settings in\nthe Administrator account and\nrestore the Factory "
                       "settings.\n\nDo you want to continue?"),
        QStringLiteral("Restore Factory Settings"), MsgButtons::YesNo, MsgIcon::Exclamation);
    if (r == MsgResult::Yes)
        restoreFactoryAccount(1);
}

// ---------------------------------------------------------------- pages, status bar, languages

int TSpanishForm::currentSlot(int drill) const
{
    switch (drill) {
    // The side box index is added to the drill's base slot. Flash with its second side chosen
    // gives SlotFlash + 1.
    case DrillUnScramble: return SlotUnScramble + indexOf(Un->cbUnSide);
    case DrillPopUp: return SlotPopUp + indexOf(PopUp->cbUpSide);
    case DrillFlash: return SlotFlash + indexOf(Flash->cbFcSide);
    default: return SlotConj + indexOf(Conj->cbVbSide);
    }
}

void TSpanishForm::RebuildActiveLists()
{
    const DrillSettings s = currentSettings();
    // The sides are passed in drill order: UnScramble, PopUp, Flash, Conjugation.
    const std::array<int, 4> sides = {s.cbUnSide, s.cbUpSide, s.cbFcSide, s.cbVbSide};
    rebuildActiveLists(study_.store, study_.ActiveLists, sides, s.knownRule(), study_.active);
    for (StudyPage* page : pages_)
        page->candidatesRebuilt();
}

void TSpanishForm::UpdateStatus(bool reset)
{
    const int page = PageControl1->currentIndex();
    // Pages 0 to 2 are puzzle pages, and UpdatePuzzleStatus fills their panels.
    if (page < PageUn)
        return;
    if (reset)
        study_.counters.reset();
    // Page 5, Flash, gives drill 2.
    const int drill = page - PageUn; // pages 3-6 hold the drills in Drill order
    const int slot = currentSlot(drill);
    const Counters& c = study_.counters;
    const int questions = c.questions[static_cast<size_t>(slot)];
    const int correct = c.correct[static_cast<size_t>(slot)];
    // 7 correct out of 9 shows 77.8. With no questions it shows 0.0 instead of dividing by zero.
    const double percent = questions > 0 ? correct * 100.0 / questions : 0.0;
    // Any question asked in the current slot marks the cards as changed.
    if (questions > 0)
        study_.store.CardsDirty = true;
    StatusPanels[1]->setText(QString::asprintf("Questions: %3i", questions));
    StatusPanels[2]->setText(QString::asprintf("Correct: %3i", correct));
    StatusPanels[3]->setText(QString::asprintf("PerCent: %4.1f", percent));
    StatusPanels[4]->setText(
        QString::asprintf("Cards: %4i", static_cast<int>(study_.active.drill[static_cast<size_t>(drill)].size())));
    StatusPanels[5]->setText(QString::asprintf("Know: %4i", study_.active.known[static_cast<size_t>(slot)]));
}

void TSpanishForm::UpdatePuzzleStatus(int tries, int correct, const QString& puzzleName)
{
    // 3 out of 4 shows 75.0, and no tries shows 0.0.
    const double percent = tries > 0 ? correct * 100.0 / tries : 0.0;
    StatusPanels[1]->setText(QString::asprintf("Questions: %3i", tries));
    StatusPanels[2]->setText(QString::asprintf("Correct: %3i", correct));
    StatusPanels[3]->setText(QString::asprintf("PerCent: %4.1f", percent));
    StatusPanels[4]->setText(QString::asprintf("Cards: %4i", static_cast<int>(study_.active.all.size())));
    StatusPanels[5]->setText(puzzleName);
}

QString TSpanishForm::statusPanel(int i) const { return StatusPanels[static_cast<size_t>(i)]->text(); }

void TSpanishForm::AgentsBesideDialog(QWidget* dialog)
{
    assistants_.AgentsBesideDialog(dialog);
}

StudyPage* TSpanishForm::pageAt(int index) const
{
    switch (index) {
    case PageWS: return Puzzles;
    case PageUn: return Un;
    case PageGR: return PopUp;
    case PageFC: return Flash;
    case PageCJ: return Conj;
    default: return nullptr;
    }
}

void TSpanishForm::PageControl1Change()
{
    CurrentPage = PageControl1->currentIndex();
    // The assistants stop and step clear of the new page's controls.
    for (int a = 0; a < 2; ++a)
        if (agentLoaded(assistants_.slot(a).state))
            assistants_.stop(a);
    assistants_.AgentsToMainWindow();
    switch (CurrentPage) {
    case PageWS:
    case PageCC:
    // Puzzle pages hide the pop-up button and leave the status panels alone.
    case PageM: mnuPopUpAction->setVisible(false); break;
    case PageGR:
        UpdateStatus(false);
        mnuPopUpAction->setVisible(false);
        break;
    default:
        UpdateStatus(false);
        mnuPopUpAction->setVisible(true);
        // Cards are checked only after start-up, so pages do not check them during construction or
        // the log-in.
        if (!started_)
            break;
        if (StudyPage* page = pageAt(CurrentPage))
            page->ValidateCurrentCard();
        break;
    }
}

void TSpanishForm::mnuPopUpClick()
{
    QMenu* menu = nullptr;
    switch (PageControl1->currentIndex()) {
    case PageUn: menu = Un->mnuPopUpUn; break;
    case PageFC: menu = Flash->mnuPopUpFC; break;
    case PageCJ: menu = Conj->mnuPopUpVb; break;
    default: return;
    }
    // The menu opens at a fixed offset of 224 by 75 from the window's position.
    menu->popup(QPoint(x() + 224, y() + 75));
}

void TSpanishForm::ApplyLanguageNames()
{
    const CardStore& st = study_.store;
    for (QComboBox* box : {Puzzles->cbWSSide, Puzzles->cbCCSide, Un->cbUnSide, PopUp->cbUpSide, Flash->cbFcSide, Conj->cbVbSide}) {
        // Signals are blocked while the texts change, and the chosen index is put back, so no
        // side-change handler runs.
        const QSignalBlocker block(box);
        const int keep = box->currentIndex();
        box->setItemText(0, langText(st.Side1Lang));
        box->setItemText(1, langText(st.Side2Lang));
        box->setCurrentIndex(keep);
    }
    auto langs = [&st](const QComboBox* box) {
        // Returns the pair (front, other). Index 0 in a side box means side 1 is in front.
        const bool first1 = indexOf(box) == 0;
        return std::pair{first1 ? st.Side1Lang : st.Side2Lang, first1 ? st.Side2Lang : st.Side1Lang};
    };
    auto speak = [](int lang) { return QStringLiteral("Speak %1").arg(langText(lang)); };

    const auto [unF, unO] = langs(Un->cbUnSide);
    Un->mnuUnSpkEng->setText(speak(unF));
    Un->mnuUnSpkSpn->setText(speak(unO));
    const auto [fcF, fcO] = langs(Flash->cbFcSide);
    Flash->LabFCSide1->setText(langText(fcF));
    Flash->LabFCSide2->setText(langText(fcO));
    Flash->mnuFCSpkEng->setText(speak(fcF));
    Flash->mnuFCSpkSpn->setText(speak(fcO));
    const auto [vbF, vbO] = langs(Conj->cbVbSide);
    // On the conjugation page, labVbEng shows the other language and labVbSpn shows the front one.
    Conj->labVbEng->setText(langText(vbO));
    Conj->labVbSpn->setText(langText(vbF));
    Conj->mnuVbSpkSpn->setText(speak(vbF));
    Conj->mnuVbSpkEng->setText(speak(vbO));
}

void TSpanishForm::SetSpeechControlsUsable(bool usable)
{
    // Before disabling, the three Flash speech boxes go back to their first entry.
    if (!usable) {
        Flash->cbFcText->setCurrentIndex(0);
        Flash->cbFcEngSpk->setCurrentIndex(0);
        Flash->cbFcSpnSpk->setCurrentIndex(0);
    }
    for (QWidget* w : {static_cast<QWidget*>(Flash->cbFcText), static_cast<QWidget*>(Flash->cbFcEngSpk),
                       static_cast<QWidget*>(Flash->cbFcSpnSpk), static_cast<QWidget*>(Flash->btnFcSpeak)})
        w->setEnabled(usable);
    Flash->mnuFCSpkEng->setEnabled(usable);
    Flash->mnuFCSpkSpn->setEnabled(usable);
}

void TSpanishForm::mnuSetLanguage()
{
    dialogs().exec(LangBox);
    assistants_.AgentsToMainWindow();
}

// ---------------------------------------------------------------- other windows

void TSpanishForm::mnuFoldersClick()
{
    dialogs().exec(FolderBox);
    assistants_.AgentsToMainWindow();
}

void TSpanishForm::mnuAboutClick()
{
    dialogs().exec(AboutBox);
    assistants_.AgentsToMainWindow();
}

// ---------------------------------------------------------------- accounts

void TSpanishForm::mnuSwitchUserClick()
{
    // The account's settings are kept before another account may take over.
    PackSettings();
    UserBox->runSwitchUser();
    assistants_.AgentsToMainWindow();
}

void TSpanishForm::mnuAddUserClick()
{
    dialogs().exec(NewUserBox);
    assistants_.AgentsToMainWindow();
}

void TSpanishForm::mnuPassWdClick()
{
    dialogs().exec(PassWdBox);
    assistants_.AgentsToMainWindow();
}

void TSpanishForm::mnuUserOptionsClick()
{
    // Accounts other than the Administrator get nothing from this command.
    if (!study_.isAdministrator())
        return;
    dialogs().exec(ModUser);
    assistants_.AgentsToMainWindow();
}

void TSpanishForm::mnuReportClick()
{
    if (study_.CurrentAccount < 0)
        return;
    ReptBox->run();
    assistants_.AgentsToMainWindow();
}

// ---------------------------------------------------------------- cards and lists

uint32_t TSpanishForm::currentCardNo() const
{
    int card = -1;
    switch (PageControl1->currentIndex()) {
    case PageUn: card = Un->current(); break;
    case PageGR: card = PopUp->current(); break;
    case PageFC: card = Flash->current(); break;
    case PageCJ: card = Conj->current(); break;
    default: break;
    }
    // A card index out of range, or a page with no drill, gives card number 0.
    return card >= 0 && card < study_.store.cardCount() ? study_.store.Cards[static_cast<size_t>(card)].CardNo : 0;
}

void TSpanishForm::cardsChanged()
{
    // After any change to cards or lists, the candidates are rebuilt, each page checks its card,
    // and the status is refreshed without a reset.
    RebuildActiveLists();
    for (StudyPage* page : pages_)
        page->ValidateCurrentCard();
    UpdateStatus(false);
}

void TSpanishForm::runListMaker(int page, uint32_t cardNo)
{
    if (study_.CurrentAccount < 0)
        return;
    // The changes are picked up through cardsChanged after ListMaker returns.
    ListMaker->run(page, cardNo);
    assistants_.AgentsToMainWindow();
    cardsChanged();
}

void TSpanishForm::mnuModifyCardClick() { runListMaker(kPageModify, currentCardNo()); }

void TSpanishForm::mnuAddCardClick()
{
    if (study_.CurrentAccount < 0)
        return;
    dialogs().message(this,
                      QStringLiteral("            Instructions For Adding New Cards\n\n"
                                     "1.  Click \"New\" to start \"Create Card\" mode: the boxes are cleared\n"
                                     "     and the page tab reads \"Create Card\".\n"
                                     "2.  Enter the new card: both sides, and its clue, attributes and lists.\n"
                                     "3.  Click \"New\" to store the card and begin the next one,\n"
                                     "4.  or click \"Create\" to store the card and end \"Create Card\" mode.\n"
                                     "5.  Click \"Cancel\" to discard a card that you do not want to store.\n"
                                     "6.  \"Cancel\" also ends \"Create Card\" mode when you are done."),
                      QStringLiteral("Add New Cards"), MsgButtons::Ok, MsgIcon::Information);
    runListMaker(kPageModify, currentCardNo());
}

void TSpanishForm::mnuListMakerClick() { runListMaker(kPageInfinitives, 0); }

void TSpanishForm::mnuActivateListClick()
{
    if (study_.CurrentAccount < 0)
        return;
    // The list dialog counts duplicates between neighbours in side-1 order.
    sortBySide1(study_.store.Cards);
    dialogs().exec(GrpNameBox);
    // The cards go back to card-number order once the dialog closes.
    sortByCardNo(study_.store.Cards);
    assistants_.AgentsToMainWindow();
    cardsChanged();
}

void TSpanishForm::mnuTipsClick()
{
    UserBox->runTips();
    assistants_.AgentsToMainWindow();
}

void TSpanishForm::setHomePage(const QString& address)
{
    // The address is trimmed, so an empty or blank address hides the menu item.
    HomePage = address.trimmed();
    mnuHomePage->setVisible(!HomePage.isEmpty());
}

void TSpanishForm::mnuHomePageClick()
{
    if (HomePage.isEmpty())
        return;
    // fromUserInput turns a bare address into a URL. On success panel 0 says so; on failure panel
    // 0 is cleared and a warning shows.
    if (dialogs().openExternal(QUrl::fromUserInput(HomePage))) {
        StatusPanels[0]->setText(QStringLiteral("Home page opened in the web browser"));
        return;
    }
    StatusPanels[0]->clear();
    dialogs().message(this,
                      QStringLiteral("The home page could not be opened:\n%1\n\nNo web browser answered; "
                                     "the address can be typed into one.")
                          .arg(HomePage),
                      QStringLiteral("Warning"), MsgButtons::Ok, MsgIcon::Exclamation);
}

void TSpanishForm::PlayEventSound(int slot)
{
    // Slots outside 0 to kSoundSlotCount - 1 are ignored, and so is any call made with no account
    // open.
    if (slot >= 0 && slot < kSoundSlotCount && study_.CurrentAccount >= 0)
        PlaySoundFile(fieldText(study_.Account.SoundNames[slot]));
}

void TSpanishForm::Rewards(int slot, bool animate)
{
    const Counters& c = study_.counters;
    // rewardsFor works from the slot's correct and question counts and rewardMemory_. Its sounds
    // always play, but its animations play only when assistant 0 is loaded.
    const ql::Rewards r = rewardsFor(c.correct[static_cast<size_t>(slot)], c.questions[static_cast<size_t>(slot)],
                                     rewardMemory_, animate);
    for (int sound : r.sounds)
        PlayEventSound(sound);
    if (agentLoaded(assistants_.slot(0).state))
        for (const std::string& animation : r.animations)
            assistants_.play(0, QString::fromStdString(animation));
}

void TSpanishForm::askResetKnown(QWidget* parent, int slot)
{
    const MsgResult r = dialogs().message(
        parent,
        QStringLiteral("Click on [ Yes ] to remove all correct\r\nresponses for all cards for this side.\r\n\n"
                       "This also removes these cards from the \r\n\"Known List\" for this activity."),
        QStringLiteral("Confirm"), MsgButtons::YesNoCancel, MsgIcon::Question);
    if (r != MsgResult::Yes)
        return;
    // Only an explicit Yes resets the slot. The statistics are then marked dirty and the candidate
    // lists and status rebuilt.
    resetKnown(study_.store, study_.counters, slot);
    study_.StatsDirty = true;
    RebuildActiveLists();
    UpdateStatus(false);
}

void TSpanishForm::askReenableSlot(QWidget* parent, int slot)
{
    const MsgResult r = dialogs().message(
        parent, QStringLiteral("Click on [ Yes ] to reenable all\r\ndisabled cards for this side.\r\n"),
        QStringLiteral("Confirm"), MsgButtons::YesNoCancel, MsgIcon::Question);
    if (r != MsgResult::Yes)
        return;
    reenableSlot(study_.store, slot);
    study_.StatsDirty = true;
    RebuildActiveLists();
    UpdateStatus(false);
}

void TSpanishForm::showCardSettings(int page)
{
    int lang = study_.store.Side1Lang;
    const int current = PageControl1->currentIndex();
    // The side box comes from the current page. Any page other than UnScramble or PopUp uses the
    // Flash box.
    const QComboBox* sideBox = current == PageUn ? Un->cbUnSide : current == PageGR ? PopUp->cbUpSide : Flash->cbFcSide;
    if (indexOf(sideBox) == 1)
        lang = study_.store.Side2Lang;
    SetBox->setFrontLanguage(lang);
    // Tab 0 of the box holds the Known settings and tab 1 the Conjugation settings.
    SetBox->PageControl1->setCurrentIndex(page);
    dialogs().exec(SetBox);
    assistants_.AgentsToMainWindow();
}

void TSpanishForm::btnSetupKnownClick() { showCardSettings(0); }
void TSpanishForm::btnSetConjClick() { showCardSettings(1); }

void TSpanishForm::mnuSoundsClick()
{
    dialogs().exec(SoundsBox);
    assistants_.AgentsToMainWindow();
}

void TSpanishForm::mnuAgentOptionsClick()
{
    dialogs().exec(AgentBox);
    // After the dialog closes, the assistants are restored and then moved back to the main window.
    assistants_.AgentsRestore();
    assistants_.AgentsToMainWindow();
}

} // namespace ql

/*
 * Runs the modal list viewer, which sets cards read from a source file or imported from text
 * beside the cards of the open study file, and lets the user look through, search and speak them.
 * The source pages each show rows of `source` in Grid 0 to kPageLists, and the last of them shows
 * a chosen list. Grids 5 and 6 show the open file whole or one chosen list, and a Modify page
 * holds the card editor, whose controls mirror `editor`. While the counter filling_ is raised, the
 * signal handlers for tabs, combos, grids and edit boxes do nothing, so each refill runs its
 * follow-up steps itself. Handlers pass grid rows 1-based, with 0 meaning no row, and convert them
 * to 0-based model rows at the edges. run stores where to open, showEvent calls FormShow to fill
 * everything, and done sends closes through FormClose, which sorts the store back and empties the
 * card grids.
 */
#include "lists/TListMaker.h"

#include "data/StudyHost.h"
#include "lists/CardRows.h"
#include "lists/GridModels.h"
#include "lists/TGrpNameBox.h"
#include "lists/TextImport.h"
#include "lists/ViewerTexts.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Text.h"
#include "speech/Assistants.h"
#include "speech/SpeechText.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace ql {

namespace {

// Converts the name from langName into a QString as Latin-1, passing an explicit length so the
// string_view need not end in a null.
QString langText(int lang)
{
    const std::string_view name = langName(lang);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// Copies one computed ButtonState onto a push button; the hint serves as both tooltip and
// status-bar tip, so the two never differ.
void applyButton(QPushButton* button, const ButtonState& state)
{
    button->setText(QString::fromStdString(state.caption));
    const QString hint = QString::fromStdString(state.hint);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    button->setVisible(state.visible);
    button->setEnabled(state.enabled);
}

// The editor's sixteen boxes of the attribute word, in bit order: caption,
// object name, hint.
struct AttrBox {
    const char* name;
    const char* caption;
    const char* hint;
};
// Indexed by bit number: entry n describes the check box for bit n of CardFields::attrWord, so
// showFields and fields walk bits 0 to 15 with the same index. From bit 8 on, even bits belong to
// the side-1 Disabled box and odd bits to the side-2 one.
constexpr std::array<AttrBox, 16> kAttrBoxes = {{
    {"FemCkBox", "Feminine", "Uses Feminine Form"},
    {"MasCkBox", "Masculine", "Uses Masculine Form"},
    {"FamCkBox", "Familiar", "Uses Familiar Form"},
    {"ForCkBox", "Formal", "Uses Formal Form"},
    {"SinCkBox", "Singular", "Uses Singular Form"},
    {"PluCkBox", "Plural", "Uses Plural Form"},
    {"ImpCkBox", "Imply Pronoun", "Pronoun is Implied"},
    {"VerCkBox", "Infinitive Form", "This Word is an Infinitive"},
    {"CheckBox84", "UnScramble", "UnScramble Will Not Use This Card"},
    {"CheckBox85", "UnScramble", "UnScramble Will Not Use This Card"},
    {"CheckBox81", "PopUp", "PopUp Will Not Use This Card"},
    {"CheckBox86", "PopUp", "PopUp Will Not Use This Card"},
    {"CheckBox83", "Flash Card", "Flash Card Will Not Use This Card"},
    {"CheckBox87", "Flash Card", "Flash Card Will Not Use This Card"},
    {"CheckBox82", "Conjugation", "Conjugation Will Not Use This Card"},
    {"CheckBox88", "Conjugation", "Conjugation Will Not Use This Card"},
}};

// List boxes with an index below this go into the shared All Users box and can be changed only
// when the editor allows card edits; the rest go into the personal box.
constexpr int kSharedLists = 24;
// Number of labels on the status bar; statusPanels returns one text for each.
constexpr int kStatusPanels = 9;

} // namespace

// ---------------------------------------------------------------- creation

TListMaker::TListMaker(StudyHost& host, TGrpNameBox& grpNameBox)
    : QDialog(&host.mainWindow()), editor(host.study(), source), host_(host), grpNameBox_(grpNameBox)
{
    setObjectName(QStringLiteral("ListMaker"));
    setWindowTitle(QStringLiteral("List Viewer"));
    setModal(true);

    // One popup menu serves every grid and both word boxes; each context-menu handler first
    // records what was under the cursor in speakGrid_, speakRow_, speakColumn_ and speakBox_, and
    // the Speak items read that record.
    LMPopUp = new QMenu(this);
    LMPopUp->setObjectName(QStringLiteral("LMPopUp"));
    // Adds one named action; without a hint the caption doubles as the tooltip, while the status
    // tip stays empty.
    auto add = [this](const char* name, const QString& text, const QString& hint = {}) {
        QAction* a = LMPopUp->addAction(text);
        a->setObjectName(QLatin1String(name));
        a->setStatusTip(hint);
        a->setToolTip(hint.isEmpty() ? text : hint);
        return a;
    };
    mnuSpeakOnce = add("mnuSpeakOnce", QStringLiteral("Speak Once"));
    mnuSpeakTwice = add("mnuSpeakTwice", QStringLiteral("Speak Twice"));
    LMPopUp->addSeparator();
    mnuListNames = add("mnuListNames", QStringLiteral("List Names"));
    mnuSaveFile = add("mnuSaveFile", QStringLiteral("Save File"), QStringLiteral("Save Current File"));
    mnuSaveFileAs = add("mnuSaveFileAs", QStringLiteral("Save File As"), QStringLiteral("ReName and Save File."));
    LMPopUp->addSeparator();
    mnuGuide = add("mnuGuide", QStringLiteral("User's Guide"));
    mnuWizard1 = add("mnuWizard1", QStringLiteral("Wizard #1"));
    mnuWizard2 = add("mnuWizard2", QStringLiteral("Wizard #2"));
    // The User's Guide and the guided tours are not part of the program yet.
    for (QAction* a : {mnuGuide, mnuWizard1, mnuWizard2})
        a->setEnabled(false);
    LMPopUp->addSeparator();
    mnuClose = add("mnuClose", QStringLiteral("Close"));
    connect(mnuSpeakOnce, &QAction::triggered, this, &TListMaker::mnuSpeakOnceClick);
    connect(mnuSpeakTwice, &QAction::triggered, this, &TListMaker::mnuSpeakTwiceClick);
    connect(mnuListNames, &QAction::triggered, this, &TListMaker::btnActListClick);
    // onSaveFile is an optional callback set from outside; when it is empty the item only
    // refreshes the status bar.
    connect(mnuSaveFile, &QAction::triggered, this, [this] {
        if (onSaveFile)
            onSaveFile();
        UpdateStatus();
    });
    connect(mnuSaveFileAs, &QAction::triggered, this, [this] {
        if (onSaveFileAs)
            onSaveFileAs();
        // Save As may rename the file, so the title, which carries the file name, is rebuilt after
        // the callback.
        setWindowTitle(fromCp(viewerCaption(editor.mayEditCards(), host_.study().store.CardFileName)));
        UpdateStatus();
    });
    connect(mnuClose, &QAction::triggered, this, &QDialog::accept);

    // The Modify tab is added after the source pages, so its tab index is one past the last source
    // page.
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    createSourcePages();
    auto* modify = new QWidget(PageControl1);
    modify->setObjectName(QStringLiteral("tsModify"));
    createEditorPage(modify);
    PageControl1->addTab(modify, QStringLiteral("Modify Card"));
    PageControl2 = new QTabWidget(this);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    createCardPages();
    // Tab changes made while filling_ is raised are ignored; the code that switched the tab runs
    // the follow-up itself.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (!filling_)
            PageControl1Change();
    });
    connect(PageControl2, &QTabWidget::currentChanged, this, [this] {
        if (!filling_)
            PageControl2Change();
    });

    // The searches, each under its side.
    Search1Txt = controls::edit(this, "Search1Txt", kTextField - 1);
    Search2Txt = controls::edit(this, "Search2Txt", kTextField - 1);
    btnSearch1 = controls::button(this, "btnSearch1", QStringLiteral("Search"), QStringLiteral("Search For Text"));
    btnSearch2 = controls::button(this, "btnSearch2", QStringLiteral("Search"), QStringLiteral("Search For Text"));
    for (QLineEdit* e : {Search1Txt, Search2Txt}) {
        e->setToolTip(QStringLiteral("Enter Word to Find"));
        e->setStatusTip(e->toolTip());
    }
    connect(btnSearch1, &QPushButton::clicked, this, &TListMaker::btnSearch1Click);
    connect(btnSearch2, &QPushButton::clicked, this, &TListMaker::btnSearch2Click);
    // Editing the search text resets the search state, so the next Search starts over instead of
    // continuing from the last match.
    connect(Search1Txt, &QLineEdit::textChanged, this, [this] { sourceSearch_.reset(); });
    connect(Search2Txt, &QLineEdit::textChanged, this, [this] { cardSearch_.reset(); });
    connect(Search1Txt, &QLineEdit::returnPressed, this, &TListMaker::btnSearch1Click);
    connect(Search2Txt, &QLineEdit::returnPressed, this, &TListMaker::btnSearch2Click);

    // These five buttons change caption and meaning with the page, and UpdateButtons applies their
    // states; the captions set here are those of the source pages.
    btnNew = controls::button(this, "btnNew", QStringLiteral("Read"));
    btnRemove = controls::button(this, "btnRemove", QStringLiteral("Import"));
    btnRestore = controls::button(this, "btnRestore", QStringLiteral("Wizard #1"));
    btnModify = controls::button(this, "btnModify", QStringLiteral("Copy"));
    btnActivate = controls::button(this, "btnActivate", QStringLiteral("Into List"));
    btnClose = controls::button(this, "btnClose", QStringLiteral("Close"));
    btnHelp = controls::button(this, "btnHelp", QStringLiteral("Help"));
    btnActList = controls::button(this, "btnActList", QStringLiteral("List Names"),
                                  QStringLiteral("Open the Activate List Window"));
    btnWizard = controls::button(this, "btnWizard", QStringLiteral("Wizard #2"));
    // The User's Guide and the guided tours are not part of the program yet.
    btnHelp->setEnabled(false);
    btnWizard->setEnabled(false);
    connect(btnNew, &QPushButton::clicked, this, &TListMaker::btnNewClick);
    connect(btnRemove, &QPushButton::clicked, this, &TListMaker::btnRemoveClick);
    connect(btnRestore, &QPushButton::clicked, this, &TListMaker::btnRestoreClick);
    connect(btnModify, &QPushButton::clicked, this, &TListMaker::btnModifyClick);
    connect(btnActivate, &QPushButton::clicked, this, &TListMaker::btnActivateClick);
    connect(btnActList, &QPushButton::clicked, this, &TListMaker::btnActListClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    // Captions change with the page: each button is as wide as its widest one.
    auto widest = [](QPushButton* b, std::initializer_list<const char*> captions) {
        int w = 0;
        for (const char* c : captions)
            w = std::max(w, b->fontMetrics().horizontalAdvance(QLatin1String(c)));
        // The room around the text is taken from the current size hint: a hint of 80 px around a
        // 30 px caption leaves 50 px, and a widest caption of 45 px then gives a minimum width of
        // 95 px.
        b->setMinimumWidth(w + b->sizeHint().width() - b->fontMetrics().horizontalAdvance(b->text()));
    };
    widest(btnNew, {"Read", "New"});
    widest(btnRemove, {"Import", "Cancel", "Remove"});
    widest(btnRestore, {"Wizard #1", "Clear", "Restore"});
    widest(btnModify, {"Copy", "Create", "Modify"});
    widest(btnActivate, {"Into List", "Out of List", "Merge"});

    // The status bar's nine panels.
    auto* statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("StatusBar1"));
    statusBar->setSizeGripEnabled(false);
    // Designed width of each panel; controls::panelWidth gets each panel's minimum from this width
    // and the sample text beside it.
    const int widths[kStatusPanels] = {123, 82, 82, 77, 77, 110, 80, 70, 80};
    const QStringList widestText[kStatusPanels] = {
        {QStringLiteral("SpnEngMaster")}, {QStringLiteral("File: 10000")}, {QStringLiteral("List: 10000")},
        {QStringLiteral("Spn: 10000")},   {QStringLiteral("Eng: 10000")},  {QStringLiteral("SpnEngMaster")},
        {QStringLiteral("File: 10000")},  {QStringLiteral("List: 10000")}, {QStringLiteral("Infn: 10000")}};
    for (int i = 0; i < kStatusPanels; ++i) {
        auto* panel = new QLabel(statusBar);
        panel->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
        panel->setAlignment(Qt::AlignCenter);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setMinimumWidth(controls::panelWidth(panel, widths[i], widestText[i]));
        // Only panels 0 and 5 stretch, sharing spare width equally; the others keep their minimum.
        statusBar->addWidget(panel, i == 0 || i == 5 ? 1 : 0);
        Panels[static_cast<size_t>(i)] = panel;
    }

    // Left: the source pages or the editor, and the source search; right:
    // the open file and its search; the buttons below both.
    auto* search1 = new QWidget(this);
    search1->setObjectName(QStringLiteral("Search1Row"));
    auto* search1Layout = new QHBoxLayout(search1);
    search1Layout->setContentsMargins(0, 0, 0, 0);
    search1Layout->addWidget(Search1Txt, 1);
    search1Layout->addWidget(btnSearch1);
    // The row keeps its room while the editor's page hides it.
    QSizePolicy keep = search1->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    search1->setSizePolicy(keep);
    auto* search2 = new QHBoxLayout;
    search2->addWidget(Search2Txt, 1);
    search2->addWidget(btnSearch2);
    auto* left = new QVBoxLayout;
    left->addWidget(PageControl1, 1);
    left->addWidget(search1);
    auto* right = new QVBoxLayout;
    right->addWidget(PageControl2, 1);
    right->addLayout(search2);
    auto* sides = new QHBoxLayout;
    // The left side gets 11 parts of spare width to the right side's 8.
    sides->addLayout(left, 11);
    sides->addLayout(right, 8);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnNew, btnRemove, btnRestore, btnModify, btnActivate})
        buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton* b : {btnActList, btnClose, btnHelp, btnWizard})
        buttons->addWidget(b);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(6, 6, 6, 0);
    main->addLayout(sides, 1);
    main->addLayout(buttons);
    main->addWidget(statusBar);

    // Column widths depend on the grid fonts, so they are set only once all seven grids exist.
    sizeGridColumns();
    // Opens at 960 by 640 unless the layout needs more room.
    resize(QSize(960, 640).expandedTo(minimumSizeHint()));
}

TListMaker::~TListMaker()
{
    // The controls go after this window and may signal on their way out.
    for (QTableView* g : Grid) {
        g->viewport()->removeEventFilter(this);
        g->selectionModel()->disconnect(this);
    }
    for (QObject* sender : {static_cast<QObject*>(PageControl1), static_cast<QObject*>(PageControl2),
                            static_cast<QObject*>(cbList1), static_cast<QObject*>(cbList2),
                            static_cast<QObject*>(SpnWd), static_cast<QObject*>(EngWd), static_cast<QObject*>(Clue),
                            static_cast<QObject*>(Search1Txt)})
        sender->disconnect(this);
    for (QCheckBox* b : AttrBoxes)
        b->disconnect(this);
    for (QCheckBox* b : ListBoxes)
        b->disconnect(this);
    SpnWd->removeEventFilter(this);
    EngWd->removeEventFilter(this);
}

QTableView* TListMaker::makeGrid(int grid, QWidget* parent)
{
    // Builds one read-only, row-selecting table, files it in Grid under its number (0 to
    // kPageLists for the source pages, 5 and 6 for the open file) and sends its viewport's mouse
    // presses through eventFilter.
    auto* view = new QTableView(parent);
    view->setObjectName(QStringLiteral("Grid%1").arg(grid));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A source grid copies a range of rows; the grids of the open file select
    // one card (or a pair of duplicates, which the window selects itself).
    view->setSelectionMode(grid <= kPageLists ? QAbstractItemView::ContiguousSelection
                                              : QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setWordWrap(false);
    view->setCornerButtonEnabled(false);
    view->setTabKeyNavigation(false);
    view->verticalHeader()->hide();
    // Rows keep the fixed height that sizeGridColumns sets later.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* header = view->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setHighlightSections(false);
    // Header clicks neither sort nor select anything.
    header->setSectionsClickable(false);
    header->setMinimumSectionSize(4);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->viewport()->installEventFilter(this);
    // The right-click target is stored before the menu opens; a click outside any cell stores row
    // and column -1, which speakCell then ignores.
    connect(view, &QWidget::customContextMenuRequested, this, [this, grid, view](const QPoint& pos) {
        const QModelIndex index = view->indexAt(pos);
        speakGrid_ = grid;
        speakRow_ = index.isValid() ? index.row() : -1;
        speakColumn_ = index.isValid() ? index.column() : -1;
        // Clearing speakBox_ makes speakRemembered use the grid cell instead of a word box.
        speakBox_ = -1;
        LMPopUp->popup(view->viewport()->mapToGlobal(pos));
    });
    Grid[static_cast<size_t>(grid)] = view;
    return view;
}

void TListMaker::createSourcePages()
{
    // Pages are built in this order, so page index p, tab index p and Grid[p] all match; p ==
    // kPageLists is the list page, which gets the list combo and Copy List above its grid.
    const std::array<std::pair<const char*, const char*>, 5> pages = {{{"tbInfinitives", "Infinitives"},
                                                                       {"tsNouns", "Nouns"},
                                                                       {"tsMore", "More Cards"},
                                                                       {"tsPhrases", "Phrases"},
                                                                       {"lxLists", " Lists"}}};
    for (int p = 0; p <= kPageLists; ++p) {
        auto* page = new QWidget(PageControl1);
        page->setObjectName(QLatin1String(pages[static_cast<size_t>(p)].first));
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(2, 2, 2, 2);
        if (p == kPageLists) {
            cbList1 = controls::combo(page, "cbList1", {}, QStringLiteral("Select List Shown Below"));
            cbList1->setStatusTip(cbList1->toolTip());
            cbList1->setMinimumContentsLength(16);
            cbList1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            cbList1->setMaxVisibleItems(18);
            btnCopyList = controls::button(page, "btnCopyList", QStringLiteral("Copy List"),
                                           QStringLiteral("Copy List Shown Below"));
            // Choosing a list refills ListRows through cbList1Change; sourceRefilled fills this
            // combo with filling_ raised, so adding items does not fire it.
            connect(cbList1, &QComboBox::currentIndexChanged, this, [this] {
                if (!filling_)
                    cbList1Change();
            });
            connect(btnCopyList, &QPushButton::clicked, this, &TListMaker::btnCopyListClick);
            auto* row = new QHBoxLayout;
            row->addWidget(cbList1, 1);
            row->addWidget(btnCopyList);
            layout->addLayout(row);
        }
        // The list page shows source.ListRows and every other page the rows of its own category.
        const std::vector<int>& rows = p == kPageLists ? source.ListRows : source.CategoryRows[static_cast<size_t>(p)];
        auto* model = new SourceGridModel(source, rows, this);
        SourceModel[static_cast<size_t>(p)] = model;
        QTableView* view = makeGrid(p, page);
        view->setModel(model);
        // The SrcIndex column stays hidden; a row's card index is read through the model's
        // sourceIndex.
        view->setColumnHidden(SrcIndex, true);
        connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, p](const QModelIndex& current) {
                    // Both handlers pass a 1-based row, so view row 0 arrives as 1 and
                    // SourceGridClick subtracts one again.
                    if (!filling_ && current.isValid())
                        SourceGridClick(p, current.row() + 1);
                });
        // A click on the row that is current already counts as well.
        connect(view, &QAbstractItemView::pressed, this, [this, p](const QModelIndex& index) {
            if (!filling_ && index.isValid())
                SourceGridClick(p, index.row() + 1);
        });
        // Any change of selection, a Shift range included, refreshes the button states.
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
            if (!filling_)
                UpdateButtons();
        });
        layout->addWidget(view, 1);
        PageControl1->addTab(page, QLatin1String(pages[static_cast<size_t>(p)].second));
    }
}

void TListMaker::createCardPages()
{
    // Grid 5 shows every card of the open file and grid 6 the cards of the list chosen in cbList2;
    // both models read the study's card store.
    auto* entire = new QWidget(PageControl2);
    entire->setObjectName(QStringLiteral("TabSheet5"));
    auto* entireLayout = new QVBoxLayout(entire);
    entireLayout->setContentsMargins(2, 2, 2, 2);
    Grid5Model = new CardGridModel(host_.study().store, false, this);
    QTableView* grid5 = makeGrid(5, entire);
    grid5->setModel(Grid5Model);
    entireLayout->addWidget(grid5, 1);
    PageControl2->addTab(entire, QStringLiteral("Entire File"));

    auto* single = new QWidget(PageControl2);
    single->setObjectName(QStringLiteral("TabSheet6"));
    auto* singleLayout = new QVBoxLayout(single);
    singleLayout->setContentsMargins(2, 2, 2, 2);
    cbList2 = controls::combo(single, "cbList2", {});
    cbList2->setMinimumContentsLength(16);
    cbList2->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbList2->setMaxVisibleItems(18);
    // cbList2Change stores the choice in the editor and refills grid 6; FormShow fills this combo
    // with filling_ raised.
    connect(cbList2, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_)
            cbList2Change();
    });
    Grid6Model = new CardGridModel(host_.study().store, true, this);
    QTableView* grid6 = makeGrid(6, single);
    grid6->setModel(Grid6Model);
    // Grid 6 hides CardNumber and CardIndex, while grid 5 shows them.
    grid6->setColumnHidden(CardNumber, true);
    grid6->setColumnHidden(CardIndex, true);
    singleLayout->addWidget(cbList2);
    singleLayout->addWidget(grid6, 1);
    PageControl2->addTab(single, QStringLiteral("Single List"));

    // Keyboard moves of the current row on grids 5 and 6 go through the same Grid5Click and
    // Grid6Click as mouse clicks, with the row made 1-based.
    for (int g : {5, 6}) {
        connect(Grid[static_cast<size_t>(g)]->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, g](const QModelIndex& current) {
                    // The keyboard moved the row (clicks come through the event filter).
                    if (filling_ || !current.isValid())
                        return;
                    if (g == 5)
                        Grid5Click(current.row() + 1);
                    else
                        Grid6Click(current.row() + 1);
                });
    }
}

void TListMaker::createEditorPage(QWidget* page)
{
    // Builds the Modify page: two side edits, the clue and card number, sixteen attribute boxes
    // and one box per list; every edit and toggle reports through SetCardModify, which skips
    // changes made while filling_ is raised.
    labSpn = new QLabel(page);
    labSpn->setObjectName(QStringLiteral("labSpn"));
    labEng = new QLabel(page);
    labEng->setObjectName(QStringLiteral("labEng"));
    SpnWd = controls::edit(page, "SpnWd", kTextField - 1);
    SpnWd->setProperty("tag", 1);
    SpnWd->setToolTip(QStringLiteral("Spanish Side of Card"));
    EngWd = controls::edit(page, "EngWd", kTextField - 1);
    EngWd->setProperty("tag", 2);
    EngWd->setToolTip(QStringLiteral("English Side of Card"));
    labSpn->setBuddy(SpnWd);
    labEng->setBuddy(EngWd);
    for (QLineEdit* e : {SpnWd, EngWd}) {
        e->setStatusTip(e->toolTip());
        e->setContextMenuPolicy(Qt::CustomContextMenu);
        e->installEventFilter(this);
        connect(e, &QLineEdit::textEdited, this, &TListMaker::SetCardModify);
        // Right-clicking a word box records which side to speak (0 for SpnWd, 1 for EngWd) and
        // clears speakGrid_, so speakRemembered speaks the box text.
        connect(e, &QWidget::customContextMenuRequested, this, [this, e](const QPoint& pos) {
            speakBox_ = e == SpnWd ? 0 : 1;
            speakGrid_ = -1;
            LMPopUp->popup(e->mapToGlobal(pos));
        });
    }
    // The clue takes at most three characters; its box is sized to four wide letters plus a
    // margin.
    Clue = controls::edit(page, "Clue", 3);
    Clue->setToolTip(QStringLiteral("Letter to Help Identify Word"));
    Clue->setStatusTip(Clue->toolTip());
    Clue->setFixedWidth(Clue->fontMetrics().horizontalAdvance(QStringLiteral("WWWW")) + 12);
    connect(Clue, &QLineEdit::textEdited, this, &TListMaker::SetCardModify);
    labIdNo = new QLabel(page);
    labIdNo->setObjectName(QStringLiteral("labIdNo"));
    // Wide enough for a ten-digit card number.
    labIdNo->setMinimumWidth(labIdNo->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    auto* clueLabel = new QLabel(QStringLiteral("Clue"), page);
    clueLabel->setBuddy(Clue);
    auto* numberLabel = new QLabel(QStringLiteral("Card No."), page);

    AttBox = new QGroupBox(QStringLiteral(" Attributes "), page);
    AttBox->setObjectName(QStringLiteral("AttBox"));
    DisBox1 = new QGroupBox(page);
    DisBox1->setObjectName(QStringLiteral("DisBox1"));
    DisBox2 = new QGroupBox(page);
    DisBox2->setObjectName(QStringLiteral("DisBox2"));
    auto* attGrid = new QGridLayout(AttBox);
    auto* dis1Grid = new QGridLayout(DisBox1);
    auto* dis2Grid = new QGridLayout(DisBox2);
    for (QGridLayout* g : {attGrid, dis1Grid, dis2Grid})
        g->setVerticalSpacing(1);
    // Bits 0 to 7 fill AttBox in two rows of four, so bit 5 goes to row 1, column 1. From bit 8
    // on, pairs are laid out two by two in each Disabled box: bit 13 has i = 2 and lands in
    // DisBox2 at row 1, column 0.
    for (int bit = 0; bit < 16; ++bit) {
        const AttrBox& attr = kAttrBoxes[static_cast<size_t>(bit)];
        QGroupBox* group = bit < 8 ? AttBox : bit % 2 == 0 ? DisBox1 : DisBox2;
        QCheckBox* box = controls::check(group, attr.name, QLatin1String(attr.caption));
        // Tags 400 to 415 number the attribute boxes by bit.
        box->setProperty("tag", 400 + bit);
        box->setToolTip(QLatin1String(attr.hint));
        box->setStatusTip(box->toolTip());
        AttrBoxes[static_cast<size_t>(bit)] = box;
        if (bit < 8) {
            attGrid->addWidget(box, bit / 4, bit % 4);
        } else {
            const int i = (bit - 8) / 2; // UnScramble, PopUp, Flash Card, Conjugation
            (bit % 2 == 0 ? dis1Grid : dis2Grid)->addWidget(box, i / 2, i % 2);
        }
        connect(box, &QCheckBox::toggled, this, &TListMaker::SetCardModify);
    }

    MemBox1 = new QGroupBox(QStringLiteral(" Active Lists - All Users "), page);
    MemBox1->setObjectName(QStringLiteral("MemBox1"));
    MemBox2 = new QGroupBox(QStringLiteral(" Active List - Personal "), page);
    MemBox2->setObjectName(QStringLiteral("MemBox2"));
    auto* mem1Grid = new QGridLayout(MemBox1);
    auto* mem2Grid = new QGridLayout(MemBox2);
    for (QGridLayout* g : {mem1Grid, mem2Grid})
        g->setVerticalSpacing(1);
    // One check box per list; the captions come later from refreshListNames, since the names
    // belong to the open file.
    for (int k = 0; k < kListCount; ++k) {
        QGroupBox* group = k < kSharedLists ? MemBox1 : MemBox2;
        auto* box = new QCheckBox(group);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(k + 1));
        box->setProperty("tag", 300 + k);
        ListBoxes[static_cast<size_t>(k)] = box;
        // Lists 1-24 in three columns of eight; lists 25-32 in three columns too.
        const int i = k < kSharedLists ? k : k - kSharedLists;
        const int perColumn = k < kSharedLists ? 8 : 3;
        (k < kSharedLists ? mem1Grid : mem2Grid)->addWidget(box, i % perColumn, i / perColumn);
        connect(box, &QCheckBox::toggled, this, &TListMaker::SetCardModify);
    }
    // The three columns of each list box share spare width equally.
    for (QGridLayout* g : {mem1Grid, mem2Grid})
        for (int c = 0; c < 3; ++c)
            g->setColumnStretch(c, 1);

    // Text grid: the side words sit in the stretching column 1, with the card number and clue to
    // their right.
    auto* texts = new QGridLayout;
    texts->addWidget(labSpn, 0, 0);
    texts->addWidget(SpnWd, 0, 1);
    texts->addWidget(numberLabel, 0, 2, Qt::AlignRight);
    texts->addWidget(labIdNo, 0, 3);
    texts->addWidget(labEng, 1, 0);
    texts->addWidget(EngWd, 1, 1);
    texts->addWidget(clueLabel, 1, 2, Qt::AlignRight);
    texts->addWidget(Clue, 1, 3, Qt::AlignLeft);
    texts->setColumnStretch(1, 1);
    auto* disabled = new QHBoxLayout;
    disabled->addWidget(DisBox1);
    disabled->addWidget(DisBox2);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(texts);
    layout->addWidget(AttBox);
    layout->addLayout(disabled);
    layout->addWidget(MemBox1);
    layout->addWidget(MemBox2);
    layout->addStretch();
}

void TListMaker::sizeGridColumns()
{
    // The designed widths, or what "x" and the headers need in the grid's font.
    for (int g = 0; g < 7; ++g) {
        QTableView* view = Grid[static_cast<size_t>(g)];
        const QFontMetrics fm(view->font());
        // Rows are at least 16 px tall, or the font height plus 2 px if that is more.
        const int rowHeight = std::max(16, fm.height() + 2);
        view->verticalHeader()->setMinimumSectionSize(rowHeight);
        view->verticalHeader()->setDefaultSectionSize(rowHeight);
        QHeaderView* header = view->horizontalHeader();
        // Each side column is at least as wide as the header text gridHeader gives for Italian,
        // plus 12 px.
        const int header1 = fm.horizontalAdvance(QString::fromStdString(gridHeader(Italian))) + 12;
        if (g <= kPageLists) {
            // Mark columns fit an "x" with a 6 px margin and are never under 10 px.
            const int mark = std::max(10, fm.horizontalAdvance(QStringLiteral("x")) + 6);
            header->resizeSection(SrcMark1, mark);
            header->resizeSection(SrcSide1, std::max(184, header1));
            header->resizeSection(SrcMark2, mark);
            header->resizeSection(SrcSide2, std::max(187, header1));
        } else {
            header->resizeSection(CardSide1, std::max(151, header1));
            header->resizeSection(CardSide2, std::max(139, header1));
        }
        // The last visible column takes any remaining width, since horizontal scrolling is off.
        header->setStretchLastSection(true);
    }
}

// ---------------------------------------------------------------- opening and closing

int TListMaker::run(int page, uint32_t cardNo)
{
    // Remembers the page and the card number to open at, which FormShow reads once the dialog
    // shows; the result is that of the modal run through the dialogs service.
    openPage_ = page;
    openCardNo_ = cardNo;
    return dialogs().exec(this);
}

void TListMaker::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Shows sent by the window system, such as restoring a minimized window, skip the refill, so
    // the user's place in the grids is kept.
    if (event->spontaneous())
        return;
    FormShow();
    // The layout is activated first so the minimum size hint covers the filled controls before the
    // resize.
    layout()->activate();
    resize(size().expandedTo(minimumSizeHint()));
    if (const QScreen* screen = host_.mainWindow().screen()) {
        const QRect available = screen->availableGeometry();
        QRect frame = frameGeometry();
        // The frame is centered on the main window's screen but never placed above its usable top.
        frame.moveCenter(available.center());
        frame.moveTop(std::max(frame.top(), available.top()));
        move(frame.topLeft());
    }
    // The assistants move beside the dialog once its final position is known.
    host_.AgentsBesideDialog(this);
}

void TListMaker::FormShow()
{
    // Fills the dialog for one opening: the combo and tab changes are made with filling_ raised,
    // and then list names, headers, grids, editor and buttons are refreshed by hand in that order.
    Study& st = host_.study();
    if (!sourceLoaded_) {
        // The first opening reads the master file of the program language;
        // without it the source stays empty.
        sourceLoaded_ = true;
        // tell is false, so a damaged master file brings no message.
        readSource(QString::fromStdString(defaultSourcePath(st.ProgramFolder, st.ProgramLang).string()), false);
    }
    open_ = true;
    ++filling_;
    editor.show();
    cbList2->clear();
    // cbList2 must be filled before refreshListNames, which only renames entries that already
    // exist.
    for (const std::string& item : singleListChoices(st.store.ListNames))
        cbList2->addItem(fromCp(item));
    cbList2->setCurrentIndex(editor.singleListChoice());
    const bool mayEdit = editor.mayEditCards();
    setWindowTitle(fromCp(viewerCaption(mayEdit, st.store.CardFileName)));
    // A viewer changes only the personal lists and the disabled boxes.
    SpnWd->setReadOnly(!mayEdit);
    EngWd->setReadOnly(!mayEdit);
    Clue->setReadOnly(!mayEdit);
    for (int bit = 0; bit < 8; ++bit)
        AttrBoxes[static_cast<size_t>(bit)]->setEnabled(mayEdit);
    for (int k = 0; k < kSharedLists; ++k)
        ListBoxes[static_cast<size_t>(k)]->setEnabled(mayEdit);
    // Opens on the Entire File page, so rowCard below reads grid 5.
    PageControl2->setCurrentIndex(kPageEntireFile);
    PageControl1->setCurrentIndex(openPage_);
    --filling_;
    refreshListNames();
    refreshHeaders();
    sourceSearch_.reset();
    cardSearch_.reset();
    // Both grids try to select openCardNo_ first; rowToSelect decides where to fall back.
    FillSingleList(openCardNo_);
    FillEntireFile(openCardNo_);
    loadCard(rowCard());
    // The tab changes above happened under filling_, so the page handler runs once by hand to set
    // the search row's visibility, the buttons and the status.
    PageControl1Change();
    Grid[5]->setFocus();
}

void TListMaker::done(int result)
{
    // Every way out (Close, the menu, Escape, the title bar) closes alike.
    if (closing_)
        return;
    // closing_ keeps a second call from running FormClose again while it runs; when open_ is false
    // there is nothing to tidy and the close goes straight through.
    if (open_) {
        closing_ = true;
        const bool closed = FormClose();
        closing_ = false;
        // A false result from FormClose keeps the dialog open.
        if (!closed)
            return;
    }
    QDialog::done(result);
}

bool TListMaker::FormClose()
{
    Study& st = host_.study();
    // open_ is cleared first, so a source refill from now on no longer touches the card grids.
    open_ = false;
    // Cards are sorted back by card number before the host refreshes languages, active lists and
    // status.
    sortBackByCardNo(st.store);
    // The indexes the grids hold are no longer those of the table.
    Grid5Model->setRows({});
    Grid6Model->setRows({});
    // Index -1 loads no card into the editor.
    editor.load(-1);
    host_.SetAssistantLanguages();
    host_.RebuildActiveLists();
    host_.UpdateStatus(false);
    return true;
}

// ---------------------------------------------------------------- the source

bool TListMaker::readSource(const QString& path, bool tell)
{
    // Reads the file into source, and only an Ok result refills the source grids; a damaged file
    // is reported only when tell is set, and other failures are silent.
    const SourceReadResult r = readSourceFile(path.toStdString(), source);
    if (r.status == SourceReadStatus::Damaged && tell)
        dialogs().message(this,
                          QStringLiteral("The card file cannot be read because %1:\n%2")
                              .arg(QString::fromStdString(r.problem), path),
                          QStringLiteral("Error"), MsgButtons::Ok, MsgIcon::Stop);
    if (r.status != SourceReadStatus::Ok)
        return false;
    sourceRefilled();
    return true;
}

void TListMaker::readSourceClick()
{
    FileRequest request;
    request.title = QStringLiteral("Read Card File");
    request.folder = QString::fromStdString((host_.study().ProgramFolder / "CardList").string());
    request.filters = {QStringLiteral("Quillory Cards (*.qlc)"), QStringLiteral("All Files (*)")};
    request.filterIndex = 0;
    request.defaultSuffix = QStringLiteral("qlc");
    Assistants& assistants = host_.assistants();
    // The assistants are hidden while the file dialog is open and restored afterwards, whether or
    // not a file was chosen.
    assistants.AgentsHideAll();
    const QString path = dialogs().openFile(this, request);
    assistants.AgentsRestore();
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    readSource(path, true);
}

void TListMaker::importClick()
{
    Study& st = host_.study();
    FileRequest request;
    request.title = QStringLiteral("Import Cards");
    request.folder = QString::fromStdString((st.ProgramFolder / "Text").string());
    request.filters = {QStringLiteral("Text Files (*.txt)"), QStringLiteral("All Files (*)")};
    request.filterIndex = 0;
    request.defaultSuffix = QStringLiteral("txt");
    Assistants& assistants = host_.assistants();
    assistants.AgentsHideAll();
    const QString path = dialogs().openFile(this, request);
    assistants.AgentsRestore();
    if (path.isEmpty())
        return;
    std::string bytes;
    // loadImportFile reads the whole file into bytes; TooLarge gets a message, and other failures
    // end the command silently.
    const FileReadStatus read = loadImportFile(path.toStdString(), bytes);
    if (read == FileReadStatus::TooLarge) {
        dialogs().message(this, fromCp(importTooLargeText()), QStringLiteral("Import Cards"), MsgButtons::Ok,
                          MsgIcon::Exclamation);
        return;
    }
    if (read != FileReadStatus::Ok)
        return; // a missing file or one that cannot be opened ends the command
    // Yes reads side 1 first and No side 2 first; Cancel or closing the box ends the import before
    // anything is parsed.
    const MsgResult order =
        dialogs().message(this, fromCp(importOrderQuestion(st.store.Side1Lang, st.store.Side2Lang)),
                          QString::fromLatin1(kImportOrderCaption.data(), qsizetype(kImportOrderCaption.size())),
                          MsgButtons::YesNoCancel, MsgIcon::Question);
    if (order != MsgResult::Yes && order != MsgResult::No)
        return;
    ImportReport report = readImportText(bytes, order == MsgResult::Yes ? ImportOrder::Side1First
                                                                        : ImportOrder::Side2First,
                                         st.store.Side1Lang, st.store.Side2Lang);
    // Input that is not text is refused outright; other problems need the user's consent only when
    // needsConfirmation says so.
    if (report.notText) {
        dialogs().message(this, fromCp(importProblemsText(report)), QStringLiteral("Import Cards"), MsgButtons::Ok,
                          MsgIcon::Stop);
        return;
    }
    if (report.needsConfirmation() &&
        dialogs().message(this, fromCp(importProblemsText(report)), QStringLiteral("Import Cards"),
                          MsgButtons::YesNo, MsgIcon::Question) != MsgResult::Yes)
        return;
    // acceptImport receives source, the report and the file's base name converted to the code
    // page; the same refill as after reading a file follows.
    acceptImport(st, source, std::move(report), baseNameOf(toCp(path)));
    sourceRefilled();
    host_.UpdateStatus(false);
}

void TListMaker::sourceRefilled()
{
    // cbList1 is refilled under filling_, so cbList1Change does not run for each added item; the
    // first list is selected, or none when there are no lists.
    ++filling_;
    cbList1->clear();
    for (const std::string& item : source.ListChoices)
        cbList1->addItem(fromCp(item));
    cbList1->setCurrentIndex(cbList1->count() > 0 ? 0 : -1);
    --filling_;
    // Marks are updated before the source models refresh, so the grids draw them.
    editor.markPresentCards();
    for (SourceGridModel* model : SourceModel)
        model->refresh();
    // Each source grid starts at its first row; selectRow ignores empty grids.
    for (int p = 0; p <= kPageLists; ++p)
        selectRow(p, 1);
    sourceSearch_.reset();
    // The card grids are filled only while the dialog is open; when it is closed, the next
    // FormShow fills them.
    if (open_) {
        cardsRefilled(editor.selectedCardNo());
        UpdateStatus();
        UpdateButtons();
    }
    // The warning comes after the refill, so the grids behind it already show the new table.
    if (source.reachedMax)
        dialogs().message(this, fromCp(fullTableWarning()), QStringLiteral("Warning"), MsgButtons::Ok,
                          MsgIcon::Exclamation);
}

void TListMaker::cbList1Change()
{
    // An empty combo reports -1, which is treated as list 0.
    fillListRows(source, std::max(cbList1->currentIndex(), 0));
    SourceModel[kPageLists]->refresh();
    selectRow(kPageLists, 1);
    UpdateStatus();
    UpdateButtons();
}

void TListMaker::SourceGridClick(int page, int row)
{
    // row is 1-based; a row without a source card gives a negative index and leaves the search
    // position unchanged, so the next Search goes on from the last card row.
    const int index = SourceModel[static_cast<size_t>(page)]->sourceIndex(row - 1);
    if (index >= 0)
        sourceSearch_.setPosition(index);
    UpdateButtons();
}

std::vector<int> TListMaker::selectedSourceIndexes() const
{
    std::vector<int> out;
    // Only the source pages hold source rows; on the Modify page the result is empty.
    const int page = PageControl1->currentIndex();
    if (page < 0 || page > kPageLists)
        return out;
    const QTableView* view = Grid[static_cast<size_t>(page)];
    QModelIndexList rows = view->selectionModel()->selectedRows();
    // selectedRows comes in selection order, so it is sorted to give indexes from top to bottom:
    // rows 7, 3 and 5 come out as 3, 5 and 7.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& i : rows) {
        const int index = SourceModel[static_cast<size_t>(page)]->sourceIndex(i.row());
        if (index >= 0)
            out.push_back(index);
    }
    return out;
}

// ---------------------------------------------------------------- grids of the open file

int TListMaker::currentRow(int grid) const
{
    // Returns the 1-based current row, or 0 when the grid has none.
    const QModelIndex current = Grid[static_cast<size_t>(grid)]->selectionModel()->currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

void TListMaker::selectRow(int grid, int row)
{
    QTableView* view = Grid[static_cast<size_t>(grid)];
    QAbstractItemModel* model = view->model();
    // row is 1-based; 0 or a row past the end does nothing, so calls on an empty grid change
    // nothing.
    if (row < 1 || row > model->rowCount())
        return;
    // Raising filling_ keeps the currentRowChanged handlers from treating this as a user click.
    ++filling_;
    // The current cell is put on the first side column, which is visible in every grid.
    const QModelIndex index = model->index(row - 1, grid <= kPageLists ? int(SrcSide1) : int(CardSide1));
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(index);
    --filling_;
}

void TListMaker::setCardGridRow(int grid, int row)
{
    selectRow(grid, row);
}

int TListMaker::visibleCardGrid() const
{
    // Grid 6 when the Single List tab is showing, otherwise grid 5.
    return PageControl2->currentIndex() == kPageSingleList ? 6 : 5;
}

int TListMaker::rowCard() const
{
    const int grid = visibleCardGrid();
    const CardGridModel* model = grid == 5 ? Grid5Model : Grid6Model;
    // Card index of the current row of the visible card grid; with no current row the model is
    // asked for row -1.
    return model->cardIndex(currentRow(grid) - 1);
}

void TListMaker::FillEntireFile(uint32_t keepCardNo)
{
    const CardStore& store = host_.study().store;
    const int previous = currentRow(5);
    // The new rows are computed while the old row is still known, so rowToSelect can weigh the
    // wanted card number, the editor's card and the previous row.
    std::vector<int> rows = entireFileRows(store);
    const int row = rowToSelect(rows, store, keepCardNo, editor.selectedCardNo(), previous);
    Grid5Model->setRows(std::move(rows));
    selectRow(5, row);
    // The editor reloads only when grid 5 is showing and its row now holds another card, so the
    // editor keeps its fields while the same card stays selected.
    if (visibleCardGrid() == 5 && rowCard() != editor.selectedCard())
        loadCard(rowCard());
}

void TListMaker::FillSingleList(uint32_t keepCardNo)
{
    CardStore& store = host_.study().store;
    const int previous = currentRow(6);
    std::vector<int> rows = singleListRows(store, editor.singleListChoice());
    const int row = rowToSelect(rows, store, keepCardNo, editor.selectedCardNo(), previous);
    Grid6Model->setRows(std::move(rows));
    selectRow(6, row);
    // With a merge pending, the pair is selected by hand: the current index goes to the upper card
    // without changing the selection, and then every row between the two is selected. For pair
    // rows 4 and 5, rows 4 to 5 are selected, row 4 is current and the view scrolls to row 5.
    if (editor.mergePending()) {
        // The pair of duplicates stays selected.
        const int upper = Grid6Model->rowOfCard(editor.mergeUpper());
        const int lower = Grid6Model->rowOfCard(editor.mergeLower());
        if (upper >= 0 && lower >= 0) {
            ++filling_;
            QItemSelectionModel* sel = Grid[6]->selectionModel();
            sel->setCurrentIndex(Grid6Model->index(upper, CardSide1), QItemSelectionModel::NoUpdate);
            sel->select(QItemSelection(Grid6Model->index(std::min(upper, lower), 0),
                                       Grid6Model->index(std::max(upper, lower), 0)),
                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            Grid[6]->scrollTo(Grid6Model->index(std::max(upper, lower), 0));
            --filling_;
        }
    }
    // As in FillEntireFile, the editor reloads only when grid 6 is showing another card.
    if (visibleCardGrid() == 6 && rowCard() != editor.selectedCard())
        loadCard(rowCard());
    UpdateStatus();
}

void TListMaker::cardsRefilled(uint32_t keepCardNo)
{
    // Both card grids are refilled around keepCardNo, and the source models are told their marks
    // changed.
    FillEntireFile(keepCardNo);
    FillSingleList(keepCardNo);
    for (SourceGridModel* model : SourceModel)
        model->marksChanged();
    // The editor reloads from the visible grid even when the card is the same.
    loadCard(rowCard());
    UpdateStatus();
}

void TListMaker::cbList2Change()
{
    // The choice is kept in the editor; -1 from an empty combo counts as 0.
    editor.setSingleListChoice(std::max(cbList2->currentIndex(), 0));
    FillSingleList(editor.selectedCardNo());
    UpdateButtons();
}

void TListMaker::Grid5Click(int row)
{
    // Selects the 1-based row, loads its card and gives focus back to grid 5.
    setCardGridRow(5, row);
    loadCard(Grid5Model->cardIndex(row - 1));
    Grid[5]->setFocus();
}

void TListMaker::Grid6Click(int row)
{
    // On the duplicates list a click picks a card through the editor, and the list is refilled so
    // the pair stays selected; the editor's selected card is shown directly rather than through
    // loadCard, and the search position follows it only when a card is selected.
    if (editor.singleListChoice() == kDuplicateCards) {
        editor.selectDuplicateRow(Grid6Model->rows(), row);
        FillSingleList(editor.selectedCardNo());
        showFields(editor.fieldsOf(editor.selectedCard()));
        if (editor.selectedCard() >= 0)
            cardSearch_.setPosition(editor.selectedCard());
        UpdateButtons();
    } else {
        setCardGridRow(6, row);
        loadCard(Grid6Model->cardIndex(row - 1));
    }
    Grid[6]->setFocus();
}

void TListMaker::PageControl1Change()
{
    const bool sourcePage = PageControl1->currentIndex() <= kPageLists;
    // The source search row is hidden on the Modify page; its size policy keeps its room.
    Search1Txt->parentWidget()->setVisible(sourcePage);
    UpdateButtons();
    UpdateStatus();
}

void TListMaker::PageControl2Change()
{
    if (visibleCardGrid() == 6) {
        // Switching to Single List acts as a click on the current row, or on row 1 when there is
        // none.
        Grid6Click(std::max(currentRow(6), 1));
    } else {
        if (editor.mergePending()) {
            // The pair belongs to the Single List page.
            editor.setSingleListChoice(editor.singleListChoice());
            // The selection on grid 6 is cut back to its current row.
            selectRow(6, currentRow(6));
        }
        loadCard(rowCard());
    }
    UpdateStatus();
}

// ---------------------------------------------------------------- the editor

void TListMaker::loadCard(int index)
{
    // Loads the card at index into the editor and shows its fields; a negative index goes to the
    // editor as it is and leaves the search position alone.
    showFields(editor.load(index));
    if (index >= 0)
        cardSearch_.setPosition(index);
    UpdateButtons();
}

void TListMaker::showFields(const CardFields& f)
{
    // filling_ keeps these setText and setChecked calls from reaching SetCardModify.
    ++filling_;
    SpnWd->setText(fromCp(f.side1));
    EngWd->setText(fromCp(f.side2));
    Clue->setText(fromCp(f.clue));
    labIdNo->setText(QString::number(f.cardNo));
    // Bit n of attrWord checks attribute box n: 0x0021 checks boxes 0 and 5, Feminine and Plural.
    for (int bit = 0; bit < 16; ++bit)
        AttrBoxes[static_cast<size_t>(bit)]->setChecked(f.attrWord & (1u << bit));
    for (int k = 0; k < kListCount; ++k)
        ListBoxes[static_cast<size_t>(k)]->setChecked(f.listBits & (1u << k));
    --filling_;
}

CardFields TListMaker::fields() const
{
    // Builds CardFields back from the controls, the reverse of showFields; the card number is read
    // back from the label, and toUInt gives 0 when the label holds no number.
    CardFields f;
    f.side1 = toCp(SpnWd->text());
    f.side2 = toCp(EngWd->text());
    f.clue = toCp(Clue->text());
    for (int bit = 0; bit < 16; ++bit)
        if (AttrBoxes[static_cast<size_t>(bit)]->isChecked())
            f.attrWord = static_cast<uint16_t>(f.attrWord | (1u << bit));
    for (int k = 0; k < kListCount; ++k)
        if (ListBoxes[static_cast<size_t>(k)]->isChecked())
            f.listBits |= 1u << k;
    f.cardNo = labIdNo->text().toUInt();
    return f;
}

void TListMaker::SetCardModify()
{
    // Changes made by code are ignored, so only user edits reach the editor.
    if (filling_)
        return;
    // The editor gets the whole set of fields on every change, not just the control that changed.
    editor.reportChange(fields());
    UpdateButtons();
    // A click on a check box gives the keyboard back to the grid.
    if (qobject_cast<QCheckBox*>(sender()))
        Grid[static_cast<size_t>(visibleCardGrid())]->setFocus();
}

void TListMaker::UpdateButtons()
{
    const int page = PageControl1->currentIndex();
    bool rowHoldsCard = false;
    // rowHoldsCard is true only on a source page whose current row maps to a source card; with no
    // current row, sourceIndex is asked for -1.
    if (page >= 0 && page <= kPageLists)
        rowHoldsCard = SourceModel[static_cast<size_t>(page)]->sourceIndex(currentRow(page) - 1) >= 0;
    // editorButtons turns the editor state into caption, hint, visibility and enabled flag for six
    // buttons.
    const EditorButtons b = editorButtons(editor.buttonInputs(page, rowHoldsCard));
    applyButton(btnNew, b.btnNew);
    applyButton(btnRemove, b.btnRemove);
    applyButton(btnRestore, b.btnRestore);
    applyButton(btnModify, b.btnModify);
    applyButton(btnActivate, b.btnActivate);
    applyButton(btnCopyList, b.btnCopyList);
    // "Wizard #1" starts a guided tour, which the program does not have yet.
    if (page != kPageModify)
        btnRestore->setEnabled(false);
}

void TListMaker::UpdateStatus()
{
    const Study& st = host_.study();
    ViewerStatus status;
    status.page = PageControl1->currentIndex();
    // statusPanels gets the page and the card count of grid 6 and returns one text per panel.
    status.singleListCards = Grid6Model->cardRows();
    const std::array<std::string, 9> texts = statusPanels(source, st.store, status);
    for (int i = 0; i < kStatusPanels; ++i)
        Panels[static_cast<size_t>(i)]->setText(fromCp(texts[static_cast<size_t>(i)]));
}

void TListMaker::refreshHeaders()
{
    const CardStore& store = host_.study().store;
    // The side labels and the Disabled box titles follow the open file's two languages; the grid
    // models refresh their headers as well.
    labSpn->setText(langText(store.Side1Lang));
    labEng->setText(langText(store.Side2Lang));
    DisBox1->setTitle(QStringLiteral(" Disabled - %1 First ").arg(langText(store.Side1Lang)));
    DisBox2->setTitle(QStringLiteral(" Disabled - %1 First ").arg(langText(store.Side2Lang)));
    Grid5Model->headersChanged();
    Grid6Model->headersChanged();
}

void TListMaker::refreshListNames()
{
    const CardStore& store = host_.study().store;
    ++filling_;
    for (int k = 0; k < kListCount; ++k) {
        // Each list box gets its name, and the same text replaces cbList2 entry k only when that
        // entry exists; entries after the first kListCount keep their text.
        const QString name = fromCp(listNameText(store.ListNames[static_cast<size_t>(k)]));
        ListBoxes[static_cast<size_t>(k)]->setText(name);
        if (k < cbList2->count())
            cbList2->setItemText(k, name);
    }
    --filling_;
}

// ---------------------------------------------------------------- buttons

void TListMaker::btnNewClick()
{
    // Read on the source pages; on the Modify page this handler does nothing.
    if (PageControl1->currentIndex() != kPageModify)
        readSourceClick();
}

void TListMaker::btnRemoveClick()
{
    // Import on the source pages; on the Modify page this handler does nothing.
    if (PageControl1->currentIndex() != kPageModify)
        importClick();
}

void TListMaker::btnRestoreClick() {}

void TListMaker::btnModifyClick() {}

void TListMaker::btnActivateClick() {}

void TListMaker::btnCopyListClick() {}

void TListMaker::btnActListClick()
{
    // The group name dialog runs modally; afterwards the assistants are moved back beside this
    // window.
    dialogs().exec(&grpNameBox_);
    host_.AgentsBesideDialog(this);
    // Names, lists and the active lists may have changed.
    refreshListNames();
    refreshHeaders();
    FillSingleList(editor.selectedCardNo());
    loadCard(editor.selectedCard());
    UpdateStatus();
}

// ---------------------------------------------------------------- searching

void TListMaker::btnSearch1Click()
{
    // next advances from the stored position and reports the page and 1-based row of the match, or
    // EndOfTable.
    const SearchStep step = sourceSearch_.next(source, toCp(Search1Txt->text()));
    if (step.kind == SearchStep::EndOfTable) {
        dialogs().message(this, fromCp(searchEndText(toCp(Search1Txt->text()))), QStringLiteral("Information"),
                          MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    // The tab is set without filling_, so PageControl1Change runs; selectRow then selects the
    // match without calling SourceGridClick.
    PageControl1->setCurrentIndex(step.page);
    selectRow(step.page, step.row);
    UpdateButtons();
}

void TListMaker::btnSearch2Click()
{
    const SearchStep step = cardSearch_.next(host_.study().store, toCp(Search2Txt->text()));
    if (step.kind == SearchStep::EndOfTable) {
        dialogs().message(this, fromCp(searchEndText(toCp(Search2Txt->text()))), QStringLiteral("Information"),
                          MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    if (step.kind == SearchStep::ShowInList) {
        // The tab is switched under filling_, so PageControl2Change does not load the old current
        // row first; the click handler then loads the match.
        ++filling_;
        PageControl2->setCurrentIndex(kPageSingleList);
        --filling_;
        // A match shown in the list goes through Grid6Click, so the duplicates handling applies
        // there too.
        Grid6Click(step.row);
    } else {
        ++filling_;
        PageControl2->setCurrentIndex(kPageEntireFile);
        --filling_;
        Grid5Click(step.row);
    }
    UpdateStatus();
}

// ---------------------------------------------------------------- speaking

bool TListMaker::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Only presses and double-clicks are examined; every other event goes on to QDialog.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        for (int g = 0; g < 7; ++g) {
            QTableView* view = Grid[static_cast<size_t>(g)];
            if (!view || watched != view->viewport())
                continue;
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QModelIndex index = view->indexAt(mouse->position().toPoint());
            // A double-click speaks the cell and is swallowed, so the view never sees it; outside
            // a cell it is swallowed without speaking.
            if (type == QEvent::MouseButtonDblClick) {
                if (index.isValid())
                    speakCell(g, index.row(), index.column());
                return true;
            }
            // The right button only raises the popup menu; it selects nothing.
            if (mouse->button() != Qt::LeftButton)
                return true;
            // A click on a grid of the open file chooses a card: the window
            // does it (pending edits are stored first, which may move rows).
            if (g >= 5) {
                view->setFocus();
                if (index.isValid()) {
                    if (g == 5)
                        Grid5Click(index.row() + 1);
                    else
                        Grid6Click(index.row() + 1);
                }
                return true;
            }
            // Left presses on source grids go on to the view, which handles range selection
            // itself.
            break;
        }
        if (type == QEvent::MouseButtonDblClick && (watched == SpnWd || watched == EngWd)) {
            // Double-clicking a word box speaks its text instead of selecting a word.
            speakBox(watched == SpnWd ? 0 : 1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TListMaker::speakText(int assistant, int lang, std::string_view text, int times)
{
    // Nothing is spoken for empty text.
    if (text.empty())
        return;
    Assistants& assistants = host_.assistants();
    // Each repetition first brings a loaded but hidden assistant on screen and places it beside
    // the dialog; the text is spoken only if the assistant is then on screen, so times = 2 speaks
    // it twice when it is.
    for (int i = 0; i < times; ++i) {
        AssistantSlot& slot = assistants.slot(assistant);
        if (agentLoaded(slot.state) && !agentOnScreen(slot.state)) {
            slot.state |= AgentWanted;
            assistants.AgentShow(assistant, -1, -1, false);
            host_.AgentsBesideDialog(this);
        }
        if (agentOnScreen(slot.state))
            assistants.AgentSpeak(assistant, lang, text);
    }
}

void TListMaker::speakCell(int grid, int row, int column, int times)
{
    // Grid, row and column come from the stored menu target; -1 values, as from a click outside a
    // cell, end the call.
    if (grid < 0 || grid > 6 || row < 0)
        return;
    if (grid <= kPageLists) {
        // Columns 0 and 1 speak side 1, columns 2 and 3 side 2.
        const int index = SourceModel[static_cast<size_t>(grid)]->sourceIndex(row);
        if (index < 0 || column < 0 || column > SrcSide2)
            return;
        // column / 2 maps columns 0 and 1 to side 0 and columns 2 and 3 to side 1; the side also
        // picks the assistant.
        const int side = column / 2;
        const SourceCard& c = source.Cards[static_cast<size_t>(index)];
        speakText(side, side == 0 ? source.SourceSide1Lang : source.SourceSide2Lang,
                  fieldText(side == 0 ? c.Side1 : c.Side2), times);
        return;
    }
    const CardGridModel* model = grid == 5 ? Grid5Model : Grid6Model;
    const int index = model->cardIndex(row);
    // Column 0 speaks side 1 in Side1Lang; any other column up to CardSide2 speaks side 2, and the
    // column number is also the assistant number.
    if (index < 0 || column < 0 || column > CardSide2)
        return;
    const CardStore& store = host_.study().store;
    const CardRecord& c = store.Cards[static_cast<size_t>(index)];
    speakText(column, column == 0 ? store.Side1Lang : store.Side2Lang, fieldText(column == 0 ? c.Side1 : c.Side2),
              times);
}

void TListMaker::speakBox(int side, int times)
{
    const CardStore& store = host_.study().store;
    // Speaks what the box holds now, unsaved edits included, not the stored card.
    const std::string text = toCp((side == 0 ? SpnWd : EngWd)->text());
    speakText(side, side == 0 ? store.Side1Lang : store.Side2Lang, text, times);
}

void TListMaker::speakRemembered(int times)
{
    // A stored box side wins over the stored grid cell.
    if (speakBox_ >= 0)
        speakBox(speakBox_, times);
    else
        speakCell(speakGrid_, speakRow_, speakColumn_, times);
}

void TListMaker::mnuSpeakOnceClick() { speakRemembered(1); }
void TListMaker::mnuSpeakTwiceClick() { speakRemembered(2); }

// ---------------------------------------------------------------- the questions

CardAnswer TListMaker::askPreExisting(ExistQuestion&) { return CardAnswer::Cancel; }
CardAnswer TListMaker::askMerge(MergeProposal&) { return CardAnswer::Cancel; }

} // namespace ql

/*
 * Shows a chart of card statistics for one account, one card list and one activity slot, chosen in
 * three combo boxes, with the chart's totals beside them. Each choice refills `chart` through
 * FillReport, which the table's ReportModel shows, and then updates the buttons. FormShow, run on
 * the program's own show, saves ActiveLists, narrows it to one list and takes a backup of the card
 * store; the Zero and Restore buttons compare against that backup. The filling_ flag keeps the
 * handlers quiet while the code itself changes the combos or the selection. Every close goes
 * through done and FormClose, which may save statistics and puts ActiveLists back.
 */
#include "users/TReptBox.h"

#include "data/StudyHost.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Text.h"
#include "speech/Assistants.h"
#include "speech/SpeechText.h"
#include "users/ReportModel.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace ql {

namespace {

// Makes a read-only, right-aligned box for one chart total; it takes no focus, and the hint serves
// as both tooltip and status tip.
QLineEdit* totalBox(QWidget* parent, const char* name, const QString& hint)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setFocusPolicy(Qt::NoFocus);
    e->setToolTip(hint);
    e->setStatusTip(hint);
    return e;
}

} // namespace

TReptBox::TReptBox(StudyHost& host) : QDialog(&host.mainWindow()), host_(host)
{
    setObjectName(QStringLiteral("ReptBox"));
    setWindowTitle(QStringLiteral("Progress Report"));
    setModal(true);

    UserList = controls::combo(this, "UserList", {}, QStringLiteral("User to Display"));
    UserList->setMaxVisibleItems(20);
    GrpList = controls::combo(this, "GrpList", {}, QStringLiteral("List to Display"));
    GrpList->setMaxVisibleItems(16);
    cbHistory = controls::combo(this, "cbHistory", {}, QStringLiteral("Activity To Display"));
    cbHistory->setMaxVisibleItems(12);
    // Each combo's status tip copies the tooltip it already has, so both show the same hint.
    for (QComboBox* box : {UserList, GrpList, cbHistory})
        box->setStatusTip(box->toolTip());
    // Account names may be long: the list that opens shows them in full.
    UserList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    UserList->setMinimumContentsLength(12);
    GrpList->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cbHistory->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The filling_ guard drops index changes made by the code's own refills, so the handlers run
    // only on the user's choice.
    connect(UserList, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_)
            UserListChange();
    });
    connect(GrpList, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_)
            GrpListChange();
    });
    connect(cbHistory, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_)
            cbHistoryChange();
    });

    Cor = totalBox(this, "Cor", QStringLiteral("Total Correct for Entire Chart"));
    Try = totalBox(this, "Try", QStringLiteral("Total Tried for Entire Chart"));
    Pct = totalBox(this, "Pct", QStringLiteral("Percent for Entire Chart"));
    Know = totalBox(this, "Know", QStringLiteral("Words in Known List for Entire Chart"));

    model = new ReportModel(host_.study().store, chart, this);
    // The model gets the dialog's font here; changeEvent repeats this whenever the font changes.
    model->setFont(font());
    ReptGrid = new QTableView(this);
    ReptGrid->setObjectName(QStringLiteral("ReptGrid"));
    ReptGrid->setModel(model);
    ReptGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ReptGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    ReptGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The scroll bar is always present, so applyColumnWidths can count its width into the table's
    // minimum width.
    ReptGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Every column but the empty last one is always in sight.
    ReptGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ReptGrid->setWordWrap(false);
    // Numbers come right-justified with leading blanks: a blank that does not
    // fit is cut, never the number.
    ReptGrid->setTextElideMode(Qt::ElideNone);
    ReptGrid->setCornerButtonEnabled(false);
    ReptGrid->verticalHeader()->hide();
    ReptGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* header = ReptGrid->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    // The columns after ColFiller are not sized by applyColumnWidths; the last one takes whatever
    // width is left.
    header->setStretchLastSection(true);
    header->setHighlightSections(false);
    header->setSectionsClickable(false);
    header->setMinimumSectionSize(4);
    header->setTextElideMode(Qt::ElideNone);
    // Lets eventFilter record the cell under each mouse press or release, which the speak menu
    // items use.
    ReptGrid->viewport()->installEventFilter(this);
    // Moving the current row updates the Zero/Restore Card button, except while filling_ is set.
    connect(ReptGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!filling_)
            ReptGridClick();
    });
    connect(ReptGrid, &QTableView::doubleClicked, this, &TReptBox::ReptGridDblClick);

    btnZeroWord = controls::button(this, "btnZeroWord", QStringLiteral("&Zero Card"),
                                   QStringLiteral("Set Values for This Word to Zero"));
    btnZeroList = controls::button(this, "btnZeroList", QStringLiteral("Zero C&hart"),
                                   QStringLiteral("Set All Values For This Tense to Zero|Set All to Zero"));
    btnRestoreList = controls::button(this, "btnRestoreList", QStringLiteral("&Restore Chart"),
                                      QStringLiteral("Undo All Changes to This Tense|Undo Changes"));
    btnAccept = controls::button(this, "btnAccept", QStringLiteral("&Close"),
                                 QStringLiteral("Keep Changes and Close Window|Keep Changes"));
    btnHelpPR = controls::button(this, "btnHelpPR", QStringLiteral("&Help"), QStringLiteral("Show User's Guide"));
    btnWizard = controls::button(this, "btnWizard", QStringLiteral("&Wizard"),
                                 QStringLiteral("Start Wizard Help Tour|Start Wizard Tour"));
    // The User's Guide and the guided tours are not part of the program yet.
    btnHelpPR->setEnabled(false);
    btnWizard->setEnabled(false);
    connect(btnZeroWord, &QPushButton::clicked, this, &TReptBox::btnZeroWordClick);
    connect(btnZeroList, &QPushButton::clicked, this, &TReptBox::btnZeroListClick);
    connect(btnRestoreList, &QPushButton::clicked, this, &TReptBox::btnRestoreListClick);
    connect(btnAccept, &QPushButton::clicked, this, &TReptBox::btnAcceptClick);

    RepMenu = new QMenu(this);
    RepMenu->setObjectName(QStringLiteral("RepMenu"));
    // Adds a menu item; with no hint given, its tooltip falls back to the item's text.
    auto add = [this](const char* name, const QString& text, const QString& hint = {}) {
        QAction* a = RepMenu->addAction(text);
        a->setObjectName(QLatin1String(name));
        a->setStatusTip(hint);
        a->setToolTip(hint.isEmpty() ? text : hint);
        return a;
    };
    mnuReptSpk1 = add("mnuReptSpk1", QStringLiteral("Speak Once"), QStringLiteral("Read Word at Mouse Pointer"));
    mnuReptSpk2 = add("mnuReptSpk2", QStringLiteral("Speak Twice"), QStringLiteral("Read Word at Mouse Pointer"));
    RepMenu->addSeparator();
    mnuRP1stHelp = add("mnuRP1stHelp", QStringLiteral("Very First Help"));
    mnuRPGuide = add("mnuRPGuide", QStringLiteral("User's Guide"));
    // The first-help window and the User's Guide are not part of the program yet.
    mnuRP1stHelp->setEnabled(false);
    mnuRPGuide->setEnabled(false);
    RepMenu->addSeparator();
    mnuRPClose = add("mnuRPClose", QStringLiteral("Close Window"));
    connect(mnuReptSpk1, &QAction::triggered, this, &TReptBox::mnuReptSpk1Click);
    connect(mnuReptSpk2, &QAction::triggered, this, &TReptBox::mnuReptSpk2Click);
    // Close Window from the menu takes the same path as the Close button.
    connect(mnuRPClose, &QAction::triggered, this, &TReptBox::btnAcceptClick);

    // Choices on the left; the chart's totals, captioned like its columns, on the right.
    auto* top = new QHBoxLayout;
    top->addWidget(UserList, 3);
    top->addWidget(GrpList, 3);
    top->addWidget(cbHistory, 3);
    auto* totals = new QGridLayout;
    totals->setHorizontalSpacing(4);
    totals->setVerticalSpacing(0);
    const QString captions[4] = {QStringLiteral("Cor"), QStringLiteral("Try"), QStringLiteral("Pct"),
                                 fromCp(kKnownCaption)};
    QLineEdit* boxes[4] = {Cor, Try, Pct, Know};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(captions[i], this);
        // Object names follow the index: 0 labCor, 1 labTry, 2 labPct, 3 labKnow.
        label->setObjectName(QLatin1String(i == 3 ? "labKnow" : i == 2 ? "labPct" : i == 1 ? "labTry" : "labCor"));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        label->setBuddy(boxes[i]);
        totals->addWidget(label, 0, i);
        totals->addWidget(boxes[i], 1, i);
    }
    top->addLayout(totals);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnZeroWord, btnZeroList, btnRestoreList})
        buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton* b : {btnAccept, btnHelpPR, btnWizard})
        buttons->addWidget(b);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(6, 6, 6, 6);
    main->addLayout(top);
    main->addWidget(ReptGrid, 1);
    main->addLayout(buttons);

    // The combos are filled here so that their contents count in minimumSizeHint, which the
    // initial resize uses.
    applyColumnWidths();
    fillHistoryBox();
    fillGrpList();
    // The designed size, grown by the layout when the font needs more.
    resize(QSize(613, 448).expandedTo(minimumSizeHint()));
}

TReptBox::~TReptBox()
{
    // The controls go after this window and may signal on their way out, when
    // the main window that answers the handlers is gone already.
    for (QObject* sender : {static_cast<QObject*>(UserList), static_cast<QObject*>(GrpList),
                            static_cast<QObject*>(cbHistory), static_cast<QObject*>(ReptGrid->selectionModel()),
                            static_cast<QObject*>(ReptGrid)})
        sender->disconnect(this);
    // The viewport outlives this window too, so it must stop sending events to eventFilter.
    ReptGrid->viewport()->removeEventFilter(this);
}

// ---------------------------------------------------------------- layout

void TReptBox::applyColumnWidths()
{
    const QFontMetrics fm(ReptGrid->font());
    // Every column as designed, or as wide as its caption and widest content
    // need; the last one fills what is left.
    const int pad = 2 * (ReptGrid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, ReptGrid) + 1);
    QHeaderView* header = ReptGrid->horizontalHeader();
    int total = 0;
    // Example for pad: with a focus frame margin of 2, pad is 2*(2+1)=6, so ColPct gets the
    // largest of its designed width, caption width + 4, and the width of the trimmed 100 + 6.
    for (int c = 0; c < ColFiller; ++c) {
        int width = kReportColumnWidths[static_cast<size_t>(c)];
        // The two side columns keep their designed width; every other column may grow.
        if (c != ColSide1 && c != ColSide2) {
            width = std::max(width, fm.horizontalAdvance(model->headerText(c)) + 4);
            QString widest;
            if (c == ColCor || c == ColTry)
                widest = model->fitted(16, kCountPixels);
            else if (c == ColPct)
                widest = model->fitted(100, kPercentPixels);
            else if (c == ColKnown)
                widest = fromCp(kKnownMark);
            else if (c >= ColFirstMark)
                widest = QStringLiteral("x");
            // Numbers stand right of the cell's margin; marks are centred and
            // may use the margins.
            const bool number = c == ColCor || c == ColTry || c == ColPct;
            // trimmed drops the leading blanks that fitted adds for right-justification, so only
            // the digits or the mark are measured.
            width = std::max(width, fm.horizontalAdvance(widest.trimmed()) + (number ? pad : 2));
        }
        header->resizeSection(c, width);
        total += width;
    }
    // Rows are never lower than 16 pixels, even with a small font.
    const int rowHeight = std::max(16, fm.height() + 1);
    ReptGrid->verticalHeader()->setMinimumSectionSize(rowHeight);
    ReptGrid->verticalHeader()->setDefaultSectionSize(rowHeight);
    // The header, at least 20 rows and every column but the filler without scrolling.
    const int frame = 2 * ReptGrid->frameWidth();
    const int scroll = ReptGrid->verticalScrollBar()->sizeHint().width();
    // The 8 pixels are extra room; kReportDataRows rows of rowHeight set the minimum height.
    ReptGrid->setMinimumSize(total + 8 + scroll + frame,
                             header->sizeHint().height() + kReportDataRows * rowHeight + frame);
    // The totals show up to six digits (16 answers of 10,000 cards).
    const int totalWidth = std::max(40, fm.horizontalAdvance(QStringLiteral("000000")) + 12);
    for (QLineEdit* box : {Cor, Try, Pct, Know})
        box->setFixedWidth(totalWidth);
}

void TReptBox::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // model is null until the constructor creates it, so font changes that arrive earlier are
    // skipped.
    if (event->type() == QEvent::FontChange && model) {
        model->setFont(font());
        applyColumnWidths();
    }
}

// ---------------------------------------------------------------- opening

int TReptBox::run()
{
    // When the current account is 0, the user is asked first: Yes followed by a failed SaveStats
    // cancels the opening with Rejected, while No opens without saving.
    Study& st = host_.study();
    if (st.CurrentAccount == 0) {
        // The other accounts' statistics are about to take the cards' place.
        if (dialogs().message(&host_.mainWindow(), QStringLiteral("Save Changes"), QStringLiteral("Confirm"),
                              MsgButtons::YesNo, MsgIcon::Question) == MsgResult::Yes &&
            !host_.SaveStats())
            return QDialog::Rejected;
    }
    return dialogs().exec(this);
}

void TReptBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows, such as a restore from the window system, keep the current state; only
    // the program's own show runs FormShow again.
    if (event->spontaneous())
        return;
    FormShow();
    // As wide as the names of the lists and accounts need, in the middle of
    // the screen, and the assistants beside it there.
    layout()->activate();
    // The layout is activated first so that frameGeometry already has the final size when the
    // window is centred on the main window's screen.
    if (const QScreen* screen = host_.mainWindow().screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    host_.AgentsBesideDialog(this);
}

void TReptBox::fillHistoryBox()
{
    const CardStore& store = host_.study().store;
    // Saves and restores filling_ rather than clearing it, since callers such as FormShow may
    // already hold it.
    const bool was = filling_;
    filling_ = true;
    cbHistory->clear();
    for (int slot = 0; slot < kReportSlots; ++slot)
        cbHistory->addItem(fromCp(historyCaption(slot, store.Side1Lang, store.Side2Lang)));
    // A stored slot out of range is clamped, so the combo always shows a valid entry.
    cbHistory->setCurrentIndex(std::clamp(ReportSlot, 0, kReportSlots - 1));
    filling_ = was;
}

void TReptBox::fillUserList()
{
    const Study& st = host_.study();
    std::vector<ListedAccount> accounts = accountsInUse(st.Accounts);
    std::vector<std::pair<QString, int>> entries;
    for (const ListedAccount& a : accounts)
        entries.emplace_back(fromCp(a.name), a.number);
    // QString's < compares code units, so the order is case-sensitive, e.g. "Zed" before "amy";
    // stable_sort keeps duplicate names in the order accountsInUse gave them.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    UserList->clear();
    for (const auto& [name, number] : entries)
        UserList->addItem(name, number);
    // This sets no filling_ itself; FormShow sets it around the call, so these index changes do
    // not reach UserListChange.
    UserList->setCurrentIndex(UserList->count() > 0 ? 0 : -1);
}

void TReptBox::fillGrpList()
{
    const CardStore& store = host_.study().store;
    const bool was = filling_;
    filling_ = true;
    GrpList->clear();
    for (const ListName& name : store.ListNames)
        GrpList->addItem(fromCp(listNameText(name)));
    GrpList->setCurrentIndex(std::clamp(ReportList, 0, kListCount - 1));
    filling_ = was;
}

// Item data holds the account number; returns -1 for an index out of range or data that is not an
// integer.
int TReptBox::accountOfEntry(int index) const
{
    if (index < 0 || index >= UserList->count())
        return -1;
    bool ok = false;
    const int n = UserList->itemData(index).toInt(&ok);
    return ok ? n : -1;
}

void TReptBox::FormShow()
{
    Study& st = host_.study();
    // open_ makes done run FormClose; savedActiveLists_ is what FormClose puts back.
    open_ = true;
    savedActiveLists_ = st.ActiveLists;
    fillHistoryBox();

    filling_ = true;
    UserList->clear();
    // A non-zero current account sees only itself; account 0 gets every account in use, sorted by
    // name, and the first one's statistics are loaded.
    if (st.CurrentAccount != 0) {
        UserList->addItem(fromCp(shownAccountName(st.Account)), st.CurrentAccount);
        UserList->setCurrentIndex(0);
        ViewedAccount = st.CurrentAccount;
    } else {
        fillUserList();
        ViewedAccount = accountOfEntry(0);
        if (ViewedAccount >= 0)
            host_.LoadStats(ViewedAccount);
    }
    filling_ = false;

    // The view shows one list: e.g. a highest list of 3 gives ActiveLists 1u << 3 = 8.
    ReportList = highestList(st.ActiveLists);
    st.ActiveLists = 1u << ReportList;
    fillGrpList();
    filling_ = true;
    cbHistory->setCurrentIndex(std::clamp(ReportSlot, 0, kReportSlots - 1));
    filling_ = false;

    setWindowTitle(QStringLiteral("Progress Report  -  %1").arg(fromCp(st.store.CardFileName)));
    host_.RebuildActiveLists();
    host_.UpdateStatus(false);

    // The backup is taken after the statistics are loaded and the lists narrowed, so Zero and
    // Restore compare against what the user first saw.
    backup.take(st.store);
    FillReport();
    selectRow(0);
    ReptGrid->setFocus();
    UpdateButtons();
}

// ---------------------------------------------------------------- the chart

void TReptBox::FillReport()
{
    const Study& st = host_.study();
    // The selected row survives the refill, clamped to the last data row: row 30 with 25 data rows
    // becomes row 24. With no data rows the result is -1, which selectRow ignores.
    const int row = selectedRow();
    filling_ = true;
    // Qualified with ql:: to call the free function that fills the chart rather than this member.
    ql::FillReport(st.store, 1u << ReportList, ReportSlot, host_.currentSettings().knownRule(), chart);
    model->refresh();
    filling_ = false;
    if (row >= 0)
        selectRow(std::min(row, chart.dataRows() - 1));
    // Each total is fitted to kTotalPixels, the same way the chart's cells are fitted.
    Cor->setText(model->fitted(chart.totals.correct, kTotalPixels));
    Try->setText(model->fitted(chart.totals.attempts, kTotalPixels));
    Pct->setText(model->fitted(chart.totals.percent, kTotalPixels));
    Know->setText(model->fitted(chart.totals.known, kTotalPixels));
}

int TReptBox::selectedRow() const
{
    const QModelIndex current = ReptGrid->selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TReptBox::selectRow(int row)
{
    if (row < 0 || row >= model->rowCount())
        return;
    const bool was = filling_;
    filling_ = true;
    // Keeps the current column when changing rows, column 0 when there is none; the whole row
    // becomes the selection.
    const int column = std::max(ReptGrid->selectionModel()->currentIndex().column(), 0);
    ReptGrid->selectionModel()->setCurrentIndex(model->index(row, column),
                                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    filling_ = was;
}

void TReptBox::UpdateButtons()
{
    // Zero Chart and Restore Chart depend on the chart, the backup and the selected row; the
    // per-card button follows from ReptGridClick.
    const ReportButtons b = reportButtons(host_.study().store, chart, backup, selectedRow());
    btnZeroList->setEnabled(b.zeroChart);
    btnRestoreList->setEnabled(b.restoreChart);
    ReptGridClick();
}

void TReptBox::ReptGridClick()
{
    auto hint = [this](const QString& text) {
        btnZeroWord->setToolTip(text);
        btnZeroWord->setStatusTip(text);
    };
    // One button serves both actions: its label, hint and enabled state follow what cardAction
    // allows for the selected row.
    switch (cardAction(host_.study().store, chart, backup, selectedRow())) {
    case CardAction::Zero:
        btnZeroWord->setText(QStringLiteral("&Zero Card"));
        hint(QStringLiteral("Set Values for This Word to Zero"));
        btnZeroWord->setEnabled(true);
        break;
    case CardAction::Restore:
        btnZeroWord->setText(QStringLiteral("Restore C&d"));
        hint(QStringLiteral("Undo Changes for This Word"));
        btnZeroWord->setEnabled(true);
        break;
    case CardAction::None: btnZeroWord->setEnabled(false); break;
    }
}

void TReptBox::btnZeroWordClick()
{
    // When nothing was changed, the chart is not refilled.
    if (!zeroOrRestoreCard(host_.study().store, chart, backup, selectedRow()))
        return;
    FillReport();
    UpdateButtons();
    ReptGrid->setFocus();
}

void TReptBox::btnZeroListClick()
{
    zeroChart(host_.study().store, chart);
    FillReport();
    UpdateButtons();
}

void TReptBox::btnRestoreListClick()
{
    restoreChart(host_.study().store, chart, backup);
    FillReport();
    UpdateButtons();
}

void TReptBox::cbHistoryChange()
{
    const int slot = cbHistory->currentIndex();
    // -1 comes from a cleared combo; the same slot chosen again causes no refill.
    if (slot < 0 || slot == ReportSlot)
        return;
    ReportSlot = slot;
    FillReport();
    UpdateButtons();
}

void TReptBox::GrpListChange()
{
    const int list = GrpList->currentIndex();
    if (list < 0 || list >= kListCount)
        return;
    ReportList = list;
    // Choosing a list narrows ActiveLists to that single list and lets the host rebuild and update
    // its status.
    host_.study().ActiveLists = 1u << ReportList;
    host_.RebuildActiveLists();
    host_.UpdateStatus(false);
    FillReport();
    UpdateButtons();
}

// ---------------------------------------------------------------- accounts

bool TReptBox::saveViewed(int account)
{
    const Study& st = host_.study();
    const ViewedStatsResult r = SaveViewedStats(st, account);
    // A damaged statistics file gets its own message and is left untouched; any other failure uses
    // the shared save-failure text with the path and error.
    if (r.saved())
        return true;
    const QString name = fromCp(st.store.CardFileName);
    const QString text =
        r.status == ViewedStatsStatus::Damaged
            ? QStringLiteral("%1\n\nThe user statistics file is damaged (its header is incomplete) and was left as "
                             "it is:\n%2")
                  .arg(name, pathText(r.path))
            : saveFailure(name, QStringLiteral("user statistics file"), pathText(r.path), r.error);
    dialogs().message(this, text, QStringLiteral("User File Save Error"), MsgButtons::Ok, MsgIcon::Stop);
    return false;
}

bool TReptBox::offerToSaveViewed()
{
    // Nothing is offered when no account is viewed or the store matches the backup; answering No
    // also lets the caller go on without saving.
    if (ViewedAccount < 0 || !backup.changed(host_.study().store))
        return true;
    if (dialogs().message(this, QStringLiteral("Save Changes"), QStringLiteral("Confirm"), MsgButtons::YesNo,
                          MsgIcon::Question) != MsgResult::Yes)
        return true;
    return saveViewed(ViewedAccount);
}

void TReptBox::UserListChange()
{
    Study& st = host_.study();
    // Only with current account 0 can other accounts be viewed; the list then holds just that one
    // account.
    if (st.CurrentAccount != 0)
        return;
    const int next = accountOfEntry(UserList->currentIndex());
    if (next < 0 || next == ViewedAccount)
        return;
    // On a failed save the combo goes back to the viewed account under filling_, so no second
    // change handler runs.
    if (!offerToSaveViewed()) {
        // The changes stay with the account they belong to, and so does the view.
        filling_ = true;
        UserList->setCurrentIndex(UserList->findData(ViewedAccount));
        filling_ = false;
        return;
    }
    showAccount(next);
}

void TReptBox::showAccount(int account)
{
    Study& st = host_.study();
    ViewedAccount = account;
    // ActiveLists is kept across LoadStats and put back afterwards, so the chosen list stays on
    // view for the new account.
    const uint32_t lists = st.ActiveLists;
    host_.LoadStats(account);
    st.ActiveLists = lists;
    // A new backup for the new account, so Zero and Restore compare against its own loaded
    // statistics.
    backup.take(st.store);
    fillGrpList(); // the private lists' names are the account's own
    host_.RebuildActiveLists();
    host_.UpdateStatus(false);
    FillReport();
    UpdateButtons();
}

// ---------------------------------------------------------------- closing

void TReptBox::btnAcceptClick()
{
    // accept ends in done, which runs FormClose.
    accept();
}

bool TReptBox::FormClose()
{
    Study& st = host_.study();
    // Clears are saved with the statistics.
    if (backup.changed(st.store))
        st.StatsDirty = true;
    // Account 0 had other accounts' statistics loaded; after the save offer its own are loaded
    // again. A failed save returns false and keeps the window open.
    if (st.CurrentAccount == 0) {
        if (!offerToSaveViewed())
            return false;
        host_.LoadStats(0);
    }
    // Puts back the lists that were active before the report opened, which FormShow and
    // GrpListChange narrowed.
    st.ActiveLists = savedActiveLists_;
    host_.RebuildActiveLists();
    host_.UpdateStatus(false);
    open_ = false;
    return true;
}

void TReptBox::done(int result)
{
    // Every way out (Close, the menu, Escape, the title bar) closes alike; a
    // failed save keeps the window open.
    if (closing_)
        return;
    // closing_ turns away a second done arriving while FormClose is still busy, such as during one
    // of its message boxes; without open_ the base close runs directly.
    if (open_) {
        closing_ = true;
        const bool closed = FormClose();
        closing_ = false;
        if (!closed)
            return;
    }
    QDialog::done(result);
}

// ---------------------------------------------------------------- speaking

void TReptBox::rememberCell(int row, int column)
{
    cellRow_ = row;
    cellColumn_ = column;
}

bool TReptBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ReptGrid->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        // Records the cell under the pointer on press and release; a point outside any cell leaves
        // the last one remembered.
        const QModelIndex index = ReptGrid->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (index.isValid())
            rememberCell(index.row(), index.column());
    }
    // The event is passed on, not consumed, so the table still handles the click.
    return QDialog::eventFilter(watched, event);
}

void TReptBox::contextMenuEvent(QContextMenuEvent* event)
{
    // popup returns at once; the chosen item's triggered signal runs its handler later.
    RepMenu->popup(event->globalPos());
    event->accept();
}

void TReptBox::speakRemembered(int times)
{
    const Study& st = host_.study();
    Assistants& assistants = host_.assistants();
    // Columns 0 and 1 map to assistant 0 and side 1, any later column to assistant 1 and side 2:
    // e.g. column 5 gives clamp(4, 0, 1) = 1.
    const int a = std::clamp(cellColumn_ - 1, 0, 1);
    // A negative remembered row is treated as row 0.
    const int card = chart.cardAt(std::max(cellRow_, 0));
    for (int i = 0; i < times; ++i) {
        AssistantSlot& slot = assistants.slot(a);
        // An assistant that is loaded but hidden is marked wanted, shown and placed beside the
        // dialog before it speaks.
        if (agentLoaded(slot.state) && !agentOnScreen(slot.state)) {
            slot.state |= AgentWanted;
            assistants.AgentShow(a, -1, -1, false);
            host_.AgentsBesideDialog(this);
        }
        // Skips a pass when the assistant is still off screen or the row maps to no card in the
        // store.
        if (!agentOnScreen(slot.state) || card < 0 || card >= st.store.cardCount())
            continue;
        const CardRecord& c = st.store.Cards[static_cast<size_t>(card)];
        const std::string_view text = a == 0 ? fieldText(c.Side1) : fieldText(c.Side2);
        // An empty side is not spoken.
        if (!text.empty())
            assistants.AgentSpeak(a, a == 0 ? st.store.Side1Lang : st.store.Side2Lang, text);
    }
}

void TReptBox::mnuReptSpk1Click() { speakRemembered(1); }
void TReptBox::mnuReptSpk2Click() { speakRemembered(2); }

// Double-clicking a cell remembers it and speaks once, like Speak Once from the menu.
void TReptBox::ReptGridDblClick(const QModelIndex& index)
{
    if (index.isValid())
        rememberCell(index.row(), index.column());
    speakRemembered(1);
}

} // namespace ql

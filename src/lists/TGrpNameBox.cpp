/*
 * Builds and runs the modal Activate List dialog over a ListWork copy of the study's lists. Each
 * programmatic show lets FormShow take a fresh copy from the host's study, and showWork copies
 * names, active flags and counts into the 32 rows. Edits and check boxes write back to the copy
 * through lambdas that filling_ silences while the code sets the controls itself. The membership
 * buttons check, confirm and execute list operations on the copy, and Restore reloads it from the
 * study. Only Accept writes it back, and done drops the copy on every way of closing.
 */
#include "lists/TGrpNameBox.h"

#include "data/StudyHost.h"
#include "lists/CardRows.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

namespace ql {

namespace {

// Lists 1 to kSharedLists go into the "All Users" box; the rest go into the "Personal" box.
constexpr int kSharedLists = 24;

// A list number in two digits, 01 to 32.
class ListNumberBox final : public QSpinBox {
public:
    ListNumberBox(const char* name, QWidget* parent) : QSpinBox(parent)
    {
        setObjectName(QLatin1String(name));
        setRange(1, kListCount);
        setValue(1);
    }

protected:
    // Values are padded to two digits, so 7 shows as "07".
    QString textFromValue(int value) const override { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }
};

// Builds a read-only, unfocusable, right-aligned box sized for six digits plus a margin; a
// non-empty hint becomes both its tool tip and its status tip.
QLineEdit* totalBox(QWidget* parent, const char* name, const QString& hint = {})
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 14);
    if (!hint.isEmpty()) {
        e->setToolTip(hint);
        e->setStatusTip(hint);
    }
    return e;
}

} // namespace

// Without a parent, the dialog is parented to the host's main window.
TGrpNameBox::TGrpNameBox(StudyHost& host, QWidget* parent)
    : QDialog(parent ? parent : &host.mainWindow()), host_(host)
{
    setObjectName(QStringLiteral("GrpNameBox"));
    setWindowTitle(QStringLiteral("Activate List"));
    setModal(true);

    MemBox1 = new QGroupBox(QStringLiteral("  Card Lists - All Users  "), this);
    MemBox1->setObjectName(QStringLiteral("MemBox1"));
    MemBox2 = new QGroupBox(QStringLiteral("  Card Lists - Personal  "), this);
    MemBox2->setObjectName(QStringLiteral("MemBox2"));
    auto* rows1 = new QGridLayout(MemBox1);
    auto* rows2 = new QGridLayout(MemBox2);
    for (auto* grid : {rows1, rows2}) {
        grid->setVerticalSpacing(2);
        grid->setHorizontalSpacing(4);
        // Column 15 lies past every used column and takes up any extra width, so the rows stay
        // packed to the left.
        grid->setColumnStretch(15, 1);
    }
    // Every name box gets the width of the sample text plus a margin.
    const int nameWidth = fontMetrics().horizontalAdvance(QStringLiteral("Irregular Verbs")) + 14;
    for (int k = 1; k <= kListCount; ++k) {
        QGroupBox* group = k <= kSharedLists ? MemBox1 : MemBox2;
        auto* number = new QLabel(QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0')), group);
        // The length limit leaves room for the terminating byte of a stored list name.
        auto* name = controls::edit(group, "", kListNameSize - 1);
        name->setObjectName(QStringLiteral("Edit%1").arg(k));
        // The tags count from 0 per row: list 5 gets 104, 204 and 304.
        name->setProperty("tag", 100 + k - 1);
        name->setToolTip(QStringLiteral("Name For This List"));
        name->setFixedWidth(nameWidth);
        auto* active = new QCheckBox(group);
        // The check box names count from 00, while the edit and count names count from 1.
        active->setObjectName(QStringLiteral("SpBox%1").arg(k - 1, 2, 10, QLatin1Char('0')));
        active->setProperty("tag", 200 + k - 1);
        active->setToolTip(QStringLiteral("Check to Start Using This List"));
        auto* count = new QLabel(QStringLiteral("0000"), group);
        count->setObjectName(QStringLiteral("Count%1").arg(k));
        count->setProperty("tag", 300 + k - 1);
        count->setToolTip(QStringLiteral("Cards in This List"));
        count->setMinimumWidth(count->fontMetrics().horizontalAdvance(QStringLiteral("00000")));
        Edit[static_cast<size_t>(k - 1)] = name;
        SpBox[static_cast<size_t>(k - 1)] = active;
        Count[static_cast<size_t>(k - 1)] = count;

        // Lists 1-24 in three columns of eight, lists 25-32 in the same three columns.
        const int i = k <= kSharedLists ? k - 1 : k - 1 - kSharedLists;
        // Each list takes four grid cells, with a gap column before every column group after the
        // first. For example, list 19 gives i = 18, row 18 % 8 = 2 and column (18 / 8) * 5 = 10;
        // list 30 gives i = 5, row 5 % 3 = 2 and column 5.
        const int perColumn = k <= kSharedLists ? 8 : 3;
        const int row = i % perColumn;
        const int column = (i / perColumn) * 5;
        QGridLayout* grid = k <= kSharedLists ? rows1 : rows2;
        grid->addWidget(number, row, column);
        grid->addWidget(name, row, column + 1);
        grid->addWidget(active, row, column + 2);
        grid->addWidget(count, row, column + 3);
        // Only the gap columns 4 and 9 get this minimum width.
        if (i / perColumn > 0)
            grid->setColumnMinimumWidth(column - 1, 10);

        // Typed text is converted to the code page and stored under list number k. Restore is
        // enabled whenever work_->changed() reports a difference from the study.
        connect(name, &QLineEdit::textEdited, this, [this, k](const QString& text) {
            if (filling_ || !work_)
                return;
            work_->setName(k, toCp(text));
            btnRestore->setEnabled(work_->changed());
        });
        // toggled also fires on setChecked, so the filling_ guard keeps showWork and btnAllClick
        // from writing their own updates back into the copy.
        connect(active, &QCheckBox::toggled, this, [this, k](bool on) {
            if (filling_ || !work_)
                return;
            work_->setActive(k, on);
            btnRestore->setEnabled(work_->changed());
        });
    }

    auto* totals = new QGroupBox(QStringLiteral(" Totals "), this);
    totals->setObjectName(QStringLiteral("TotalsBox"));
    TotalCards = totalBox(totals, "TotalCards");
    InfCards = totalBox(totals, "InfCards", QStringLiteral("Cards With Infinitive Checked"));
    OrphanCards = totalBox(totals, "OrphanCards", QStringLiteral("Cards in no List"));
    DupCards = totalBox(totals, "DupCards", QStringLiteral("Cards Entered Twice"));
    auto* totalsForm = new QFormLayout(totals);
    totalsForm->addRow(QStringLiteral("Total Cards"), TotalCards);
    totalsForm->addRow(QStringLiteral("Infinitives"), InfCards);
    totalsForm->addRow(QStringLiteral("Orphan Cards"), OrphanCards);
    totalsForm->addRow(QStringLiteral("Duplicates"), DupCards);

    auto* membership = new QGroupBox(QStringLiteral(" List Membership"), this);
    membership->setObjectName(QStringLiteral("MembershipBox"));
    labSrc = new QLabel(QStringLiteral("Source"), membership);
    labSrc->setObjectName(QStringLiteral("labSrc"));
    labDst = new QLabel(QStringLiteral("Destination"), membership);
    labDst->setObjectName(QStringLiteral("labDst"));
    ebSrc = new ListNumberBox("ebSrc", membership);
    ebDst = new ListNumberBox("ebDst", membership);
    labSrc->setBuddy(ebSrc);
    labDst->setBuddy(ebDst);
    auto radio = [membership](const char* name, const QString& text) {
        auto* r = new QRadioButton(text, membership);
        r->setObjectName(QLatin1String(name));
        return r;
    };
    rbMove = radio("rbMove", QStringLiteral("Move Source List to Destination"));
    rbCopy = radio("rbCopy", QStringLiteral("Copy Source List to Destination"));
    rbMerge = radio("rbMerge", QStringLiteral("Merge Source List into Destination"));
    rbOrphan = radio("rbOrphan", QStringLiteral("Merge Orphan Cards into Destination"));
    rbRemove = radio("rbRemove", QStringLiteral("Remove All Cards From Source List"));
    // The ids follow the radio order 0 to 4, but the choice is read back through operation(), not
    // through the ids.
    auto* ops = new QButtonGroup(this);
    int id = 0;
    for (QRadioButton* r : {rbMove, rbCopy, rbMerge, rbOrphan, rbRemove})
        ops->addButton(r, id++);
    rbMove->setChecked(true);
    // idToggled fires for the button turned off as well as the one turned on; reacting only to on
    // handles each change once.
    connect(ops, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            OperationChange();
    });
    btnExecute = controls::button(membership, "btnExecute", QStringLiteral("&Execute"),
                                  QStringLiteral("Perform List Membership Changes|Perform List Changes "));
    connect(btnExecute, &QPushButton::clicked, this, &TGrpNameBox::btnExecuteClick);
    Memo1 = new QLabel(QStringLiteral("These routines move groups of cards between lists.\n"
                                      "No card is removed from the file.\n"
                                      "Single cards are moved into or out of a list\n"
                                      "with the Modify Card menu item."),
                       membership);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setFrameShape(QFrame::StyledPanel);
    Memo1->setMargin(4);
    auto* numbers = new QGridLayout;
    numbers->addWidget(labSrc, 0, 0);
    numbers->addWidget(ebSrc, 0, 1);
    numbers->addWidget(labDst, 1, 0);
    numbers->addWidget(ebDst, 1, 1);
    numbers->setColumnStretch(2, 1);
    auto* membershipLayout = new QVBoxLayout(membership);
    membershipLayout->addLayout(numbers);
    for (QRadioButton* r : {rbMove, rbCopy, rbMerge, rbOrphan, rbRemove})
        membershipLayout->addWidget(r);
    membershipLayout->addWidget(btnExecute, 0, Qt::AlignLeft);
    membershipLayout->addWidget(Memo1);

    btnAccept = controls::button(this, "btnAccept", QStringLiteral("&Accept"),
                                 QStringLiteral("Keep Changes and Close This Window|Keep Changes"));
    // Accept is the default button, so Enter in a name box closes the dialog and keeps the
    // changes.
    btnAccept->setDefault(true);
    btnCancel = controls::button(this, "btnCancel", QStringLiteral("&Cancel"));
    btnHelp = controls::button(this, "btnHelp", QStringLiteral("&Help"));
    btnRestore = controls::button(this, "btnRestore", QStringLiteral("&Restore"), QStringLiteral("Undo All Changes"));
    btnAll = controls::button(this, "btnAll", QStringLiteral("&Select All"), QStringLiteral("Activate All Lists"));
    btnWizard = controls::button(this, "btnWizard", QStringLiteral("&Wizard"));
    // The User's Guide and the guided tours are not part of the program yet.
    btnHelp->setEnabled(false);
    btnWizard->setEnabled(false);
    // "UnSelect All" fits as well as "Select All".
    btnAll->setMinimumWidth(btnAll->sizeHint().width() +
                            btnAll->fontMetrics().horizontalAdvance(QStringLiteral("Un")));
    connect(btnAccept, &QPushButton::clicked, this, &TGrpNameBox::btnAcceptClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnRestore, &QPushButton::clicked, this, &TGrpNameBox::btnRestoreClick);
    connect(btnAll, &QPushButton::clicked, this, &TGrpNameBox::btnAllClick);

    auto* left = new QVBoxLayout;
    left->addWidget(MemBox1);
    left->addWidget(MemBox2);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(totals);
    right->addWidget(membership);
    right->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(right);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnAll, btnRestore})
        buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton* b : {btnAccept, btnCancel, btnHelp, btnWizard})
        buttons->addWidget(b);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(buttons);
    // The fixed size constraint sizes the dialog to its contents and stops the user from resizing
    // it.
    main->setSizeConstraint(QLayout::SetFixedSize);
    // Sets the starting enabled state of the list numbers for the checked Move button.
    OperationChange();
}

void TGrpNameBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Shows from the window system, such as restoring from minimised, skip the reload, so a copy
    // under edit is not replaced by a fresh one.
    if (event->spontaneous())
        return;
    FormShow();
    host_.AgentsBesideDialog(this);
}

void TGrpNameBox::FormShow()
{
    const Study& st = host_.study();
    // emplace replaces any copy left from an earlier show with one taken from the current study.
    work_.emplace(st);
    setWindowTitle(fromCp(listDialogCaption(st.store.CardFileName)));
    // The total, infinitive and duplicate counts are set once per show; the orphan count lives in
    // showCounts because list operations change it.
    TotalCards->setText(QString::number(work_->totalCards()));
    InfCards->setText(QString::number(work_->infinitiveCards()));
    DupCards->setText(QString::number(work_->duplicateCards()));
    for (int k = 1; k <= kListCount; ++k)
        Edit[static_cast<size_t>(k - 1)]->setReadOnly(!work_->nameEditable(k));
    showWork();
    btnAccept->setFocus();
}

void TGrpNameBox::showWork()
{
    // filling_ brackets the control updates so the toggled lambdas ignore them.
    filling_ = true;
    for (int k = 1; k <= kListCount; ++k) {
        Edit[static_cast<size_t>(k - 1)]->setText(fromCp(work_->name(k)));
        SpBox[static_cast<size_t>(k - 1)]->setChecked(work_->active(k));
    }
    filling_ = false;
    showCounts();
    showSelectAll();
    // Restore is enabled only while the copy differs from the study.
    btnRestore->setEnabled(work_->changed());
}

void TGrpNameBox::showCounts()
{
    for (int k = 1; k <= kListCount; ++k)
        Count[static_cast<size_t>(k - 1)]->setText(QString::fromStdString(work_->countText(k)));
    OrphanCards->setText(QString::number(work_->orphanCards()));
}

void TGrpNameBox::showSelectAll()
{
    // The '&' makes the first letter of the caption the mnemonic; the caption and hint come from
    // the copy, which switches between selecting and unselecting all.
    btnAll->setText(QLatin1Char('&') + QString::fromStdString(work_->selectAllCaption()));
    const QString hint = QString::fromStdString(work_->selectAllHint());
    btnAll->setToolTip(hint);
    btnAll->setStatusTip(hint);
}

// Move is returned when none of the other four buttons is checked, which matches its being checked
// at construction.
ListOp TGrpNameBox::operation() const
{
    if (rbCopy->isChecked())
        return ListOp::Copy;
    if (rbMerge->isChecked())
        return ListOp::Merge;
    if (rbOrphan->isChecked())
        return ListOp::Orphans;
    if (rbRemove->isChecked())
        return ListOp::Remove;
    return ListOp::Move;
}

// Each list number and its label are enabled only when the chosen operation uses that side.
void TGrpNameBox::OperationChange()
{
    const ListOp op = operation();
    for (QWidget* w : {static_cast<QWidget*>(labSrc), static_cast<QWidget*>(ebSrc)})
        w->setEnabled(usesSource(op));
    for (QWidget* w : {static_cast<QWidget*>(labDst), static_cast<QWidget*>(ebDst)})
        w->setEnabled(usesDestination(op));
}

void TGrpNameBox::btnAllClick()
{
    if (!work_)
        return;
    // Only the check boxes are refreshed here, because the toggle leaves names and counts
    // unchanged.
    work_->toggleSelectAll();
    filling_ = true;
    for (int k = 1; k <= kListCount; ++k)
        SpBox[static_cast<size_t>(k - 1)]->setChecked(work_->active(k));
    filling_ = false;
    showSelectAll();
    btnRestore->setEnabled(work_->changed());
}

void TGrpNameBox::btnRestoreClick()
{
    if (!work_)
        return;
    work_->restore(host_.study());
    showWork();
}

void TGrpNameBox::btnExecuteClick()
{
    if (!work_)
        return;
    // interpretText commits any number still being typed, so value() reflects, for example, a "5"
    // entered without pressing Enter.
    ebSrc->interpretText();
    ebDst->interpretText();
    const int s = ebSrc->value();
    const int d = ebDst->value();
    const ListOp op = operation();
    // A refused check shows its text and stops. Otherwise the text becomes a Yes/No question,
    // whose answer is passed to execute.
    const ListOpCheck c = work_->check(op, s, d);
    if (c.refused()) {
        dialogs().message(this, fromCp(c.text), fromCp(c.caption), MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    const bool yes = dialogs().message(this, fromCp(c.text), fromCp(c.caption), MsgButtons::YesNo,
                                       MsgIcon::Question) == MsgResult::Yes;
    // The list numbers come from the check result rather than from s and d.
    work_->execute(op, c.source, c.destination, yes);
    // showWork refreshes names, flags and counts after the operation changed them.
    showWork();
}

void TGrpNameBox::btnAcceptClick()
{
    // The copy is written to the study before the dialog closes.
    if (work_)
        work_->accept(host_.study());
    accept();
}

void TGrpNameBox::done(int result)
{
    // Cancel, Escape and the title bar drop the working copy alike.
    work_.reset();
    // After the reset, work() returns nullptr and the lambdas and buttons do nothing until the
    // next show takes a new copy.
    QDialog::done(result);
}

} // namespace ql

/*
 * Builds one modal window that serves three layouts (log-in, switch user and tips) by placing the
 * same controls anew in arrange(), which each run method calls before executing the window through
 * dialogs(). Each show moves the window onto the main window, advances the tip, refills the
 * account list from record 1 and, on the first show only, reveals the banner for the program
 * language. Logging in writes the open account's record back, resolves the chosen entry to its
 * record number, checks the password unless the user is the administrator or picks the open
 * account, offers to save pending cards and statistics, then opens the account and accepts.
 */
#include "users/TUserBox.h"

#include "platform/Artwork.h"
#include "data/StudyHost.h"
#include "speech/Assistants.h"
#include "platform/Dialogs.h"
#include "platform/Random.h"
#include "platform/Text.h"
#include "users/TNewUserBox.h"
#include "users/Tips.h"

#include <algorithm>

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace ql {

// Reads records upward from `from` until read() fails, so the first unreadable record ends the
// scan. Only records whose InUse is exactly 1 get an entry, and each entry keeps its record number
// under Qt::UserRole for btnOkClick. Sorting comes after all entries are in, so row 0 holds the
// alphabetically first name, not record `from`.
void FillAccountList(const AccountFile& accounts, QListWidget* list, int from)
{
    // Clearing first keeps the repeated fills (on every show and after a new user is added) from
    // duplicating entries.
    list->clear();
    AccountRecord rec;
    for (int n = from; accounts.read(n, rec); ++n)
        if (rec.InUse == 1) {
            auto* item = new QListWidgetItem(fromCp(shownAccountName(rec)));
            item->setData(Qt::UserRole, n);
            list->addItem(item);
        }
    list->sortItems();
    if (list->count() > 0)
        list->setCurrentRow(0);
    list->setFocus();
}

TUserBox::TUserBox(StudyHost& host) : QDialog(&host.mainWindow()), host_(host)
{
    setObjectName(QStringLiteral("UserBox"));
    setModal(true);
    // The designed size, grown by the layout when the font needs more.
    resize(599, 331);

    // Every button is built the same way. It is not auto-default, so Enter reaches only the
    // default button. The whole hint becomes the status tip, while the tool tip keeps only the
    // text before the first '|'. For example, "Start Wizard Help Tour|Start Wizard Tour" gives the
    // tool tip "Start Wizard Help Tour".
    auto button = [this](const char* name, const QString& text, const QString& hint) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        b->setStatusTip(hint);
        b->setToolTip(hint.section(QLatin1Char('|'), 0, 0));
        return b;
    };

    // The lowered panel: logo, title banners, slogan and the tips.
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    Panel1->setFixedSize(430, 311);
    ImagePic = new QLabel(Panel1);
    ImagePic->setObjectName(QStringLiteral("ImagePic"));
    ImagePic->setPixmap(quilloryLogo(80));
    ImagePic->setGeometry(10, 10, 80, 80);
    // Six banners are stacked on the same spot and all start hidden, and prepareOnce shows exactly
    // one of them. Indexes below kLangCount carry that language's program title, and the rest
    // carry the fixed title.
    for (int i = 0; i < 6; ++i) {
        auto* banner = new QLabel(Panel1);
        banner->setObjectName(QStringLiteral("Image%1").arg(i));
        banner->setPixmap(titleBanner(i < kLangCount ? QString::fromStdString(programTitle(i)) : QStringLiteral("Quillory"), 300, 40));
        banner->setGeometry(102, 20, 300, 40);
        banner->hide();
        Image[static_cast<size_t>(i)] = banner;
    }
    labWhen = new QLabel(QStringLiteral("Flash cards that talk, puzzle and keep score."), Panel1);
    labWhen->setObjectName(QStringLiteral("labWhen"));
    labWhen->setGeometry(102, 64, 320, 20);
    Panel3 = new QFrame(Panel1);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setGeometry(10, 100, 410, 200);
    TipPane = new QTextEdit(Panel3);
    TipPane->setObjectName(QStringLiteral("TipPane"));
    TipPane->setReadOnly(true);
    TipPane->setFrameShape(QFrame::NoFrame);
    TipPane->viewport()->setAutoFillBackground(false);
    auto* tipLayout = new QVBoxLayout(Panel3);
    tipLayout->setContentsMargins(0, 0, 0, 0);
    tipLayout->addWidget(TipPane);

    UserList = new QListWidget(this);
    UserList->setObjectName(QStringLiteral("UserList"));
    UserList->setSortingEnabled(true);
    LabelPW = new QLabel(QStringLiteral("Password"), this);
    LabelPW->setObjectName(QStringLiteral("LabelPW"));
    PassWd = new QLineEdit(this);
    PassWd->setObjectName(QStringLiteral("PassWd"));
    PassWd->setEchoMode(QLineEdit::Password);
    PassWd->setMaxLength(kPasswordMax);
    LabelPW->setBuddy(PassWd);

    btnOk = button("btnOk", QStringLiteral("&Login"), QStringLiteral("Login and Start Using Program"));
    btnOk->setDefault(true);
    btnExit = button("btnExit", QStringLiteral("E&xit"), QStringLiteral("Abort Startup and Quit"));
    btnNew = button("btnNew", QStringLiteral("&Add User"), QStringLiteral("Add New User Account"));
    btnWizard = button("btnWizard", QStringLiteral("&Wizard"), QStringLiteral("Start Wizard Help Tour|Start Wizard Tour"));
    btnQuick = button("btnQuick", QStringLiteral("&Quick Start"), QStringLiteral("Program Quick Start Help"));
    btnIntro = button("btnIntro", QStringLiteral("&Overview"), QStringLiteral("Program Overview"));
    btnTip = button("btnTip", QStringLiteral("&Next Tip"), QStringLiteral("Program Quick Start Help"));
    btnCancel = button("btnCancel", QStringLiteral("&Cancel"),
                       QStringLiteral("Do Not Change User and Close Window|Close Window"));
    btnHelpSU = button("btnHelpSU", QStringLiteral("&Help"), QStringLiteral("Show User's Guide"));
    // Cancel and Help begin hidden; arrange shows them only in the switch layout.
    btnCancel->hide();
    btnHelpSU->hide();
    // Windows these open arrive with their own features.
    for (QPushButton* b : {btnWizard, btnQuick, btnIntro})
        b->setEnabled(false);

    // Exit and Cancel both reject, so only btnOkClick accepts the window.
    connect(btnOk, &QPushButton::clicked, this, &TUserBox::btnOkClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnTip, &QPushButton::clicked, this, &TUserBox::btnTipClick);
    connect(btnNew, &QPushButton::clicked, this, &TUserBox::btnNewClick);
    connect(btnQuick, &QPushButton::clicked, this, &TUserBox::btnQuickClick);
    // A double click on an account does not log in; it only moves the focus to the password box.
    connect(UserList, &QListWidget::itemDoubleClicked, this, [this] { PassWd->setFocus(); });

    arrange(Layout::Login);
    // The starting tip follows the day count, so it changes from day to day. showEvent advances
    // the index once before anything is displayed, so the first tip shown is the one after this
    // index.
    TipIndex = static_cast<int>(dayCount(clock().now()) % kTipCount);
}

void TUserBox::arrange(Layout layout)
{
    layout_ = layout;
    // Every layout places the same controls anew.
    delete this->layout();
    // Login shows everything except Cancel and Help. Switch hides the panel, Exit, Add User and
    // Wizard, and shows Cancel and Help. Tips hides the list, the password, Login, Add User,
    // Wizard and Overview. Quick Start and Next Tip are never hidden here.
    const bool login = layout == Layout::Login, switching = layout == Layout::Switch, tips = layout == Layout::Tips;
    Panel1->setVisible(!switching);
    UserList->setVisible(!tips);
    LabelPW->setVisible(!tips);
    PassWd->setVisible(!tips);
    btnOk->setVisible(!tips);
    btnExit->setVisible(!switching);
    btnNew->setVisible(login);
    btnWizard->setVisible(login);
    btnIntro->setVisible(!tips);
    btnCancel->setVisible(switching);
    btnHelpSU->setVisible(switching);

    // In the tips layout Exit reads Close, but it is still wired to reject.
    btnExit->setText(tips ? QStringLiteral("&Close") : QStringLiteral("E&xit"));
    const QString exitHint = tips ? QStringLiteral("Close This Window") : QStringLiteral("Abort Startup and Quit");
    btnExit->setToolTip(exitHint);
    btnExit->setStatusTip(exitHint);
    btnQuick->setText(tips ? QStringLiteral("&About") : QStringLiteral("&Quick Start"));
    // In the tips the button opens the About box; elsewhere the help topic, once help exists.
    btnQuick->setEnabled(tips);

    // In the tips the panel takes the height of the list and password it
    // covers, which grow with the main window.
    const int panelHeight = tips ? std::max(311, host_.mainStretch() + 360 - 50) : 311;
    // With mainStretch 0 the panel height is max(311, 310) = 311; with mainStretch 100 it is 410.
    // Panel3 is the height minus 111, so at the designed 311 it gets the 200 rows set in the
    // constructor.
    Panel1->setFixedSize(430, panelHeight);
    Panel3->resize(410, panelHeight - 111);
    if (tips) {
        auto* main = new QVBoxLayout(this);
        main->addWidget(Panel1);
        auto* row = new QHBoxLayout;
        row->addWidget(btnExit);
        row->addStretch();
        row->addWidget(btnQuick);
        row->addWidget(btnTip);
        main->addLayout(row);
        setWindowTitle(QStringLiteral("View Tips"));
        setMinimumSize(0, 0);
        // The window is mainStretch + 360 high. Once the stretch is at least 1, that is 50 more
        // than the panel, which leaves room for the button row.
        resize(439, host_.mainStretch() + 360);
        // Each special layout returns here, so the code below builds only the log-in layout.
        return;
    }
    if (switching) {
        auto* main = new QGridLayout(this);
        main->addWidget(UserList, 0, 0, 4, 1);
        main->addWidget(btnOk, 0, 1);
        main->addWidget(btnCancel, 1, 1);
        main->addWidget(btnHelpSU, 2, 1);
        main->addWidget(LabelPW, 4, 0);
        main->addWidget(PassWd, 5, 0);
        main->addWidget(btnQuick, 6, 0);
        main->addWidget(btnIntro, 7, 0);
        main->addWidget(btnTip, 8, 0);
        // Row 3 is the list's last row, so extra height goes to the list and the buttons stay at
        // the top.
        main->setRowStretch(3, 1);
        setWindowTitle(QStringLiteral("Switch User"));
        setMinimumSize(0, 0);
        resize(273, host_.mainStretch() + 326);
        return;
    }
    auto* right = new QGridLayout;
    right->addWidget(UserList, 0, 0, 1, 2);
    right->addWidget(LabelPW, 1, 0, 1, 2);
    right->addWidget(PassWd, 2, 0, 1, 2);
    right->addWidget(btnOk, 3, 0);
    right->addWidget(btnExit, 3, 1);
    right->addWidget(btnNew, 4, 0);
    right->addWidget(btnWizard, 4, 1);
    right->addWidget(btnQuick, 5, 0);
    right->addWidget(btnIntro, 5, 1);
    right->addWidget(btnTip, 6, 0);
    auto* main = new QHBoxLayout(this);
    main->addWidget(Panel1);
    main->addLayout(right);
    setWindowTitle(QString::fromStdString(programTitle(host_.study().ProgramLang)));
    // The designed size, grown by the layout when the font needs more.
    setMinimumSize(0, 0);
    resize(599, 331);
}

int TUserBox::runLogin()
{
    arrange(Layout::Login);
    // Clearing the box keeps a password typed in an earlier run from being reused.
    PassWd->clear();
    return dialogs().exec(this);
}

int TUserBox::runSwitchUser()
{
    arrange(Layout::Switch);
    PassWd->clear();
    return dialogs().exec(this);
}

int TUserBox::runTips()
{
    arrange(Layout::Tips);
    return dialogs().exec(this);
}

// Without a new-user window the button does nothing. After an accepted new account, the list is
// rebuilt so that account appears. AgentsBesideDialog runs whether or not an account was added.
void TUserBox::btnNewClick()
{
    if (!NewUserBox)
        return;
    if (dialogs().exec(NewUserBox) == QDialog::Accepted)
        FillAccountList(host_.study().Accounts, UserList, 1);
    host_.AgentsBesideDialog(this);
}

void TUserBox::btnQuickClick()
{
    // Only the tips layout reacts; arrange enables this button in that layout alone.
    if (layout_ == Layout::Tips)
        host_.showAboutBox();
}

void TUserBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The order matters here. The window is moved onto the main window before the assistants are
    // placed beside it, and the list is refilled on every show so that accounts changed elsewhere
    // appear. Record 0 never gets an entry.
    move(host_.mainWindow().pos());
    host_.assistants().AgentsBesideDialog(this);
    btnTipClick();
    FillAccountList(host_.study().Accounts, UserList, 1);
    prepareOnce();
}

void TUserBox::prepareOnce()
{
    // prepared_ limits this to the first show, so the banner chosen then stays for the window's
    // life.
    if (prepared_)
        return;
    prepared_ = true;
    // The very first run would show the first help here, once help windows exist.
    const int lang = host_.study().ProgramLang;
    // A language that isLang rejects falls back to banner 5.
    Image[static_cast<size_t>(isLang(lang) ? lang : 5)]->show();
}

void TUserBox::btnTipClick()
{
    // nextTip may skip a tip the program language has no use for; the chosen tip then replaces the
    // pane's contents as HTML.
    TipIndex = nextTip(TipIndex, host_.study().ProgramLang);
    TipPane->setHtml(tipHtml(TipIndex));
}

void TUserBox::btnOkClick()
{
    Study& st = host_.study();
    QListWidgetItem* item = UserList->currentItem();
    // With no entry selected, the click does nothing at all.
    if (!item)
        return;
    // The open account's record is written back before the target is checked, so this write
    // happens even when the log-in then fails.
    if (st.CurrentAccount > -1)
        st.Accounts.write(st.CurrentAccount, st.Account);
    // The entry carries its record's number, so that a name a damaged record
    // shows cut or altered still leads to its own account.
    bool numbered = false;
    int n = item->data(Qt::UserRole).toInt(&numbered);
    // Entries from FillAccountList always carry a number. Only an entry without one is looked up
    // by its shown name.
    if (!numbered)
        n = st.Accounts.find(toCp(item->text()));
    AccountRecord target;
    // A missing, unreadable or unused record ends the click with no message.
    if (n < 0 || !st.Accounts.read(n, target) || target.InUse != 1)
        return;
    // The administrator, and a user choosing the account already open, skip the password check.
    if (!st.isAdministrator() && n != st.CurrentAccount) {
        const std::string typed = toCp(PassWd->text());
        if (!checkPassword(target, typed)) {
            dialogs().message(this, QStringLiteral("The password is incorrect."), QStringLiteral("Error"),
                              MsgButtons::Ok, MsgIcon::Stop);
            return;
        }
        // A password kept as text or hashed with fewer rounds than today's is
        // stored again now that it is known.
        if (passwordNeedsUpgrade(target)) {
            setPassword(target, typed);
            st.Accounts.write(n, target);
        }
    }
    // Saving is offered only when an account is open and its cards or statistics are dirty.
    // Answering No logs in without saving.
    if (st.CurrentAccount > -1 && (st.store.CardsDirty || st.StatsDirty)) {
        const MsgResult r = dialogs().message(this, QStringLiteral("Save changes to: %1").arg(fromCp(st.store.CardFileName)),
                                              QStringLiteral("Confirm"), MsgButtons::YesNoCancel, MsgIcon::Question);
        if (r == MsgResult::Cancel)
            return; // nothing changes: the same account, its cards and statistics stay as they are
        if (r == MsgResult::Yes && !host_.saveCardsAndStats())
            return; // the changes stay here for another try
    }
    // The typed password is cleared before the account opens, so it does not stay in the box.
    PassWd->clear();
    host_.OpenAccount(n);
    accept();
}

} // namespace ql

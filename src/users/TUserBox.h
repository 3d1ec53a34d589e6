#pragma once
// The log-in window: choose an account, type its password and log in, or leave.
#include <QDialog>
#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace ql {

class AccountFile;
class StudyHost;
class TNewUserBox;

// Fills a list with the names of the accounts in use, from record `from` up,
// sorted, selects the first entry and gives the list the focus.
void FillAccountList(const AccountFile& accounts, QListWidget* list, int from);

class TUserBox : public QDialog {
    Q_OBJECT
public:
    explicit TUserBox(StudyHost& host);

    // Shows the window in its log-in layout, modally; Accepted after a log-in.
    int runLogin();
    // The "Switch User" layout: the list, the password and Login, Cancel, Help.
    int runSwitchUser();
    // The "View Tips" layout: the tips panel with Close, About and Next Tip.
    int runTips();

    void btnOkClick();
    void btnTipClick();
    void btnNewClick();
    void btnQuickClick();

    QListWidget* UserList = nullptr;
    QLabel* LabelPW = nullptr;
    QLineEdit* PassWd = nullptr;
    QPushButton *btnOk = nullptr, *btnExit = nullptr, *btnNew = nullptr, *btnWizard = nullptr, *btnQuick = nullptr,
                *btnIntro = nullptr, *btnTip = nullptr, *btnCancel = nullptr, *btnHelpSU = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* ImagePic = nullptr;
    std::array<QLabel*, 6> Image{};
    QLabel* labWhen = nullptr;
    QFrame* Panel3 = nullptr;
    QTextEdit* TipPane = nullptr;
    int TipIndex = 0;
    // The new-user window that "&Add User" opens (the main window's).
    TNewUserBox* NewUserBox = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    enum class Layout { Login, Switch, Tips };
    void arrange(Layout layout);
    void prepareOnce();

    StudyHost& host_;
    bool prepared_ = false;
    Layout layout_ = Layout::Login;
};

} // namespace ql

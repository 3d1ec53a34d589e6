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

// Fills a list with the names of the accounts in use, from record `from` up,
// sorted, selects the first entry and gives the list the focus.
void FillAccountList(const AccountFile& accounts, QListWidget* list, int from);

class TUserBox : public QDialog {
    Q_OBJECT
public:
    explicit TUserBox(StudyHost& host);

    // Shows the window in its log-in layout, modally; Accepted after a log-in.
    int runLogin();

    void btnOkClick();
    void btnTipClick();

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

protected:
    void showEvent(QShowEvent* event) override;

private:
    void prepareOnce();

    StudyHost& host_;
    bool prepared_ = false;
};

} // namespace ql

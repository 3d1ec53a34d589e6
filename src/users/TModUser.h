#pragma once
// "Modify User Account": the Administrator's account manager. Renames accounts,
// gives them a new password, sets their right to save card files, adds new ones
// and removes them with their statistics.
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace ql {

class StudyHost;

class TModUser : public QDialog {
    Q_OBJECT
public:
    explicit TModUser(StudyHost& host);

    void btnAcceptClick();
    void btnRestoreClick();
    void btnNewClick();
    void btnRemoveClick();
    void UserChange();
    void UserListClick();
    // The account of the selected list entry; -1 when none is selected.
    int selectedAccount() const;

    QListWidget* UserList = nullptr;
    QLabel *labName = nullptr, *labUserNo = nullptr, *labNewUser = nullptr;
    QLineEdit *UserName = nullptr, *UserPassWd1 = nullptr, *UserPassWd2 = nullptr;
    QGroupBox* grpType = nullptr;
    QRadioButton *rbAdminSw = nullptr, *rbLimitedSw = nullptr;
    QPushButton *btnAccept = nullptr, *btnRestore = nullptr, *btnNew = nullptr, *btnRemove = nullptr,
                *btnClose = nullptr, *btnHelp = nullptr;
    int EditIndex = -1;
    bool AddingUser = false;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showAccount(int n);
    void fillList();
    bool selectAccount(int n);
    // Saves the edits as Accept does; false when a check failed.
    bool saveEdits();
    void endAdding();

    StudyHost& host_;
    bool filling_ = false;
};

} // namespace ql

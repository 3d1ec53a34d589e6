#pragma once
// "Add New User": a new account, made as a copy of "New Account Settings" with
// its own name and password. The creation password is the password of
// "New Account Settings"; without one, anyone may create an account.
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ql {

class StudyHost;

class TNewUserBox : public QDialog {
    Q_OBJECT
public:
    explicit TNewUserBox(StudyHost& host);

    void btnOkClick();

    QGroupBox *grpUser = nullptr, *grpCreate = nullptr;
    QLineEdit *UserName = nullptr, *UserPassWd1 = nullptr, *UserPassWd2 = nullptr, *CreatePassWd = nullptr;
    QPushButton *btnOk = nullptr, *btnCancel = nullptr, *btnHelp = nullptr;
    // The slot the new account goes to: the lowest free one, or a new record.
    int EditIndex = -1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    StudyHost& host_;
    bool creationNeeded_ = true;
};

} // namespace ql

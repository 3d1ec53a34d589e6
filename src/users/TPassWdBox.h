#pragma once
// "Change Password": the current account's password, old, new and confirmed.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace ql {

class StudyHost;

class TPassWdBox : public QDialog {
    Q_OBJECT
public:
    explicit TPassWdBox(StudyHost& host);

    void btnOkClick();

    QLineEdit *UserPassWd0 = nullptr, *UserPassWd1 = nullptr, *UserPassWd2 = nullptr;
    QPushButton *btnOk = nullptr, *btnCancel = nullptr, *btnHelp = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    StudyHost& host_;
};

} // namespace ql

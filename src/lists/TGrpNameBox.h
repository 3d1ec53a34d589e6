#pragma once
// "Activate List": the names of the open file's 32 lists, which of them are
// active, how many cards each holds, and moving, copying, merging or emptying
// list membership for all cards at once. Works on a copy (ListWork) taken when
// the window opens: Accept writes it, Cancel leaves the file as it was.
#include "lists/ListWork.h"

#include <QDialog>
#include <array>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace ql {

class StudyHost;

class TGrpNameBox final : public QDialog {
    Q_OBJECT
public:
    explicit TGrpNameBox(StudyHost& host, QWidget* parent = nullptr);

    void FormShow();
    void btnAcceptClick();
    void btnRestoreClick();
    void btnAllClick();
    void btnExecuteClick();
    // A radio button of " List Membership" was chosen.
    void OperationChange();
    ListOp operation() const;

    // The working copy while the window is open.
    const ListWork* work() const { return work_ ? &*work_ : nullptr; }

    // Row k (1..32): Edit1 .. Edit32, SpBox00 .. SpBox31, the count label.
    std::array<QLineEdit*, kListCount> Edit{};
    std::array<QCheckBox*, kListCount> SpBox{};
    std::array<QLabel*, kListCount> Count{};
    QGroupBox *MemBox1 = nullptr, *MemBox2 = nullptr;
    QLineEdit *TotalCards = nullptr, *InfCards = nullptr, *OrphanCards = nullptr, *DupCards = nullptr;
    QSpinBox *ebSrc = nullptr, *ebDst = nullptr;
    QLabel *labSrc = nullptr, *labDst = nullptr, *Memo1 = nullptr;
    QRadioButton *rbMove = nullptr, *rbCopy = nullptr, *rbMerge = nullptr, *rbOrphan = nullptr, *rbRemove = nullptr;
    QPushButton *btnExecute = nullptr, *btnAccept = nullptr, *btnCancel = nullptr, *btnHelp = nullptr,
                *btnRestore = nullptr, *btnAll = nullptr, *btnWizard = nullptr;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showWork();
    void showCounts();
    void showSelectAll();

    StudyHost& host_;
    std::optional<ListWork> work_;
    bool filling_ = false;
};

} // namespace ql

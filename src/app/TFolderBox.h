#pragma once
// "Open Folders": shows the program's data folders and a drive in the file manager.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace ql {

class TSpanishForm;

class TFolderBox : public QDialog {
    Q_OBJECT
public:
    explicit TFolderBox(TSpanishForm& form);

    void btnOpenClick();
    // Fills the drive box: the file-system root, then mounted removable media.
    void fillDrives();

    QCheckBox *cbDrive = nullptr, *cbUser = nullptr, *cbWords = nullptr, *cbMedia = nullptr, *cbText = nullptr;
    QComboBox* cbDriveNo = nullptr;
    QPushButton *btnOpen = nullptr, *btnCancel = nullptr, *btnHelp = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TSpanishForm& form_;
};

} // namespace ql

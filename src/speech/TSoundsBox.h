#pragma once
// "Sounds Options": which sound each program event plays, per account.
#include <QDialog>

class QComboBox;
class QPushButton;
class QTableWidget;

namespace ql {

class StudyHost;

class TSoundsBox : public QDialog {
    Q_OBJECT
public:
    explicit TSoundsBox(StudyHost& host);

    void FormShow();
    void SndGridClick();
    void SndGridDblClick();
    void btnPlayClick();
    void btnChangeClick();
    void btnAcceptClick();
    // The sound names offered: the two pseudo-names, then the WAV files of the
    // program's and the system's Media folders, sorted, each name once.
    QStringList availableSounds() const;

    QTableWidget* SndGrid = nullptr;
    QComboBox* SndList = nullptr;
    QPushButton *btnPlay = nullptr, *btnChange = nullptr, *btnAccept = nullptr, *Button1 = nullptr,
                *btnWizard = nullptr, *btnHelp = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Sizes the grid's columns and rows to their texts.
    void fitGrid();

    StudyHost& host_;
};

} // namespace ql

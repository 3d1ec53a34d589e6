#pragma once
// "Progress Report": the answer history of every card of one list for one
// activity and side, with counts, percentages, the Known List and the chart's
// totals. Clears a card or the whole chart (and undoes that within one
// opening), speaks a card's side. Under "New Account Settings" it shows the
// statistics of every account and writes changes back into that account's file.
#include "users/ProgressReport.h"

#include <QDialog>
#include <QModelIndex>
#include <cstdint>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;

namespace ql {

class ReportModel;
class StudyHost;

class TReptBox : public QDialog {
    Q_OBJECT
public:
    explicit TReptBox(StudyHost& host);
    ~TReptBox() override;

    // Users / Progress Report: under "New Account Settings" first offers to
    // save that account's statistics, then shows the window modally. Rejected
    // without showing it when that save failed (the statistics stay in memory).
    int run();

    void FormShow();
    void FillReport();
    void UpdateButtons();
    // The grid's row click: the Zero Card button for the selected row.
    void ReptGridClick();
    void btnZeroWordClick();
    void btnZeroListClick();
    void btnRestoreListClick();
    void cbHistoryChange();
    void GrpListChange();
    void UserListChange();
    void btnAcceptClick();
    // Speaks the cell remembered by the last mouse action on the grid, once or twice.
    void mnuReptSpk1Click();
    void mnuReptSpk2Click();
    void ReptGridDblClick(const QModelIndex& index);
    // The cell under the pointer, as the last mouse action on the grid left it.
    void rememberCell(int row, int column);

    // The data row (0-based, below the header) selected in the grid; -1 when none.
    int selectedRow() const;
    void selectRow(int row);

    QComboBox *UserList = nullptr, *GrpList = nullptr, *cbHistory = nullptr;
    QLineEdit *Cor = nullptr, *Try = nullptr, *Pct = nullptr, *Know = nullptr;
    QTableView* ReptGrid = nullptr;
    ReportModel* model = nullptr;
    QPushButton *btnZeroWord = nullptr, *btnZeroList = nullptr, *btnRestoreList = nullptr, *btnAccept = nullptr,
                *btnHelpPR = nullptr, *btnWizard = nullptr;
    QMenu* RepMenu = nullptr;
    QAction *mnuReptSpk1 = nullptr, *mnuReptSpk2 = nullptr, *mnuRP1stHelp = nullptr, *mnuRPGuide = nullptr,
            *mnuRPClose = nullptr;

    int ReportSlot = 0;       // the activity and side shown; kept between openings
    int ReportList = 0;       // the list shown (0-based)
    int ViewedAccount = -1;   // whose statistics the cards hold, under account 0
    ReportChart chart;
    HistoryBackup backup;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Closing: under account 0 the viewed account's changes may be saved and
    // account 0's statistics come back; the lists active before come back.
    // False when the window stays open (a save failed).
    bool FormClose();
    // Asks whether to save the viewed account's changes and saves them; false
    // when the save failed (the changes stay, nothing else happens).
    bool offerToSaveViewed();
    bool saveViewed(int account);
    void fillUserList();
    void fillGrpList();
    void fillHistoryBox();
    void showAccount(int account);
    void speakRemembered(int times);
    void applyColumnWidths();
    int accountOfEntry(int index) const;

    StudyHost& host_;
    uint32_t savedActiveLists_ = 1;
    bool open_ = false;
    bool filling_ = false;
    bool closing_ = false;
    int cellRow_ = 0;    // remembered data row
    int cellColumn_ = 0; // remembered column
};

} // namespace ql

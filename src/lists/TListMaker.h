#pragma once
// The List Viewer (List Maker for an account that may modify card files): the
// cards of a source file (by default the master file of the program language)
// or of an imported text file on the left, by category and by list, beside the
// open card file on the right, whole or one list at a time; copying cards
// across, searching both sides, speaking any cell, and the card editor on the
// left's last page. While the window is open the card table is in side-1
// order; closing puts it back in card-number order.
#include "lists/CardEditor.h"
#include "lists/CardQuestions.h"
#include "lists/CardRows.h"
#include "lists/SourceTable.h"

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;

namespace ql {

class CardGridModel;
class SourceGridModel;
class StudyHost;
class TGrpNameBox;

// The right page control's pages.
inline constexpr int kPageEntireFile = 0;
inline constexpr int kPageSingleList = 1;

class TListMaker final : public QDialog, private CardQuestions {
    Q_OBJECT
public:
    TListMaker(StudyHost& host, TGrpNameBox& grpNameBox);
    ~TListMaker() override;

    // Opens the window modally on `page` (kPageInfinitives for the List Viewer,
    // kPageModify for Modify Card and Add Cards) with the card numbered
    // `cardNo` selected (0: the card selected last time).
    int run(int page, uint32_t cardNo = 0);

    // ---- the source
    // Reads a card file as the source; false when it could not be read (a
    // missing file says nothing, a damaged one says why when `tell`).
    bool readSource(const QString& path, bool tell);
    // "Read": the open dialog, then readSource.
    void readSourceClick();
    // "Import": a text file of cards becomes the source.
    void importClick();
    void cbList1Change();

    // ---- the open file's grids (rows from 1; 0 keeps the selection)
    void FillEntireFile(uint32_t keepCardNo);
    void FillSingleList(uint32_t keepCardNo);
    void cbList2Change();
    // A row of a grid was chosen by a click or the keyboard.
    void Grid5Click(int row);
    void Grid6Click(int row);
    void SourceGridClick(int page, int row);
    void PageControl1Change();
    void PageControl2Change();

    // ---- searching
    void btnSearch1Click();
    void btnSearch2Click();

    // ---- the card editor and its buttons
    void btnNewClick();
    void btnRemoveClick();
    void btnRestoreClick();
    void btnModifyClick();
    void btnActivateClick();
    void btnActListClick();
    void btnCopyListClick();
    // SetCardModify: a text box or check box of the editor changed.
    void SetCardModify();
    // What the editor's controls hold.
    CardFields fields() const;
    void UpdateButtons();
    void UpdateStatus();

    // ---- speaking: the cell or box the popup menu or a double click is on.
    void mnuSpeakOnceClick();
    void mnuSpeakTwiceClick();
    // Speaks the text of a grid cell (page 0-6, model row, column).
    void speakCell(int grid, int row, int column, int times = 1);
    // Speaks the text of the editor's side-1 (0) or side-2 (1) box.
    void speakBox(int side, int times = 1);

    // The row (from 1) selected in a grid, 0 when none.
    int currentRow(int grid) const;
    // Selects a row (from 1) of a grid without acting on it.
    void selectRow(int grid, int row);
    // The card of the visible right-hand page's selected row, -1 for none.
    int rowCard() const;

    // The source table and the editor over the session's card table.
    SourceTable source;
    CardEditor editor;

    // Hooks to the main window's File / Save and File / Save As.
    std::function<void()> onSaveFile;
    std::function<void()> onSaveFileAs;

    QTabWidget *PageControl1 = nullptr, *PageControl2 = nullptr;
    std::array<QTableView*, 7> Grid{}; // Grid0 .. Grid6
    std::array<SourceGridModel*, 5> SourceModel{};
    CardGridModel *Grid5Model = nullptr, *Grid6Model = nullptr;
    QComboBox *cbList1 = nullptr, *cbList2 = nullptr;
    QLineEdit *Search1Txt = nullptr, *Search2Txt = nullptr;
    QPushButton *btnSearch1 = nullptr, *btnSearch2 = nullptr;
    QPushButton *btnNew = nullptr, *btnRemove = nullptr, *btnRestore = nullptr, *btnModify = nullptr,
                *btnActivate = nullptr, *btnCopyList = nullptr, *btnClose = nullptr, *btnHelp = nullptr,
                *btnActList = nullptr, *btnWizard = nullptr;
    // The editor.
    QLineEdit *SpnWd = nullptr, *EngWd = nullptr, *Clue = nullptr;
    QLabel *labSpn = nullptr, *labEng = nullptr, *labIdNo = nullptr;
    QGroupBox *AttBox = nullptr, *DisBox1 = nullptr, *DisBox2 = nullptr, *MemBox1 = nullptr, *MemBox2 = nullptr;
    std::array<QCheckBox*, 16> AttrBoxes{}; // the attribute word's bits 0-15
    std::array<QCheckBox*, kListCount> ListBoxes{};
    std::array<QLabel*, 9> Panels{};
    QMenu* LMPopUp = nullptr;
    QAction *mnuSpeakOnce = nullptr, *mnuSpeakTwice = nullptr, *mnuListNames = nullptr, *mnuSaveFile = nullptr,
            *mnuSaveFileAs = nullptr, *mnuGuide = nullptr, *mnuWizard1 = nullptr, *mnuWizard2 = nullptr,
            *mnuClose = nullptr;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // CardQuestions
    CardAnswer askPreExisting(ExistQuestion& question) override;
    CardAnswer askMerge(MergeProposal& proposal) override;

    void FormShow();
    bool FormClose();
    void createSourcePages();
    void createEditorPage(QWidget* page);
    void createCardPages();
    QTableView* makeGrid(int grid, QWidget* parent);
    void sizeGridColumns();
    // After the source table was refilled: its pages, list choices and marks.
    void sourceRefilled();
    // Every grid of the open file and the marks, after the card table changed.
    void cardsRefilled(uint32_t keepCardNo);
    void refreshHeaders();
    void refreshListNames();
    // Shows a card in the editor (an index into the card table, -1 for none).
    void loadCard(int index);
    void showFields(const CardFields& f);
    int visibleCardGrid() const;
    void setCardGridRow(int grid, int row);
    int sourceGridOf(int page) const { return page >= 0 && page <= kPageLists ? page : -1; }
    std::vector<int> selectedSourceIndexes() const;
    void speakRemembered(int times);
    void speakText(int assistant, int lang, std::string_view text, int times);

    StudyHost& host_;
    TGrpNameBox& grpNameBox_;
    bool sourceLoaded_ = false; // the default source has been looked for
    bool open_ = false;
    bool closing_ = false;
    int filling_ = 0;           // > 0 while controls are set by the program
    int openPage_ = kPageInfinitives;
    uint32_t openCardNo_ = 0;
    SourceSearch sourceSearch_;
    CardSearch cardSearch_;
    // What the popup menu or a double click speaks: a grid cell, or an editor box.
    int speakGrid_ = -1, speakRow_ = -1, speakColumn_ = -1, speakBox_ = -1;
};

} // namespace ql

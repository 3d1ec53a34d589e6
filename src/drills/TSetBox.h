#pragma once
// "Card Settings": the Known List numbers and the tense and persons that the
// Flash Cards and PopUp drills conjugate verb cards in. The drills read the
// controls directly.
#include "data/Settings.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace ql {

class Assistants;

class TSetBox : public QDialog {
    Q_OBJECT
public:
    // `assistants` move beside the window when it shows.
    TSetBox(Assistants& assistants, QWidget* parent);

    void readInto(DrillSettings& s) const;
    void apply(const DrillSettings& s);

    // SetBoxLang: the language of the side shown first on the main window's
    // current drill page. The main window sets it before showing the dialog.
    void setFrontLanguage(int lang);
    int frontLanguage() const { return SetBoxLang; }
    // Engine tense of the selected cbUpTense position.
    int engineTense() const;
    // The nine form boxes in conjugation-row order: persons 0-5, past
    // participle, present participle, infinitive.
    std::array<QCheckBox*, 9> formBoxes() const;

    void FormActivate();
    void cbUpTenseChange();
    void PageControl1Change();
    void btnCloseClick();

    // Run by btnCloseClick before the dialog closes: the main window rebuilds
    // its candidate lists and refreshes the status bar.
    std::function<void()> onClose;

    QTabWidget* PageControl1 = nullptr;
    QSpinBox *UpDownTry = nullptr, *UpDownCor = nullptr, *UpDownRate = nullptr;
    QLabel *labTry = nullptr, *labCor = nullptr, *labRate = nullptr;
    QComboBox* cbUpTense = nullptr;
    QCheckBox *cbUpInf = nullptr, *cbUpPrPart = nullptr, *cbUpPsPart = nullptr;
    QCheckBox *cbUp1sing = nullptr, *cbUp2sing = nullptr, *cbUp3sing = nullptr;
    QCheckBox *cbUp1plur = nullptr, *cbUp2plur = nullptr, *cbUp3plur = nullptr;
    QPushButton *btnClose = nullptr, *btnHelp = nullptr, *btnWizard = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    Assistants& assistants_;
    void nameTenses();

    int SetBoxLang = 4; // Spanish
};

} // namespace ql

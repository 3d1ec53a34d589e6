#pragma once
// The small always-on-top window of the PopUp Flash Cards: the front and
// reverse boxes and the buttons that steer the cycle. The cycle itself is run
// by the PopUp page (PopUpPage), which owns this window.
#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace ql {

class TPopUpBox : public QWidget {
    Q_OBJECT
public:
    explicit TPopUpBox(QWidget* parent = nullptr);

    // Places the buttons, captions, hints and tab order of a mode.
    void arrangeButtons(bool automatic);
    // Tab order only (the page's mode box changes it at once).
    void setTabOrderFor(bool automatic);

    QLabel *labUpSide1 = nullptr, *labUpSide2 = nullptr, *labTense = nullptr, *labPerson = nullptr,
           *labThisSide = nullptr;
    QLineEdit *EngWord = nullptr, *SpnWord = nullptr;
    QPushButton *btnWrong = nullptr, *btnSkip = nullptr, *btnShow = nullptr, *btnPause = nullptr,
                *btnStop = nullptr, *btnReEnableUp = nullptr;
    QCheckBox* PopUpDisableCkBox = nullptr;
    QTimer* PopUpTimer = nullptr;

    // FormClose (the close box; also called when the drill is stopped) and
    // FormHide (also when the window hides between cards).
    std::function<void()> onClose;
    std::function<void()> onHide;

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FormCreate();
};

} // namespace ql

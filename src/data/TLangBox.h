#pragma once
// "Set Language Captions": which language each side of the open card file holds.
#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ql {

class StudyHost;

// Sample phrase of a language, shown when the open file has no card.
QString samplePhrase(int lang);

class TLangBox : public QDialog {
    Q_OBJECT
public:
    explicit TLangBox(StudyHost& host);

    void FormShow();
    void SetSide0Label();
    void SetSide1Label();
    void btnAcceptClick();
    // Language checked in a group (0 side 1, 1 side 2).
    int checkedLang(int side) const;

    // rbEngSide0 ... rbSpnSide0 and rbEngSide1 ... rbSpnSide1, by language code.
    std::array<QRadioButton*, 5> rbSide0{}, rbSide1{};
    QLabel *labSide1 = nullptr, *labSide2 = nullptr;
    QLineEdit *Side1 = nullptr, *Side2 = nullptr;
    QPushButton *btnAccept = nullptr, *btnCancel = nullptr, *btnHelp = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillSamples();

    StudyHost& host_;
};

} // namespace ql

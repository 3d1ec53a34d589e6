#pragma once
// The About window: the program picture and its version.
#include <QDialog>

class QLabel;
class QPushButton;

namespace ql {

inline constexpr const char* kVersionText = "Version: 4.0.0.1";

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent);

    QLabel* ProgramIcon = nullptr;
    QLabel* Version = nullptr;
    QPushButton* OKButton = nullptr;
};

} // namespace ql

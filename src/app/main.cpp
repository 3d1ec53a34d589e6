// Quillory: flash cards for vocabulary and verb conjugations.
#include "app/TSpanishForm.h"

#include <QApplication>

// Builds the study data and the main window from the program's arguments, then runs the event
// loop; a nonzero loop status is returned, otherwise the window's exit status is.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillory"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quillory"));
    ql::Study study;
    ql::TSpanishForm form(study, QApplication::arguments());
    form.show();
    const int status = QApplication::exec();
    return status != 0 ? status : form.exitStatus();
}

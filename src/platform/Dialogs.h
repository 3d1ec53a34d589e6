#pragma once
// Every modal message box, file dialog and modal window of the program is asked
// through this service. The program installs QtDialogs; tests install a scripted
// service that answers in order and records what it was shown.
#include <QString>
#include <QStringList>
#include <QUrl>

class QDialog;
class QPrinter;
class QWidget;

namespace ql {

// NoYes: Yes and No with No the default, for questions whose Yes loses something.
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, NoYes };
enum class MsgIcon { None, Stop, Exclamation, Question, Information };
enum class MsgResult { Ok, Cancel, Yes, No, Retry };

struct FileRequest {
    QString title;
    QString folder;        // initial folder
    QString fileName;      // initial file name
    QStringList filters;   // Qt filter strings, e.g. "Quillory Cards (*.qlc)"
    int filterIndex = 0;   // 0-based
    QString defaultSuffix; // without the dot
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual MsgResult message(QWidget* parent, const QString& text, const QString& caption, MsgButtons buttons,
                              MsgIcon icon) = 0;
    // Chosen path, or an empty string when cancelled.
    virtual QString openFile(QWidget* parent, const FileRequest& request) = 0;
    virtual QString saveFile(QWidget* parent, const FileRequest& request) = 0;
    // Runs one of the program's own windows modally; returns QDialog::Accepted or
    // QDialog::Rejected.
    virtual int exec(QDialog* dialog) = 0;
    // Shows a folder or page with the desktop's default handler ("open").
    virtual bool openExternal(const QUrl& url) = 0;
    // The printer dialog: sets up `printer`; false when cancelled.
    virtual bool print(QWidget* parent, QPrinter& printer);
};

// The installed service (QtDialogs unless a test installed another).
Dialogs& dialogs();
// Installs a service; nullptr restores the Qt one. The caller keeps ownership.
void setDialogs(Dialogs* service);

class QtDialogs final : public Dialogs {
public:
    MsgResult message(QWidget* parent, const QString& text, const QString& caption, MsgButtons buttons,
                      MsgIcon icon) override;
    QString openFile(QWidget* parent, const FileRequest& request) override;
    QString saveFile(QWidget* parent, const FileRequest& request) override;
    int exec(QDialog* dialog) override;
    bool openExternal(const QUrl& url) override;
    bool print(QWidget* parent, QPrinter& printer) override;
};

// Shorthand for the common boxes.
inline MsgResult message(QWidget* parent, const QString& text, const QString& caption,
                         MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None)
{
    return dialogs().message(parent, text, caption, buttons, icon);
}

} // namespace ql

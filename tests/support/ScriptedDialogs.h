#pragma once
// A dialog service for tests: answers message boxes and file dialogs from queues,
// runs the program's own modal windows through handlers, and records everything
// it was shown.
#include "platform/Dialogs.h"

#include <QDialog>
#include <QList>
#include <QPrinter>
#include <QQueue>
#include <QString>
#include <QUrl>
#include <functional>

namespace ql::test {

struct ShownMessage {
    QString text;
    QString caption;
    MsgButtons buttons;
    MsgIcon icon;
};

class ScriptedDialogs final : public Dialogs {
public:
    ScriptedDialogs() { setDialogs(this); }
    ~ScriptedDialogs() override { setDialogs(nullptr); }

    // Answers, taken in order; an empty queue answers Cancel (or the box's only
    // button, Ok).
    QQueue<MsgResult> answers;
    QQueue<QString> openAnswers; // "" = cancelled
    QQueue<QString> saveAnswers;
    // Handlers for the program's modal windows, taken in order. A handler drives
    // the shown window (fill fields, click buttons) and returns its result; with
    // none left the window is rejected.
    QQueue<std::function<int(QDialog*)>> windows;

    QList<ShownMessage> messages;
    QList<FileRequest> openRequests, saveRequests;
    QList<QString> windowsShown; // object names of windows run modally
    QList<QUrl> opened;
    bool openExternalResult = true;
    // Printer dialogs: answered from printAnswers (empty = cancelled); when
    // printFile is set, an accepted dialog sends the output to that PDF file.
    QQueue<bool> printAnswers;
    QString printFile;
    int printCalls = 0;

    MsgResult message(QWidget*, const QString& text, const QString& caption, MsgButtons buttons,
                      MsgIcon icon) override
    {
        messages.append({text, caption, buttons, icon});
        if (!answers.isEmpty())
            return answers.dequeue();
        return buttons == MsgButtons::Ok ? MsgResult::Ok : MsgResult::Cancel;
    }
    QString openFile(QWidget*, const FileRequest& r) override
    {
        openRequests.append(r);
        return openAnswers.isEmpty() ? QString() : openAnswers.dequeue();
    }
    QString saveFile(QWidget*, const FileRequest& r) override
    {
        saveRequests.append(r);
        return saveAnswers.isEmpty() ? QString() : saveAnswers.dequeue();
    }
    int exec(QDialog* d) override
    {
        windowsShown.append(d->objectName());
        d->setResult(QDialog::Rejected);
        if (windows.isEmpty())
            return QDialog::Rejected;
        auto handler = windows.dequeue();
        d->show();
        const int r = handler(d);
        d->hide();
        return r;
    }
    bool openExternal(const QUrl& url) override
    {
        opened.append(url);
        return openExternalResult;
    }

    bool print(QWidget*, QPrinter& printer) override
    {
        ++printCalls;
        const bool ok = !printAnswers.isEmpty() && printAnswers.dequeue();
        if (ok && !printFile.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printFile);
        }
        return ok;
    }

    QString lastText() const { return messages.isEmpty() ? QString() : messages.last().text; }
    QString lastCaption() const { return messages.isEmpty() ? QString() : messages.last().caption; }
};

} // namespace ql::test

/*
 * Implements the dialog service with Qt widgets and keeps the process-wide choice of which service
 * answers. Callers reach a service through dialogs(), which returns the one passed to setDialogs
 * or, while none is set, a static QtDialogs. Each QtDialogs method builds its widget on the stack,
 * runs it modally and turns the outcome into the service's plain results: a MsgResult, a path or
 * an empty string, or a bool.
 */
#include "platform/Dialogs.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace ql {

namespace {
// Answers whenever no service is installed; QtDialogs has no fields, so one shared instance serves
// every caller.
QtDialogs qtDialogs;
// Not owned here: whoever installs a service must keep it alive until it is replaced, since
// dialogs() dereferences it.
Dialogs* installed = nullptr;

// Applies the fields that open and save share. A filterIndex outside filters, such as 2 with two
// filters, leaves Qt's own choice of filter, and an empty fileName selects nothing.
void prepare(QFileDialog& d, const FileRequest& r)
{
    d.setWindowTitle(r.title);
    d.setDirectory(r.folder);
    d.setNameFilters(r.filters);
    if (r.filterIndex >= 0 && r.filterIndex < r.filters.size())
        d.selectNameFilter(r.filters.at(r.filterIndex));
    d.setDefaultSuffix(r.defaultSuffix);
    if (!r.fileName.isEmpty())
        d.selectFile(r.fileName);
}
} // namespace

Dialogs& dialogs() { return installed ? *installed : qtDialogs; }
void setDialogs(Dialogs* service) { installed = service; }

MsgResult QtDialogs::message(QWidget* parent, const QString& text, const QString& caption, MsgButtons buttons,
                             MsgIcon icon)
{
    QMessageBox box(parent);
    box.setWindowTitle(caption);
    box.setText(text);
    switch (icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Stop: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    }
    switch (buttons) {
    case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case MsgButtons::RetryCancel: box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel); break;
    case MsgButtons::NoYes:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Same buttons as YesNo; only the default differs, so Return answers No.
        box.setDefaultButton(QMessageBox::No);
        break;
    }
    // Any other outcome, such as the Cancel button or a box closed without a choice, becomes
    // Cancel.
    switch (box.exec()) {
    case QMessageBox::Ok: return MsgResult::Ok;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Retry: return MsgResult::Retry;
    default: return MsgResult::Cancel;
    }
}

QString QtDialogs::openFile(QWidget* parent, const FileRequest& request)
{
    QFileDialog d(parent);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(QFileDialog::ExistingFile);
    prepare(d, request);
    // A cancelled dialog and an accepted dialog with no selection both give the empty string that
    // callers read as cancelled.
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return {};
    return d.selectedFiles().first();
}

QString QtDialogs::saveFile(QWidget* parent, const FileRequest& request)
{
    QFileDialog d(parent);
    d.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile lets the user choose a name that does not exist yet, unlike ExistingFile in
    // openFile.
    d.setFileMode(QFileDialog::AnyFile);
    prepare(d, request);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return {};
    return d.selectedFiles().first();
}

int QtDialogs::exec(QDialog* dialog) { return dialog->exec(); }

bool QtDialogs::openExternal(const QUrl& url) { return QDesktopServices::openUrl(url); }

// Default for services that do not override print: it reports the dialog as cancelled and leaves
// the printer untouched.
bool Dialogs::print(QWidget*, QPrinter&) { return false; }

bool QtDialogs::print(QWidget* parent, QPrinter& printer)
{
    QPrintDialog d(&printer, parent);
    return d.exec() == QDialog::Accepted;
}

} // namespace ql

/*
 * The "Open Folders" dialog: check boxes choose which of the program's UserList, Text, CardList
 * and Media folders to show, and whether to show a drive. Open passes each chosen path to
 * dialogs().openExternal and then closes the dialog. Each time the dialog is shown, the drive list
 * is rebuilt and the assistants move beside the dialog. The form supplies the program folder and
 * the assistants, and it is also the Qt parent, so it outlives the dialog.
 */
#include "app/TFolderBox.h"

#include "app/TSpanishForm.h"
#include "speech/Assistants.h"
#include "platform/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStorageInfo>
#include <QUrl>
#include <QVBoxLayout>

namespace ql {

TFolderBox::TFolderBox(TSpanishForm& form) : QDialog(&form), form_(form)
{
    setObjectName(QStringLiteral("FolderBox"));
    setWindowTitle(QStringLiteral("Open Folders"));
    setModal(true);

    // Each box gets its object name and starting state. Only the drive box and the user folder box
    // start checked.
    auto check = [this](const char* name, const QString& text, bool on) {
        auto* c = new QCheckBox(text, this);
        c->setObjectName(QLatin1String(name));
        c->setChecked(on);
        return c;
    };
    cbDrive = check("cbDrive", QStringLiteral("Select Drive Window"), true);
    cbUser = check("cbUser", QStringLiteral("User Progress and Statistics Folder"), true);
    cbWords = check("cbWords", QStringLiteral("Card List Files Folder"), false);
    cbMedia = check("cbMedia", QStringLiteral("Sound and Picture Media Folder"), false);
    cbText = check("cbText", QStringLiteral("Documents and Text Folder"), false);
    cbDriveNo = new QComboBox(this);
    cbDriveNo->setObjectName(QStringLiteral("cbDriveNo"));

    btnOpen = new QPushButton(QStringLiteral("&Open"), this);
    btnOpen->setObjectName(QStringLiteral("btnOpen"));
    btnOpen->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnHelp = new QPushButton(QStringLiteral("&Help"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    // Help stays disabled, so nothing is connected to it.
    btnHelp->setEnabled(false); // the User's Guide is not part of the program yet
    connect(btnOpen, &QPushButton::clicked, this, &TFolderBox::btnOpenClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* col = new QVBoxLayout(this);
    auto* drive = new QHBoxLayout;
    drive->addWidget(cbDrive);
    drive->addWidget(cbDriveNo);
    col->addLayout(drive);
    for (QCheckBox* c : {cbUser, cbWords, cbMedia, cbText})
        col->addWidget(c);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnOpen);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnHelp);
    col->addLayout(buttons);
}

void TFolderBox::fillDrives()
{
    // The list is rebuilt from nothing on each show, so volumes mounted or removed since the last
    // time appear or drop out.
    cbDriveNo->clear();
    cbDriveNo->addItem(QStringLiteral("/"));
    // "/" always comes first. Only valid, ready volumes whose root lies under /media/, /mnt/ or
    // /run/media/ are added. The root volume itself does not match these prefixes, so "/" is not
    // listed twice.
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        const QString root = v.rootPath();
        if (v.isValid() && v.isReady() &&
            (root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/mnt/")) ||
             root.startsWith(QLatin1String("/run/media/"))))
            cbDriveNo->addItem(root);
    }
}

void TFolderBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The assistants move beside this dialog every time it opens, before the drive list is filled.
    form_.assistants().AgentsBesideDialog(this);
    fillDrives();
    // Index 0 makes "/" the chosen drive on each opening, whatever was chosen the last time.
    cbDriveNo->setCurrentIndex(0);
}

void TFolderBox::btnOpenClick()
{
    // Folder names resolve against the study's ProgramFolder, which FormCreate sets from the
    // working directory at start-up.
    const QDir folder(QString::fromStdString(form_.study().ProgramFolder.string()));
    auto open = [](const QString& path) { dialogs().openExternal(QUrl::fromLocalFile(path)); };
    if (cbUser->isChecked())
        open(folder.filePath(QStringLiteral("UserList")));
    if (cbText->isChecked())
        open(folder.filePath(QStringLiteral("Text")));
    if (cbWords->isChecked())
        open(folder.filePath(QStringLiteral("CardList")));
    if (cbMedia->isChecked())
        open(folder.filePath(QStringLiteral("Media")));
    // The box always holds at least "/" after a show, so the index check matters only if the box
    // was emptied.
    if (cbDrive->isChecked() && cbDriveNo->currentIndex() >= 0)
        open(cbDriveNo->currentText());
    // The dialog closes as accepted whatever each openExternal call returned.
    accept();
}

} // namespace ql

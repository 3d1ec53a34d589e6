/*
 * Builds the modal About window as one column, top to bottom: the program picture at 128 pixels,
 * the name, a one-line purpose, the version from kVersionText, and an OK button. OK is the default
 * button and is wired to accept, so Enter or a click closes the window. The picture, the version
 * label and the button carry object names, so they can be found by name.
 */
#include "app/TAboutBox.h"

#include "platform/Artwork.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ql {

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setModal(true);
    ProgramIcon = new QLabel(this);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setPixmap(quilloryLogo(128));
    ProgramIcon->setAlignment(Qt::AlignCenter);
    auto* name = new QLabel(QStringLiteral("<b>Quillory</b>"), this);
    name->setAlignment(Qt::AlignCenter);
    auto* purpose = new QLabel(QStringLiteral("Vocabulary and verb conjugations with talking flash cards"), this);
    purpose->setAlignment(Qt::AlignCenter);
    Version = new QLabel(QLatin1String(kVersionText), this);
    Version->setObjectName(QStringLiteral("Version"));
    Version->setAlignment(Qt::AlignCenter);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    // Accepting ends the dialog's exec with QDialog::Accepted.
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    auto* col = new QVBoxLayout(this);
    col->addWidget(ProgramIcon);
    col->addWidget(name);
    col->addWidget(purpose);
    col->addWidget(Version);
    // The button keeps its natural width and is centred, instead of stretching across the column.
    col->addWidget(OKButton, 0, Qt::AlignCenter);
}

} // namespace ql

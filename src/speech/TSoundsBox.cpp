/*
 * Edits which sound each program event plays, for the current account, in a modal dialog. A
 * two-column table has one row per event slot and holds the event caption and the chosen sound
 * name, and a combo box lists the sounds on disk. Each time the dialog is shown, the table is
 * refilled from the account's SoundNames and the combo is rebuilt from the Media folders. Clicking
 * a row selects its sound in the combo, and Change copies the combo's name into the row. The
 * account record is written only by btnAcceptClick, so Cancel leaves it as it was.
 */
#include "speech/TSoundsBox.h"

#include "data/StudyHost.h"
#include "platform/Controls.h"
#include "platform/Text.h"
#include "speech/Assistants.h"
#include "speech/Sounds.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace ql {

namespace {

// Return presses the button that has the focus (Play and Change are used from
// the keyboard over and over); elsewhere it presses Accept.
QPushButton* button(QWidget* parent, const char* name, const QString& text, const QString& hint)
{
    QPushButton* b = controls::button(parent, name, text, hint);
    b->setAutoDefault(true);
    return b;
}

// WAV files of a folder in word capitals, at most 64 characters.
QStringList wavFiles(const QString& folder)
{
    QStringList names;
    const QDir dir(folder);
    for (const QString& f : dir.entryList({QStringLiteral("*.wav"), QStringLiteral("*.WAV"), QStringLiteral("*.Wav")},
                                          QDir::Files)) {
        // The length test applies to the recased code-page bytes, the same form that
        // btnAcceptClick stores through toCp. A longer name is left out rather than cut.
        const std::string cp = wordCapitals(toCp(f));
        if (cp.size() <= static_cast<size_t>(kSoundNameMax))
            names << fromCp(cp);
    }
    return names;
}

} // namespace

// The main window is the Qt parent, so the dialog is deleted along with it.
TSoundsBox::TSoundsBox(StudyHost& host) : QDialog(&host.mainWindow()), host_(host)
{
    setObjectName(QStringLiteral("SoundsBox"));
    setWindowTitle(QStringLiteral("Sounds Options"));
    setModal(true);
    resize(299, 307);

    auto* group = new QGroupBox(QStringLiteral(" Sounds in Use "), this);
    SndGrid = new QTableWidget(kSoundSlotCount, 2, group);
    SndGrid->setObjectName(QStringLiteral("SndGrid"));
    SndGrid->setHorizontalHeaderLabels({QStringLiteral(" Program Event"), QStringLiteral(" Sound File Name")});
    SndGrid->verticalHeader()->hide();
    SndGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    SndGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    SndGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SndGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SndGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Every cell gets an item here, so the item(row, 1) calls in the other methods never return
    // null.
    for (int slot = 0; slot < kSoundSlotCount; ++slot) {
        SndGrid->setItem(slot, 0, new QTableWidgetItem(soundSlotCaption(slot)));
        SndGrid->setItem(slot, 1, new QTableWidgetItem());
    }
    // At this point only the captions are filled in, and FormShow runs fitGrid again once the
    // sound names are set.
    fitGrid();
    SndList = new QComboBox(group);
    SndList->setObjectName(QStringLiteral("SndList"));
    btnPlay = button(group, "btnPlay", QStringLiteral("&Play"), QStringLiteral("Play Sample of Sound"));
    btnChange = button(group, "btnChange", QStringLiteral("Cha&nge"), QStringLiteral("Change Sound Selected"));
    auto* inner = new QVBoxLayout(group);
    inner->addWidget(SndGrid);
    inner->addWidget(new QLabel(QStringLiteral("Sounds Available"), group));
    inner->addWidget(SndList);
    auto* row = new QHBoxLayout;
    row->addWidget(btnPlay);
    row->addWidget(btnChange);
    inner->addLayout(row);

    btnAccept = button(this, "btnAccept", QStringLiteral("&Accept"), QStringLiteral("Close Window and Keep Changes|Keep Changes"));
    // Accept is the default button. A focused auto-default button takes Return in its place.
    btnAccept->setDefault(true);
    Button1 = button(this, "Button1", QStringLiteral("&Cancel"), QStringLiteral("Close Window and Cancel Changes|Cancel Changes"));
    btnWizard = button(this, "btnWizard", QStringLiteral("&Wizard"), QStringLiteral("Start Wizard Help Tour"));
    btnHelp = button(this, "btnHelp", QStringLiteral("&Help"), QStringLiteral("Show User's Guide"));
    // The guided tours and the User's Guide are not part of the program yet.
    btnWizard->setEnabled(false);
    btnHelp->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnAccept, Button1, btnWizard, btnHelp})
        buttons->addWidget(b);
    auto* col = new QVBoxLayout(this);
    col->addWidget(group);
    col->addLayout(buttons);

    connect(SndGrid, &QTableWidget::cellClicked, this, &TSoundsBox::SndGridClick);
    connect(SndGrid, &QTableWidget::cellDoubleClicked, this, &TSoundsBox::SndGridDblClick);
    connect(btnPlay, &QPushButton::clicked, this, &TSoundsBox::btnPlayClick);
    connect(btnChange, &QPushButton::clicked, this, &TSoundsBox::btnChangeClick);
    connect(btnAccept, &QPushButton::clicked, this, &TSoundsBox::btnAcceptClick);
    // Cancel only rejects, so the grid's edits are dropped without touching the account.
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
}

void TSoundsBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    host_.assistants().AgentsBesideDialog(this);
    // FormShow runs on every show, so a reopened dialog starts again from the stored names and not
    // from unaccepted edits.
    FormShow();
}

QStringList TSoundsBox::availableSounds() const
{
    // The program's Media folder is resolved against the working directory. A system file whose
    // name matches one already found, ignoring case, is skipped, so "Ding.wav" in both folders
    // shows once, spelled as in the program folder.
    QStringList files = wavFiles(QDir::current().filePath(QStringLiteral("Media")));
    for (const QString& f : wavFiles(systemMediaFolder()))
        if (!files.contains(f, Qt::CaseInsensitive))
            files << f;
    files.sort(Qt::CaseInsensitive);
    // The two pseudo-names are prepended after sorting, so they always take combo indexes 0 and 1.
    return QStringList{QLatin1String(kSoundNone), QLatin1String(kSoundTone)} + files;
}

void TSoundsBox::FormShow()
{
    const AccountRecord& rec = host_.study().Account;
    for (int slot = 0; slot < kSoundSlotCount; ++slot)
        SndGrid->item(slot, 1)->setText(fromField(rec.SoundNames[slot]));
    SndList->clear();
    SndList->addItems(availableSounds());
    // Index 0 is the kSoundNone pseudo-name.
    SndList->setCurrentIndex(0);
    SndGrid->selectRow(0);
    fitGrid();
}

void TSoundsBox::fitGrid()
{
    // Every event name and sound name in full, every row in sight: the
    // columns are at least as wide as designed and as wide as their texts.
    const QFontMetrics fm(SndGrid->font());
    // Each side gets the focus frame margin plus one, and there are 6 more pixels. With a margin
    // of 1 this gives 2*(1+1)+6 = 10.
    const int pad = 2 * (SndGrid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, SndGrid) + 1) + 6;
    const int designed[2] = {121, 122};
    int width = 2 * SndGrid->frameWidth();
    for (int col = 0; col < 2; ++col) {
        int w = designed[col];
        w = std::max(w, SndGrid->horizontalHeader()->sectionSizeHint(col));
        for (int row = 0; row < kSoundSlotCount; ++row)
            w = std::max(w, fm.horizontalAdvance(SndGrid->item(row, col)->text()) + pad);
        // The sound column also fits both pseudo-names, which Change can put into any row.
        if (col == 1)
            for (const char* name : {kSoundNone, kSoundTone})
                w = std::max(w, fm.horizontalAdvance(QLatin1String(name)) + pad);
        SndGrid->setColumnWidth(col, w);
        width += w;
    }
    // The row height has a floor of 16. A font 13 pixels high gives max(16, 17) = 17.
    const int rowHeight = std::max(16, fm.height() + 4);
    int height = 2 * SndGrid->frameWidth() + SndGrid->horizontalHeader()->sizeHint().height();
    for (int row = 0; row < kSoundSlotCount; ++row) {
        SndGrid->setRowHeight(row, rowHeight);
        height += rowHeight;
    }
    // A fixed size that holds every column and row means the disabled scroll bars are never
    // needed.
    SndGrid->setFixedSize(width, height);
}

void TSoundsBox::SndGridClick()
{
    const int row = SndGrid->currentRow();
    if (row < 0)
        return;
    // MatchFixedString compares without case. A stored name that is no longer in the list leaves
    // the combo where it was.
    const int i = SndList->findText(SndGrid->item(row, 1)->text(), Qt::MatchFixedString);
    if (i >= 0)
        SndList->setCurrentIndex(i);
}

void TSoundsBox::SndGridDblClick()
{
    const int row = SndGrid->currentRow();
    if (row < 0)
        return;
    const QString name = SndGrid->item(row, 1)->text();
    // A name is played only if it is still offered, so a stored sound whose file has gone stays
    // silent.
    if (SndList->findText(name, Qt::MatchFixedString) >= 0)
        PlaySoundFile(toCp(name));
}

// The name is cut the same way as in btnChangeClick, so Play sounds the name that Change would
// store.
void TSoundsBox::btnPlayClick() { PlaySoundFile(toCp(SndList->currentText().left(kSoundNameMax))); }

void TSoundsBox::btnChangeClick()
{
    const int row = SndGrid->currentRow();
    if (row >= 0)
        SndGrid->item(row, 1)->setText(SndList->currentText().left(kSoundNameMax));
}

void TSoundsBox::btnAcceptClick()
{
    AccountRecord& rec = host_.study().Account;
    for (int slot = 0; slot < kSoundSlotCount; ++slot)
        setField(rec.SoundNames[slot], toCp(SndGrid->item(slot, 1)->text()));
    accept();
}

} // namespace ql

/*
 * Assistant options dialog for the two assistant slots, 0 and 1. Each time it is shown, FormShow
 * records every slot's state, speed and pitch and lists the character files; it gives a slot with
 * no character one the other slot does not use, then previews the current tab's character. preview
 * loads, places and shows the chosen character and refreshes the sliders, captions and speaker.
 * Prev, Next and tab changes move index_ through that list, while the sliders and combo boxes
 * write straight into the slots. Every way of closing goes through done into FormClose, which
 * either restores the recorded values (Rejected) or keeps the edits, then reloads, hides and
 * writes the result to the card store and the account record.
 */
#include "speech/TAgentBox.h"

#include "data/StudyHost.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Text.h"
#include "speech/Assistants.h"
#include "speech/Voice.h"
#include "speech/AgentServer.h"
#include "speech/Characters.h"
#include "speech/SpeechText.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QVBoxLayout>

namespace ql {

namespace {

QString langText(int lang) { return QString::fromLatin1(langName(lang).data()); }

// Drops the last four characters, so "Owl.chr" becomes "Owl"; a name shorter than four characters
// becomes empty.
QString withoutExtension(const QString& file) { return file.left(qMax(0, file.size() - 4)); }

// Speed and pitch are both clamped to the same 50..250 range because the two sliders share it.
int clampSpeed(int v) { return qBound(kAgentMinSpeed, v, kAgentMaxSpeed); }

// Builds both the speed and pitch sliders; the starting value of 100 is replaced by preview before
// the user sees it.
QSlider* bar(QWidget* parent, const char* name, const QString& hint)
{
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(kAgentMinSpeed, kAgentMaxSpeed);
    s->setValue(100);
    s->setSingleStep(10);
    s->setPageStep(25);
    s->setTickInterval(20);
    s->setTickPosition(QSlider::TicksBelow);
    s->setToolTip(hint);
    return s;
}

} // namespace

using controls::button;

// Returns a reference into the host's assistant table, so every edit made through it takes effect
// at once.
AssistantSlot& TAgentBox::slot(int a) { return host_.assistants().slot(a); }

TAgentBox::TAgentBox(StudyHost& host) : QDialog(&host.mainWindow()), host_(host)
{
    setObjectName(QStringLiteral("AgentBox"));
    setWindowTitle(QStringLiteral("Assistant Options"));
    setModal(true);
    resize(467, 315);

    TabControl = new QTabBar(this);
    TabControl->setObjectName(QStringLiteral("TabControl"));
    TabControl->addTab(QStringLiteral("Spanish Assistant"));
    TabControl->addTab(QStringLiteral("English Assistant"));
    AgentWin = new QFrame(this);
    AgentWin->setObjectName(QStringLiteral("AgentWin"));
    AgentWin->setFrameShape(QFrame::StyledPanel);
    AgentWin->setFixedSize(150, 200);

    auto label = [this](const char* name, const QString& text = {}) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    SpnAgentName = label("SpnAgentName");
    EngAgentName = label("EngAgentName");
    labSpnAgentName = label("labSpnAgentName");
    labEngAgentName = label("labEngAgentName");
    labSpd = label("labSpd");
    labPit = label("labPit");
    labVoz = label("labVoz");
    SpdBar = bar(this, "SpdBar", QStringLiteral("Set Speaking Speed"));
    PitBar = bar(this, "PitBar", QStringLiteral("Set Speaking Loudness"));
    cbSpeaker = new QComboBox(this);
    cbSpeaker->setObjectName(QStringLiteral("cbSpeaker"));
    cbSpeaker->setToolTip(QStringLiteral("Name of Actual Speaker"));
    cbLang = new QComboBox(this);
    cbLang->setObjectName(QStringLiteral("cbLang"));
    cbLang->setToolTip(QStringLiteral("Set Speaking Language"));

    btnTest = button(this, "btnTest", QStringLiteral("Test Voice"), QStringLiteral("Listen to Sample"));
    btnDesc = button(this, "btnDesc", QStringLiteral("Description"), QStringLiteral("Listen to Another Sample"));
    btnDefault = button(this, "btnDefault", QStringLiteral("Default"),
                        QStringLiteral("Set Speed and Tone Default Values|Set Speed and Tone to Default"));
    btnPrev = button(this, "btnPrev", QStringLiteral("Previous"), QStringLiteral("Show Previous Assistant"));
    btnNext = button(this, "btnNext", QStringLiteral("Next"), QStringLiteral("Show Next Assistant"));
    btnClose = button(this, "btnClose", QStringLiteral("Accept"), QStringLiteral("Keep Changes and Close Window"));
    btnClose->setDefault(true);
    bthCancel = button(this, "bthCancel", QStringLiteral("Cancel"), QStringLiteral("Cancel Changes and Close Window"));
    btnHelp = button(this, "btnHelp", QStringLiteral("Help"), QStringLiteral("Show User's Guide"));
    btnHelp->setEnabled(false); // the User's Guide is not part of the program yet

    // FormCreate: the speaker table.
    for (int row = 0; row < kSpeakerRows; ++row)
        cbSpeaker->addItem(fromCp(speakerText(row)));

    auto* names = new QGridLayout;
    names->addWidget(SpnAgentName, 0, 0);
    names->addWidget(labSpnAgentName, 0, 1);
    names->addWidget(EngAgentName, 1, 0);
    names->addWidget(labEngAgentName, 1, 1);
    auto* controls = new QGridLayout;
    int row = 0;
    controls->addLayout(names, row++, 0, 1, 3);
    controls->addWidget(labSpd, row++, 0, 1, 3);
    controls->addWidget(new QLabel(QStringLiteral("S"), this), row, 0);
    controls->addWidget(SpdBar, row, 1);
    controls->addWidget(new QLabel(QStringLiteral("F"), this), row++, 2);
    controls->addWidget(labPit, row++, 0, 1, 3);
    controls->addWidget(new QLabel(QStringLiteral("L"), this), row, 0);
    controls->addWidget(PitBar, row, 1);
    controls->addWidget(new QLabel(QStringLiteral("H"), this), row++, 2);
    controls->addWidget(labVoz, row++, 0, 1, 3);
    controls->addWidget(cbSpeaker, row++, 0, 1, 3);
    controls->addWidget(new QLabel(QStringLiteral("Language"), this), row, 0);
    controls->addWidget(cbLang, row++, 1, 1, 2);
    auto* stage = new QVBoxLayout;
    stage->addWidget(AgentWin);
    auto* browse = new QHBoxLayout;
    browse->addWidget(btnPrev);
    browse->addWidget(btnNext);
    stage->addLayout(browse);
    auto* body = new QHBoxLayout;
    body->addLayout(stage);
    body->addLayout(controls, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnTest, btnDesc, btnDefault, btnClose, bthCancel, btnHelp})
        buttons->addWidget(b);
    auto* col = new QVBoxLayout(this);
    col->addWidget(TabControl);
    col->addLayout(body);
    col->addLayout(buttons);

    // The sliders report valueChanged, which programmatic setValue also fires, hence the signal
    // blockers in preview and btnDefaultClick; the combo boxes use activated, which only a user's
    // choice emits.
    connect(TabControl, &QTabBar::currentChanged, this, &TAgentBox::TabControlChange);
    connect(SpdBar, &QSlider::valueChanged, this, &TAgentBox::SpdBarChange);
    connect(PitBar, &QSlider::valueChanged, this, &TAgentBox::PitBarChange);
    connect(cbLang, &QComboBox::activated, this, &TAgentBox::cbLangChange);
    connect(cbSpeaker, &QComboBox::activated, this, &TAgentBox::cbSpeakerChange);
    connect(btnTest, &QPushButton::clicked, this, &TAgentBox::btnTestClick);
    connect(btnDesc, &QPushButton::clicked, this, &TAgentBox::btnDescClick);
    connect(btnDefault, &QPushButton::clicked, this, &TAgentBox::btnDefaultClick);
    connect(btnPrev, &QPushButton::clicked, this, &TAgentBox::btnPrevClick);
    connect(btnNext, &QPushButton::clicked, this, &TAgentBox::btnNextClick);
    connect(btnClose, &QPushButton::clicked, this, &TAgentBox::btnCloseClick);
    // Cancel leads through reject to done(Rejected), which makes FormClose restore the recorded
    // values.
    connect(bthCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// FormShow runs after the base show event on every showing, so the values Cancel restores are
// recorded anew each time the dialog opens.
void TAgentBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TAgentBox::FormShow()
{
    const CardStore& st = host_.study().store;
    cbLang->clear();
    cbLang->addItems({langText(st.Side1Lang), langText(st.Side2Lang)});
    host_.assistants().stopTour();
    for (int a = 0; a < 2; ++a) {
        // Recorded before anything is changed; FormClose restores from these copies on Cancel.
        savedState_[static_cast<size_t>(a)] = slot(a).state;
        savedSpeed_[static_cast<size_t>(a)] = slot(a).speed;
        savedPitch_[static_cast<size_t>(a)] = slot(a).pitch;
    }
    // The dialog edits this copy of the two side languages; the card store is updated only in
    // FormClose.
    windowLang_ = {st.Side1Lang, st.Side2Lang};

    hasCharacter_ = false;
    const QString folder = host_.assistants().server() ? host_.assistants().server()->charactersFolder() : QString();
    // With no server or no folder the list stays empty; the message is shown and hasCharacter_
    // stays false, so preview and tab changes do nothing.
    CharacterList = folder.isEmpty() ? QStringList() : characterFiles(folder);
    if (CharacterList.isEmpty()) {
        dialogs().message(this, QStringLiteral("--- No Assistant Found ---"), QStringLiteral("Error"), MsgButtons::Ok,
                          MsgIcon::Stop);
        return;
    }
    // Give an assistant without a character the first one the other does not use.
    for (int a = 0; a < 2; ++a) {
        if (!slot(a).file.isEmpty())
            continue;
        // Picks the first file whose name differs, ignoring case, from the other slot's file. With
        // list {A, B} and the other slot on A, this slot gets B; if the only entry is the other's,
        // the slot stays empty.
        for (const QString& f : CharacterList)
            if (f.compare(slot(1 - a).file, Qt::CaseInsensitive) != 0) {
                slot(a).file = f;
                slot(a).name = withoutExtension(f);
                break;
            }
    }
    for (int a = 0; a < 2; ++a) {
        int found = -1;
        for (int i = 0; i < CharacterList.size() && found < 0; ++i)
            if (CharacterList[i].compare(slot(a).file, Qt::CaseInsensitive) == 0)
                found = i;
        // -1 when the slot's file is not in the list; the saved copy is what Cancel restores.
        listIndex_[static_cast<size_t>(a)] = savedIndex_[static_cast<size_t>(a)] = found;
    }
    hasCharacter_ = true;
    current_ = TabControl->currentIndex() < 0 ? 0 : TabControl->currentIndex();
    // A tab whose character is not listed starts browsing at the first entry.
    index_ = listIndex_[static_cast<size_t>(current_)];
    if (index_ < 0)
        index_ = 0;
    labSpnAgentName->setText(slot(0).name);
    labEngAgentName->setText(slot(1).name);
    preview();
}

void TAgentBox::preview()
{
    if (!hasCharacter_ || index_ < 0 || index_ >= CharacterList.size())
        return;
    const int a = current_;
    const int other = 1 - a;
    const QString entry = CharacterList[index_];
    AssistantSlot& me = slot(a);
    AssistantSlot& them = slot(other);
    // Previewing the character the other slot holds unloads that slot first, so one character is
    // never loaded in both.
    if (entry.compare(them.file, Qt::CaseInsensitive) == 0 && agentLoaded(them.state))
        host_.assistants().AgentUnload(other, true);
    // Above 4 means loaded and also wanted or visible: its speech is stopped, it is hidden and its
    // wanted bit cleared, so only the previewed character is on screen.
    if (them.state > 4) {
        host_.assistants().server()->stopAll(them.characterId);
        host_.assistants().AgentHide(other, true);
        them.state &= ~AgentWanted;
    }
    // Changing the character unloads the old one before the new file and name are recorded.
    if (entry.compare(me.file, Qt::CaseInsensitive) != 0) {
        if (agentLoaded(me.state))
            host_.assistants().AgentUnload(a, true);
        me.file = entry;
        me.name = withoutExtension(entry);
    }
    if (!agentLoaded(me.state))
        me.state = host_.assistants().AgentLoad(a, me.file);
    // If loading failed, the index, sliders and captions keep their earlier values.
    if (!agentLoaded(me.state))
        return;
    listIndex_[static_cast<size_t>(a)] = index_;
    btnNext->setEnabled(index_ < CharacterList.size() - 1);
    btnPrev->setEnabled(index_ > 0);
    {
        // Without the blockers, SpdBarChange and PitBarChange would store the clamped values back
        // into the slot.
        const QSignalBlocker b1(SpdBar), b2(PitBar);
        SpdBar->setValue(clampSpeed(me.speed));
        PitBar->setValue(clampSpeed(me.pitch));
    }
    (a == 0 ? labSpnAgentName : labEngAgentName)->setText(me.name);
    host_.assistants().server()->setLanguageID(me.characterId, kLangWindowsId[windowLang_[static_cast<size_t>(a)]]);
    selectSpeaker();
    updateCaptions();
    placeCharacter();
}

void TAgentBox::placeCharacter()
{
    const AssistantSlot& me = slot(current_);
    QSize size;
    host_.assistants().server()->getSize(me.characterId, &size);
    const QPoint stage = AgentWin->mapToGlobal(QPoint(0, 0));
    // Centres the character on the stage frame in screen coordinates; a 150x200 stage and a
    // 100x120 character give an offset of (25, 40).
    const int x = stage.x() + (AgentWin->width() - size.width()) / 2;
    const int y = stage.y() + (AgentWin->height() - size.height()) / 2;
    // State 7 (loaded, wanted and visible) only needs a move; otherwise the character is shown,
    // with y reduced by the host's mainStretch.
    if (me.state != 7)
        host_.assistants().AgentShow(current_, x, y - host_.mainStretch(), true);
    else
        host_.assistants().server()->setPosition(me.characterId, QPoint(x, y));
    slot(current_).state |= AgentWanted;
    // The dialog position and the character's offset from it let moveEvent keep the character
    // beside the dialog.
    placedAt_ = pos();
    offset_ = QPoint(x, y) - placedAt_;
    slot(current_).movedByUser = false;
}

void TAgentBox::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    // The character follows the window (and comes back when the user dragged it away).
    if (!isVisible() || !hasCharacter_)
        return;
    AssistantSlot& me = slot(current_);
    // Nothing to do when the dialog has not moved since placement and the character was not
    // flagged as moved by the user.
    if (!agentLoaded(me.state) || (pos() == placedAt_ && !me.movedByUser))
        return;
    me.movedByUser = false;
    placedAt_ = pos();
    long request = 0;
    // The request id filled in by moveTo is not used.
    host_.assistants().server()->moveTo(me.characterId, placedAt_ + offset_, 1000, &request);
}

void TAgentBox::selectSpeaker()
{
    QString mode;
    host_.assistants().server()->getTTSModeID(slot(current_).characterId, &mode);
    const QSignalBlocker block(cbSpeaker);
    // No mode known: the combo box shows no row, with the placeholder text.
    if (mode.isEmpty()) {
        cbSpeaker->setCurrentIndex(-1);
        cbSpeaker->setPlaceholderText(QStringLiteral("Unknown"));
        return;
    }
    cbSpeaker->setCurrentIndex(speakerRowOfMode(mode));
}

void TAgentBox::updateCaptions()
{
    for (int a = 0; a < 2; ++a) {
        const QString caption = langText(windowLang_[static_cast<size_t>(a)]) + QStringLiteral(" Assistant");
        TabControl->setTabText(a, caption);
        (a == 0 ? SpnAgentName : EngAgentName)->setText(caption);
    }
    const QString lang = langText(windowLang_[static_cast<size_t>(current_)]);
    labSpd->setText(lang + QStringLiteral(" Speaking Speed"));
    labPit->setText(lang + QStringLiteral(" Voice Tone"));
    labVoz->setText(lang + QStringLiteral(" Speaking Voice"));
    const QSignalBlocker block(cbLang);
    // findText gives -1 when no item has this name, which leaves no entry selected.
    cbLang->setCurrentIndex(cbLang->findText(lang));
}

void TAgentBox::TabControlChange(int tab)
{
    if (tab < 0 || !hasCharacter_)
        return;
    current_ = tab;
    // Each tab remembers its own list position in listIndex_.
    index_ = listIndex_[static_cast<size_t>(tab)];
    if (index_ < 0)
        index_ = 0;
    preview();
}

// Written straight into the slot; Cancel restores the recorded speed and pitch.
void TAgentBox::SpdBarChange(int value) { slot(current_).speed = value; }
void TAgentBox::PitBarChange(int value) { slot(current_).pitch = value; }

void TAgentBox::cbLangChange(int index)
{
    const QString name = cbLang->itemText(index);
    if (name.isEmpty())
        return;
    int lang = English;
    // Chosen by first letter only: "German" gives German, and any letter not listed gives English.
    switch (name.at(0).toLatin1()) {
    case 'F': lang = French; break;
    case 'G': lang = German; break;
    case 'I': lang = Italian; break;
    case 'S': lang = Spanish; break;
    default: lang = English; break;
    }
    // Only the dialog's copy changes here; the card store is written in FormClose.
    windowLang_[static_cast<size_t>(current_)] = lang;
    if (agentLoaded(slot(current_).state))
        host_.assistants().server()->setLanguageID(slot(current_).characterId, kLangWindowsId[lang]);
    selectSpeaker();
    updateCaptions();
}

void TAgentBox::cbSpeakerChange(int index)
{
    if (index < 0 || !agentLoaded(slot(current_).state))
        return;
    // The row is turned into a mode id and then read back, so the combo box shows the mode the
    // server actually holds.
    host_.assistants().server()->setTTSModeID(slot(current_).characterId, speakerModeId(index));
    selectSpeaker();
    updateCaptions();
}

void TAgentBox::speakGreeting(int a)
{
    // Slot 0 greets in Spanish, slot 1 in English, followed by the character's name converted with
    // toCp.
    const std::string greeting = a == 0 ? "Hola. Me llamo " : "Hi. My name is ";
    host_.assistants().AgentSpeak(a, -1, greeting + toCp(slot(a).name));
}

void TAgentBox::btnTestClick()
{
    const int a = current_;
    if (!agentLoaded(slot(a).state))
        return;
    QString extra;
    host_.assistants().server()->getExtraData(slot(a).characterId, &extra);
    // Takes the text before the first '^' of the extra data, cut to 80 characters; only 17 to 77
    // characters are spoken, anything else, including an empty first part, gives the greeting.
    QString sample = extra.section(QLatin1Char('^'), 0, 0).left(80);
    if (sample.size() >= 17 && sample.size() <= 77)
        host_.assistants().AgentSpeak(a, -1, toCp(sample));
    else
        speakGreeting(a);
}

void TAgentBox::btnDescClick()
{
    const int a = current_;
    if (!agentLoaded(slot(a).state))
        return;
    QString description;
    host_.assistants().server()->getDescription(slot(a).characterId, &description);
    // A description longer than 87 characters goes through the wide path without abbreviation
    // handling; a shorter one gives the greeting.
    if (description.size() > 87)
        host_.assistants().AgentSpeakWide(a, description);
    else
        speakGreeting(a);
}

void TAgentBox::btnDefaultClick()
{
    const int a = current_;
    if (!agentLoaded(slot(a).state))
        return;
    int speed = 0, pitch = 0;
    host_.assistants().server()->getTTSSpeed(slot(a).characterId, &speed);
    host_.assistants().server()->getTTSPitch(slot(a).characterId, &pitch);
    // Slot 0 takes two thirds of the server's speed, so 150 becomes 100; both values are then
    // clamped, so a pitch of 300 becomes 250.
    if (a == 0)
        speed = speed * 2 / 3;
    slot(a).speed = clampSpeed(speed);
    slot(a).pitch = clampSpeed(pitch);
    // The slot already holds the new values, so the slider signals are blocked rather than written
    // again.
    const QSignalBlocker b1(SpdBar), b2(PitBar);
    SpdBar->setValue(slot(a).speed);
    PitBar->setValue(slot(a).pitch);
}

void TAgentBox::btnPrevClick()
{
    if (index_ > 0) {
        --index_;
        preview();
    }
}

void TAgentBox::btnNextClick()
{
    if (index_ + 1 < CharacterList.size()) {
        ++index_;
        preview();
    }
}

void TAgentBox::btnCloseClick()
{
    // Two equal names, ignoring case, are refused: Retry keeps the dialog open and Cancel rejects,
    // restoring everything.
    if (!slot(0).name.isEmpty() && slot(0).name.compare(slot(1).name, Qt::CaseInsensitive) == 0) {
        const MsgResult r = dialogs().message(this, QStringLiteral("The two Assistants must be different characters."),
                                              QStringLiteral("Invalid Selection"), MsgButtons::RetryCancel,
                                              MsgIcon::Exclamation);
        if (r == MsgResult::Retry)
            return;
        reject();
        return;
    }
    accept();
}

void TAgentBox::done(int result)
{
    // FormClose runs before the base class closes the dialog, so it handles Accept, Cancel and the
    // Escape key alike.
    FormClose(result);
    QDialog::done(result);
}

void TAgentBox::FormClose(int result)
{
    Study& st = host_.study();
    // Cancel stops and unloads each loaded assistant and restores the indexes, speeds, pitches and
    // languages; the loop below loads the restored characters again.
    if (result == Rejected) {
        for (int a = 0; a < 2; ++a) {
            if (agentLoaded(slot(a).state)) {
                host_.assistants().server()->stopAll(slot(a).characterId);
                host_.assistants().AgentUnload(a, true);
            }
            listIndex_[static_cast<size_t>(a)] = savedIndex_[static_cast<size_t>(a)];
            slot(a).speed = savedSpeed_[static_cast<size_t>(a)];
            slot(a).pitch = savedPitch_[static_cast<size_t>(a)];
        }
        windowLang_ = {st.store.Side1Lang, st.store.Side2Lang};
    }
    for (int a = 0; a < 2; ++a) {
        AssistantSlot& s = slot(a);
        const int index = listIndex_[static_cast<size_t>(a)];
        // An index of -1 (the file was not listed) keeps the slot's file and name as they are.
        if (index >= 0 && index < CharacterList.size()) {
            s.file = CharacterList[index];
            s.name = withoutExtension(s.file);
        }
        // A slot that is not loaded is loaded again, taking its recorded state without the visible
        // bit and at least AgentLoaded; a recorded 7 becomes 6 and a recorded 0 becomes 4. A
        // failed load sets the state to 0.
        if (!agentLoaded(s.state)) {
            const int loaded = host_.assistants().AgentLoad(a, s.file);
            if (agentLoaded(loaded)) {
                s.state = savedState_[static_cast<size_t>(a)] & ~AgentVisible;
                if (s.state < AgentLoaded)
                    s.state = AgentLoaded;
                if (result == Rejected) {
                    s.speed = savedSpeed_[static_cast<size_t>(a)];
                    s.pitch = savedPitch_[static_cast<size_t>(a)];
                }
            } else {
                s.state = 0;
            }
        }
        // An assistant that was not wanted or visible before the dialog opened (recorded below 5)
        // but is now is hidden and left only loaded, so a state of 7 becomes 4.
        if (savedState_[static_cast<size_t>(a)] < 5 && s.state > 4) {
            host_.assistants().AgentHide(a, true);
            s.state &= ~(AgentWanted | AgentVisible);
            s.state |= AgentLoaded;
        }
    }
    const bool changed = st.store.Side1Lang != windowLang_[0] || st.store.Side2Lang != windowLang_[1];
    st.store.Side1Lang = windowLang_[0];
    st.store.Side2Lang = windowLang_[1];
    if (changed)
        st.store.CardsDirty = true; // the languages live in the card file's header
    for (int a = 0; a < 2; ++a)
        if (agentLoaded(slot(a).state)) {
            host_.assistants().server()->setLanguageID(slot(a).characterId,
                                                       kLangWindowsId[windowLang_[static_cast<size_t>(a)]]);
            // sideLanguageSet is set only for loaded slots, the ones whose language was set here.
            slot(a).sideLanguageSet = true;
        }
    // The account record is written only while an account is open; the file names are converted
    // with toCp.
    if (st.CurrentAccount >= 0) {
        AccountRecord& rec = st.Account;
        setField(rec.AgentFile0, toCp(slot(0).file));
        setField(rec.AgentFile1, toCp(slot(1).file));
        rec.AgentSpeed0 = slot(0).speed;
        rec.AgentPitch0 = slot(0).pitch;
        rec.AgentSpeed1 = slot(1).speed;
        rec.AgentPitch1 = slot(1).pitch;
        st.Accounts.write(st.CurrentAccount, rec);
    }
    // The speech controls are enabled according to whether the assistants are usable after these
    // changes.
    host_.SetSpeechControlsUsable(host_.assistants().AgentsUsable());
    host_.ApplyLanguageNames();
}

} // namespace ql

// The two talking assistants over the character server: loading, speaking with
// the speed and pitch tags, showing, hiding and placing them, and what the
// server tells us (menu commands, double-clicks, visibility, moves, finished
// requests).
#include "speech/Assistants.h"

#include "data/Lang.h"
#include "platform/Dialogs.h"
#include "platform/Text.h"
#include "speech/Characters.h"
#include "speech/Placement.h"
#include "speech/SpeechText.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSize>
#include <QTabBar>
#include <QTextEdit>

#include <string>

namespace ql {

namespace {

// Names and file names taken from the server are cut to this many characters, both in fieldText
// and in AgentLoad.
constexpr int kMaxNameChars = 58; // AgentName and AgentFile hold 59 bytes

// ShowErrorNo shows this text only for error group 1. Every other group gets kErrorTextSpeak.
const char* const kErrorText1 =
    "Abnormal Program Termination.\nTry the remedies listed below:\n\nRemedy #1.\nTry to restart the program "
    "normally.\n\nRemedy #2.\nReinstall the program from the\noriginal source files. Then try\nto restart the "
    "program.\n\nRemedy #3.\nFirst uninstall the program. Then\nreinstall it and restart it normally.\n\nRemedy "
    "#4.\nInstall the program on a different\ncomputer from the original source\nfiles. Then start the program.";
const char* const kErrorTextSpeak = "There Was an Error Speaking.\n\nSee Trouble Shoot tips in the\nHelp menu.";

// The popup-menu commands of each assistant: repeat, slower, faster.
const char* const kCommandCaptions[2][3] = {{"Repetir", "Despacio", "Rapido"}, {"Repeat", "Slower", "Faster"}};

// Only 0 and 1 index the two-element slot_ array. Entry points that take an assistant number check
// it with this before touching a slot.
bool validAssistant(int a)
{
    return a == 0 || a == 1;
}

// Language codes that isLang rejects map to 0 instead of being used to index kLangWindowsId.
int windowsId(int lang)
{
    return isLang(lang) ? kLangWindowsId[lang] : 0;
}

// Each UTF-16 unit cut to its low byte, as the name fields hold it.
QString fieldText(const QString& s)
{
    // The name is cut to kMaxNameChars first and then masked. For example, U+00E9 stays 0xE9,
    // while U+0141 becomes 0x41.
    QString out = s.left(kMaxNameChars);
    for (QChar& ch : out)
        ch = QChar(ch.unicode() & 0xFF);
    return out;
}

// Room kept free between an assistant and a control or the other assistant.
constexpr int kPlacementMargin = 2;

// Only these widget kinds count as controls to keep clear of. Labels, frames and plain containers
// are left out, so an assistant may stand over them.
bool isControl(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTabBar*>(w) || qobject_cast<const QMenuBar*>(w);
}

// Copies a Qt rectangle field by field into the placement module's Box, with no change of origin
// or size.
Box toBox(const QRect& r)
{
    return Box{r.x(), r.y(), r.width(), r.height()};
}

// The window the user works in now, when it is one of ours and not a character.
const QWidget* activeWindow()
{
    // A modal dialog takes precedence, because input goes there even when another window is
    // active.
    const QWidget* w = QApplication::activeModalWidget();
    if (!w)
        w = QApplication::activeWindow();
    // A character window is refused, so an assistant never treats itself or the other assistant as
    // the window to keep clear of.
    if (!w || !w->isVisible() || qobject_cast<const CharacterWidget*>(w))
        return nullptr;
    return w;
}

} // namespace

// Returns an empty list for a missing or hidden window. Each rect is the widget's own size placed
// at its top-left corner mapped to screen coordinates.
QList<QRect> enabledControlRects(const QWidget* window)
{
    QList<QRect> rects;
    if (!window || !window->isVisible())
        return rects;
    // findChildren searches all descendants, not just direct children, so nested controls count
    // too. The window() test below then drops those inside separate top-level windows.
    const auto children = window->findChildren<QWidget*>();
    for (const QWidget* w : children) {
        // Windows of their own (dialogs owned by this one) do not count.
        if (w->window() != window || !w->isVisible() || !w->isEnabled() || !isControl(w))
            continue;
        const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
        if (!r.isEmpty())
            rects.append(r);
    }
    return rects;
}

// No server exists yet. AgentInit must succeed before loadedSlot returns anything, so loading,
// speaking and moving stay inert until then. A null host is allowed.
Assistants::Assistants(const AssistantHost* host, QObject* parent) : QObject(parent), host_(host) {}

// Shutdown runs only if AgentInit left a server. It unloads both characters and unregisters this
// object as the sink.
Assistants::~Assistants()
{
    if (server_)
        AgentShutdown();
}

// Returns null when there is no server, the index is out of range or the slot holds no character.
// Callers that get a slot may use server_ without checking it again.
AssistantSlot* Assistants::loadedSlot(int a)
{
    if (!server_ || !validAssistant(a) || slot_[static_cast<size_t>(a)].characterId == 0)
        return nullptr;
    return &slot_[static_cast<size_t>(a)];
}

// Without a host, assistant 0 speaks Spanish and every other number English.
int Assistants::sideLanguage(int a) const
{
    if (host_)
        return host_->assistantLanguage(a);
    return a == 0 ? Spanish : English;
}

int Assistants::stretch() const
{
    return host_ ? host_->mainStretch() : 0;
}

void Assistants::stopTour()
{
    emit tourStopRequested();
}

// An id of 0 is rejected first because empty slots also hold 0. Without this, events for id 0
// would match an unloaded assistant.
int Assistants::assistantOf(long characterId) const
{
    if (characterId == 0)
        return -1;
    for (int a = 0; a < 2; ++a)
        if (slot(a).characterId == characterId)
            return a;
    return -1;
}

// The caller must ensure server_ is not null; this method does not check it.
int Assistants::characterHeight(long id) const
{
    QSize size;
    server_->getSize(id, &size);
    return size.height();
}

// ---------------------------------------------------------------- where they stand

QRect Assistants::figureRect(int a) const
{
    // The place the program last sent the character wins over where the widget is now. A figure
    // still walking is therefore measured at its destination.
    const AssistantSlot& s = slot(a);
    CharacterWidget* w = server_ && validAssistant(a) ? server_->widget(s.characterId) : nullptr;
    if (!w)
        return QRect();
    return QRect(s.placed ? s.placedAt : w->characterPos(), w->characterSize());
}

QRect Assistants::balloonRoomRect(int a) const
{
    CharacterWidget* w = server_ && validAssistant(a) ? server_->widget(slot(a).characterId) : nullptr;
    const QRect figure = figureRect(a);
    if (!w || figure.isEmpty())
        return QRect();
    // The screen is the one under the figure's centre, falling back to the primary screen. With no
    // screen at all, an empty Box is the bound.
    QScreen* screen = QGuiApplication::screenAt(figure.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QSize room = w->balloonRoom();
    // Only the balloon's box is used from the result, always laid out above the figure.
    const Box b = placeBalloon(toBox(figure), Extent{room.width(), room.height()}, BalloonSide::Above,
                               screen ? toBox(screen->availableGeometry()) : Box{})
                      .box;
    return QRect(b.x, b.y, b.width, b.height);
}

// Where assistant `a` stands when the program wants it at `preferred` (screen
// coordinates) by `window` (its frame `frame`): there when it and its balloon
// are on the screen and cover none of the controls of `window` and
// `alsoClear`, nor the other assistant; otherwise the nearest such place. With
// no window at all the place is taken as it is.
QPoint Assistants::standingPlace(int a, QPoint preferred, const QWidget* window, const QRect& frame,
                                 const QWidget* alsoClear) const
{
    CharacterWidget* w = server_ && validAssistant(a) ? server_->widget(slot(a).characterId) : nullptr;
    // When both windows are null there is nothing to keep clear of. This return also guarantees
    // that at least one of them is non-null further down.
    if (!w || (!window && !alsoClear))
        return preferred;
    StandingQuery q;
    q.preferred = {preferred.x(), preferred.y()};
    const QSize size = w->characterSize();
    q.character = {size.width(), size.height()};
    const QSize room = w->balloonRoom();
    q.balloon = {room.width(), room.height()};
    q.side = BalloonSide::Above;
    q.margin = kPlacementMargin;

    // The controls of both windows are joined. alsoClear is skipped when it is the same window, so
    // its controls are not listed twice.
    QList<QRect> controls = enabledControlRects(window);
    if (alsoClear && alsoClear != window)
        controls += enabledControlRects(alsoClear);
    for (const QRect& r : std::as_const(controls))
        q.controls.push_back(toBox(r));
    // The window box is chosen in order: an explicit valid frame, then window's frame, then
    // alsoClear's frame.
    q.window = toBox(frame.isValid() ? frame : window ? window->frameGeometry() : alsoClear->frameGeometry());

    QScreen* screen = window ? window->screen() : alsoClear->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        q.screen = toBox(screen->availableGeometry());

    // The other assistant is an obstacle only while it is on screen and loaded. otherAsLaidOut
    // tells placement whether it stands where it was asked to be.
    const int other = 1 - a;
    if (agentOnScreen(slot(other).state) && slot(other).characterId != 0) {
        // Only one speaks at a time: its balloon may cover the other's, not
        // the other itself.
        q.others.push_back(toBox(figureRect(other)));
        q.otherAsLaidOut = !slot(other).displaced;
    }
    const Spot at = placeAssistant(q);
    return QPoint(at.x, at.y);
}

// The place of assistant `a` on the main window; `asked` gets the place laid
// out for it there.
QPoint Assistants::mainWindowPlace(int a, QPoint* asked) const
{
    // Requires host_ to be non-null. Example: with frame left 100, width 800, top 50, stretch 0,
    // height 128 and a = 1, asked is (100+800-306+122, 50+0+89-128) = (716, 11). For a = 0 the x
    // is 594.
    const QRect main = host_->mainWindowFrame();
    const int height = characterHeight(slot(a).characterId);
    *asked = QPoint(main.left() + main.width() - 306 + 122 * a, main.top() + stretch() + 89 - height);
    // A dialog over the main window is kept clear as well.
    return standingPlace(a, *asked, host_->assistantWindow(), main, activeWindow());
}

// moveRequest is kept only if the server accepted the move, so RequestComplete can match it.
// placed, placedAt and displaced are recorded even when the move failed.
void Assistants::moveAssistant(int a, QPoint to, QPoint asked)
{
    AssistantSlot& s = slot(a);
    lastResult_ = server_->moveTo(s.characterId, to, 1000, &s.lastRequest);
    s.moveRequest = lastResult_ ? s.lastRequest : 0;
    s.placed = true;
    s.placedAt = to;
    s.displaced = to != asked;
}

// A character the program has never placed would first appear in the screen's
// corner: it is put in its place on the main window before it shows.
void Assistants::placeBeforeShowing(int a)
{
    // Does nothing once the character has been placed, or when there is no host, no server or no
    // character. This method therefore only ever acts on the first show.
    AssistantSlot& s = slot(a);
    if (s.placed || !host_ || !server_ || s.characterId == 0)
        return;
    QPoint asked;
    const QPoint to = mainWindowPlace(a, &asked);
    // At once: a request queued before the show would let a stop drop the show.
    CharacterWidget* w = server_->widget(s.characterId);
    // If the widget refuses the place, placed stays false and the next show tries again.
    if (!w || !w->placeAt(to))
        return;
    s.placed = true;
    s.placedAt = to;
    s.displaced = to != asked;
}

// ---------------------------------------------------------------- what the server tells us

void Assistants::Command(long commandId)
{
    // The character with the nearest id at or below the command's.
    int a = -1;
    // Example: with character ids 10 and 20, command 22 picks the character with id 20 and command
    // 13 picks the one with id 10. Ids above the command are never chosen.
    for (int i = 0; i < 2; ++i) {
        const long id = slot(i).characterId;
        if (id != 0 && id <= commandId && (a < 0 || id > slot(a).characterId))
            a = i;
    }
    if (a < 0)
        return;
    AssistantSlot& s = slot(a);
    // The offset from the chosen character's id selects the action. For example, 22 - 20 = 2 means
    // Slower. Offsets outside 1 to 3 are ignored.
    switch (commandId - s.characterId) {
    case 1: // "Repeat"
        AgentSpeak(a, -1, "");
        break;
    case 2: // "Slower"
        // The speed is applied only when AgentSpeak builds tagged text, so text already queued
        // keeps its old speed.
        s.speed = slowerSpeed(s.speed);
        break;
    case 3: // "Faster"
        s.speed = fasterSpeed(s.speed);
        break;
    default:
        break;
    }
}

void Assistants::DblClick(long characterId)
{
    // A double-click does the same as the Repeat command.
    const int a = assistantOf(characterId);
    if (a >= 0)
        AgentSpeak(a, -1, "");
}

void Assistants::VisibleState(long characterId, bool visible, int cause)
{
    // The visible bit always follows the report. Stopping all requests when hidden drops whatever
    // was queued.
    const int a = assistantOf(characterId);
    if (a < 0)
        return;
    AssistantSlot& s = slot(a);
    s.state = visible ? (s.state | AgentVisible) : (s.state & ~AgentVisible);
    if (!visible && server_)
        server_->stopAll(characterId, 0);
    // The wanted bit follows only changes with causes outside ProgramHid..OtherProgramShowed. So
    // after a program-caused hide, AgentsRestore still finds the assistant wanted.
    const bool programCause = cause >= ProgramHid && cause <= OtherProgramShowed;
    if (!programCause)
        s.state = visible ? (s.state | AgentWanted) : (s.state & ~AgentWanted);
}

void Assistants::Move(long characterId, int x, int y, int cause)
{
    const int a = assistantOf(characterId);
    // Moves the program caused itself are ignored; only a user's drag changes the recorded place.
    if (a < 0 || cause != UserMoved)
        return;
    AssistantSlot& s = slot(a);
    s.movedByUser = true;
    // The user put it there: the other one keeps clear of it.
    s.placed = true;
    s.placedAt = QPoint(x, y);
    s.displaced = true;
}

// A move that completed with Done leaves placedAt at its target. Otherwise the actual position is
// read back, if the server gives one. The signal is emitted for every request id, matched or not.
void Assistants::RequestComplete(long requestId, RequestStatus status)
{
    for (AssistantSlot& s : slot_) {
        if (s.moveRequest != requestId)
            continue;
        s.moveRequest = 0;
        // A stop ended the way: it stands where it stopped.
        QPoint at;
        if (status != RequestStatus::Done && server_ && server_->getPosition(s.characterId, &at)) {
            s.placedAt = at;
            s.displaced = true;
        }
    }
    emit requestComplete(requestId);
}

// ---------------------------------------------------------------- operations

bool Assistants::AgentsUsable() const
{
    return agentLoaded(slot(0).state) && agentLoaded(slot(1).state);
}

// Calling this again while a server exists just returns true. It needs a QCoreApplication, and a
// registration of 0 or less is treated as failure, which deletes the server.
bool Assistants::AgentInit(const QString& charactersFolder)
{
    if (server_)
        return true;
    if (!QCoreApplication::instance())
        return false;
    server_ = new AgentServer(charactersFolder);
    registration_ = server_->registerSink(this);
    if (registration_ <= 0) {
        registration_ = -1;
        delete server_;
        server_ = nullptr;
        return false;
    }
    available_ = true;
    return true;
}

// Both characters are unloaded not fast, then the sink is unregistered, then the server is
// deleted. Afterwards every call that needs the server does nothing.
void Assistants::AgentShutdown()
{
    for (int a = 0; a < 2; ++a)
        if (slot(a).characterId != 0)
            AgentUnload(a, false);
    if (registration_ != -1 && server_)
        server_->unregisterSink(registration_);
    registration_ = -1;
    delete server_;
    server_ = nullptr;
    available_ = false;
}

// The slot is reset even when there is no server; in that case 0 is returned. On success
// AgentLoaded is returned.
int Assistants::AgentLoad(int a, const QString& file)
{
    if (!validAssistant(a))
        return 0;
    if (slot(a).characterId != 0 && server_) // the old character would stay on the server
        AgentUnload(a, true);
    AssistantSlot& s = slot(a);
    s.characterId = 0;
    s.commands = {};
    s.state = 0;
    s.placed = false;
    if (!server_)
        return 0;

    long id = 0, request = 0;
    if (!server_->load(file, &id, &request))
        return 0;
    s.characterId = id;
    s.lastRequest = request;
    QString name;
    // A character whose name cannot be read is unloaded again, so the slot stays empty.
    if (!server_->getName(id, &name)) {
        AgentUnload(a, true);
        return 0;
    }
    s.name = fieldText(name);
    s.file = file.left(kMaxNameChars);

    // Later requests queue behind the load.
    server_->wait(id, request, &s.lastRequest);
    server_->setLanguageID(id, windowsId(sideLanguage(a)));
    // The flag is cleared so the first AgentSpeak with lang -1 sets the side language again.
    s.sideLanguageSet = false;
    s.speed = kAgentDefaultSpeed[a];
    s.pitch = kAgentDefaultPitch[a];
    server_->setAutoPopupMenu(id, true);
    server_->setNumCharsPerLine(id, 30);
    // Caption row a is used: Spanish captions for assistant 0, English for assistant 1. Command()
    // maps ids by their offset from the character id, not through this array.
    for (int i = 0; i < 3; ++i) {
        long cmd = 0;
        server_->addCommand(id, QString::fromLatin1(kCommandCaptions[a][i]), true, true, &cmd);
        s.commands[static_cast<size_t>(i)] = cmd;
    }
    s.state = AgentLoaded;
    return AgentLoaded;
}

// The slot is cleared whether or not a character was loaded or a server exists.
void Assistants::AgentUnload(int a, bool fast)
{
    if (!validAssistant(a))
        return;
    AssistantSlot& s = slot(a);
    if (AssistantSlot* ls = loadedSlot(a)) {
        // Only in state 7 is the character hidden before unloading, with fast passed on to the
        // hide.
        if (ls->state == 7)
            server_->hide(ls->characterId, fast, &ls->lastRequest);
        server_->unload(ls->characterId);
    }
    s.commands = {};
    s.characterId = 0;
    s.state = 0;
    s.placed = false;
}

// A language of 0 or more applies to this speech only. Clearing sideLanguageSet makes the next
// lang -1 call switch back to the side language. Failures report 3002, 3003 or 3004.
void Assistants::AgentSpeak(int a, int lang, std::string_view text)
{
    AssistantSlot* s = loadedSlot(a);
    if (!s)
        return;
    if (lang >= 0) {
        const bool ok = server_->setLanguageID(s->characterId, windowsId(lang));
        s->sideLanguageSet = false;
        if (!ok)
            ShowErrorNo(3, 3002);
    } else if (!s->sideLanguageSet) {
        const bool ok = server_->setLanguageID(s->characterId, windowsId(sideLanguage(a)));
        s->sideLanguageSet = true;
        if (!ok)
            ShowErrorNo(2, 3003);
    }
    // Speed and pitch tags are added at this point, and the tagged text is then converted from its
    // code page.
    const std::string tagged = agentSpeakText(text, s->speed, s->pitch);
    long request = 0;
    const bool ok = server_->speak(s->characterId, fromCp(tagged), &request);
    lastResult_ = ok;
    if (!ok) {
        ShowErrorNo(3, 3004);
        return;
    }
    s->lastRequest = request;
    // One shared value covers both assistants, so it always holds the last accepted speak.
    lastSpeakRequest_ = request;
}

// Unlike AgentSpeak, this never changes the character's language. The text goes through UTF-8 to
// the tagging function and back.
void Assistants::AgentSpeakWide(int a, const QString& text)
{
    AssistantSlot* s = loadedSlot(a);
    if (!s)
        return;
    const QByteArray utf8 = text.toUtf8();
    const std::string tagged =
        agentSpeakWideText(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), s->speed, s->pitch);
    long request = 0;
    const bool ok = server_->speak(s->characterId,
                                   QString::fromUtf8(tagged.data(), static_cast<qsizetype>(tagged.size())), &request);
    lastResult_ = ok;
    if (!ok) {
        ShowErrorNo(3, 3001);
        return;
    }
    s->lastRequest = request;
    lastSpeakRequest_ = request;
}

void Assistants::AgentShow(int a, int x, int y, bool fast)
{
    AssistantSlot* s = loadedSlot(a);
    if (!s)
        return;
    // A place given by the caller is taken as it is (the options window stands
    // the character in its own panel); one the character keeps is checked.
    const bool given = x >= 0 && y >= 0;
    if (!given)
        placeBeforeShowing(a);
    if (fast) {
        if (given) {
            server_->setPosition(s->characterId, QPoint(x, y));
        } else {
            QPoint p;
            server_->getPosition(s->characterId, &p);
            x = p.x();
            y = p.y();
        }
    }
    lastResult_ = server_->show(s->characterId, fast, &s->lastRequest);
    if (lastResult_)
        s->state |= AgentWanted;
    if (x >= 0 && y >= 0) {
        // The main window's stretch is added to every y, including a given one. A given place is
        // passed on as both target and asked, so it never counts as displaced.
        const QPoint asked(x, y + stretch());
        QPoint to = asked;
        if (!given) {
            const QWidget* window = activeWindow();
            if (!window && host_)
                window = host_->assistantWindow();
            to = standingPlace(a, asked, window, QRect(), nullptr);
        }
        moveAssistant(a, to, given ? to : asked);
    }
    // Later requests for this character queue behind the show and any move.
    server_->wait(s->characterId, s->lastRequest, &s->lastRequest);
    if (lastResult_)
        s->state |= AgentVisible;
}

void Assistants::AgentHide(int a, bool fast)
{
    AssistantSlot* s = loadedSlot(a);
    if (!s || !agentLoaded(s->state))
        return;
    // AgentVisible is left set here; VisibleState clears it when the server reports the hide.
    lastResult_ = server_->hide(s->characterId, fast, &s->lastRequest);
    server_->wait(s->characterId, s->lastRequest, &s->lastRequest);
}

void Assistants::AgentsHideAll()
{
    stopTour();
    for (int a = 0; a < 2; ++a) {
        AssistantSlot* s = loadedSlot(a);
        if (!s || !agentLoaded(s->state))
            continue;
        lastResult_ = server_->hide(s->characterId, false, &s->lastRequest);
        server_->wait(s->characterId, s->lastRequest, &s->lastRequest);
        // Only the visible bit is cleared, so AgentWanted survives and AgentsRestore shows the
        // assistant again.
        s->state &= ~AgentVisible;
    }
}

void Assistants::AgentsRestore()
{
    stopTour();
    for (int a = 0; a < 2; ++a) {
        AssistantSlot* s = loadedSlot(a);
        // Only a slot whose state is exactly loaded and wanted, and not visible, is shown again.
        if (!s || s->state != (AgentLoaded | AgentWanted))
            continue;
        placeBeforeShowing(a);
        lastResult_ = server_->show(s->characterId, false, &s->lastRequest);
        if (lastResult_)
            s->state |= AgentVisible;
    }
}

void Assistants::AgentsBesideDialog(int top, int right)
{
    // The window active now is kept clear of, which is a null pointer when none of ours is active.
    besideDialog(top, right, activeWindow());
}

void Assistants::AgentsBesideDialog(const QWidget* dialog)
{
    const QRect frame = dialog->frameGeometry();
    // The right edge is computed as left plus width of the dialog's frame.
    besideDialog(frame.top(), frame.left() + frame.width(), dialog);
}

void Assistants::besideDialog(int top, int right, const QWidget* dialog)
{
    stopTour();
    for (int a = 0; a < 2; ++a) {
        AssistantSlot* s = loadedSlot(a);
        if (!s || !agentOnScreen(s->state))
            continue;
        const int height = characterHeight(s->characterId);
        // Example: with top 200, right 700, height 100 and a = 1, asked is (700-228+100,
        // 200-100+12) = (572, 112).
        const QPoint asked(right - 228 + 100 * a, top - height + 12);
        moveAssistant(a, standingPlace(a, asked, dialog, QRect(), nullptr), asked);
    }
}

void Assistants::AgentsToMainWindow()
{
    stopTour();
    // The tour is stopped even without a host, but then no one is moved.
    if (!host_)
        return;
    for (int a = 0; a < 2; ++a) {
        AssistantSlot* s = loadedSlot(a);
        if (!s || !agentOnScreen(s->state))
            continue;
        QPoint asked;
        const QPoint to = mainWindowPlace(a, &asked);
        moveAssistant(a, to, asked);
    }
}

void Assistants::SpeakCard(int a, int lang, int times, std::string_view text, std::string_view note, bool voiceOnly,
                           bool interrupt)
{
    // A times value below 1 speaks nothing.
    if (times < 1 || !validAssistant(a))
        return;
    AssistantSlot& s = slot(a);
    // An assistant that is loaded but not on screen is marked wanted. Both assistants are then
    // restored and sent to the main window before speaking.
    if (s.state == (AgentLoaded) || s.state == (AgentLoaded | AgentWanted)) {
        s.state |= AgentWanted;
        AgentsRestore();
        AgentsToMainWindow();
    }
    if (!agentOnScreen(s.state) || !loadedSlot(a))
        return;
    if (interrupt)
        server_->stopAll(s.characterId, 0);
    // The two never talk over each other.
    server_->wait(s.characterId, slot(1 - a).lastRequest, &s.lastRequest);

    std::string spoken;
    // In the map tag form built here, the first quoted part is text. The second is a fixed string
    // when voiceOnly, or else the note, 47 dashes and text again.
    if (voiceOnly) {
        spoken = "\\map=\"";
        spoken.append(text);
        spoken += "\"=\"voz s\xF3lo\"\\";
    } else if (!note.empty()) {
        spoken = "\\map=\"";
        spoken.append(text);
        spoken += "\"=\"";
        spoken.append(note);
        spoken += ' ';
        spoken.append(47, '-');
        spoken += ' ';
        spoken.append(text);
        spoken += "\"\\";
    } else {
        spoken.assign(text);
    }
    AgentSpeak(a, lang, spoken);
    // Each extra repetition speaks empty text in the same language.
    for (int i = 1; i < times; ++i)
        AgentSpeak(a, lang, "");
    AgentsToMainWindow();
}

void Assistants::ShowErrorNo(int group, int number)
{
    if (errorBox_) {
        errorBox_(group, number);
        return;
    }
    // For example, group 3 and number 3004 give the caption "Error No: 03-03004".
    const QString caption = QString::asprintf("Error No: %02i-%05i", group, number);
    const QString text = QString::fromLatin1(group == 1 ? kErrorText1 : kErrorTextSpeak);
    dialogs().message(nullptr, text, caption, MsgButtons::Ok, MsgIcon::Stop);
}

bool Assistants::think(int a, const QString& text, long* requestId)
{
    long request = 0;
    if (!server_ || !validAssistant(a))
        return false;
    const bool ok = server_->think(slot(a).characterId, text, &request);
    // The request id is written even when the server refused, and stays 0 unless the server set
    // it.
    if (requestId)
        *requestId = request;
    return ok;
}

bool Assistants::play(int a, const QString& animation, long* requestId)
{
    long request = 0;
    if (!server_ || !validAssistant(a))
        return false;
    const bool ok = server_->play(slot(a).characterId, animation, &request);
    if (requestId)
        *requestId = request;
    return ok;
}

void Assistants::stop(int a)
{
    if (server_ && validAssistant(a))
        server_->stopAll(slot(a).characterId);
}

} // namespace ql

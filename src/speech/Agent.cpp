// The two talking assistants over the character server: loading, speaking with
// the speed and pitch tags, showing, hiding and placing them, and what the
// server tells us (menu commands, double-clicks, visibility, moves, finished
// requests).
#include "speech/Agent.h"

#include "data/Lang.h"
#include "platform/Dialogs.h"
#include "platform/Text.h"
#include "speech/AgentServer.h"
#include "speech/SpeechText.h"

#include <QCoreApplication>
#include <QSize>

#include <string>

namespace ql {

namespace {

constexpr int kMaxNameChars = 58; // AgentName and AgentFile hold 59 bytes

// Shown by ShowErrorNo's own box for group 1 only; every other group gets kErrorTextSpeak.
const char* const kErrorText1 =
    "Abnormal Program Termination.\nTry the remedies listed below:\n\nRemedy #1.\nTry to restart the program "
    "normally.\n\nRemedy #2.\nReinstall the program from the\noriginal source files. Then try\nto restart the "
    "program.\n\nRemedy #3.\nFirst uninstall the program. Then\nreinstall it and restart it normally.\n\nRemedy "
    "#4.\nInstall the program on a different\ncomputer from the original source\nfiles. Then start the program.";
const char* const kErrorTextSpeak = "There Was an Error Speaking.\n\nSee Trouble Shoot tips in the\nHelp menu.";

// The popup-menu commands of each assistant: repeat, slower, faster.
const char* const kCommandCaptions[2][3] = {{"Repetir", "Despacio", "Rapido"}, {"Repeat", "Slower", "Faster"}};

class AgentNotifySink;

// One instance for the process, reached through connection(). AgentInit sets sink and registration
// together and AgentShutdown clears them; -1 means no registration.
struct Connection {
    AgentNotifySink* sink = nullptr;
    long registration = -1;
    bool lastResult = false; // result of the most recent Speak, Show, Hide or MoveTo
};

Connection& connection()
{
    static Connection c;
    return c;
}

bool validAssistant(int a)
{
    return a == 0 || a == 1;
}

// The assistant's slot when it has a character on the server, else nullptr.
AssistantSlot* loadedSlot(int a)
{
    // Null when there is no server, a is not 0 or 1, or the slot has no character. Callers that
    // get a slot go on to use agents().server without checking it.
    AgentGlobals& g = agents();
    if (!g.server || !validAssistant(a) || g.slot[a].characterId == 0)
        return nullptr;
    return &g.slot[a];
}

int sideLanguage(int a)
{
    // Without the hook, assistant 0 uses Spanish and assistant 1 English, the same order as
    // kCommandCaptions.
    const AgentHooks& h = agents().hooks;
    if (h.sideLanguage)
        return h.sideLanguage(a);
    return a == 0 ? Spanish : English;
}

int windowsId(int lang)
{
    // An unknown language gives id 0.
    return isLang(lang) ? kLangWindowsId[lang] : 0;
}

int mainStretch()
{
    const AgentHooks& h = agents().hooks;
    // Without the hook no extra height is added to the move targets that use it.
    return h.mainStretch ? h.mainStretch() : 0;
}

void tourStop()
{
    const AgentHooks& h = agents().hooks;
    if (h.tourStop)
        h.tourStop();
}

int assistantOf(long characterId)
{
    // Id 0 marks an empty slot, so it never names an assistant.
    if (characterId == 0)
        return -1;
    for (int a = 0; a < 2; ++a)
        if (agents().slot[a].characterId == characterId)
            return a;
    return -1;
}

int characterHeight(long id)
{
    QSize size;
    agents().server->getSize(id, &size);
    return size.height();
}

// Each UTF-16 unit cut to its low byte, as the name fields hold it.
QString fieldText(const QString& s)
{
    // Cut to 58 units, then each unit is reduced to its low byte. For example, U+00E9 stays 0xE9
    // and U+20AC becomes 0xAC.
    QString out = s.left(kMaxNameChars);
    for (QChar& ch : out)
        ch = QChar(ch.unicode() & 0xFF);
    return out;
}

class AgentNotifySink final : public AgentSink {
public:
    // A command id is read as its character's id plus 1 to 3, so the character chosen is the one
    // with the highest id not above it. Example: ids 100 and 200 with command 202 pick the second
    // assistant, and offset 2 means Slower.
    void Command(long commandId) override
    {
        // The character with the nearest id at or below the command's.
        int a = -1;
        for (int i = 0; i < 2; ++i) {
            const long id = agents().slot[i].characterId;
            if (id != 0 && id <= commandId && (a < 0 || id > agents().slot[a].characterId))
                a = i;
        }
        if (a < 0)
            return;
        AssistantSlot& s = agents().slot[a];
        switch (commandId - s.characterId) {
        case 1: // "Repeat"
            AgentSpeak(a, -1, "");
            break;
        case 2: // "Slower"
            s.speed = slowerSpeed(s.speed);
            break;
        case 3: // "Faster"
            s.speed = fasterSpeed(s.speed);
            break;
        default:
            break;
        }
    }

    void DblClick(long characterId) override
    {
        const int a = assistantOf(characterId);
        if (a >= 0)
            AgentSpeak(a, -1, "");
    }

    // AgentVisible follows the server's report, and hiding also stops the character's queued
    // requests. AgentWanted changes only when the cause lies outside
    // ProgramHid..OtherProgramShowed, so a hide caused by a program keeps the wish that
    // AgentsRestore acts on.
    void VisibleState(long characterId, bool visible, int cause) override
    {
        const int a = assistantOf(characterId);
        if (a < 0)
            return;
        AssistantSlot& s = agents().slot[a];
        s.state = visible ? (s.state | AgentVisible) : (s.state & ~AgentVisible);
        if (!visible && agents().server)
            agents().server->stopAll(characterId, 0);
        const bool programCause = cause >= ProgramHid && cause <= OtherProgramShowed;
        if (!programCause)
            s.state = visible ? (s.state | AgentWanted) : (s.state & ~AgentWanted);
    }

    void Move(long characterId, int, int, int cause) override
    {
        // movedByUser is only ever set here, on a move the user made.
        const int a = assistantOf(characterId);
        if (a >= 0 && cause == UserMoved)
            agents().slot[a].movedByUser = true;
    }

    void RequestComplete(long requestId, RequestStatus) override
    {
        const AgentHooks& h = agents().hooks;
        if (h.requestComplete)
            h.requestComplete(requestId);
    }
};

} // namespace

AgentGlobals& agents()
{
    static AgentGlobals g;
    return g;
}

bool AgentsUsable()
{
    const AgentGlobals& g = agents();
    return agentLoaded(g.slot[0].state) && agentLoaded(g.slot[1].state);
}

// A second call returns true at once. Without a Qt application object nothing is created. A
// registration of 0 or less undoes everything, so a later call may try again; AgentsAvailable is
// set only on success.
bool AgentInit(const QString& charactersFolder)
{
    AgentGlobals& g = agents();
    if (g.server)
        return true;
    if (!QCoreApplication::instance())
        return false;
    g.server = new AgentServer(charactersFolder);
    Connection& c = connection();
    c.sink = new AgentNotifySink;
    c.registration = g.server->registerSink(c.sink);
    if (c.registration <= 0) {
        delete c.sink;
        c.sink = nullptr;
        c.registration = -1;
        delete g.server;
        g.server = nullptr;
        return false;
    }
    g.AgentsAvailable = true;
    return true;
}

void AgentShutdown()
{
    // Characters are unloaded first, while the server still exists, because AgentUnload reaches
    // the server through loadedSlot. The sink is then unregistered before it is deleted, and the
    // server is deleted last.
    AgentGlobals& g = agents();
    for (int a = 0; a < 2; ++a)
        if (g.slot[a].characterId != 0)
            AgentUnload(a, false);
    Connection& c = connection();
    if (c.sink) {
        if (c.registration != -1 && g.server)
            g.server->unregisterSink(c.registration);
        c.registration = -1;
        delete c.sink;
        c.sink = nullptr;
    }
    delete g.server;
    g.server = nullptr;
    g.AgentsAvailable = false;
}

// Returns AgentLoaded on success, else 0.
int AgentLoad(int a, const QString& file)
{
    AgentGlobals& g = agents();
    if (!validAssistant(a))
        return 0;
    if (g.slot[a].characterId != 0 && g.server) // the old character would stay on the server
        AgentUnload(a, true);
    // The slot is emptied before any server check, so every failed load leaves the slot empty.
    AssistantSlot& s = g.slot[a];
    s.characterId = 0;
    s.commands = {};
    s.state = 0;
    if (!g.server)
        return 0;

    long id = 0, request = 0;
    if (!g.server->load(file, &id, &request))
        return 0;
    s.characterId = id;
    s.lastRequest = request;
    QString name;
    // A character whose name cannot be read is unloaded again and the load fails.
    if (!g.server->getName(id, &name)) {
        AgentUnload(a, true);
        return 0;
    }
    s.name = fieldText(name);
    s.file = file.left(kMaxNameChars);

    // Later requests queue behind the load.
    g.server->wait(id, request, &s.lastRequest);
    g.server->setLanguageID(id, windowsId(sideLanguage(a)));
    // The next AgentSpeak with lang < 0 sets the side language once more.
    s.sideLanguageSet = false;
    s.speed = kAgentDefaultSpeed[a];
    s.pitch = kAgentDefaultPitch[a];
    g.server->setAutoPopupMenu(id, true);
    g.server->setNumCharsPerLine(id, 30);
    // Captions follow the assistant's language row, and the ids the server returns are kept in
    // commands.
    for (int i = 0; i < 3; ++i) {
        long cmd = 0;
        g.server->addCommand(id, QString::fromLatin1(kCommandCaptions[a][i]), true, true, &cmd);
        s.commands[static_cast<size_t>(i)] = cmd;
    }
    s.state = AgentLoaded;
    return AgentLoaded;
}

void AgentUnload(int a, bool fast)
{
    if (!validAssistant(a))
        return;
    AssistantSlot& s = agents().slot[a];
    if (AssistantSlot* ls = loadedSlot(a)) {
        AgentServer* server = agents().server;
        if (ls->state == 7)
            server->hide(ls->characterId, fast, &ls->lastRequest);
        server->unload(ls->characterId);
    }
    // The slot is cleared even when there was no server or no character.
    s.commands = {};
    s.characterId = 0;
    s.state = 0;
}

void AgentSpeak(int a, int lang, std::string_view text)
{
    AssistantSlot* s = loadedSlot(a);
    if (!s)
        return;
    AgentGlobals& g = agents();
    // A given language is set for this call and clears sideLanguageSet, so the next call with lang
    // < 0 switches back to the side language. A side-language switch happens once until another
    // explicit language is used. A failed switch shows an error, but speaking still goes ahead.
    if (lang >= 0) {
        const bool ok = g.server->setLanguageID(s->characterId, windowsId(lang));
        s->sideLanguageSet = false;
        if (!ok)
            ShowErrorNo(3, 3002);
    } else if (!s->sideLanguageSet) {
        const bool ok = g.server->setLanguageID(s->characterId, windowsId(sideLanguage(a)));
        s->sideLanguageSet = true;
        if (!ok)
            ShowErrorNo(2, 3003);
    }
    const std::string tagged = agentSpeakText(text, s->speed, s->pitch);
    long request = 0;
    const bool ok = g.server->speak(s->characterId, fromCp(tagged), &request);
    connection().lastResult = ok;
    // On failure the request ids keep their earlier values.
    if (!ok) {
        ShowErrorNo(3, 3004);
        return;
    }
    s->lastRequest = request;
    g.LastSpeakRequest = request;
}

void AgentSpeakWide(int a, const QString& text)
{
    AssistantSlot* s = loadedSlot(a);
    if (!s)
        return;
    AgentGlobals& g = agents();
    // No language is set here; the text goes through UTF-8 only to be tagged.
    const QByteArray utf8 = text.toUtf8();
    const std::string tagged =
        agentSpeakWideText(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), s->speed, s->pitch);
    long request = 0;
    const bool ok =
        g.server->speak(s->characterId, QString::fromUtf8(tagged.data(), static_cast<qsizetype>(tagged.size())), &request);
    connection().lastResult = ok;
    if (!ok) {
        ShowErrorNo(3, 3001);
        return;
    }
    s->lastRequest = request;
    g.LastSpeakRequest = request;
}

void AgentShow(int a, int x, int y, bool fast)
{
    AssistantSlot* s = loadedSlot(a);
    if (!s)
        return;
    AgentServer* server = agents().server;
    Connection& c = connection();
    // A fast show with a position jumps there first. Without one, the current position is read
    // into x and y, so the move below still runs to that spot shifted down by mainStretch(). A
    // slow show with negative coordinates does not move.
    if (fast) {
        if (x >= 0 && y >= 0) {
            server->setPosition(s->characterId, QPoint(x, y));
        } else {
            QPoint p;
            server->getPosition(s->characterId, &p);
            x = p.x();
            y = p.y();
        }
    }
    c.lastResult = server->show(s->characterId, fast, &s->lastRequest);
    if (c.lastResult)
        s->state |= AgentWanted;
    // The move's result replaces the show's, so AgentVisible is set only when the last step
    // succeeded.
    if (x >= 0 && y >= 0)
        c.lastResult = server->moveTo(s->characterId, QPoint(x, y + mainStretch()), 1000, &s->lastRequest);
    server->wait(s->characterId, s->lastRequest, &s->lastRequest);
    if (c.lastResult)
        s->state |= AgentVisible;
}

void AgentHide(int a, bool fast)
{
    // Unlike AgentsHideAll, this leaves the state bits untouched.
    AssistantSlot* s = loadedSlot(a);
    if (!s || !agentLoaded(s->state))
        return;
    AgentServer* server = agents().server;
    connection().lastResult = server->hide(s->characterId, fast, &s->lastRequest);
    server->wait(s->characterId, s->lastRequest, &s->lastRequest);
}

void AgentsHideAll()
{
    tourStop();
    for (int a = 0; a < 2; ++a) {
        AssistantSlot* s = loadedSlot(a);
        if (!s || !agentLoaded(s->state))
            continue;
        AgentServer* server = agents().server;
        connection().lastResult = server->hide(s->characterId, false, &s->lastRequest);
        server->wait(s->characterId, s->lastRequest, &s->lastRequest);
        s->state &= ~AgentVisible;
    }
}

void AgentsRestore()
{
    tourStop();
    for (int a = 0; a < 2; ++a) {
        AssistantSlot* s = loadedSlot(a);
        // Only a slot whose state is exactly loaded and wanted is shown, so slots carrying any
        // other bit, such as visible, are skipped.
        if (!s || s->state != (AgentLoaded | AgentWanted))
            continue;
        connection().lastResult = agents().server->show(s->characterId, false, &s->lastRequest);
        if (connection().lastResult)
            s->state |= AgentVisible;
    }
}

void AgentsBesideDialog(int top, int right)
{
    tourStop();
    for (int a = 0; a < 2; ++a) {
        AssistantSlot* s = loadedSlot(a);
        if (!s || !agentOnScreen(s->state))
            continue;
        // The characters stand on the dialog's top edge, 12 px lower than their own height would
        // put them, 100 px apart. Example: right = 800 places them at x = 572 and x = 672.
        const int height = characterHeight(s->characterId);
        connection().lastResult = agents().server->moveTo(
            s->characterId, QPoint(right - 228 + 100 * a, top - height + 12), 1000, &s->lastRequest);
    }
}

void AgentsToMainWindow()
{
    tourStop();
    const AgentHooks& h = agents().hooks;
    if (!h.mainWindowRect)
        return;
    const QRect main = h.mainWindowRect();
    for (int a = 0; a < 2; ++a) {
        AssistantSlot* s = loadedSlot(a);
        if (!s || !agentOnScreen(s->state))
            continue;
        const int height = characterHeight(s->characterId);
        // Targets near the main window's right edge, 122 px apart. Example: left 0 and width 1000
        // give x = 694 and x = 816.
        const QPoint to(main.left() + main.width() - 306 + 122 * a, main.top() + mainStretch() + 89 - height);
        connection().lastResult = agents().server->moveTo(s->characterId, to, 1000, &s->lastRequest);
    }
}

void SpeakCard(int a, int lang, int times, std::string_view text, std::string_view note, bool voiceOnly,
               bool interrupt)
{
    // No repetitions, or an assistant other than 0 or 1, does nothing.
    if (times < 1 || !validAssistant(a))
        return;
    AgentGlobals& g = agents();
    AssistantSlot& s = g.slot[a];
    // A loaded assistant that is not visible is marked wanted, shown and moved to the main window
    // before it speaks.
    if (s.state == (AgentLoaded) || s.state == (AgentLoaded | AgentWanted)) {
        s.state |= AgentWanted;
        AgentsRestore();
        AgentsToMainWindow();
    }
    if (!agentOnScreen(s.state) || !loadedSlot(a))
        return;
    if (interrupt)
        g.server->stopAll(s.characterId, 0);
    // The two never talk over each other.
    g.server->wait(s.characterId, g.slot[1 - a].lastRequest, &s.lastRequest);

    std::string spoken;
    // voiceOnly pairs the text with a fixed caption in a \map tag. A note pairs the text with the
    // note, 47 dashes and the text again. Otherwise the text is passed unchanged.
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
    // Each repetition speaks an empty text; times = 3 makes one full call and two empty ones.
    for (int i = 1; i < times; ++i)
        AgentSpeak(a, lang, "");
    AgentsToMainWindow();
}

void ShowErrorNo(int group, int number)
{
    const AgentHooks& h = agents().hooks;
    // A hook takes over completely. Otherwise the caption pads both numbers, so group 3 and number
    // 3004 give "Error No: 03-03004".
    if (h.errorBox) {
        h.errorBox(group, number);
        return;
    }
    const QString caption = QString::asprintf("Error No: %02i-%05i", group, number);
    const QString text = QString::fromLatin1(group == 1 ? kErrorText1 : kErrorTextSpeak);
    dialogs().message(nullptr, text, caption, MsgButtons::Ok, MsgIcon::Stop);
}

void AgentsBesideDialog(const QWidget* dialog)
{
    // The right edge passed on is left + width of the dialog's frame.
    const QRect frame = dialog->frameGeometry();
    AgentsBesideDialog(frame.top(), frame.left() + frame.width());
}

} // namespace ql

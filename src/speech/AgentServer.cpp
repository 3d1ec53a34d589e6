/*
 * Implements the character server: it loads character descriptions from the characters folder into
 * per-character records, each with a CharacterWidget, and turns the public calls into requests on
 * the RequestQueue. The queue calls back through startRequest, cancelRequest and requestCompleted.
 * startRequest drives the widget, the voice and the audio layer, and every widget or audio
 * completion ends the request through queue_.finish. cancelRequest undoes what a running request
 * had begun. Every sink notification, including those raised by widget signals wired up in load,
 * goes through post, which defers it to the event loop.
 */
#include "speech/AgentServer.h"

#include "platform/FileIO.h"

#include "data/Lang.h"
#include "platform/Audio.h"
#include "platform/Pcm.h"
#include "speech/Voice.h"
#include "speech/Characters.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>

#include <algorithm>
#include <string>
#include <utility>

namespace ql {

namespace {

// Mode ids of the speaker table, in the rows of Voice.h's speaker table.
constexpr const char* kSpeakerModes[kSpeakerRows] = {
    "{CA141FD0-AC7F-11D1-97A3-006008273008}", "{CA141FD0-AC7F-11D1-97A3-006008273009}",
    "{CA141FD0-AC7F-11D1-97A3-006008273000}", "{CA141FD0-AC7F-11D1-97A3-006008273001}",
    "{CA141FD0-AC7F-11D1-97A3-006008273002}", "{CA141FD0-AC7F-11D1-97A3-006008273003}",
    "{CA141FD0-AC7F-11D1-97A3-006008273004}", "{CA141FD0-AC7F-11D1-97A3-006008273005}",
    "{CA141FD0-AC7F-11D1-97A3-006008273006}", "{CA141FD0-AC7F-11D1-97A3-006008273007}",
    "{0879A4E0-A92C-11D1-B17B-0020AFED142E}", "{0879A4E1-A92C-11D1-B17B-0020AFED142E}",
    "{3A1FB760-A92B-11D1-B17B-0020AFED142E}", "{3A1FB761-A92B-11D1-B17B-0020AFED142E}",
    "{7EF71700-A92D-11D1-B17B-0020AFED142E}", "{7EF71701-A92D-11D1-B17B-0020AFED142E}",
    "{2CE326E0-A935-11D1-B17B-0020AFED142E}", "{2CE326E1-A935-11D1-B17B-0020AFED142E}",
};

// The speaker a language uses unless one is chosen: [lang][female].
constexpr int kDefaultSpeaker[kLangCount][2] = {{2, 0}, {11, 10}, {13, 12}, {15, 14}, {17, 16}};

// Reduces a mode id to a comparable form: surrounding spaces and one leading and one trailing
// brace are dropped and the rest is upper-cased, so " {ab-12} " becomes "AB-12".
QString bareMode(QString mode)
{
    mode = mode.trimmed();
    if (mode.startsWith(QLatin1Char('{')))
        mode.remove(0, 1);
    if (mode.endsWith(QLatin1Char('}')))
        mode.chop(1);
    return mode.toUpper();
}

// True when the text holds any character other than space, tab, CR or LF. speak uses it to decide
// whether a voice is needed at all.
bool hasWords(const std::string& s)
{
    return std::any_of(s.begin(), s.end(), [](char ch) { return ch != ' ' && ch != '\t' && ch != '\r' && ch != '\n'; });
}

// How long a thought balloon stays.
int thinkMs(const QString& text)
{
    // Seventy milliseconds per character, kept between 1.5 and 8 seconds: 10 characters give 700,
    // raised to 1500; 50 give 3500; 200 give 14000, cut to 8000.
    return std::clamp(static_cast<int>(text.size()) * 70, 1500, 8000);
}

} // namespace

QString speakerModeId(int row)
{
    // Rows outside the table give an empty id rather than reading past the array.
    return row >= 0 && row < kSpeakerRows ? QString::fromLatin1(kSpeakerModes[row]) : QString();
}

int speakerRowOfMode(const QString& modeId)
{
    // Both sides are reduced by bareMode, so braces, case and outer spaces do not matter. An id
    // that is empty after reduction matches nothing.
    const QString want = bareMode(modeId);
    if (want.isEmpty())
        return -1;
    for (int row = 0; row < kSpeakerRows; ++row)
        if (bareMode(QString::fromLatin1(kSpeakerModes[row])) == want)
            return row;
    return -1;
}

int langOfWindowsId(int windowsLanguageId)
{
    // The mask keeps the low ten bits of the Windows language id, the primary language, so every
    // regional variant maps alike: 0x040C and 0x080C both reduce to 0x0C and give French.
    switch (windowsLanguageId & 0x3FF) {
    case 0x09: return English;
    case 0x0C: return French;
    case 0x07: return German;
    case 0x10: return Italian;
    case 0x0A: return Spanish;
    default: return -1;
    }
}

// One loaded character. The widget is a QPointer because unload deletes it with deleteLater and
// later code must see it gone. lastPcm, lastShown and lastSpoken are replaced only by a successful
// new synthesis.
struct AgentServer::Character {
    long id = 0;
    CharacterInfo info;
    QPointer<CharacterWidget> widget;
    int lang = English;
    int speakerRow = -1;      // -1: the language's own speaker
    bool autoPopup = true;
    bool visible = false;
    QStringList commands;
    // The last statement, for \lst\.
    std::shared_ptr<const Pcm> lastPcm;
    QString lastShown, lastSpoken;
    // The speech running now.
    long speakingRequest = 0;
    int audioHandle = 0;
    QString balloon;
};

// Payload of a Speak request, fixed when it is queued: the parsed text plus the language and
// speaker row the character had at that moment.
struct AgentServer::SpeakArgs {
    Utterance utterance;
    int lang = English;
    int speaker = -1;
};

namespace {
struct ShowArgs {
    bool fast = false;
};
struct MoveArgs {
    QPoint to;
    int speed = 0;
};
} // namespace

AgentServer::AgentServer(const QString& charactersFolder, QObject* parent)
    : QObject(parent), folder_(charactersFolder), queue_(*this)
{
}

AgentServer::~AgentServer()
{
    // Set before unloading so that the cancellations which unload triggers post no notifications
    // to sinks during destruction.
    closing_ = true;
    while (!chars_.empty())
        unload(chars_.begin()->first);
    sinks_.clear();
}

long AgentServer::registerSink(AgentSink* sink)
{
    if (!sink)
        return 0;
    // Registration ids start at 1 and only grow, so 0 can mark a refused null sink.
    const long reg = nextSink_++;
    sinks_[reg] = sink;
    return reg;
}

bool AgentServer::unregisterSink(long registration)
{
    return sinks_.erase(registration) != 0;
}

AgentServer::Character* AgentServer::find(long id) const
{
    const auto it = chars_.find(id);
    return it == chars_.end() ? nullptr : it->second.get();
}

bool AgentServer::hasCharacter(long characterId) const
{
    return find(characterId) != nullptr;
}

bool AgentServer::load(const QString& file, long* characterId, long* requestId)
{
    if (characterId)
        *characterId = 0;
    // The character widgets need a QApplication, so a core-only or missing application object
    // makes the load fail.
    if (file.isEmpty() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;

    // Names come from account records: only a plain file name inside the
    // characters folder is taken, never a path that leads elsewhere.
    if (!isSafeBaseName(file.toStdString()))
        return false;
    const QDir dir(folder_);
    QString path = dir.filePath(file);
    // When the exact name is missing, the first directory entry that matches it case-insensitively
    // is used instead. If none matches, path stays as it was and readCharacterFile decides.
    if (!QFileInfo::exists(path)) {
        // Account records keep the names as they were typed.
        const QStringList entries = dir.entryList(QDir::Files);
        for (const QString& e : entries)
            if (e.compare(file, Qt::CaseInsensitive) == 0) {
                path = dir.filePath(e);
                break;
            }
    }
    CharacterInfo info;
    if (!readCharacterFile(path, info))
        return false;
    const QString fileName = QFileInfo(path).fileName();
    // Duplicates are detected by bare file name, compared case-insensitively, whatever folder path
    // was stored.
    for (const auto& entry : chars_)
        if (QFileInfo(entry.second->info.file).fileName().compare(fileName, Qt::CaseInsensitive) == 0)
            return false; // one client holds a character once
    if (info.file.isEmpty())
        info.file = fileName;

    auto c = std::make_unique<Character>();
    // Ids go 100, 200, 300 and so on. The gap leaves room for the command ids id+1 to id+99 that
    // addCommand hands out.
    c->id = nextCharacter_;
    nextCharacter_ += kCharacterIdStep;
    c->info = info;
    auto* w = new CharacterWidget(info);
    w->setCharsPerLine(30);
    c->widget = w;
    const long id = c->id;

    // The lambdas capture the id, not the Character pointer, and look the character up again, so a
    // signal arriving after unload finds nothing and does nothing.
    connect(w, &CharacterWidget::doubleClicked, this, [this, id] {
        post([id](AgentSink* s) { s->DblClick(id); });
    });
    connect(w, &CharacterWidget::commandChosen, this, [this, id](int rank) {
        Character* ch = find(id);
        // A menu rank is 1-based: for character 200, rank 3 becomes command id 203. Ranks outside
        // the list, or a disabled automatic menu, post nothing.
        if (!ch || !ch->autoPopup || rank < 1 || rank > ch->commands.size())
            return;
        post([cmd = id + rank](AgentSink* s) { s->Command(cmd); });
    });
    connect(w, &CharacterWidget::hiddenByUser, this, [this, id] {
        Character* ch = find(id);
        if (!ch)
            return;
        // The visible flag and the notice are updated after the widget is hidden, with UserHid as
        // the cause.
        if (ch->widget && ch->widget->isVisible())
            ch->widget->hide();
        setVisible(*ch, false, UserHid);
    });
    connect(w, &CharacterWidget::draggedTo, this, [this, id](QPoint p) {
        post([id, p](AgentSink* s) { s->Move(id, p.x(), p.y(), UserMoved); });
    });

    chars_[id] = std::move(c);
    // The character must be known to the queue before its first request, the load, is submitted.
    queue_.addCharacter(id);
    const long req = queue_.submit(id, ActLoad);
    if (characterId)
        *characterId = id;
    if (requestId)
        *requestId = req;
    return true;
}

bool AgentServer::unload(long characterId)
{
    Character* c = find(characterId);
    if (!c)
        return false;
    // Must run before the erase: cancelling the running request calls cancelRequest, which needs
    // find to still return this character.
    queue_.removeCharacter(characterId); // cancels the running request: needs the character
    if (CharacterWidget* w = c->widget) {
        w->stopAll();
        w->hide();
        // deleteLater rather than delete, since this can run from inside one of the widget's own
        // signal handlers.
        w->deleteLater();
    }
    chars_.erase(characterId);
    return true;
}

// ----------------------------------------------------------------- properties

bool AgentServer::getName(long id, QString* name) const
{
    const Character* c = find(id);
    if (!c)
        return false;
    if (name)
        *name = c->info.name;
    return true;
}

bool AgentServer::getDescription(long id, QString* description) const
{
    const Character* c = find(id);
    if (!c)
        return false;
    if (description)
        *description = c->info.description;
    return true;
}

bool AgentServer::getExtraData(long id, QString* extra) const
{
    const Character* c = find(id);
    if (!c)
        return false;
    if (extra)
        *extra = c->info.extraData;
    return true;
}

bool AgentServer::getTTSSpeed(long id, int* speed) const
{
    const Character* c = find(id);
    if (!c)
        return false;
    if (speed)
        *speed = c->info.ttsSpeed;
    return true;
}

bool AgentServer::getTTSPitch(long id, int* pitch) const
{
    const Character* c = find(id);
    if (!c)
        return false;
    if (pitch)
        *pitch = c->info.ttsPitch;
    return true;
}

bool AgentServer::getTTSModeID(long id, QString* modeId) const
{
    const Character* c = find(id);
    if (!c)
        return false;
    QString mode;
    // A chosen speaker wins. Otherwise the language's default row for the character's sex is used,
    // but only when that language has a voice, so the id can be empty.
    if (c->speakerRow >= 0)
        mode = speakerModeId(c->speakerRow);
    else if (hasVoice(c->lang))
        mode = speakerModeId(kDefaultSpeaker[c->lang][c->info.female ? 1 : 0]);
    if (modeId)
        *modeId = mode;
    return true;
}

bool AgentServer::setTTSModeID(long id, const QString& modeId)
{
    Character* c = find(id);
    const int row = speakerRowOfMode(modeId);
    if (!c || row < 0)
        return false;
    c->speakerRow = row;
    return true;
}

bool AgentServer::setLanguageID(long id, int windowsLanguageId)
{
    Character* c = find(id);
    const int lang = langOfWindowsId(windowsLanguageId);
    if (!c || lang < 0)
        return false;
    c->lang = lang;
    // A new language drops any chosen speaker, so the language's default row applies again.
    c->speakerRow = -1;
    return true;
}

bool AgentServer::getLanguageID(long id, int* windowsLanguageId) const
{
    const Character* c = find(id);
    if (!c)
        return false;
    if (windowsLanguageId)
        *windowsLanguageId = kLangWindowsId[c->lang];
    return true;
}

bool AgentServer::setAutoPopupMenu(long id, bool on)
{
    Character* c = find(id);
    if (!c)
        return false;
    c->autoPopup = on;
    return true;
}

bool AgentServer::getSize(long id, QSize* size) const
{
    const Character* c = find(id);
    if (!c || !c->widget)
        return false;
    if (size)
        *size = c->widget->characterSize();
    return true;
}

bool AgentServer::setSize(long id, QSize size)
{
    Character* c = find(id);
    if (!c || !c->widget || size.width() <= 0 || size.height() <= 0)
        return false;
    c->widget->setCharacterSize(size);
    return true;
}

bool AgentServer::getPosition(long id, QPoint* topLeft) const
{
    const Character* c = find(id);
    if (!c || !c->widget)
        return false;
    if (topLeft)
        *topLeft = c->widget->characterPos();
    return true;
}

bool AgentServer::setPosition(long id, QPoint topLeft)
{
    Character* c = find(id);
    if (!c || !c->widget)
        return false;
    // Speed 0 makes this an immediate jump outside the request queue, and a ProgramMoved notice
    // follows.
    c->widget->moveCharacter(topLeft, 0, {}); // a jump, at once when the character is idle
    post([id, topLeft](AgentSink* s) { s->Move(id, topLeft.x(), topLeft.y(), ProgramMoved); });
    return true;
}

bool AgentServer::getVisible(long id, bool* visible) const
{
    const Character* c = find(id);
    if (!c)
        return false;
    if (visible)
        *visible = c->visible;
    return true;
}

bool AgentServer::addCommand(long id, const QString& caption, bool /*enabled*/, bool /*visible*/, long* commandId)
{
    Character* c = find(id);
    // Refuses a new command once 99 exist, so the highest id, id+99, stays below the next
    // character's id.
    if (!c || c->commands.size() + 1 >= kCharacterIdStep)
        return false;
    c->commands.append(caption);
    if (c->widget)
        c->widget->setCommands(c->commands);
    // Ids follow the list position: the first command of character 100 is 101.
    if (commandId)
        *commandId = id + c->commands.size();
    return true;
}

bool AgentServer::setNumCharsPerLine(long id, int n)
{
    Character* c = find(id);
    if (!c || n < 1)
        return false;
    if (c->widget)
        c->widget->setCharsPerLine(n);
    return true;
}

CharacterWidget* AgentServer::widget(long id) const
{
    const Character* c = find(id);
    return c ? c->widget.data() : nullptr;
}

QString AgentServer::balloonText(long id) const
{
    const Character* c = find(id);
    return c ? c->balloon : QString();
}

QString AgentServer::lastSpokenText(long id) const
{
    const Character* c = find(id);
    return c ? c->lastSpoken : QString();
}


void AgentServer::setLanguageFilter(std::function<bool(int)> hasVoice)
{
    languageFilter_ = std::move(hasVoice);
}

bool AgentServer::hasVoice(int lang) const
{
    if (!isLang(lang))
        return false;
    Voice& v = Voice::instance();
    if (!v.available() || !v.hasLanguage(lang))
        return false;
    // Both the voice engine and the optional test filter must accept the language; without a
    // filter the engine's answer stands.
    return !languageFilter_ || languageFilter_(lang);
}

int AgentServer::speakingLang(const Character& c) const
{
    // A chosen speaker of another language lends the voice only its sex: the
    // text is still spoken in the character's language.
    return c.lang;
}

// ------------------------------------------------------------------- requests

bool AgentServer::queueAction(long id, int action, std::any payload, long* requestId)
{
    if (!find(id))
        return false;
    // A request id of 0 from the queue counts as failure.
    const long req = queue_.submit(id, action, std::move(payload));
    if (requestId)
        *requestId = req;
    return req != 0;
}

bool AgentServer::show(long id, bool fast, long* requestId)
{
    return queueAction(id, ActShow, ShowArgs{fast}, requestId);
}

bool AgentServer::hide(long id, bool fast, long* requestId)
{
    return queueAction(id, ActHide, ShowArgs{fast}, requestId);
}

bool AgentServer::speak(long id, const QString& tagged, long* requestId)
{
    const Character* c = find(id);
    if (!c)
        return false;
    const QByteArray utf8 = tagged.toUtf8();
    SpeakArgs args;
    // The tagged text is parsed once here, at queue time. Later changes to the character's
    // language or speaker do not affect this request.
    args.utterance = parseSpeech(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
    args.lang = speakingLang(*c);
    args.speaker = c->speakerRow;
    // A repeat of the last statement needs no voice check, since it reuses stored sound. Text that
    // is blank in every piece also passes without a voice.
    if (!args.utterance.repeatLast) {
        const bool needsVoice = std::any_of(args.utterance.pieces.begin(), args.utterance.pieces.end(),
                                            [](const SpeechPiece& p) { return hasWords(p.spoken); });
        if (needsVoice && !hasVoice(args.lang))
            return false;
    }
    // Emitted with the id the queue will assign next and before the submit, because submit can
    // start the request at once and speechStarted must not come before this signal.
    emit speakQueued(id, queue_.nextId(), tagged); // told before the speech can start
    return queueAction(id, ActSpeak, std::move(args), requestId);
}

bool AgentServer::think(long id, const QString& text, long* requestId)
{
    return queueAction(id, ActThink, text, requestId);
}

bool AgentServer::play(long id, const QString& animation, long* requestId)
{
    return queueAction(id, ActPlay, animation, requestId);
}

bool AgentServer::moveTo(long id, QPoint topLeft, int speed, long* requestId)
{
    return queueAction(id, ActMove, MoveArgs{topLeft, std::max(0, speed)}, requestId);
}

bool AgentServer::gestureAt(long id, QPoint screen, long* requestId)
{
    return queueAction(id, ActGesture, screen, requestId);
}

bool AgentServer::wait(long id, long awaitedRequest, long* requestId)
{
    if (!find(id))
        return false;
    const long req = queue_.wait(id, awaitedRequest);
    if (requestId)
        *requestId = req;
    return req != 0;
}

bool AgentServer::interrupt(long id, long targetRequest, long* requestId)
{
    if (!find(id))
        return false;
    const long req = queue_.interrupt(id, targetRequest);
    if (requestId)
        *requestId = req;
    return req != 0;
}

bool AgentServer::stopAll(long id, long /*types*/)
{
    if (!find(id))
        return false;
    queue_.stopAll(id);
    return true;
}

std::function<void()> AgentServer::finisher(long requestId)
{
    // The callback may fire after the server is gone; the QPointer turns it into a no-op then.
    return [self = QPointer<AgentServer>(this), requestId] {
        if (self)
            self->queue_.finish(requestId);
    };
}

void AgentServer::setVisible(Character& c, bool visible, int cause)
{
    // A change to the same state posts nothing, so repeated shows or hides give only one
    // VisibleState notice.
    if (c.visible == visible)
        return;
    c.visible = visible;
    const long id = c.id;
    // Passes the character and new state so that post can drop this notice if the flag has flipped
    // again before delivery.
    post([id, visible, cause](AgentSink* s) { s->VisibleState(id, visible, cause); }, id, visible);
}

void AgentServer::syncVisible(Character& c, int cause)
{
    if (c.widget)
        setVisible(c, c.widget->isVisible(), cause);
}

std::shared_ptr<Pcm> AgentServer::synthesize(const Character& c, const SpeakArgs& args, QString* spoken,
                                             QString* shown, bool* ok) const
{
    VoiceParams params;
    params.lang = args.lang;
    params.speaker = args.speaker;
    params.female = c.info.female;
    // The character's speed and pitch are only defaults that tags inside the text override.
    params.wordsPerMinute = c.info.ttsSpeed; // \spd and \pit of the text take precedence
    params.pitchHz = c.info.ttsPitch;
    auto out = std::make_shared<Pcm>();
    std::string error;
    *ok = Voice::instance().synthesizeUtterance(args.utterance, params, *out, &error);
    // On failure, spoken and shown are left untouched and no sound is returned.
    if (!*ok)
        return nullptr;
    const std::string said = args.utterance.spokenText();
    const std::string balloon = args.utterance.shownText();
    *spoken = QString::fromUtf8(said.data(), static_cast<qsizetype>(said.size()));
    *shown = QString::fromUtf8(balloon.data(), static_cast<qsizetype>(balloon.size()));
    return out;
}

void AgentServer::startRequest(const QueuedRequest& r)
{
    Character* c = find(r.character);
    CharacterWidget* w = c ? c->widget.data() : nullptr;
    // Any request but the load needs a live widget; without one it fails at once instead of
    // waiting forever.
    if (!c || (!w && r.action != ActLoad)) {
        queue_.finish(r.id, RequestStatus::Failed);
        return;
    }
    const long cid = c->id;
    const long rid = r.id;
    switch (r.action) {
    case ActLoad:
        queue_.finish(rid);
        return;

    case ActShow: {
        // Already shown: the request completes at once without an animation or a notice.
        if (c->visible && w->isVisible()) {
            queue_.finish(rid);
            return;
        }
        // The flag and notice change before the animation starts, so sinks learn of the appearance
        // while it plays.
        setVisible(*c, true, ProgramShowed);
        w->showCharacter(std::any_cast<const ShowArgs&>(r.payload).fast, finisher(rid));
        return;
    }

    case ActHide: {
        if (!c->visible && !w->isVisible()) {
            queue_.finish(rid);
            return;
        }
        w->hideCharacter(std::any_cast<const ShowArgs&>(r.payload).fast,
                         [self = QPointer<AgentServer>(this), cid, rid] {
                             if (!self)
                                 return;
                             Character* ch = self->find(cid);
                             // The state is changed only if this hide is still the running
                             // request; a hide that was cancelled is handled by syncVisible in
                             // cancelRequest.
                             if (ch && self->queue_.running(cid) == rid) {
                                 if (ch->widget && ch->widget->isVisible())
                                     ch->widget->hide();
                                 self->setVisible(*ch, false, ProgramHid);
                             }
                             self->queue_.finish(rid);
                         });
        return;
    }

    case ActSpeak: {
        const auto& args = std::any_cast<const SpeakArgs&>(r.payload);
        std::shared_ptr<const Pcm> pcm;
        QString spoken, shown;
        // A repeat replays the stored sound and texts. If nothing was said yet, pcm is null and
        // the request simply completes below.
        if (args.utterance.repeatLast) {
            pcm = c->lastPcm;
            spoken = c->lastSpoken;
            shown = c->lastShown;
        } else {
            bool ok = true;
            std::shared_ptr<Pcm> made = synthesize(*c, args, &spoken, &shown, &ok);
            if (!ok) {
                queue_.finish(rid, RequestStatus::Failed);
                return;
            }
            pcm = made;
            c->lastPcm = pcm;
            c->lastSpoken = spoken;
            c->lastShown = shown;
        }
        // Silent output, for instance from tags only, finishes at once without showing a balloon
        // or playing anything.
        if (!pcm || pcm->samples.empty()) {
            queue_.finish(rid);
            return;
        }
        c->speakingRequest = rid;
        c->balloon = shown;
        w->startSpeaking(shown, pcm->durationMs());
        emit speechStarted(cid, rid, spoken, shown, pcm->durationMs());
        const int handle = Audio::instance().play(pcm, [self = QPointer<AgentServer>(this), cid, rid] {
            if (!self)
                return;
            Character* ch = self->find(cid);
            // Ignores the end of a sound that was cancelled or replaced, so it cannot close
            // another request.
            if (!ch || ch->speakingRequest != rid)
                return;
            ch->speakingRequest = 0;
            ch->audioHandle = 0;
            ch->balloon.clear();
            if (ch->widget)
                ch->widget->stopSpeaking();
            self->queue_.finish(rid);
        });
        // The request may already have ended by the time play returns, so the handle is stored
        // only if this speech is still the current one.
        if (Character* ch = find(cid); ch && ch->speakingRequest == rid)
            ch->audioHandle = handle;
        return;
    }

    case ActThink: {
        const auto& text = std::any_cast<const QString&>(r.payload);
        w->think(text, thinkMs(text), finisher(rid));
        return;
    }

    case ActPlay:
        w->playAnimation(std::any_cast<const QString&>(r.payload), finisher(rid));
        return;

    case ActMove: {
        const auto& m = std::any_cast<const MoveArgs&>(r.payload);
        w->moveCharacter(m.to, m.speed, [self = QPointer<AgentServer>(this), cid, rid] {
            if (!self)
                return;
            Character* ch = self->find(cid);
            if (ch && ch->widget && self->queue_.running(cid) == rid) {
                const QPoint p = ch->widget->characterPos();
                self->post([cid, p](AgentSink* s) { s->Move(cid, p.x(), p.y(), ProgramMoved); });
            }
            self->queue_.finish(rid);
        });
        return;
    }

    case ActGesture:
        w->gestureAt(std::any_cast<const QPoint&>(r.payload), finisher(rid));
        return;
    }
    // Reached only for an action value not handled above; the request is reported Failed rather
    // than left open.
    queue_.finish(rid, RequestStatus::Failed);
}

void AgentServer::cancelRequest(const QueuedRequest& r)
{
    Character* c = find(r.character);
    if (!c)
        return;
    if (r.action == ActSpeak) {
        // Only the speech that is actually playing has sound to stop; a pending Speak has started
        // nothing.
        if (c->speakingRequest == r.id) {
            c->speakingRequest = 0;
            c->balloon.clear();
            const int handle = c->audioHandle;
            c->audioHandle = 0;
            if (handle)
                Audio::instance().stop(handle);
            if (c->widget)
                c->widget->stopSpeaking();
        }
        return;
    }
    if (r.action == ActLoad || !c->widget)
        return;
    // After stopping the animation, the visible flag is set from the widget's real state and
    // reported with the cause opposite to the interrupted request.
    c->widget->stopAll();
    if (r.action == ActShow)
        syncVisible(*c, ProgramHid);
    else if (r.action == ActHide)
        syncVisible(*c, ProgramShowed);
}

void AgentServer::requestCompleted(const QueuedRequest& r, RequestStatus status)
{
    const long id = r.id;
    post([id, status](AgentSink* s) { s->RequestComplete(id, status); });
}

void AgentServer::post(std::function<void(AgentSink*)> call, long visibleCharacter, bool visible)
{
    if (closing_)
        return;
    QMetaObject::invokeMethod(
        this,
        [this, call = std::move(call), visibleCharacter, visible] {
            // A visibility notice is delivered only if the character still has the state it
            // announced; a character already unloaded does not block it.
            if (visibleCharacter != 0) {
                // A visibility change that a later one has overtaken is not told.
                const Character* c = find(visibleCharacter);
                if (c && c->visible != visible)
                    return;
            }
            // The sink map is copied so that a sink unregistering itself or others during delivery
            // cannot break the loop. The count check skips sinks removed meanwhile.
            const auto sinks = sinks_;
            const QPointer<AgentServer> self(this); // a sink may shut the server down
            for (const auto& [reg, sink] : sinks) {
                // Stops delivery once a sink has deleted the server, since this lambda's captured
                // this would be dangling.
                if (!self)
                    return;
                if (sinks_.count(reg))
                    call(sink);
            }
        },
        Qt::QueuedConnection);
}

} // namespace ql

#pragma once
// The character server: loads characters by file name, queues their requests
// (show, hide, speak, think, play, move, gesture, wait, interrupt) and reports
// what happened to the registered sinks.
//
// Every character has its own request queue (RequestQueue); request ids grow and
// are shared by all characters. Queued operations return at once with the new
// request id. Notifications are always posted: they reach the sinks on the GUI
// thread, from the event loop, never inside the call that caused them, in the
// order in which they happened.
//
// Character ids are spaced kCharacterIdStep apart, and the popup-menu commands
// of a character get the ids that follow its own, so the character of a command
// is the one with the nearest id at or below the command id.
//
// Speech: Speak takes tagged text (\spd=, \pit=, \lst\, \map="…"="…"\, \pau=,
// \emp\), synthesises it with espeak-ng in the character's language (or the
// chosen speaker), plays it through the audio layer and shows the balloon text
// for the sound's duration. Without a sound device the audio layer waits the
// same time silently, so nothing changes for the program.
#include "speech/RequestQueue.h"
#include "speech/SpeechText.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

namespace ql {

class CharacterWidget;
struct CharacterInfo;
struct Pcm;

// Why a character appeared or disappeared (VisibleState).
enum VisibilityCause : int {
    NeverShown = 0,
    UserHid = 1,
    UserShowed = 2,
    ProgramHid = 3,
    ProgramShowed = 4,
    OtherProgramHid = 5,
    OtherProgramShowed = 6,
};

// Who moved a character (Move).
enum MoveCause : int { UserMoved = 1, ProgramMoved = 2, OtherProgramMoved = 3 };

inline constexpr long kCharacterIdStep = 100;

// Receives the server's notifications.
class AgentSink {
public:
    virtual ~AgentSink() = default;
    virtual void Command(long commandId) = 0;
    virtual void DblClick(long characterId) = 0;
    virtual void VisibleState(long characterId, bool visible, int cause) = 0;
    virtual void Move(long characterId, int x, int y, int cause) = 0;
    virtual void RequestComplete(long requestId, RequestStatus status) = 0;
};

// The speaker table's mode ids, row by row (rows as in Voice.h).
QString speakerModeId(int row);
// The row of a mode id (braces and case do not matter), -1 for an unknown one.
int speakerRowOfMode(const QString& modeId);
// LangCode of a Windows language id (the primary language decides), -1 for none
// of the five.
int langOfWindowsId(int windowsLanguageId);

class AgentServer : public QObject, private RequestPerformer {
    Q_OBJECT
public:
    // Characters are loaded from `charactersFolder` ("<program folder>/Chars").
    explicit AgentServer(const QString& charactersFolder, QObject* parent = nullptr);
    ~AgentServer() override;

    QString charactersFolder() const { return folder_; }

    // Sinks. Register returns the registration id (> 0).
    long registerSink(AgentSink* sink);
    bool unregisterSink(long registration);

    // Loads "<folder>/<file>" (a case-insensitive match also counts; an absolute
    // path is taken as it is). Fails for a missing or unreadable description and
    // for a character this server already holds. The load is the character's
    // first request.
    bool load(const QString& file, long* characterId, long* requestId);
    // Ends every request of the character (reported Interrupted) and forgets it.
    bool unload(long characterId);
    bool hasCharacter(long characterId) const;

    // Properties, answered at once.
    bool getName(long id, QString* name) const;
    bool getDescription(long id, QString* description) const;
    bool getExtraData(long id, QString* extra) const;
    bool getTTSSpeed(long id, int* speed) const;
    bool getTTSPitch(long id, int* pitch) const;
    // The current speaker's mode id; an empty id when the language has no voice.
    bool getTTSModeID(long id, QString* modeId) const;
    // False for an unknown mode id (nothing changes).
    bool setTTSModeID(long id, const QString& modeId);
    // The speech language; false for a language id of none of the five
    // languages. Resets the speaker to the language's own.
    bool setLanguageID(long id, int windowsLanguageId);
    bool getLanguageID(long id, int* windowsLanguageId) const;
    bool setAutoPopupMenu(long id, bool on);
    bool getSize(long id, QSize* size) const;
    bool setSize(long id, QSize size);
    bool getPosition(long id, QPoint* topLeft) const;
    bool setPosition(long id, QPoint topLeft);
    bool getVisible(long id, bool* visible) const;

    // Queued requests; each gives its request id.
    bool show(long id, bool fast, long* requestId);
    bool hide(long id, bool fast, long* requestId);
    // Fails at once when the text needs a voice that is not there (no speech
    // data, or no voice for the language).
    bool speak(long id, const QString& tagged, long* requestId);
    bool think(long id, const QString& text, long* requestId);
    bool play(long id, const QString& animation, long* requestId);
    // `speed`: pixels per second, 0 jumps.
    bool moveTo(long id, QPoint topLeft, int speed, long* requestId);
    bool gestureAt(long id, QPoint screen, long* requestId);
    bool wait(long id, long awaitedRequest, long* requestId);
    bool interrupt(long id, long targetRequest, long* requestId);
    // Not queued: ends the running request and drops the pending ones. `types`
    // is accepted for compatibility; every kind of request is stopped.
    bool stopAll(long id, long types = 0);

    // Popup-menu commands, in the order added: ids characterId+1, +2, ...
    bool addCommand(long id, const QString& caption, bool enabled, bool visible, long* commandId);
    bool setNumCharsPerLine(long id, int n);

    // For the program's windows and for tests.
    CharacterWidget* widget(long id) const;
    QString balloonText(long id) const;     // shown while speaking, else empty
    QString lastSpokenText(long id) const;  // what the voice said last (UTF-8 text, tags removed)
    const RequestQueue& queue() const { return queue_; }
    // Tests: which LangCodes count as having a voice (default: espeak-ng's answer).
    void setLanguageFilter(std::function<bool(int lang)> hasVoice);

signals:
    // A Speak request is being queued with this tagged text (before it starts).
    void speakQueued(long characterId, long requestId, const QString& tagged);
    // A Speak request started: the voice says `spoken`, the balloon shows `shown`.
    void speechStarted(long characterId, long requestId, const QString& spoken, const QString& shown, int durationMs);

private:
    struct Character;
    struct SpeakArgs;
    enum Action : int { ActLoad, ActShow, ActHide, ActSpeak, ActThink, ActPlay, ActMove, ActGesture };

    Character* find(long id) const;
    bool queueAction(long id, int action, std::any payload, long* requestId);
    bool hasVoice(int lang) const;
    int speakingLang(const Character& c) const;
    std::shared_ptr<Pcm> synthesize(const Character& c, const SpeakArgs& args, QString* spoken,
                                    QString* shown, bool* ok) const;
    std::function<void()> finisher(long requestId);
    void setVisible(Character& c, bool visible, int cause);
    void syncVisible(Character& c, int cause);
    void post(std::function<void(AgentSink*)> call, long visibleCharacter = 0, bool visible = false);

    // RequestPerformer
    void startRequest(const QueuedRequest& r) override;
    void cancelRequest(const QueuedRequest& r) override;
    void requestCompleted(const QueuedRequest& r, RequestStatus status) override;

    QString folder_;
    RequestQueue queue_;
    std::map<long, std::unique_ptr<Character>> chars_;
    std::map<long, AgentSink*> sinks_;
    long nextSink_ = 1;
    long nextCharacter_ = kCharacterIdStep;
    std::function<bool(int)> languageFilter_;
    bool closing_ = false;
};

} // namespace ql

#pragma once
// The two talking assistants: assistant 0 speaks the side-1 language of the open
// card file, assistant 1 the side-2 language. One Assistants object holds the
// character server and both assistants; the main window owns it and hands it to
// the windows that speak. Everything runs on the GUI thread.
#include "speech/AgentServer.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <string_view>

namespace ql {

struct AssistantSlot {
    long characterId = 0;
    long lastRequest = 0;
    int state = 0;             // AgentState: 0, 4, 6 or 7
    int speed = 0;             // AgentSpeed, 50..250
    int pitch = 0;             // AgentPitch, 50..250
    QString file;              // AgentFile, "Peedy.acs"
    QString name;              // AgentName
    bool sideLanguageSet = false;
    std::array<long, 3> commands{};
    bool movedByUser = false;  // set by a drag of the user, read by the options window
    bool placed = false;       // the program has put the character somewhere
    QPoint placedAt;           // where the program last sent it
    bool displaced = false;    // ... and that is not where it was asked to go
    long moveRequest = 0;      // the way there, while it lasts
};

// What the assistants need to know of the main window.
class AssistantHost {
public:
    virtual ~AssistantHost() = default;
    // LangCode of the card side the assistant speaks.
    virtual int assistantLanguage(int assistant) const = 0;
    // The main window's frame.
    virtual QRect mainWindowFrame() const = 0;
    // How much taller the main window is than its designed height.
    virtual int mainStretch() const = 0;
    // The main window itself, whose controls the assistants keep clear of.
    virtual const QWidget* assistantWindow() const { return nullptr; }
};

// The enabled, visible controls of a window (buttons, boxes, lists, tabs, the
// menu bar, ...), in screen coordinates: what an assistant must not stand on.
QList<QRect> enabledControlRects(const QWidget* window);

class Assistants final : public QObject, private AgentSink {
    Q_OBJECT
public:
    // Without a host the assistants speak Spanish (0) and English (1), stay where
    // they are on AgentsToMainWindow and see no stretch.
    explicit Assistants(const AssistantHost* host = nullptr, QObject* parent = nullptr);
    ~Assistants() override;

    // The server, nullptr before AgentInit and after AgentShutdown.
    AgentServer* server() const { return server_; }
    bool available() const { return available_; }  // AgentsAvailable
    AssistantSlot& slot(int a) { return slot_[static_cast<size_t>(a)]; }
    const AssistantSlot& slot(int a) const { return slot_[static_cast<size_t>(a)]; }
    // The request id of the most recent Speak of either assistant.
    long lastSpeakRequest() const { return lastSpeakRequest_; }
    // Tests: as if a Speak request with this id had just been queued.
    void setLastSpeakRequest(long requestId) { lastSpeakRequest_ = requestId; }

    bool AgentInit(const QString& charactersFolder);
    void AgentShutdown();
    int AgentLoad(int a, const QString& file);       // the AgentState to store: 4 or 0
    void AgentUnload(int a, bool fast);
    void AgentSpeak(int a, int lang, std::string_view text); // code page 1252 text
    void AgentSpeakWide(int a, const QString& text);
    void AgentShow(int a, int x, int y, bool fast);
    void AgentHide(int a, bool fast);
    void AgentsHideAll();
    void AgentsRestore();
    void AgentsBesideDialog(int top, int right);
    // The same for a dialog window: its top and its left + width.
    void AgentsBesideDialog(const QWidget* dialog);
    void AgentsToMainWindow();
    void SpeakCard(int a, int lang, int times, std::string_view text, std::string_view note, bool voiceOnly,
                   bool interrupt);
    void ShowErrorNo(int group, int number);
    // Both assistants loaded: the speech controls may be used.
    bool AgentsUsable() const;

    // The server's requests for one assistant's character; false when the
    // server is not there or refuses. `requestId` may be nullptr.
    bool think(int a, const QString& text, long* requestId = nullptr);
    bool play(int a, const QString& animation, long* requestId = nullptr);
    // Ends what the assistant is doing and drops what it was about to do.
    void stop(int a);

    // What assistant `a` takes on the screen where the program put it: its
    // figure and the room kept for its balloon.
    QRect figureRect(int a) const;
    QRect balloonRoomRect(int a) const;

    // Any running tour ends (the assistants are about to be moved or hidden).
    void stopTour();
    // Tests: replaces the error box.
    void setErrorBox(std::function<void(int group, int number)> box) { errorBox_ = std::move(box); }

signals:
    // The server finished a request (tours, reader, drills).
    void requestComplete(long requestId);
    // Someone moved or hid the assistants: a running tour must end.
    void tourStopRequested();

private:
    AssistantSlot* loadedSlot(int a);
    int sideLanguage(int a) const;
    int stretch() const;
    int assistantOf(long characterId) const;
    int characterHeight(long id) const;
    QPoint standingPlace(int a, QPoint preferred, const QWidget* window, const QRect& frame,
                         const QWidget* alsoClear) const;
    QPoint mainWindowPlace(int a, QPoint* asked) const;
    void moveAssistant(int a, QPoint to, QPoint asked);
    void placeBeforeShowing(int a);
    void besideDialog(int top, int right, const QWidget* dialog);

    // AgentSink
    void Command(long commandId) override;
    void DblClick(long characterId) override;
    void VisibleState(long characterId, bool visible, int cause) override;
    void Move(long characterId, int x, int y, int cause) override;
    void RequestComplete(long requestId, RequestStatus status) override;

    const AssistantHost* host_ = nullptr;
    AgentServer* server_ = nullptr;
    long registration_ = -1;
    bool available_ = false;
    bool lastResult_ = false; // result of the most recent Speak, Show, Hide or MoveTo
    long lastSpeakRequest_ = 0;
    std::array<AssistantSlot, 2> slot_;
    std::function<void(int, int)> errorBox_;
};

} // namespace ql

#pragma once
// The two talking assistants: assistant 0 speaks the side-1 language of the open
// card file, assistant 1 the side-2 language. The rest of the program calls only
// these operations, on the GUI thread.
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <string_view>

namespace ql {

class AgentServer;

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
};

// Hooks into the rest of the program; unset hooks do nothing.
struct AgentHooks {
    std::function<int(int assistant)> sideLanguage;   // LangCode of the assistant's side
    std::function<QRect()> mainWindowRect;            // the main window's frame
    std::function<int()> mainStretch;                 // MainStretch
    std::function<void()> tourStop;                   // TourStop
    std::function<void(long requestId)> requestComplete; // tours, reader, drills
    std::function<void(int group, int number)> errorBox; // replaces the box (tests)
};

struct AgentGlobals {
    AgentServer* server = nullptr;
    bool AgentsAvailable = false;
    long LastSpeakRequest = 0;
    std::array<AssistantSlot, 2> slot;
    AgentHooks hooks;
};

// The process-wide assistant state.
AgentGlobals& agents();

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
bool AgentsUsable();

} // namespace ql

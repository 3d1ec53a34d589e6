#pragma once
// The assistants' characters: our own animated figures, each described by a small
// ".acs" text file in the program folder's "Chars" folder (CharacterFile.h), and
// the on-screen widget that shows one of them.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

namespace ql {

// A character description as the windows keep it; see CharacterFile for the
// keys of the file.
struct CharacterInfo {
    QString file;         // "Peedy.acs"
    QString name;         // "Peedy"
    QString description;
    QString extraData;
    QString figure;
    bool female = false;
    int ttsSpeed = 150;
    int ttsPitch = 100;
    QString colour;
};

// readCharacterFile and characterFiles of CharacterFile.h for the windows.
// Reads a description; false (and `out` untouched) when the file is missing or
// has no name or no figure we can draw.
bool readCharacterFile(const QString& path, CharacterInfo& out);
// "*.acs" files of a folder, in directory order, names shorter than 59 characters.
QStringList characterFiles(const QString& folder, int max = 500);

// Every animation the program and its tours play; others do nothing. Names are
// matched ignoring case; directions (GestureLeft, LookRight, ...) are as seen on
// the screen.
const QStringList& knownAnimations();

// A translucent, frameless, always-on-top window with one character. All actions
// are asynchronous and report their end through their callback (on the GUI
// thread); a stopped action reports at once.
class CharacterWidget : public QWidget {
    Q_OBJECT
public:
    explicit CharacterWidget(const CharacterInfo& info, QWidget* parent = nullptr);
    ~CharacterWidget() override;

    const CharacterInfo& info() const { return info_; }
    QSize characterSize() const;
    void setCharacterSize(QSize size);

    void showCharacter(bool fast, std::function<void()> done);
    void hideCharacter(bool fast, std::function<void()> done);
    // Moves the window's top-left to `to`; speed in pixels per second (0 = jump).
    void moveCharacter(QPoint to, int speed, std::function<void()> done);
    // Puts the figure at `to` at once, outside the queue of actions: for a
    // character that is to appear there. False (and nothing moves) while an
    // action runs or waits.
    bool placeAt(QPoint to);
    // Plays a named animation; an unknown name ends at once.
    void playAnimation(const QString& name, std::function<void()> done);
    void gestureAt(QPoint screen, std::function<void()> done);
    // Speech: the balloon shows `text` (30 characters per line) while the mouth
    // moves for `durationMs` (0: until stopSpeaking()); stopSpeaking() clears it.
    void startSpeaking(const QString& text, int durationMs);
    void stopSpeaking();
    void think(const QString& text, int durationMs, std::function<void()> done);
    // Ends the running action and forgets the pending ones.
    void stopAll();

    void setCharsPerLine(int n);
    // Popup menu: the commands, then the character's own "Hide".
    void setCommands(const QStringList& captions);

    // The figure's top-left on the screen (the window grows upward or sideways
    // around it while a balloon shows).
    QPoint characterPos() const;
    bool isSpeaking() const;
    bool isBusy() const;            // an action runs or waits
    QString balloonText() const;    // what the balloon holds now; empty: no balloon
    // The balloon on the screen now; an empty rectangle without one.
    QRect balloonGeometry() const;
    // The room a speech balloon may take: as many lines as it shows at once,
    // each as wide as a full line of ordinary text.
    QSize balloonRoom() const;

    // Without a compositing manager the window is cut to the figure's shape and
    // repaints what it uncovers in our other windows at once; with one it is
    // translucent. Tests: setShaped() chooses, whatever the screen.
    bool isShaped() const;
    void setShaped(bool on);

    // The scale of every duration of every character (animations, moves,
    // speech, thoughts): the clock's time scale (platform/Random.h), which the
    // audio layer reads as well.
    static double timeScale();

signals:
    void doubleClicked();
    void commandChosen(int rank);     // 1-based position among the commands
    void hiddenByUser();              // "Hide" from the popup menu
    void draggedTo(QPoint topLeft);   // the user moved the character

protected:
    void paintEvent(QPaintEvent*) override;
    void hideEvent(QHideEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    CharacterInfo info_;
};

} // namespace ql

#pragma once
// The program's one audio layer: plays PCM, WAV files and tones on the sound
// system when there is one; without a device it waits the same time silently,
// so every "finished" callback still comes. Callbacks run on the GUI thread.
#include "platform/Pcm.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace ql {

class Audio : public QObject {
    Q_OBJECT
public:
    static Audio& instance();

    bool hasDevice() const;
    // Plays PCM; `done` runs when it has ended or was stopped. Returns a handle.
    int play(std::shared_ptr<const Pcm> pcm, std::function<void()> done = {});
    // Stops one sound (its `done` still runs) or all of them.
    void stop(int handle);
    void stopAll();
    // Plays a WAV file without waiting; false (and nothing played) when the file
    // cannot be opened or is no PCM WAV file.
    bool playFile(const QString& path, std::function<void()> done = {});
    // A tone, without waiting (the classic Beep(frequency, duration)).
    void beep(int frequencyHz, int durationMs, std::function<void()> done = {});
    // Milliseconds since the sound `handle` started, -1 when it is not playing.
    int elapsedMs(int handle) const;

    // Tests: play silently even with a device. Every wait is scaled by the
    // clock's time scale (platform/Random.h).
    static void setSilent(bool silent);

private:
    explicit Audio(QObject* parent = nullptr);
    struct Impl;
    std::unique_ptr<Impl> d;

public:
    ~Audio() override;
};

} // namespace ql

// The audio layer. With a sound device each sound gets its own QAudioSink fed
// from a memory buffer; without one (or when told to be silent) a timer waits
// the sound's length. Either way the sound's `done` runs exactly once, on the
// thread of the Audio object (the GUI thread), and never from its destructor.
#include "platform/Audio.h"

#include "platform/FileIO.h"
#include "platform/Random.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <map>

namespace ql {

namespace {

std::atomic<bool> gSilent{false};

// A sound device may hang on to a buffer a little longer than its length; past
// this much extra time the sound is ended anyway.
constexpr int kDeviceGraceMs = 3000;
constexpr size_t kMaxWavFileBytes = size_t{64} << 20;

// 16-bit mono PCM in the device's format: linear resampling, the same signal on
// every channel. Empty for a sample format we do not write.
QByteArray convertFor(const Pcm& pcm, const QAudioFormat& fmt)
{
    const int outRate = fmt.sampleRate();
    const int channels = fmt.channelCount();
    const int bytesPerSample = fmt.bytesPerSample();
    if (outRate <= 0 || channels <= 0 || bytesPerSample <= 0 || pcm.rate <= 0 || pcm.samples.empty())
        return {};
    const size_t inCount = pcm.samples.size();
    const size_t outCount = static_cast<size_t>(static_cast<double>(inCount) * outRate / pcm.rate);
    QByteArray out(static_cast<qsizetype>(outCount * static_cast<size_t>(channels * bytesPerSample)), Qt::Uninitialized);
    char* p = out.data();
    const double step = static_cast<double>(pcm.rate) / outRate;
    for (size_t i = 0; i < outCount; ++i) {
        const double at = static_cast<double>(i) * step;
        const size_t k = std::min(static_cast<size_t>(at), inCount - 1);
        const double frac = at - static_cast<double>(k);
        const double a = pcm.samples[k], b = pcm.samples[std::min(k + 1, inCount - 1)];
        const double v = (a + (b - a) * frac) / 32768.0; // -1 .. 1
        for (int c = 0; c < channels; ++c) {
            switch (fmt.sampleFormat()) {
            case QAudioFormat::UInt8:
                *reinterpret_cast<quint8*>(p) = static_cast<quint8>(std::lround(128.0 + v * 127.0));
                break;
            case QAudioFormat::Int16:
                *reinterpret_cast<qint16*>(p) = static_cast<qint16>(std::lround(v * 32767.0));
                break;
            case QAudioFormat::Int32:
                *reinterpret_cast<qint32*>(p) = static_cast<qint32>(std::lround(v * 2147483647.0));
                break;
            case QAudioFormat::Float:
                *reinterpret_cast<float*>(p) = static_cast<float>(v);
                break;
            default:
                return {};
            }
            p += bytesPerSample;
        }
    }
    return out;
}

} // namespace

struct Audio::Impl {
    struct Sound {
        std::shared_ptr<const Pcm> pcm;
        std::function<void()> done;
        QElapsedTimer clock;
        int durationMs = 0;
        double scale = 1.0;          // for the silent wait
        QPointer<QTimer> timer;      // the silent wait, or the device's watchdog
        QPointer<QAudioSink> sink;
        QPointer<QBuffer> buffer;
    };

    std::map<int, Sound> sounds;
    int nextHandle = 1;

    // Ends a sound's timer and sink without any notification.
    static void release(Sound& s)
    {
        if (s.timer) {
            s.timer->stop();
            s.timer->disconnect();
            s.timer->deleteLater();
        }
        if (s.sink) {
            s.sink->disconnect();
            s.sink->stop();
            s.sink->deleteLater();
        }
        if (s.buffer)
            s.buffer->deleteLater();
    }
};

Audio& Audio::instance()
{
    // Owned by the application object, so it goes before Qt shuts down; a
    // later call (after a new application object) makes a new one.
    static QPointer<Audio> audio;
    if (!audio)
        audio = new Audio(QCoreApplication::instance());
    return *audio;
}

Audio::Audio(QObject* parent) : QObject(parent), d(std::make_unique<Impl>()) {}

Audio::~Audio()
{
    // The owners of the callbacks may be gone already: no `done` from here.
    // The timers, sinks and buffers are children and go with this object.
    for (auto& [handle, sound] : d->sounds) {
        if (sound.timer)
            sound.timer->disconnect(this);
        if (sound.sink) {
            sound.sink->disconnect(this);
            sound.sink->stop();
        }
    }
    d->sounds.clear();
}

bool Audio::hasDevice() const
{
    return !QMediaDevices::audioOutputs().isEmpty();
}

void Audio::setSilent(bool silent)
{
    gSilent = silent;
}

int Audio::play(std::shared_ptr<const Pcm> pcm, std::function<void()> done)
{
    if (!pcm)
        pcm = std::make_shared<const Pcm>();
    const int handle = d->nextHandle++;
    if (d->nextHandle <= 0)
        d->nextHandle = 1;
    Impl::Sound& s = d->sounds[handle];
    s.pcm = std::move(pcm);
    s.done = std::move(done);
    s.durationMs = s.pcm->durationMs();
    s.scale = ql::clock().timeScale();
    s.clock.start();

    bool onDevice = false;
    if (!gSilent && !s.pcm->samples.empty()) {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (!device.isNull()) {
            QAudioFormat fmt;
            fmt.setSampleRate(s.pcm->rate);
            fmt.setChannelCount(1);
            fmt.setSampleFormat(QAudioFormat::Int16);
            if (!device.isFormatSupported(fmt))
                fmt = device.preferredFormat();
            QByteArray bytes = convertFor(*s.pcm, fmt);
            if (!bytes.isEmpty()) {
                auto* buffer = new QBuffer(this);
                buffer->setData(bytes);
                buffer->open(QIODevice::ReadOnly);
                auto* sink = new QAudioSink(device, fmt, this);
                // Queued: a sink may report from inside start().
                connect(
                    sink, &QAudioSink::stateChanged, this,
                    [this, handle](QAudio::State state) {
                        auto it = d->sounds.find(handle);
                        if (it == d->sounds.end() || !it->second.sink)
                            return;
                        Impl::Sound& sound = it->second;
                        if (state == QAudio::StoppedState && sound.sink->error() != QAudio::NoError) {
                            stop(handle);
                        } else if (state == QAudio::IdleState) {
                            // All data is with the device, which may report this
                            // while it still plays: the sound ends no sooner than
                            // its own length.
                            const qint64 left = sound.durationMs - sound.clock.elapsed();
                            if (left > 0 && sound.timer)
                                sound.timer->start(static_cast<int>(left));
                            else
                                stop(handle);
                        }
                    },
                    Qt::QueuedConnection);
                sink->start(buffer);
                if (sink->error() == QAudio::NoError && sink->state() != QAudio::StoppedState) {
                    s.sink = sink;
                    s.buffer = buffer;
                    onDevice = true;
                } else { // no usable device after all: wait silently
                    sink->disconnect();
                    sink->deleteLater();
                    buffer->deleteLater();
                }
            }
        }
    }

    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [this, handle] { stop(handle); });
    const double wait = onDevice ? s.durationMs + kDeviceGraceMs : s.durationMs * s.scale;
    timer->start(static_cast<int>(std::clamp(std::lround(wait), 0L, static_cast<long>(INT_MAX))));
    s.timer = timer;
    return handle;
}

void Audio::stop(int handle)
{
    auto it = d->sounds.find(handle);
    if (it == d->sounds.end())
        return;
    // Out of the table before `done` runs, so that `done` may play or stop
    // other sounds.
    Impl::Sound sound = std::move(it->second);
    d->sounds.erase(it);
    Impl::release(sound);
    if (sound.done)
        sound.done();
}

void Audio::stopAll()
{
    std::vector<int> handles;
    handles.reserve(d->sounds.size());
    for (const auto& entry : d->sounds)
        handles.push_back(entry.first);
    for (int h : handles)
        stop(h);
}

bool Audio::playFile(const QString& path, std::function<void()> done)
{
    std::string bytes;
    if (readWholeFile(QFile::encodeName(path).toStdString(), bytes, kMaxWavFileBytes) != FileReadStatus::Ok)
        return false;
    auto pcm = std::make_shared<Pcm>();
    if (!decodeWav(bytes, *pcm))
        return false;
    play(std::move(pcm), std::move(done));
    return true;
}

void Audio::beep(int frequencyHz, int durationMs, std::function<void()> done)
{
    play(std::make_shared<const Pcm>(tone(frequencyHz, durationMs)), std::move(done));
}

int Audio::elapsedMs(int handle) const
{
    auto it = d->sounds.find(handle);
    if (it == d->sounds.end())
        return -1;
    const Impl::Sound& s = it->second;
    const qint64 real = s.clock.elapsed();
    const double soundTime = s.sink ? static_cast<double>(real) : real / s.scale;
    return static_cast<int>(std::min<double>(soundTime, s.durationMs));
}

} // namespace ql

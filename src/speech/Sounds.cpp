/*
 * Plays named event sounds. The none name is silent. The tone name, and any name once file
 * playback has failed, gives a short system beep. Any other name is taken as a bare file name and
 * looked up first in the working directory's Media folder, then in the system media folder. One
 * file-scope flag holds whether file playback still works: a failed playFile clears it for the
 * rest of the run, and only resetMediaPlayer sets it again.
 */
#include "speech/Sounds.h"

#include "platform/Audio.h"
#include "platform/Text.h"

#include <QDir>
#include <QFileInfo>

namespace ql {

namespace {
// Read by PlaySoundFile and MediaPlayerUsable; cleared only by a failed playFile and set only by
// resetMediaPlayer.
bool mediaPlayerUsable = true;

void systemBeep() { Audio::instance().beep(880, 150); }
} // namespace

QString soundSlotCaption(int slot)
{
    static const char* const captions[kSoundSlotCount] = {
        " User Start Up",       " File Saved",          " Puzzle Word Found",
        " Puzzle Solved",       " Every  25 Questions", " Every 100 Questions",
        " Every 400 Questions", " Every  25 Correct",   " Every 100 Correct"};
    // An out-of-range slot, such as -1 or 9, gives an empty QString instead of indexing past the
    // table.
    return slot >= 0 && slot < kSoundSlotCount ? QString::fromLatin1(captions[slot]) : QString();
}

std::string wordCapitals(std::string_view name)
{
    std::string out(name);
    bool start = true;
    for (char& ch : out) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes from the first one at 0x80 or above onwards are copied unchanged, so accented text
        // is never re-cased.
        if (c >= 0x80)
            break;
        if (c >= 'a' && c <= 'z' && start)
            ch = static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z' && !start)
            ch = static_cast<char>(c - 'A' + 'a');
        // Only a plain space starts a word, so "hello wORLD" becomes "Hello World" but "a-b" stays
        // "A-b".
        start = c == ' ';
    }
    return out;
}

QString systemMediaFolder()
{
    const QString env = qEnvironmentVariable("QUILLORY_SYSTEM_MEDIA");
    if (!env.isEmpty())
        return env;
    if (QFileInfo(QStringLiteral("/usr/share/sounds/quillory")).isDir())
        return QStringLiteral("/usr/share/sounds/quillory");
    return QStringLiteral("/usr/share/sounds");
}

void PlaySoundFile(std::string_view name)
{
    // An empty name is silent like the none name, so unset slots play nothing.
    if (name.empty() || name == kSoundNone)
        return;
    if (name == kSoundTone || !mediaPlayerUsable) {
        systemBeep();
        return;
    }
    const QString file = fromCp(name);
    // A name is a file name, never a path of its own.
    if (file.contains(QLatin1Char('/')) || file.contains(QLatin1Char('\\')) || file == QLatin1String("..") ||
        file == QLatin1String("."))
        return;
    // Relative to the current directory, not to the executable's location.
    QString path = QDir::current().filePath(QStringLiteral("Media/") + file);
    if (!QFileInfo(path).isFile()) {
        path = QDir(systemMediaFolder()).filePath(file);
        if (!QFileInfo(path).isFile())
            return;
    }
    // A missing file returns earlier and keeps the player usable; only a file that fails to play
    // switches later sounds to the beep.
    if (!Audio::instance().playFile(path))
        mediaPlayerUsable = false;
}

bool MediaPlayerUsable() { return mediaPlayerUsable; }
void resetMediaPlayer() { mediaPlayerUsable = true; }

} // namespace ql

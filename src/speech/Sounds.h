#pragma once
// Event sounds: the nine sound slots of an account and the way a sound name is
// played ("--- None ---", "--- Tone ---" or a WAV file of a Media folder).
#include <QString>
#include <string>
#include <string_view>

namespace ql {

inline constexpr int kSoundSlotCount = 9;
inline constexpr const char* kSoundNone = "--- None ---";
inline constexpr const char* kSoundTone = "--- Tone ---";
inline constexpr int kSoundNameMax = 64;

// The captions of the nine event slots, with their leading blank.
QString soundSlotCaption(int slot);

// "Word capitals": the first character and every character after a blank upper
// case, other letters lower case, up to the first character outside 7-bit ASCII.
std::string wordCapitals(std::string_view name);

// The system's sound folder, searched after the program's own "Media" folder:
// $QUILLORY_SYSTEM_MEDIA, else /usr/share/sounds/quillory when present, else
// /usr/share/sounds.
QString systemMediaFolder();

// Plays one sound by name (code page 1252), relative to the program folder (the
// working directory). Never reports an error; a file that cannot be opened makes
// every later file sound of the run a beep.
void PlaySoundFile(std::string_view name);
// False once a file could not be opened.
bool MediaPlayerUsable();
// Tests: start over with a usable player.
void resetMediaPlayer();

} // namespace ql

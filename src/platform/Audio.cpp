// placeholder until the audio layer lands
#include "platform/Audio.h"

namespace ql {
struct Audio::Impl {};
Audio::Audio(QObject* parent) : QObject(parent) {}
Audio::~Audio() = default;
} // namespace ql

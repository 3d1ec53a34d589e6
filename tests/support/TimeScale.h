#pragma once
// Tests: runs every timed thing (speech, sounds, animations, puzzle pauses)
// `scale` times real time, through the one clock the program reads.
#include "platform/Random.h"

namespace ql::test {

inline void scaleTime(double scale)
{
    static ScaledClock scaled;
    scaled.setScale(scale);
    setClock(&scaled);
}

} // namespace ql::test

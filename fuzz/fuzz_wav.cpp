// Fuzzes the WAV reader: whatever the bytes, it reads only inside them, and a
// file it accepts survives writing and reading back unchanged.
#include "platform/Pcm.h"

#include <cstdint>
#include <string>
#include <string_view>

using namespace ql;

namespace {
void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Pcm pcm;
    if (!decodeWav(bytes, pcm))
        return 0;
    check(pcm.rate > 0);
    check(pcm.samples.size() <= size); // at least one byte per sample
    check(pcm.words.empty());

    const std::string again = encodeWav(pcm);
    check(again.size() == 44 + 2 * pcm.samples.size());
    Pcm back;
    check(decodeWav(again, back));
    check(back.rate == pcm.rate);
    check(back.samples == pcm.samples);
    return 0;
}

// libFuzzer target: arbitrary bytes as a card file and as a tagged text.
//
// Besides not crashing, whatever the reader accepts must survive a write and a
// second read unchanged, and an accepted text must export and import again to
// the same text.
#include "data/CardFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

void fuzzCardFile(std::string_view bytes, bool administrator)
{
    ql::CardReadOptions options;
    options.administrator = administrator;
    ql::CardStore store;
    const ql::CardReadResult r = ql::parseCardFile(bytes, store, options);
    if (r.status != ql::CardReadStatus::Ok)
        return;
    check(store.cardCount() <= ql::kMaxCards);
    check(r.reachedMax == (store.cardCount() == ql::kMaxCards));
    check(ql::isLang(store.Side1Lang) && ql::isLang(store.Side2Lang));
    for (const ql::CardRecord& c : store.Cards) {
        check(c.Side1[0] != '\0' && c.Side2[0] != '\0');
        check(c.OffBits == 0);
        check(administrator || (c.ListBits & ql::kPrivateListMask) == 0);
    }

    const std::string written = ql::encodeCardFile(store);
    check(written.size() == ql::kCardHeaderSize + store.Cards.size() * ql::kCardRecordSize);
    ql::CardStore again;
    check(ql::parseCardFile(written, again, options).status == ql::CardReadStatus::Ok);
    check(again.cardCount() == store.cardCount());
    check(ql::encodeCardFile(again) == written);
}

void fuzzText(std::string_view text)
{
    ql::CardStore store;
    ql::ImportError error;
    if (!ql::importCardsText(text, store, error)) {
        check(!error.message.empty());
        return;
    }
    const std::string exported = ql::exportCardsText(store);
    ql::CardStore again;
    check(ql::importCardsText(exported, again, error));
    check(ql::exportCardsText(again) == exported);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzzCardFile(bytes, false);
    fuzzCardFile(bytes, true);
    fuzzText(bytes);
    return 0;
}

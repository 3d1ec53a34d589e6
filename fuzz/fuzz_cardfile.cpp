// libFuzzer target: arbitrary bytes as a card file and as a tagged text.
//
// Besides not crashing, whatever the reader accepts must survive a write and a
// second read unchanged, and an accepted text must export and import again to
// the same text.
#include "data/CardFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Feeds each input three times: as a card file read as an ordinary account, as a card file read as
// the Administrator, and as tagged text. A card file that fails to read must be reported as
// Damaged, with the same problem text that cardFileProblem gives, and the store that was filled in
// beforehand must be left as it was. An accepted card file must obey the card limit, language,
// text, numbering and list-bit rules. It must then encode to exactly one header plus one record
// per card, and read again to the same bytes. Accepted text must export, import and export again
// to the same text. Any broken rule calls __builtin_trap, so libFuzzer records the input as a
// crash.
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
    // The card and LastCardNo of 424242 are put in place so the failure branch can prove that
    // parseCardFile wrote nothing into the store.
    store.Cards.emplace_back().CardNo = 424242; // a failed read must leave it alone
    store.LastCardNo = 424242;
    const ql::CardReadResult r = ql::parseCardFile(bytes, store, options);
    if (r.status != ql::CardReadStatus::Ok) {
        check(r.status == ql::CardReadStatus::Damaged && !r.problem.empty());
        check(r.problem == ql::cardFileProblem(bytes));
        check(store.cardCount() == 1 && store.Cards[0].CardNo == 424242 && store.LastCardNo == 424242);
        return;
    }
    check(r.problem.empty());
    check(store.cardCount() <= ql::kMaxCards);
    // reachedMax must be set exactly when the store holds kMaxCards cards. A flag without a full
    // store fails, and so does a full store without the flag.
    check(r.reachedMax == (store.cardCount() == ql::kMaxCards));
    check(ql::isLang(store.Side1Lang) && ql::isLang(store.Side2Lang));
    std::vector<uint32_t> numbers;
    for (const ql::CardRecord& c : store.Cards) {
        check(c.Side1[0] != '\0' && c.Side2[0] != '\0');
        check(c.CardNo <= store.LastCardNo);
        numbers.push_back(c.CardNo);
        // Each byte is cast to unsigned char, so Latin-1 letters above 0x7F pass. Control bytes
        // below 0x20 fail, and so does 0x7F.
        for (const char* side : {c.Side1, c.Side2})
            for (const char* p = side; *p; ++p)
                check(static_cast<unsigned char>(*p) >= 0x20 && *p != 0x7F);
        check(c.OffBits == 0);
        // A read without administrator must clear every bit of kPrivateListMask. The
        // Administrator's read may keep them.
        check(administrator || (c.ListBits & ql::kPrivateListMask) == 0);
    }

    // Sorting puts equal numbers next to each other, so adjacent_find finds any duplicate: {3, 9,
    // 3} sorts to {3, 3, 9} and fails.
    std::sort(numbers.begin(), numbers.end());
    check(std::adjacent_find(numbers.begin(), numbers.end()) == numbers.end());

    const std::string written = ql::encodeCardFile(store);
    // The encoding has a fixed size. For example, 5 cards give kCardHeaderSize + 5 *
    // kCardRecordSize bytes.
    check(written.size() == ql::kCardHeaderSize + store.Cards.size() * ql::kCardRecordSize);
    ql::CardStore again;
    check(ql::parseCardFile(written, again, options).status == ql::CardReadStatus::Ok);
    check(again.cardCount() == store.cardCount());
    // The second encoding is compared byte for byte with the first, so the write and the read are
    // checked together as a fixed point.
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
    // Text that was exported from an accepted import must itself always import.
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

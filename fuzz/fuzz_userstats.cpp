// Fuzzes merging a statistics file into a small fixed card table, for a user
// and for the Administrator, and checks that what is saved loads back the same.
#include "data/UserStats.h"

#include <cstdint>
#include <string_view>

using namespace ql;

namespace {

// Merges each input as a statistics file into fresh copies of a fixed 16-card table, once for
// kAdministrator and once for account 2. ShortHeader must come back exactly when the input is
// shorter than the header, and in that case active stays untouched. Card numbers and the list bits
// outside kPrivateListMask never change. For the Administrator, the private bits and list names
// stay at their base values and OffBits end up zero. Whatever results is then encoded and parsed
// into another fresh copy. That copy must load fully and match in active value, histories, list
// bits, OffBits and list names.
void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

constexpr uint32_t kPrivateStart = 0x81000000u;
constexpr uint32_t kSharedStart = 0x00A5A5A5u;

const CardStore& baseStore()
{
    // The table is built once inside a static lambda. Each run copies it, so every account and
    // every input starts from identical cards.
    static const CardStore store = [] {
        CardStore s;
        for (uint32_t no : {1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u, 55u, 89u, 144u, 233u, 377u, 610u, 987u, 1597u}) {
            CardRecord card;
            card.CardNo = no;
            card.ListBits = kSharedStart | kPrivateStart;
            // OffBits of 0x5A and a History filled with 7 are nonzero marks, so a merge that
            // clears or overwrites them shows up in the checks.
            card.OffBits = 0x5A;
            card.History.fill(7);
            s.Cards.push_back(card);
        }
        return s;
    }();
    return store;
}

void sameUserData(const CardStore& a, const CardStore& b)
{
    check(a.Cards.size() == b.Cards.size());
    for (size_t i = 0; i < a.Cards.size(); ++i) {
        check(a.Cards[i].History == b.Cards[i].History);
        check(a.Cards[i].ListBits == b.Cards[i].ListBits);
        check(a.Cards[i].OffBits == b.Cards[i].OffBits);
    }
    check(a.ListNames == b.ListNames);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (int account : {kAdministrator, 2}) {
        CardStore store = baseStore();
        // All ones marks active as not yet written. The ShortHeader branch checks that it is still
        // so.
        uint32_t active = 0xFFFFFFFFu;
        const StatsLoadStatus status = parseStats(bytes, account, store, active);
        check((status == StatsLoadStatus::ShortHeader) == (size < static_cast<size_t>(kStatsHeaderSize)));
        if (status == StatsLoadStatus::ShortHeader)
            check(active == 0xFFFFFFFFu);

        for (size_t i = 0; i < store.Cards.size(); ++i) {
            const CardRecord& card = store.Cards[i];
            check(card.CardNo == baseStore().Cards[i].CardNo);
            check((card.ListBits & ~kPrivateListMask) == kSharedStart); // lists 1-24 are never touched
            if (account == kAdministrator) {
                // The Administrator's merge keeps the base list bits exactly, both private and
                // shared.
                check(card.ListBits == (kSharedStart | kPrivateStart));
                check(card.OffBits == 0);
            }
        }
        if (account == kAdministrator)
            check(store.ListNames == baseStore().ListNames);

        // What is saved loads back unchanged.
        CardStore again = baseStore();
        uint32_t activeAgain = 0;
        // The encoded bytes always have a whole header, so the second parse must report Loaded
        // even when the first one did not.
        check(parseStats(encodeStats(store, active), account, again, activeAgain) == StatsLoadStatus::Loaded);
        check(activeAgain == active);
        sameUserData(store, again);
    }
    return 0;
}

#include "drills/Selection.h"

#include <bit>

namespace ql {

bool isKnown(uint32_t history, const KnownRule& rule)
{
    const int t = rule.Try < 0 ? 0 : (rule.Try > 32 ? 32 : rule.Try);
    const uint32_t mask = t == 32 ? 0xFFFFFFFFu : ((1u << t) - 1u);
    return std::popcount(history & mask) >= rule.Cor;
}

void rebuildActiveLists(const CardStore& store, uint32_t activeLists, const std::array<int, 4>& sides,
                        const KnownRule& rule, ActiveSet& out)
{
    out.all.clear();
    for (auto& l : out.drill)
        l.clear();
    out.known.fill(0);
    const int base[4] = {SlotUnScramble, SlotPopUp, SlotFlash, SlotConj};
    for (int i = 0; i < store.cardCount(); ++i) {
        const CardRecord& c = store.Cards[static_cast<size_t>(i)];
        if ((c.ListBits & activeLists) == 0)
            continue;
        out.all.push_back(i);
        for (int d = 0; d < 4; ++d) {
            const int slot = base[d] + (sides[static_cast<size_t>(d)] ? 1 : 0);
            if (c.OffBits & (1u << slot))
                continue;
            if (d == DrillConj && !(c.AttrBits & AttrVerb))
                continue;
            out.drill[static_cast<size_t>(d)].push_back(i);
            if (isKnown(c.History[static_cast<size_t>(slot)], rule))
                ++out.known[static_cast<size_t>(slot)];
        }
    }
}

} // namespace ql

#pragma once
// Study states for the drill machines' tests: a card store in list 1, its
// candidate lists, and a generator that counts up from 0 after each seeding.
#include "data/CardRecord.h"
#include "data/Study.h"
#include "drills/Selection.h"
#include "platform/Random.h"

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace ql::test {

class CountingRandom final : public RandomSource {
public:
    uint32_t below(uint32_t bound) override { return bound == 0 ? 0 : next_++ % bound; }
    void seed(uint32_t) override { next_ = 0; }

private:
    uint32_t next_ = 0;
};

class FixedClock final : public Clock {
public:
    std::chrono::system_clock::time_point now() const override
    {
        return std::chrono::system_clock::time_point(std::chrono::seconds(1'000'000));
    }
};

using CardPairs = std::vector<std::pair<std::string, std::string>>;

inline void fillStudy(Study& study, const CardPairs& cards, bool verbs = false, int side1Lang = Spanish,
                      int side2Lang = English)
{
    study.store = CardStore{};
    study.store.Side1Lang = side1Lang;
    study.store.Side2Lang = side2Lang;
    for (size_t i = 0; i < cards.size(); ++i) {
        CardRecord c;
        c.CardNo = uint32_t(i + 1);
        c.ListBits = 1;
        if (verbs)
            c.AttrBits = AttrVerb;
        setField(c.Side1, cards[i].first);
        setField(c.Side2, cards[i].second);
        study.store.Cards.push_back(c);
    }
    study.ActiveLists = 1;
    study.counters.reset();
    study.recent = noRecentDraws();
    study.StatsDirty = false;
}

// The candidate lists with the given sides shown first (Flash Cards, Conjugation).
inline void rebuild(Study& study, int flashSide = 0, int conjSide = 0)
{
    rebuildActiveLists(study.store, study.ActiveLists, {0, 0, flashSide, conjSide}, KnownRule{}, study.active);
}

} // namespace ql::test

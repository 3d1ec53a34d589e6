#pragma once
// Card stores for the puzzle tests: every card in list 1.
#include "drills/Selection.h"
#include "platform/Random.h"

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace ql::test {

inline CardStore puzzleStore(const std::vector<std::pair<std::string, std::string>>& texts)
{
    CardStore s;
    uint32_t no = 0;
    for (const auto& [a, b] : texts) {
        CardRecord c;
        c.CardNo = ++no;
        setField(c.Side1, a);
        setField(c.Side2, b);
        c.ListBits = 1;
        s.Cards.push_back(c);
    }
    s.LastCardNo = no;
    return s;
}

// `count` cards with made-up words of 2-22 characters on both sides, some with
// an article, a blank or an accented letter.
inline CardStore syntheticStore(int count, uint32_t seed)
{
    std::mt19937 gen(seed);
    static const char* kArticles[] = {"", "", "", "la ", "el ", "the ", "un "};
    static const char kLetters[] = "aaabcdeeeefghiiijlmnnooopqrrssstuuvyz";
    auto word = [&](int len) {
        std::string w = kArticles[gen() % 7];
        for (int i = 0; i < len; ++i) {
            const uint32_t r = gen() % 100;
            if (r < 3 && i > 0)
                w.push_back(' ');
            else if (r < 6)
                w.push_back("\xE1\xE9\xED\xF3\xFA\xF1\xFC"[gen() % 7]);
            else
                w.push_back(kLetters[gen() % (sizeof kLetters - 1)]);
        }
        return w;
    };
    std::vector<std::pair<std::string, std::string>> texts;
    texts.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Mostly short words, a few long ones, as in real card files.
        const int l1 = 2 + static_cast<int>(gen() % 9) + (gen() % 4 == 0 ? static_cast<int>(gen() % 13) : 0);
        const int l2 = 2 + static_cast<int>(gen() % 9) + (gen() % 4 == 0 ? static_cast<int>(gen() % 13) : 0);
        texts.emplace_back(word(l1), word(l2));
    }
    return puzzleStore(texts);
}

inline ActiveSet activeAll(const CardStore& s)
{
    ActiveSet a;
    rebuildActiveLists(s, 1u, {0, 0, 0, 0}, KnownRule{}, a);
    return a;
}

} // namespace ql::test

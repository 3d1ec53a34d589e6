#pragma once
// Builders for tests of the lists core: a session with a card table, a source
// table, and scripted answers to the card editor's questions.
#include "data/Study.h"
#include "lists/CardCompare.h"
#include "lists/CardQuestions.h"
#include "lists/SourceTable.h"

#include <QTest>

#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace ql::test {

struct CardLine {
    std::string side1;
    std::string side2;
    uint32_t lists = 1;
    uint8_t attr = 0;
    std::string clue = {};
};

inline CardRecord makeCard(uint32_t no, const CardLine& cardLine, int side1Lang = Spanish, int side2Lang = English)
{
    CardRecord c;
    c.CardNo = no;
    setField(c.Side1, cardLine.side1);
    setField(c.Side2, cardLine.side2);
    setField(c.Clue, cardLine.clue);
    c.ListBits = cardLine.lists;
    c.AttrBits = cardLine.attr;
    rebuildKeys(c, side1Lang, side2Lang);
    return c;
}

// Cards numbered 1.. in the order given; LastCardNo the count.
inline void fillStore(CardStore& store, const std::vector<CardLine>& cardLines)
{
    store.Cards.clear();
    store.LastCardNo = 0;
    for (const CardLine& s : cardLines)
        store.Cards.push_back(makeCard(++store.LastCardNo, s, store.Side1Lang, store.Side2Lang));
}

// A session logged in as the Administrator (who may edit cards), or as an
// ordinary user without the right to save card files.
inline void logIn(Study& study, bool mayEdit)
{
    study.CurrentAccount = mayEdit ? 1 : 2;
    study.Account.MaySave = 0;
}

inline SourceCard makeSource(const CardLine& cardLine, int side1Lang = Spanish, int side2Lang = English)
{
    const CardRecord c = makeCard(1, cardLine, side1Lang, side2Lang);
    SourceCard s;
    std::memcpy(s.Side1, c.Side1, kTextField);
    std::memcpy(s.Side2, c.Side2, kTextField);
    std::memcpy(s.SortKey1, c.SortKey1, kTextField);
    std::memcpy(s.SortKey2, c.SortKey2, kTextField);
    std::memcpy(s.Clue, c.Clue, sizeof s.Clue);
    s.ListBits = cardLine.lists;
    s.AttrBits = cardLine.attr;
    s.Category = ClassifyCard(cardLine.side1, cardLine.attr, side1Lang);
    return s;
}

inline void fillSource(SourceTable& table, const std::vector<CardLine>& cardLines)
{
    table.Cards.clear();
    for (const CardLine& s : cardLines)
        table.Cards.push_back(makeSource(s, table.SourceSide1Lang, table.SourceSide2Lang));
    table.ListChoices.clear();
    for (int k = 1; k <= kListCount; ++k)
        table.ListChoices.push_back("List " + std::to_string(k));
    table.ListChoices.push_back("Orphan Cards");
    table.ListChoices.push_back("All Cards");
    fillSourcePages(table);
    fillListRows(table, 0);
}

inline QByteArray bytes(std::string_view s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string text(const QByteArray& a) { return std::string(a.constData(), static_cast<size_t>(a.size())); }

// A list of code-page texts (Latin-1 covers what the tests use).
inline QStringList L(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* t : texts)
        out << QString::fromLatin1(t);
    return out;
}

inline QStringList side1s(const CardStore& store)
{
    QStringList out;
    for (const CardRecord& c : store.Cards)
        out << QString::fromLatin1(fieldText(c.Side1).data(), static_cast<qsizetype>(fieldText(c.Side1).size()));
    return out;
}

// Answers the card editor's questions from a script, in order, and records
// what was asked. Each step may also edit the dialog's groups and check the
// apply-to-all box.
class ScriptedQuestions final : public CardQuestions {
public:
    struct Step {
        CardAnswer answer = CardAnswer::Cancel;
        bool applyAll = false;
        std::function<void(ExistQuestion&)> editExist = {};
        std::function<void(MergeProposal&)> editMerge = {};
    };

    ScriptedQuestions() = default;
    ScriptedQuestions(std::initializer_list<CardAnswer> answers)
    {
        for (CardAnswer a : answers)
            steps.push_back({a});
    }

    CardAnswer askPreExisting(ExistQuestion& q) override
    {
        asked.push_back(q);
        if (steps.empty()) {
            ++unexpected;
            return CardAnswer::Cancel;
        }
        Step s = steps.front();
        steps.pop_front();
        if (s.editExist)
            s.editExist(q);
        if (s.applyAll)
            q.applyAll = true;
        return s.answer;
    }

    CardAnswer askMerge(MergeProposal& p) override
    {
        merges.push_back(p);
        if (steps.empty()) {
            ++unexpected;
            return CardAnswer::Cancel;
        }
        Step s = steps.front();
        steps.pop_front();
        if (s.editMerge)
            s.editMerge(p);
        return s.answer;
    }

    void copying(int done, int total, std::string_view side1) override
    {
        progress.push_back(std::to_string(done) + "/" + std::to_string(total) + " " + std::string(side1));
    }

    std::deque<Step> steps;
    std::vector<ExistQuestion> asked;
    std::vector<MergeProposal> merges;
    std::vector<std::string> progress;
    int unexpected = 0; // questions beyond the script
};

} // namespace ql::test

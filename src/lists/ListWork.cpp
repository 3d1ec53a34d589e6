/*
 * Keeps a working copy of each card's list bits (bit k-1 for list k), the 32 names and the
 * active-list mask, taken in load(). check() clamps the list numbers, applies the permission and
 * same-list rules, and builds the refusal or question text. execute() reruns that check before
 * rewriting bits and names. accept() writes the copy back only when changed_ is set and the card
 * count still matches. It marks the card file dirty only when lists 1-24 or their names differ.
 */
#include "lists/ListWork.h"

#include "lists/CardRows.h"

#include <algorithm>
#include <cstdio>

namespace ql {

bool usesSource(ListOp op)
{
    return op != ListOp::Orphans;
}

bool usesDestination(ListOp op)
{
    return op != ListOp::Remove;
}

std::string listDialogCaption(std::string_view cardFileName)
{
    return "Activate List  -  " + std::string(cardFileName);
}

std::string defaultListName(int k)
{
    // "Unused - " plus two digits and the terminator fits in 16 bytes for every list number 1..32.
    char text[16];
    std::snprintf(text, sizeof text, "Unused - %02d", k);
    return text;
}

namespace {

// Numbers here run from 1, so 25 matches choice 24 of the editor's 0-based list choices.
constexpr int kFirstPersonal = 25;

bool validList(int k) { return k >= 1 && k <= kListCount; }
// For example, list 3 is bit 0b100.
uint32_t bitOf(int k) { return 1u << (k - 1); }
// Out-of-range numbers become 1 or 32 (for example 0 becomes 1), so check and execute always act
// on valid lists.
int clampList(int k) { return std::clamp(k, 1, kListCount); }

} // namespace

ListWork::ListWork(const Study& study)
{
    mayEdit_ = study.mayEditCards();
    total_ = study.store.cardCount();
    infinitives_ = countInfinitives(study.store);
    duplicates_ = countRepeatedCards(study.store);
    load(study);
}

void ListWork::load(const Study& study)
{
    work_.resize(study.store.Cards.size());
    for (size_t i = 0; i < work_.size(); ++i)
        work_[i] = study.store.Cards[i].ListBits;
    names_ = study.store.ListNames;
    active_ = study.ActiveLists;
    // Clearing allSelected_ makes the button read "Select All" again after opening or Restore.
    allSelected_ = false;
    changed_ = false;
}

void ListWork::restore(const Study& study)
{
    load(study);
}

std::string_view ListWork::name(int k) const
{
    return validList(k) ? listNameText(names_[k - 1]) : std::string_view();
}

bool ListWork::nameEditable(int k) const
{
    return validList(k) && (mayEdit_ || k >= kFirstPersonal);
}

bool ListWork::setName(int k, std::string_view text)
{
    if (!nameEditable(k))
        return false;
    setListName(names_[k - 1], text);
    changed_ = true;
    return true;
}

bool ListWork::active(int k) const
{
    return validList(k) && (active_ & bitOf(k)) != 0;
}

void ListWork::setActive(int k, bool on)
{
    if (!validList(k))
        return;
    active_ = on ? active_ | bitOf(k) : active_ & ~bitOf(k);
    changed_ = true;
}

void ListWork::toggleSelectAll()
{
    allSelected_ = !allSelected_;
    // Select All sets or clears all 32 bits at once, whatever the single boxes showed.
    active_ = allSelected_ ? 0xFFFFFFFFu : 0u;
    changed_ = true;
}

std::string ListWork::selectAllCaption() const
{
    return allSelected_ ? "UnSelect All" : "Select All";
}

std::string ListWork::selectAllHint() const
{
    return allSelected_ ? "UnActivate All Lists" : "Activate All Lists";
}

int ListWork::count(int k) const
{
    if (!validList(k))
        return 0;
    const uint32_t bit = bitOf(k);
    return static_cast<int>(std::count_if(work_.begin(), work_.end(), [bit](uint32_t b) { return (b & bit) != 0; }));
}

std::string ListWork::countText(int k) const
{
    char text[16];
    // Zero-padded to four digits: 7 becomes "0007".
    std::snprintf(text, sizeof text, "%04d", count(k));
    return text;
}

int ListWork::orphanCards() const
{
    return static_cast<int>(std::count(work_.begin(), work_.end(), 0u));
}

ListOpCheck ListWork::check(ListOp op, int source, int destination) const
{
    ListOpCheck c;
    c.source = clampList(source);
    c.destination = clampList(destination);
    const int s = c.source;
    const int d = c.destination;
    const auto refuse = [&](ListOpCheck::Kind kind, const char* text) {
        c.kind = kind;
        c.text = text;
        c.caption = "Stop";
        return c;
    };
    if (!mayEdit_) {
        // Copy does not change its source, so only Move, Merge and Remove are refused for a shared
        // source.
        if ((op == ListOp::Move || op == ListOp::Merge || op == ListOp::Remove) && s < kFirstPersonal)
            return refuse(ListOpCheck::NoSourcePermission,
                          "You do not have permission to modify\nthe source file selected.");
        // Only an operation that changes its destination is refused for it.
        if (usesDestination(op) && d < kFirstPersonal)
            return refuse(ListOpCheck::NoDestinationPermission,
                          "You do not have permission to modify\nthe destination file selected.");
    }
    // Orphans has no source and Remove has no destination, so equal numbers are allowed for them.
    if ((op == ListOp::Move || op == ListOp::Copy || op == ListOp::Merge) && s == d)
        return refuse(ListOpCheck::SameList, "Source and Destination cannot be the same.");

    const std::string src = "(" + std::to_string(s) + ") " + std::string(name(s));
    const std::string dst = "(" + std::to_string(d) + ") " + std::string(name(d));
    std::string question;
    switch (op) {
    case ListOp::Move: question = "Move all words in list:  " + src + "  to list:  " + dst + "?"; break;
    case ListOp::Copy: question = "Copy all words in list:  " + src + "  to list:  " + dst + "?"; break;
    case ListOp::Merge: question = "Merge all words in list:  " + src + "  into list:  " + dst + "?"; break;
    case ListOp::Orphans: question = "Merge all Orphan Cards into list:  " + dst + "?"; break;
    case ListOp::Remove: question = "Remove all words from list:  " + src + "?"; break;
    }
    c.kind = ListOpCheck::Ask;
    c.caption = "Confirm";
    c.text = "No card is added or removed from the file.\n        Only list membership is changed.\n\n" + question;
    return c;
}

void ListWork::execute(ListOp op, int source, int destination, bool yes)
{
    const ListOpCheck c = check(op, source, destination);
    if (c.refused())
        return; // a refusal asks nothing and changes nothing
    // Set before the answer is known, so a "No" still enables Restore.
    changed_ = true;
    if (!yes)
        return;
    const int s = c.source;
    const int d = c.destination;
    const uint32_t sb = bitOf(s);
    const uint32_t db = bitOf(d);
    for (uint32_t& b : work_) {
        switch (op) {
        // Destination first cleared, then filled from the source, then the source cleared. For
        // example, with s=1, d=2 and b=0b011, b becomes 0b001, then 0b011, then 0b010.
        case ListOp::Move:
            b &= ~db;
            if (b & sb)
                b |= db;
            b &= ~sb;
            break;
        case ListOp::Copy:
            // Copy replaces the destination's membership, while Merge only adds to it.
            b &= ~db;
            if (b & sb)
                b |= db;
            break;
        case ListOp::Merge:
            if (b & sb)
                b |= db;
            break;
        case ListOp::Orphans:
            // Only cards in no list at all join d; a card in just a personal list is not an
            // orphan.
            if (b == 0)
                b |= db;
            break;
        case ListOp::Remove:
            b &= ~sb;
            break;
        }
    }
    switch (op) {
    case ListOp::Move:
        // The name moves with the members, and the emptied source gets its "Unused - nn" name.
        names_[d - 1] = names_[s - 1];
        setListName(names_[s - 1], defaultListName(s));
        break;
    case ListOp::Copy:
        names_[d - 1] = names_[s - 1];
        break;
    case ListOp::Remove:
        setListName(names_[s - 1], defaultListName(s));
        break;
    case ListOp::Merge:
    case ListOp::Orphans:
        break;
    }
}

bool ListWork::accept(Study& study) const
{
    // A different size means the card table changed since opening; nothing is written then.
    if (!changed_ || work_.size() != study.store.Cards.size())
        return false;
    bool shared = false;
    for (size_t i = 0; i < work_.size(); ++i) {
        uint32_t& bits = study.store.Cards[i].ListBits;
        // A difference in any bit outside kPrivateListMask counts as a shared change.
        shared = shared || ((bits ^ work_[i]) & ~kPrivateListMask) != 0;
        bits = work_[i];
    }
    for (int k = 0; k < kListCount; ++k) {
        ListName name = names_[k];
        // The last byte is forced to a terminator before the name is stored.
        name[kListNameSize - 1] = '\0';
        // Only names of lists 1-24 (k 0..23) count as shared.
        if (k < kFirstPersonal - 1 && listNameText(name) != listNameText(study.store.ListNames[k]))
            shared = true;
        study.store.ListNames[k] = name;
    }
    study.ActiveLists = active_;
    study.StatsDirty = true;
    if (shared)
        study.store.CardsDirty = true; // lists 1-24 and their names are stored in the card file
    return true;
}

} // namespace ql

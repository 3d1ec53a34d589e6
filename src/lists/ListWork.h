#pragma once
// The list dialog (TGrpNameBox): names, activation and counts of the 32 lists,
// and moving, copying, merging or emptying list membership for all cards at
// once. Everything happens on a working copy taken when the dialog opens;
// accept() writes it to the session, and dropping the object (Cancel) leaves
// the card file as it was.
#include "data/Study.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ql {

// The radio buttons of " List Membership", in order.
enum class ListOp : int {
    Move = 0,    // "Move Source List to Destination"
    Copy = 1,    // "Copy Source List to Destination"
    Merge = 2,   // "Merge Source List into Destination"
    Orphans = 3, // "Merge Orphan Cards into Destination"
    Remove = 4,  // "Remove All Cards From Source List"
};
// Which of the source and destination controls an operation uses (the others
// are disabled).
bool usesSource(ListOp op);
bool usesDestination(ListOp op);

// What Execute has to ask or tell before anything happens.
struct ListOpCheck {
    enum Kind {
        Ask,                    // question (caption "Confirm", Yes/No, question icon)
        NoSourcePermission,     // refusal (caption "Stop", warning icon)
        NoDestinationPermission,
        SameList,
    };
    Kind kind = Ask;
    int source = 1;             // the two numbers as Execute uses them (1..32)
    int destination = 1;
    std::string text;           // code page 1252
    std::string caption;        // "Confirm" or "Stop"
    bool refused() const { return kind != Ask; }
};

class ListWork {
public:
    // Opening: the lists of every card, the names and the active lists are
    // copied; the totals are counted.
    explicit ListWork(const Study& study);

    // ---- names and activation (k = 1..32)
    std::string_view name(int k) const;
    // Names of lists 1-24 are read-only for an account without the right to
    // modify card files; the personal names are always editable.
    bool nameEditable(int k) const;
    // Stores a name box's text (first 15 characters); false when read-only.
    bool setName(int k, std::string_view text);
    bool active(int k) const;
    void setActive(int k, bool on);
    // btnAll: checks all 32 boxes (then reads "UnSelect All") or unchecks them.
    void toggleSelectAll();
    bool allSelectedState() const { return allSelected_; } // false: "Select All"; true: "UnSelect All"
    std::string selectAllCaption() const;
    std::string selectAllHint() const;

    // ---- counts
    int count(int k) const;           // cards in list k of the working copy
    std::string countText(int k) const; // "%04i"
    int orphanCards() const;          // cards in no list
    int totalCards() const { return total_; }
    int infinitiveCards() const { return infinitives_; }
    int duplicateCards() const { return duplicates_; }

    // btnRestore is enabled: something was edited, checked or executed.
    bool changed() const { return changed_; }
    // btnRestore: the working copy, names and activation again from the session.
    void restore(const Study& study);

    // ---- Execute: first the check (a refusal, or the question to ask), then
    // execute() with the user's answer. Whatever the answer, the dialog counts
    // as changed afterwards; a refused operation changes nothing.
    ListOpCheck check(ListOp op, int source, int destination) const;
    void execute(ListOp op, int source, int destination, bool yes);

    // The working copy of card `index`'s lists.
    uint32_t listBitsOf(int index) const { return work_[index]; }

    // Accept: when anything changed, the cards' lists, the names and the active
    // lists are written and the statistics (and, when lists 1-24 or their names
    // changed, the card file) are marked changed. Returns whether it wrote.
    bool accept(Study& study) const;

private:
    void load(const Study& study);

    std::vector<uint32_t> work_;
    ListNameTable names_{};
    uint32_t active_ = 0;
    bool mayEdit_ = false;
    bool allSelected_ = false;
    bool changed_ = false;
    int total_ = 0;
    int infinitives_ = 0;
    int duplicates_ = 0;
};

// "Activate List  -  %s"
std::string listDialogCaption(std::string_view cardFileName);
// "Unused - %02i"
std::string defaultListName(int k);

} // namespace ql

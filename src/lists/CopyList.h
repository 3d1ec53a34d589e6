#pragma once
// The copy list dialog (TCopyListBox): copies the cards the List Viewer's
// Lists page shows (a list of the source file) into a list of the open card
// file, with the sides swapped when the source holds them the other way round.
#include "data/Study.h"
#include "lists/CardEditor.h"
#include "lists/SourceTable.h"

#include <string>
#include <string_view>

namespace ql {

// How the source's side languages meet the open file's, with the swap as set.
enum class CopyLanguages {
    Match,      // side for side the same languages
    SwapNeeded, // the same languages the other way round: "Swap Card Sides"
    Differ,     // other languages: check the sample, or "Change Language"
};
CopyLanguages copyLanguages(const SourceTable& source, int side1Lang, int side2Lang, bool swap);

enum class CopyListStatus {
    Copied,        // the copy ran (see the outcome: it may have stopped at 10,000 cards or at Cancel)
    NoDestination, // no destination list chosen (copyListNoDestinationText); nothing copied
    NothingShown,  // the Lists page shows no card
    NotAllowed,    // the account may not change card files
};

class CopyListPlan {
public:
    // On showing: the open file's languages are remembered; the destination is
    // the list the Lists page shows (list 1 for an import's "Import List", none
    // for "Orphan Cards" and "All Cards"); the new name is that choice's text;
    // the sample card is the first card the Lists page shows.
    CopyListPlan(const Study& study, const SourceTable& source, bool swap);

    // CopyListSwap: kept while the program runs; the caller stores it back.
    bool swap() const { return swap_; }
    void toggleSwap() { swap_ = !swap_; }

    // The sample card as it would be copied (Side1Src, Side2Src).
    std::string sampleSide1() const;
    std::string sampleSide2() const;

    // cbGrpList: 0..31, or -1 for none.
    int destination() const { return destination_; }
    void setDestination(int list) { destination_ = list >= 0 && list < kListCount ? list : -1; }
    // OldName: the destination list's current name (empty for none).
    std::string oldName(const Study& study) const;
    // NewName and the choice between the two names.
    std::string newName;
    bool useNewName = true;

    // "&Cancel": the languages go back to those of the opening; when "Change
    // Language" had changed them, the keys are rebuilt for them again and the
    // table sorted, as the language change did.
    void cancel(Study& study) const;

    // "Copy &Now": the cards the Lists page shows, in their order, through the
    // card editor's copy (apply-to-all offered, progress through `questions`),
    // into the destination list; then the destination takes the new name when
    // chosen.
    CopyListStatus copy(Study& study, CardEditor& editor, CardQuestions& questions, CopyOutcome& outcome);

private:
    const SourceTable& source_;
    int side1Lang_;
    int side2Lang_;
    bool swap_;
    int destination_ = -1;
    int sample_ = -1;
};

std::string copyListNoDestinationText();

} // namespace ql

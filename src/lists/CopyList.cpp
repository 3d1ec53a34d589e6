/*
 * Plans and runs the copy of the source's shown list rows into one list of the open card file. The
 * constructor takes the destination list and its proposed name from the source's list choice, and
 * remembers the file's languages at that moment. It also takes the first shown row as a preview
 * sample. copy checks its preconditions, hands the rows to CardEditor::copyRows, then optionally
 * renames the destination list. cancel restores the remembered languages and re-sorts.
 */
#include "lists/CopyList.h"

#include "platform/Random.h"

namespace ql {

CopyLanguages copyLanguages(const SourceTable& source, int side1Lang, int side2Lang, bool swap)
{
    // With swap, source side 2 feeds file side 1. For example, source languages 1 and 2, swap
    // false, and file languages 2 and 1 give SwapNeeded.
    const int from1 = swap ? source.SourceSide2Lang : source.SourceSide1Lang;
    const int from2 = swap ? source.SourceSide1Lang : source.SourceSide2Lang;
    if (from1 == side1Lang && from2 == side2Lang)
        return CopyLanguages::Match;
    if (from2 == side1Lang && from1 == side2Lang)
        return CopyLanguages::SwapNeeded;
    return CopyLanguages::Differ;
}

std::string copyListNoDestinationText()
{
    return "Choose the destination list for the copied cards\nin the \"Destination List\" box.";
}

CopyListPlan::CopyListPlan(const Study& study, const SourceTable& source, bool swap)
    : source_(source), side1Lang_(study.store.Side1Lang), side2Lang_(study.store.Side2Lang), swap_(swap)
{
    const int choice = source.ListChoice;
    if (choice >= 0 && choice < kListCount) // an import's one choice stands for list 1
        destination_ = choice;
    // The name is taken for any index inside ListChoices, even where no destination is set. It is
    // cut to fit a list name field.
    if (choice >= 0 && choice < static_cast<int>(source.ListChoices.size()))
        newName = source.ListChoices[choice].substr(0, kListNameSize - 1);
    if (!source.ListRows.empty())
        sample_ = source.ListRows.front();
}

std::string CopyListPlan::sampleSide1() const
{
    if (sample_ < 0 || sample_ >= source_.count())
        return {};
    const SourceCard& c = source_.Cards[sample_];
    // The preview follows the swap, so it shows what would land on each side.
    return std::string(fieldText(swap_ ? c.Side2 : c.Side1));
}

std::string CopyListPlan::sampleSide2() const
{
    if (sample_ < 0 || sample_ >= source_.count())
        return {};
    const SourceCard& c = source_.Cards[sample_];
    return std::string(fieldText(swap_ ? c.Side1 : c.Side2));
}

std::string CopyListPlan::oldName(const Study& study) const
{
    return destination_ >= 0 ? std::string(listNameText(study.store.ListNames[destination_])) : std::string();
}

void CopyListPlan::cancel(Study& study) const
{
    CardStore& store = study.store;
    // Nothing to undo when the languages are unchanged. Otherwise the sort keys depend on the
    // languages, so they are rebuilt and the table sorted again.
    if (store.Side1Lang == side1Lang_ && store.Side2Lang == side2Lang_)
        return;
    store.Side1Lang = side1Lang_;
    store.Side2Lang = side2Lang_;
    rebuildSortKeys(store, randomSource());
    sortBySide1(store.Cards);
}

CopyListStatus CopyListPlan::copy(Study& study, CardEditor& editor, CardQuestions& questions, CopyOutcome& outcome)
{
    // Reset first, so an early return leaves zero counts for the caller.
    outcome = CopyOutcome{};
    if (!study.mayEditCards())
        return CopyListStatus::NotAllowed;
    if (destination_ < 0)
        return CopyListStatus::NoDestination;
    if (source_.ListRows.empty())
        return CopyListStatus::NothingShown;
    outcome = editor.copyRows(source_.ListRows, swap_, 1u << destination_, questions);
    // The rename runs whatever status copyRows reported. Copied is returned even when the copy
    // stopped at the table limit or at Cancel, so the caller reads `outcome` for that.
    if (useNewName) {
        setListName(study.store.ListNames[destination_], newName);
        study.store.CardsDirty = true;
        study.StatsDirty = true;
    }
    return CopyListStatus::Copied;
}

} // namespace ql

#pragma once
// Importing a text file of cards into the source table: the order question,
// the item reader, and a report of everything in the file that cannot become
// a card as it stands. Reading changes nothing; the caller shows the problems,
// and only acceptImport replaces the source table with the cards that fit.
#include "lists/SourceTable.h"
#include "platform/FileIO.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ql {

struct Study;

// The answer to the "Select Import Order" question: Yes, the file holds the
// side-1 text first; No, the side-2 text first. Cancel imports nothing.
enum class ImportOrder { Side1First, Side2First };
// The question, filled with the open file's side languages (code page 1252).
std::string importOrderQuestion(int side1Lang, int side2Lang);
inline constexpr std::string_view kImportOrderCaption = "Select Import Order";

// Text files larger than this are not read (10,000 pairs of long lines take a
// fraction of it).
inline constexpr size_t kMaxImportBytes = size_t{16} << 20;
// Reads the file for readImportText. NotExist and CannotOpen end the command
// silently; TooLarge is reported with importTooLargeText().
FileReadStatus loadImportFile(const std::filesystem::path& path, std::string& bytes);
std::string importTooLargeText();

struct ImportProblem {
    enum Kind {
        NotText,          // a NUL byte: the file is not text and nothing is offered
        ControlCharacter, // a control character inside a line: read as a blank
        NotCodePage,      // characters a card cannot hold (outside code page 1252): read as '?'
        TooLong,          // an item longer than a side holds: cut to 35 characters
        TableFull,        // the table holds kMaxCards cards: the rest of the file is not read
        Unpaired,         // the last item has no partner: left out
    };
    Kind kind = NotText;
    int line = 0;         // 1-based line of the file
    std::string text;     // the item as it is offered (TooLong, Unpaired), code page 1252
};

struct ImportReport {
    std::vector<SourceCard> cards;         // what fits, in file order
    std::vector<ImportProblem> problems;   // in line order
    bool notText = false;                  // nothing to offer
    bool reachedMax = false;               // kMaxCards cards: "Not all records were read."

    // True when the user should decide before anything is imported: every
    // problem except an unpaired last item, which is left out without a word.
    bool needsConfirmation() const;
};

// The item reader over a whole text file (UTF-8, or code page 1252 when the
// bytes are not UTF-8; a UTF-8 byte order mark is skipped). Lines end with LF,
// CR LF or CR. An item ends at a tab or a line end; blanks, tabs and line ends
// around it are dropped and empty items skipped, so "perro<tab>dog" on one line
// and "perro" and "dog" on two lines give the same two items. Each pair of
// items makes a card: the first is the side-1 text (the side-2 text for
// Side2First), each cut to 35 characters; list 1, no attributes, no clue, keys
// built with the open file's languages and no card number, and the category of
// the pair's first text in its side's language. Stops after kMaxCards cards.
ImportReport readImportText(std::string_view bytes, ImportOrder order, int side1Lang, int side2Lang);

// One line for each problem, for the message that asks whether to import what
// fits (code page 1252).
std::string describeImportProblem(const ImportProblem& problem);
// "This is not a text file ..." (notText) or the list of problems and the
// question "Import the cards that fit?" (at most `maxLines` problems listed).
std::string importProblemsText(const ImportReport& report, size_t maxLines = 12);

// Replaces the source table with the report's cards: the open file's languages
// become the source languages, the Lists page offers "Import List" alone, the
// pages are filled and the present cards marked (the viewer's editor then
// finds its card again: CardEditor::markPresentCards). The card file and the
// statistics count as changed afterwards.
void acceptImport(Study& study, SourceTable& table, ImportReport report, std::string_view fileName);

} // namespace ql

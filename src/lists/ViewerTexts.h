#pragma once
// Texts of the List Viewer window that come from the data: its caption, the
// grid headers, the status bar panels and the warning of a full table.
#include "data/CardFile.h"
#include "lists/SourceTable.h"

#include <array>
#include <string>
#include <string_view>

namespace ql {

// "List Maker  -  %s" for an account that may modify card files, else
// "List Viewer  -  %s" (and the editor's text boxes are read-only).
std::string viewerCaption(bool mayEditCards, std::string_view cardFileName);

// Row 0 of a grid: twelve blanks, the language name and " Side".
std::string gridHeader(int lang);

// The nine status panels.
struct ViewerStatus {
    int page = 0;              // PageControl1's page (5 = Modify Card)
    int singleListCards = 0;   // cards on the Single List page
};
std::array<std::string, 9> statusPanels(const SourceTable& source, const CardStore& store, const ViewerStatus& status);

// "Not all records were read.\nReached maximum file size." (caption "Warning"):
// a source read or import that reached 10,000 cards.
std::string fullTableWarning();

} // namespace ql

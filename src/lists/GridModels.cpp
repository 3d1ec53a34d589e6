/*
 * Implements the two grid models. SourceGridModel reads a vector of source indexes held by
 * reference; CardGridModel owns its vector of card-table indexes. Both map model row r to entry r
 * of that vector, treat rows past its end or indexes outside their table as blank, and report
 * modelRows rows so blank rows fill the grid. Headers are read from the current side languages, so
 * refresh or headersChanged has to be called after those change.
 */
#include "lists/GridModels.h"

#include "lists/ViewerTexts.h"
#include "platform/Text.h"

namespace ql {

namespace {

// Rows of a grid below its header: the cards, then blank rows up to 23.
int modelRows(int cards) { return gridRowCount(cards) - 1; }

} // namespace

// ---------------------------------------------------------------- source grids

SourceGridModel::SourceGridModel(const SourceTable& source, const std::vector<int>& rows, QObject* parent)
    : QAbstractTableModel(parent), source_(source), rows_(rows)
{
}

// The row vector is referenced, not owned, so any change to it needs this full reset. The header
// signal makes views fetch the language header texts again.
void SourceGridModel::refresh()
{
    beginResetModel();
    endResetModel();
    emit headerDataChanged(Qt::Horizontal, 0, kSourceColumns - 1);
}

void SourceGridModel::marksChanged()
{
    // Guards against emitting a range with an invalid index when the model has no rows.
    const int last = rowCount() - 1;
    if (last < 0)
        return;
    // The range spans columns 0..2, so the side-1 column is redrawn along with both marks.
    emit dataChanged(index(0, SrcMark1), index(last, SrcMark2), {Qt::DisplayRole});
}

int SourceGridModel::sourceIndex(int row) const
{
    // Both rows past the last card and entries no longer inside the source table give -1, so the
    // row shows blank text.
    if (row < 0 || row >= cardRows())
        return -1;
    const int i = rows_[static_cast<size_t>(row)];
    return i >= 0 && i < source_.count() ? i : -1;
}

QString SourceGridModel::cellText(int row, int column) const
{
    const int i = sourceIndex(row);
    if (i < 0)
        return {};
    const SourceCard& c = source_.Cards[static_cast<size_t>(i)];
    switch (column) {
    // Each mark reads "x" when the card's presence bit for that side is set.
    case SrcMark1: return c.PresentMarks & kPresentSide1 ? QStringLiteral("x") : QString();
    case SrcSide1: return fromField(c.Side1);
    case SrcMark2: return c.PresentMarks & kPresentSide2 ? QStringLiteral("x") : QString();
    case SrcSide2: return fromField(c.Side2);
    case SrcIndex: return QString::number(i);
    default: return {};
    }
}

int SourceGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : modelRows(cardRows());
}

int SourceGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kSourceColumns;
}

QVariant SourceGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return cellText(index.row(), index.column());
    // Only the two mark columns are centred; every other cell uses the view's default alignment.
    if (role == Qt::TextAlignmentRole && (index.column() == SrcMark1 || index.column() == SrcMark2))
        return int(Qt::AlignCenter);
    return {};
}

QVariant SourceGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    if (section == SrcSide1)
        return QString::fromStdString(gridHeader(source_.SourceSide1Lang));
    if (section == SrcSide2)
        return QString::fromStdString(gridHeader(source_.SourceSide2Lang));
    return QString();
}

Qt::ItemFlags SourceGridModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// ---------------------------------------------------------------- grids of the open file

CardGridModel::CardGridModel(const CardStore& store, bool singleList, QObject* parent)
    : QAbstractTableModel(parent), store_(store), singleList_(singleList)
{
}

void CardGridModel::setRows(std::vector<int> rows)
{
    // The comparison is on model rows, not card counts. Once blank rows pad the grid, two
    // different counts can give the same row count and still be redrawn in place.
    if (modelRows(static_cast<int>(rows.size())) == rowCount()) {
        // The same rows in number: drawn again in place, so that the view keeps
        // its selection and scroll position.
        rows_ = std::move(rows);
        const int last = rowCount() - 1;
        emit dataChanged(index(0, 0), index(last, columnCount() - 1), {Qt::DisplayRole});
        return;
    }
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int CardGridModel::cardIndex(int row) const
{
    if (row < 0 || row >= cardRows())
        return -1;
    const int i = rows_[static_cast<size_t>(row)];
    return i >= 0 && i < store_.cardCount() ? i : -1;
}

int CardGridModel::rowOfCard(int index) const
{
    if (index < 0)
        return -1;
    // Entire File shows cards in table order, so row equals index and is only checked. Single List
    // searches for the first row holding the index.
    if (!singleList_)
        return index < cardRows() && rows_[static_cast<size_t>(index)] == index ? index : -1;
    for (size_t r = 0; r < rows_.size(); ++r)
        if (rows_[r] == index)
            return static_cast<int>(r);
    return -1;
}

QString CardGridModel::cellText(int row, int column) const
{
    const int i = cardIndex(row);
    if (i < 0) {
        if (!singleList_)
            return {};
        // Unused Single List rows read "0" for the card number and "-1" for the index, so code
        // reading those columns finds no card.
        return column == CardNumber ? QStringLiteral("0") : column == CardIndex ? QStringLiteral("-1") : QString();
    }
    const CardRecord& c = store_.Cards[static_cast<size_t>(i)];
    switch (column) {
    case CardSide1: return fromField(c.Side1);
    case CardSide2: return fromField(c.Side2);
    case CardNumber: return QString::number(c.CardNo);
    case CardIndex: return QString::number(i);
    default: return {};
    }
}

void CardGridModel::headersChanged() { emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1); }

int CardGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : modelRows(cardRows());
}

int CardGridModel::columnCount(const QModelIndex& parent) const
{
    // Single List adds the number and index columns to the two side columns.
    return parent.isValid() ? 0 : singleList_ ? 4 : 2;
}

QVariant CardGridModel::data(const QModelIndex& index, int role) const
{
    // Only display text is given; alignment and other roles use the view's defaults.
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return cellText(index.row(), index.column());
}

QVariant CardGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    if (section == CardSide1)
        return QString::fromStdString(gridHeader(store_.Side1Lang));
    if (section == CardSide2)
        return QString::fromStdString(gridHeader(store_.Side2Lang));
    return QString();
}

Qt::ItemFlags CardGridModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace ql

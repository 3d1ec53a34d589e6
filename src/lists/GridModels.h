#pragma once
// The List Viewer's grids as table models over the data they show, so that a
// grid of 10,000 cards costs only the rows in sight. Row 0 of each grid (the
// language header) is the view's header; model row r is grid row r + 1. Every
// grid has at least 23 rows below its header; the rows after the last card are
// blank.
#include "data/CardFile.h"
#include "lists/SourceTable.h"

#include <QAbstractTableModel>
#include <vector>

namespace ql {

// The source grids (Infinitives, Nouns, More Cards, Phrases and the Lists
// page): a mark, the source side 1, a mark, the source side 2, and the index
// into the source table.
enum SourceColumn : int { SrcMark1 = 0, SrcSide1 = 1, SrcMark2 = 2, SrcSide2 = 3, SrcIndex = 4 };
inline constexpr int kSourceColumns = 5;

class SourceGridModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    // `rows` lists the source indexes the grid shows in its order (a category
    // page's rows or the Lists page's); the model reads it as it stands.
    SourceGridModel(const SourceTable& source, const std::vector<int>& rows, QObject* parent = nullptr);

    // The rows or the cards changed: everything is read anew.
    void refresh();
    // The presence marks changed: the mark columns are drawn again.
    void marksChanged();

    // The source index of a model row, -1 for a blank row.
    int sourceIndex(int row) const;
    int cardRows() const { return static_cast<int>(rows_.size()); }
    QString cellText(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const SourceTable& source_;
    const std::vector<int>& rows_;
};

// The grids of the open file: Entire File (side 1, side 2) and Single List
// (side 1, side 2, the card number and the index into the card table; unused
// rows read "", "", "0", "-1").
enum CardColumn : int { CardSide1 = 0, CardSide2 = 1, CardNumber = 2, CardIndex = 3 };

class CardGridModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    CardGridModel(const CardStore& store, bool singleList, QObject* parent = nullptr);

    // The card-table indexes the grid shows, in order. When only the texts
    // changed (the same number of rows), the rows are redrawn in place.
    void setRows(std::vector<int> rows);
    const std::vector<int>& rows() const { return rows_; }

    // The card-table index of a model row, -1 for an unused row.
    int cardIndex(int row) const;
    // The model row (from 0) that shows card `index`, -1 when none.
    int rowOfCard(int index) const;
    int cardRows() const { return static_cast<int>(rows_.size()); }
    QString cellText(int row, int column) const;

    // The side languages changed: the header is drawn again.
    void headersChanged();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const CardStore& store_;
    bool singleList_;
    std::vector<int> rows_;
};

} // namespace ql

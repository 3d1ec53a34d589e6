#pragma once
// The progress report's chart as a table model: 24 columns under a header row,
// one row per card of the chart, filled up with blank rows to 20.
#include "users/ProgressReport.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QString>
#include <array>

namespace ql {

inline constexpr int kReportColumns = 24;
enum ReportColumn : int {
    ColStar = 0,
    ColSide1 = 1,
    ColSide2 = 2,
    ColCor = 3,
    ColTry = 4,
    ColPct = 5,
    ColKnown = 6,
    ColFirstMark = 7, // answers 1 (newest) to 16 in columns 7-22
    ColFiller = 23,
};
// The designed column widths in pixels.
inline constexpr std::array<int, kReportColumns> kReportColumnWidths = {
    12, 140, 139, 21, 21, 23, 16, 12, 11, 11, 11, 11, 11, 12, 11, 11, 11, 11, 11, 11, 11, 11, 11, 64};
// Pixels FitNumber gives the numbers of the chart and of its totals.
inline constexpr int kCountPixels = 16;
inline constexpr int kPercentPixels = 19;
inline constexpr int kTotalPixels = 22;

class ReportModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    ReportModel(const CardStore& store, const ReportChart& chart, QObject* parent = nullptr);

    // The font the numbers are fitted in (the report window's).
    void setFont(const QFont& font);
    // The chart was filled anew (or the side languages changed).
    void refresh();

    // A number right-justified for `pixels` in the model's font.
    QString fitted(int value, int pixels) const;
    // The text of a cell as the grid shows it.
    QString cellText(int row, int column) const;
    QString headerText(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const CardStore& store_;
    const ReportChart& chart_;
    QFontMetrics metrics_;
    mutable QHash<qint64, QString> fitted_; // FitNumber's results by value and pixels
};

} // namespace ql

/*
 * Presents a ReportChart and the card table as a read-only Qt table model. It holds references to
 * both, so they must outlive it, and refresh must follow every refill of the chart. Numbers are
 * padded to their columns' widths in the current font, and the results are cached.
 */
#include "users/ReportModel.h"

#include "platform/Text.h"

namespace ql {

ReportModel::ReportModel(const CardStore& store, const ReportChart& chart, QObject* parent)
    : QAbstractTableModel(parent), store_(store), chart_(chart), metrics_(QFont())
{
}

void ReportModel::setFont(const QFont& font)
{
    // Fitted strings depend on the font's widths, so the cache is dropped with every font change.
    metrics_ = QFontMetrics(font);
    fitted_.clear();
}

void ReportModel::refresh()
{
    beginResetModel();
    endResetModel();
    // The header is announced as well, since the side captions follow the store's languages.
    emit headerDataChanged(Qt::Horizontal, 0, kReportColumns - 1);
}

QString ReportModel::fitted(int value, int pixels) const
{
    // The value sits above the low 8 bits of the pixel width: 42 at 16 pixels gives 42 * 256 + 16
    // = 10768.
    const qint64 key = (static_cast<qint64>(value) << 8) | (pixels & 0xFF);
    auto it = fitted_.constFind(key);
    if (it != fitted_.constEnd())
        return *it;
    const std::string text = FitNumber(value, pixels, [this](std::string_view s) {
        return metrics_.horizontalAdvance(QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())));
    });
    const QString out = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    fitted_.insert(key, out);
    return out;
}

QString ReportModel::cellText(int row, int column) const
{
    // Filler rows past the chart's cards, and rows whose card is no longer in the table, show as
    // empty.
    if (row < 0 || row >= static_cast<int>(chart_.rows.size()) || column < 0 || column >= kReportColumns)
        return {};
    const ReportRow& r = chart_.rows[static_cast<size_t>(row)];
    if (r.card < 0 || r.card >= store_.cardCount())
        return {};
    const CardRecord& card = store_.Cards[static_cast<size_t>(r.card)];
    switch (column) {
    case ColSide1: return fromField(card.Side1);
    case ColSide2: return fromField(card.Side2);
    case ColCor: return fitted(r.correct, kCountPixels);
    case ColTry: return fitted(r.attempts, kCountPixels);
    case ColPct: return fitted(r.percent, kPercentPixels);
    case ColKnown: return r.known ? fromCp(kKnownMark) : QStringLiteral(" ");
    default: break;
    }
    // Columns 7 to 22 are marks 0 to 15, with the newest answer in column 7; a correct answer
    // shows "x", any other nothing.
    if (column >= ColFirstMark && column < ColFirstMark + kReportMarks)
        return r.mark(column - ColFirstMark) ? QStringLiteral("x") : QString();
    return {};
}

QString ReportModel::headerText(int column) const
{
    switch (column) {
    case ColStar: return QStringLiteral("*");
    case ColSide1: return fromCp(sideCaption(store_.Side1Lang));
    case ColSide2: return fromCp(sideCaption(store_.Side2Lang));
    case ColCor: return QStringLiteral("Cor");
    case ColTry: return QStringLiteral("Try");
    case ColPct: return QStringLiteral("Pct");
    case ColKnown: return fromCp(kKnownCaption);
    default: break;
    }
    if (column >= ColFirstMark && column < ColFirstMark + kReportMarks)
        return QString::fromStdString(markCaption(column - ColFirstMark + 1));
    return {};
}

int ReportModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : chart_.dataRows();
}

int ReportModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kReportColumns;
}

QVariant ReportModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole: return cellText(index.row(), column);
    case Qt::ToolTipRole:
        // The whole card text where the column is too narrow for it.
        if (column == ColSide1 || column == ColSide2)
            return cellText(index.row(), column);
        return {};
    case Qt::TextAlignmentRole:
        // Counts and percentage align right to keep their padding, the known and mark columns are
        // centred, and the star, side and filler columns align left.
        if (column >= ColCor && column <= ColPct)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        if (column >= ColKnown && column < ColFirstMark + kReportMarks)
            return QVariant::fromValue(Qt::AlignHCenter | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default: return {};
    }
}

QVariant ReportModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return headerText(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue((section == ColSide1 || section == ColSide2 ? Qt::AlignLeft : Qt::AlignHCenter) |
                                   Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags ReportModel::flags(const QModelIndex& index) const
{
    // Blank filler rows can be selected too, so a selected row may map to no card.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace ql

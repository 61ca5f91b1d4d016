/*
 * Keeps a report whole in the item of column 0 and works out from it, on each data() call, what
 * the three columns show. Rows enter through appendStatus(), which first has trim() drop old ones,
 * so the row count stays within m_maximumRows. Edits through the model interface are refused.
 */
#include "activitystatusmodel.h"

#include <QDateTime>

namespace Application {

// The type icons are indexed by ActivityStatus::Type, so their order has to follow that enum;
// index 3, Progress, takes the placeholder.
ActivityStatusModel::ActivityStatusModel(QObject *parent)
    : QStandardItemModel(0, 3, parent)
    , m_headerIcon(QStringLiteral(":/application/images/status_header.png"))
    , m_typeIcons { QIcon(QStringLiteral(":/application/images/success_marker.png")),
                    QIcon(QStringLiteral(":/application/images/diagnostic_marker.png")),
                    QIcon(QStringLiteral(":/application/images/info_marker.png")),
                    QIcon(QStringLiteral(":/application/images/marker_placeholder.png")),
                    QIcon(QStringLiteral(":/application/images/warning_marker.png")),
                    QIcon(QStringLiteral(":/application/images/error_marker.png")) }
    , m_maximumRows(defaultMaximumRowCount())
{ }

ActivityStatusModel::~ActivityStatusModel() = default;

int ActivityStatusModel::defaultMaximumRowCount()
{
    return 10000;
}

int ActivityStatusModel::maximumRowCount() const
{
    return m_maximumRows;
}

void ActivityStatusModel::setMaximumRowCount(int rows)
{
    // With a limit of at least 1, the row appended after trim(1) fits.
    m_maximumRows = qMax(1, rows);
    trim(0);
}

void ActivityStatusModel::trim(int room)
{
    // The room is the number of rows about to be added. With 10000 rows, a limit of 10000 and room
    // 1 the excess is 1, so row 0 goes; lowering the limit to 9000 with room 0 drops the first
    // 1000.
    int const excess = rowCount() + room - m_maximumRows;
    if (excess > 0)
        removeRows(0, qMin(excess, rowCount()));
}

void ActivityStatusModel::appendStatus(ActivityStatus const &status)
{
    trim(1);
    auto *item = new QStandardItem;
    item->setEditable(false);
    // Set on the item itself, since the model's setData() refuses, and before appendRow(), so that
    // views told of the new row find it filled.
    item->setData(QVariant::fromValue(status), StatusRole);
    appendRow(item);
}

ActivityStatus ActivityStatusModel::status(int row) const
{
    QStandardItem const *const statusItem = item(row, 0);
    if (!statusItem)
        return ActivityStatus();
    return statusItem->data(StatusRole).value<ActivityStatus>();
}

QVariant ActivityStatusModel::data(QModelIndex const &index, int role) const
{
    // Without an item in column 0, status() would return a default report and the row would show
    // as a Success.
    if (!index.isValid() || index.parent().isValid() || !item(index.row(), 0))
        return QStandardItemModel::data(index, role);
    ActivityStatus const report = status(index.row());
    int const column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        if (column == 0)
            return report.timeStamp();
        if (column == 2)
            return report.description();
        break;
    case Qt::DecorationRole:
        if (column == 0)
            return report.timeStamp();
        if (column == 1) {
            int const type = report.type();
            return type >= 0 && type < 6 ? m_typeIcons[type] : QIcon();
        }
        break;
    case Qt::ToolTipRole:
        if (column == 0)
            return report.timeStamp();
        if (column == 1)
            return ActivityStatus::typeText(report.type());
        if (column == 2)
            return report.description();
        break;
    default:
        break;
    }
    return QStandardItemModel::data(index, role);
}

QVariant ActivityStatusModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    if (role == Qt::DisplayRole) {
        if (section == 0)
            return tr("Time");
        if (section == 2)
            return tr("Description");
    } else if (role == Qt::DecorationRole && section == 1) {
        return m_headerIcon;
    }
    return QVariant();
}

bool ActivityStatusModel::setData(QModelIndex const &, QVariant const &, int)
{
    return false;
}

bool ActivityStatusModel::setHeaderData(int, Qt::Orientation, QVariant const &, int)
{
    return false;
}

void ActivityStatusModel::clearActivity()
{
    // clear() takes the columns away too, so the three are set again; the row limit stays.
    clear();
    setColumnCount(3);
}

} // namespace Application

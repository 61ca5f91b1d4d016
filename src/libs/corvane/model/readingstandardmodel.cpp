/*
 * Carries a reading from one item list to another by drag and drop. On a drag, the model wraps the
 * shared pointer it finds in the user role of the first dragged index; on a drop, it takes the
 * pointer out again, settles a target row and hands both to updateDropItem(). That hook does
 * nothing here, so a drop changes a list only in a derived model that overrides it.
 */
#include "readingstandardmodel.h"

namespace Application {

ReadingMimeData::ReadingMimeData() = default;

ReadingMimeData::~ReadingMimeData() = default;

void ReadingMimeData::setReading(QSharedPointer<Meter::IReading> reading)
{
    m_reading = reading;
}

QSharedPointer<Meter::IReading> ReadingMimeData::reading() const
{
    return m_reading;
}

QString ReadingMimeData::mimeType()
{
    return QStringLiteral("application/x-qt-windows-mime;value=\"QModelIndex+Meter::IReadingPtr\"");
}

ReadingStandardModel::ReadingStandardModel(QObject *parent)
    : QStandardItemModel(parent)
{ }

ReadingStandardModel::~ReadingStandardModel() = default;

QStringList ReadingStandardModel::mimeTypes() const
{
    return QStringList { ReadingMimeData::mimeType() };
}

QMimeData *ReadingStandardModel::mimeData(QList<QModelIndex> const &indexes) const
{
    auto *data = new ReadingMimeData;
    Meter::IReadingPtr reading;
    if (!indexes.isEmpty()) {
        QModelIndex const &first = indexes.first();
        if (first.model())
            reading = first.model()->data(first, Qt::UserRole).value<Meter::IReadingPtr>();
    }
    // The format is entered without bytes, so that a view comparing formats with mimeTypes() takes
    // the drag; the reading travels beside it as a member.
    data->setData(ReadingMimeData::mimeType(), QByteArray());
    data->setReading(reading);
    return data;
}

bool ReadingStandardModel::dropMimeData(QMimeData const *data, Qt::DropAction action, int row,
                                        int column, QModelIndex const &parent)
{
    auto const *readingData = qobject_cast<ReadingMimeData const *>(data);
    if (!readingData)
        return false;
    if (action == Qt::IgnoreAction)
        return true;
    if (column > 0)
        return false;
    // Row -1 means a drop onto an item or empty space: onto item 3 gives row 3, onto the space
    // below five items gives 5.
    if (row == -1)
        row = parent.isValid() ? parent.row() : rowCount();
    updateDropItem(row, QVariant::fromValue<Meter::IReadingPtr>(readingData->reading()));
    return true;
}

Qt::DropActions ReadingStandardModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

void ReadingStandardModel::updateDropItem(int, QVariant const &) { }

} // namespace Application

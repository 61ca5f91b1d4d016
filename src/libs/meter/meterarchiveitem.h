#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>

namespace Meter {

// One item of a meter archive: an instrument image with what the archive
// and the user interfaces need to show, store and upload it.
class MeterArchiveItem
{
public:
    virtual ~MeterArchiveItem() = default;

    QString title;
    QString name;
    QString description;
    int state = -1;
    short index = 0;
    qint64 number = 0;
    QByteArray data;
    bool selected = false;
    QString comment;
    // The entry or file name without folder; its suffix names the kind.
    QString fileName;
};

// Marks an item that the archive may change.
class MeterArchiveItemEditor : public MeterArchiveItem
{
};

using MeterArchiveItemPtr = QSharedPointer<MeterArchiveItem>;

} // namespace Meter

Q_DECLARE_METATYPE(Meter::MeterArchiveItemPtr)

#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>

namespace Application {

// State bytes made of one QMap<QString, QVariant> in a data stream of
// version 12, as the loggers, the logging manager and the colour-filter
// library keep them.
QByteArray writeManagerStateMap(QMap<QString, QVariant> const &map);
// False, `map` untouched, for empty bytes and for bytes that are not one
// complete, sound map.
bool readManagerStateMap(QByteArray const &bytes, QMap<QString, QVariant> &map);

// A value as a 16-bit integer, 0 when it does not convert.
short toShort(QVariant const &value);
QVariant shortVariant(bool on);

} // namespace Application

// The headers from outside the project that nearly every source includes,
// compiled once per kind of target (see vistrel_use_precompiled_headers in
// cmake/Vistrel.cmake). Only headers that never change belong here: the
// project's own headers would make every edit rebuild everything. What a
// target may include depends on the Qt modules it links, which the *_LIB
// macros of those modules tell.
#include <QByteArray>
#include <QDateTime>
#include <QDebug>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QScopedPointer>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>

#if defined(QT_GUI_LIB)
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#endif

#if defined(QT_WIDGETS_LIB)
#include <QAbstractItemModel>
#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#endif

#if defined(QT_TESTLIB_LIB)
#include <QSignalSpy>
#include <QTest>
#endif

#pragma once

#include <QSharedPointer>

namespace Meter {
class IMeterArchive;
}

// A mix-in for classes that work on one current meter backup archive: it holds it as a shared
// pointer and calls archiveChanged() with false before the old one goes (still held
// during the call) and with true after a new non-null one arrived.
class ContainsMeterArchive
{
public:
    ContainsMeterArchive();
    virtual ~ContainsMeterArchive();

    virtual QSharedPointer<Meter::IMeterArchive> archive() const;
    virtual void setArchive(QSharedPointer<Meter::IMeterArchive> value);
    virtual void archiveChanged(bool taken);

private:
    QSharedPointer<Meter::IMeterArchive> m_held;
};

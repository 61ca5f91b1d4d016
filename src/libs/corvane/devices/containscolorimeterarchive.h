#pragma once

#include <QSharedPointer>

namespace Colorimeter {
class IColorimeterArchive;
}

// A mix-in for classes that work on one current colorimeter archive: it holds it as a shared
// pointer and calls archiveChanged() with false before the old one goes (still held
// during the call) and with true after a new non-null one arrived.
class ContainsColorimeterArchive
{
public:
    ContainsColorimeterArchive();
    virtual ~ContainsColorimeterArchive();

    virtual QSharedPointer<Colorimeter::IColorimeterArchive> archive() const;
    virtual void setArchive(QSharedPointer<Colorimeter::IColorimeterArchive> value);
    virtual void archiveChanged(bool taken);

private:
    QSharedPointer<Colorimeter::IColorimeterArchive> m_held;
};

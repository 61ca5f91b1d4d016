#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSharedPointer>

class QString;

namespace Meter {
class IMeterArchive;
}

namespace Application {

// A factory of meter backup archives by model. Declared with neutral
// answers; no registry keeps such factories yet.
class IMeterArchiveFactory : public QObject
{
    Q_OBJECT

public:
    explicit IMeterArchiveFactory(QObject *parent = nullptr);
    ~IMeterArchiveFactory() override;

    virtual QList<QByteArray> availableModels() const;
    virtual QSharedPointer<Meter::IMeterArchive> loadArchive(QString const &fileName);
    virtual bool saveArchive(QSharedPointer<Meter::IMeterArchive> archive, QString const &fileName);
};

} // namespace Application

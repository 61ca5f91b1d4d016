#pragma once

#include <meter/imeterfile.h>

#include <QObject>
#include <QScopedPointer>

namespace Tovani {

namespace Internal {
class KVMeaFilePrivate;
}

// A file of the maker's readings: a 16-byte header, then one slot per
// reading holding its 5120-byte measurement record.
class KVMeaFile : public QObject, public virtual Meter::IMeterFile
{
    Q_OBJECT
    Q_INTERFACES(Meter::IMeterFile)

public:
    explicit KVMeaFile(QString const &fileName);
    ~KVMeaFile() override;

    QString fileName() const override;
    void setFileName(QString const &fileName) override;
    bool load() override;
    bool save() override;
    QString errorString() const override;
    bool isEmpty() const override;
    QList<QSharedPointer<Meter::IReading>> readings() const override;
    void setReadings(QList<QSharedPointer<Meter::IReading>> const &readings) override;

private:
    QScopedPointer<Internal::KVMeaFilePrivate> d;
};

} // namespace Tovani

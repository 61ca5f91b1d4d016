#pragma once

#include <meter/imeterfile.h>

#include <QObject>

namespace Colorimeter {

namespace Internal {
class SpectrumFilePrivate;
}

// A file of spectral readings. It checks the preconditions of loading and
// saving; the content of such a file has no layout yet, so neither reads
// nor writes data.
class SpectrumFile : public QObject, public virtual Meter::IMeterFile
{
    Q_OBJECT
    Q_INTERFACES(Meter::IMeterFile)

public:
    explicit SpectrumFile(QString const &fileName = QString());
    ~SpectrumFile() override;

    QString fileName() const override;
    void setFileName(QString const &fileName) override;
    bool load() override;
    bool save() override;
    QString errorString() const override;
    bool isEmpty() const override;
    QList<QSharedPointer<Meter::IReading>> readings() const override;
    void setReadings(QList<QSharedPointer<Meter::IReading>> const &readings) override;

private:
    Internal::SpectrumFilePrivate *d;
};

} // namespace Colorimeter

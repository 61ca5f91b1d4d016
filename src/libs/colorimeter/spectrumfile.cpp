/*
 * Keeps a file name, a list of shared readings and the latest error text in a private object that
 * the public class creates and deletes. Loading and saving both clear the error text first and set
 * it again at the first precondition that fails, so it never carries over from an earlier attempt.
 * Neither touches the stored readings, which change only through setReadings().
 */
#include "spectrumfile.h"

#include <QCoreApplication>
#include <QFile>

namespace Colorimeter {
namespace Internal {

class SpectrumFilePrivate
{
public:
    QString fileName;
    QString errorString;
    QList<QSharedPointer<Meter::IReading>> readings;
};

} // namespace Internal

SpectrumFile::SpectrumFile(QString const &fileName)
    : QObject(nullptr)
    , d(new Internal::SpectrumFilePrivate)
{
    setFileName(fileName);
}

SpectrumFile::~SpectrumFile()
{
    delete d;
}

QString SpectrumFile::fileName() const
{
    return d->fileName;
}

void SpectrumFile::setFileName(QString const &fileName)
{
    d->fileName = fileName;
}

bool SpectrumFile::load()
{
    d->errorString.clear();
    if (d->fileName.isEmpty()) {
        d->errorString = QCoreApplication::translate("SpectrumFile", "The file name is empty.");
        return false;
    }
    QFile file(d->fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        d->errorString = file.errorString();
        return false;
    }
    file.close();
    return false;
}

bool SpectrumFile::save()
{
    d->errorString.clear();
    // The name is checked before the readings, so with both missing the message is about the name.
    if (d->fileName.isEmpty()) {
        d->errorString = QCoreApplication::translate("SpectrumFile", "The file name is empty.");
        return false;
    }
    if (d->readings.isEmpty()) {
        d->errorString = QCoreApplication::translate("SpectrumFile", "There is no data to save.");
        return false;
    }
    return false;
}

QString SpectrumFile::errorString() const
{
    return d->errorString;
}

bool SpectrumFile::isEmpty() const
{
    // Either part alone is enough: a name without readings already counts as not empty.
    return d->fileName.isEmpty() && d->readings.isEmpty();
}

QList<QSharedPointer<Meter::IReading>> SpectrumFile::readings() const
{
    return d->readings;
}

void SpectrumFile::setReadings(QList<QSharedPointer<Meter::IReading>> const &readings)
{
    if (&readings == &d->readings)
        return;
    d->readings = readings;
}

} // namespace Colorimeter

#pragma once

#include <spectrane/spectra/spectrum.h>

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>

class QDataStream;
class QIODevice;
class QVariant;

namespace Application {

class ColorFilter;
using ColorFilterPtr = QSharedPointer<ColorFilter>;
using ColorFilterList = QList<ColorFilterPtr>;

// An optical filter described by its spectral transmittance, the thickness
// at which that transmittance applies and a few texts. Filters are read from
// colour-filter text files (suffixes VAR, FIX, txt and TAR) and written back.
//
// The file layout: a name line, then start, end and step of the wavelength
// grid in nm and the thickness, then the values, any number per line, all
// separated by commas. Values of a "txt" file are transmittances of the
// thickness given, measured behind a surface reflection of 8 %: they are
// divided by 0.92 and taken to the power 1 / thickness.
class ColorFilter
{
public:
    ColorFilter();
    // A thickness not above 0 becomes 1; the reflectance factor is 1.
    ColorFilter(QString const &name, double thickness, Spectrane::Spectrum const &spectrum);
    ColorFilter(ColorFilter const &other);
    ColorFilter &operator=(ColorFilter const &other);
    virtual ~ColorFilter();

    bool operator==(ColorFilter const &other) const;
    bool operator!=(ColorFilter const &other) const;

    virtual bool isEmpty() const;
    virtual bool isValid() const;
    virtual ColorFilterPtr clone() const;
    virtual QDateTime timeStamp() const;
    virtual void setTimeStamp(QDateTime const &timeStamp);

    QString name() const;
    void setName(QString const &name);
    // The library keeps the absolute path of the file the filter came from.
    QString tag() const;
    void setTag(QString const &tag);
    QString notes() const;
    void setNotes(QString const &notes);
    double thickness() const;
    // Ignored unless above 0.
    void setThickness(double thickness);
    double reflectanceFactor() const;
    // Ignored unless above 0.
    void setReflectanceFactor(double factor);
    Spectrane::Spectrum spectrum() const;
    void setSpectrum(Spectrane::Spectrum const &spectrum);

    // Null when the file is refused: no grid, a grid that does not match the
    // number of values, text after the first line, a number that is not
    // finite. Reading takes memory and time in proportion to the file.
    // A path names a file a user chose: only a regular file of at most the
    // spectrum file's size is read; *reason says why another is refused.
    static ColorFilterPtr fromFile(QString const &path, QString *reason = nullptr);
    // The path gives the default name and the suffix. A device that is not
    // open is opened here and closed again.
    static ColorFilterPtr fromFile(QIODevice *device, QString const &path);
    static bool toFile(ColorFilterPtr const &filter, QString const &path);
    static bool toFile(ColorFilterPtr const &filter, QIODevice *device);

private:
    QString m_name;
    QString m_tag;
    QString m_notes;
    double m_thickness = 1.0;
    double m_reflectanceFactor = 1.0;
    Spectrane::Spectrum m_spectrum;
    QDateTime m_timeStamp;

    friend QVariant const &operator>>(QVariant const &variant, ColorFilter &filter);
};

QVariant &operator<<(QVariant &variant, ColorFilter const &filter);
QVariant const &operator>>(QVariant const &variant, ColorFilter &filter);
QDataStream &operator<<(QDataStream &stream, ColorFilter const &filter);
QDataStream &operator>>(QDataStream &stream, ColorFilter &filter);

} // namespace Application

Q_DECLARE_METATYPE(Application::ColorFilterPtr)
Q_DECLARE_METATYPE(Application::ColorFilterList)

#pragma once

#include <spectrane/spectra/spectrum.h>

#include <QMetaType>
#include <QSharedPointer>
#include <QString>

class QChar;
class QDataStream;
class QIODevice;
class QVariant;

namespace Spectrane {

// A named user colour-matching function: x-bar, y-bar and z-bar spectra that
// take the place of a built-in observer.
class ColorMatchingFunction
{
public:
    ColorMatchingFunction();
    ColorMatchingFunction(QString const &name, Spectrum const &x, Spectrum const &y,
                          Spectrum const &z);
    ColorMatchingFunction(ColorMatchingFunction const &other);
    ColorMatchingFunction &operator=(ColorMatchingFunction const &other);

    QString name() const;
    void setName(QString const &name);
    Spectrum X() const;
    Spectrum Y() const;
    Spectrum Z() const;

    bool isEmpty() const;
    bool isValid() const;

    bool operator==(ColorMatchingFunction const &other) const;
    bool operator!=(ColorMatchingFunction const &other) const;

    // Reads lines of "wavelength<sep>x<sep>y<sep>z" on a regular, rising grid;
    // any other line fails the whole file (*ok false, empty function).
    // A path names a file a user chose: only a regular file of at most the
    // spectrum file's size is read; *reason says why another is refused.
    static ColorMatchingFunction fromFile(QString const &path, QChar separator, bool *ok,
                                          QString *reason = nullptr);
    static ColorMatchingFunction fromFile(QIODevice *device, QString const &name, QChar separator,
                                          bool *ok);

private:
    friend void operator>>(QVariant const &variant, ColorMatchingFunction &cmf);

    QString m_name;
    Spectrum m_x;
    Spectrum m_y;
    Spectrum m_z;
};

using ColorMatchingFunctionPtr = QSharedPointer<ColorMatchingFunction>;

void operator<<(QVariant &variant, ColorMatchingFunction const &cmf);
void operator>>(QVariant const &variant, ColorMatchingFunction &cmf);
QDataStream &operator<<(QDataStream &stream, ColorMatchingFunction const &cmf);
QDataStream &operator>>(QDataStream &stream, ColorMatchingFunction &cmf);

} // namespace Spectrane

Q_DECLARE_METATYPE(Spectrane::ColorMatchingFunction)
Q_DECLARE_METATYPE(Spectrane::ColorMatchingFunctionPtr)

/*
 * Declares a copyable lamp record and the operators that carry it through QVariant and
 * QDataStream. The spectrum is held by pointer and handed out by value, so callers change it only
 * through setSpectrum(). The meta type declarations at the end let both the lamp and a shared
 * pointer to it travel inside a QVariant.
 */
#pragma once

#include <colorimeter/spectranetypes.h>

#include <QDateTime>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>

class QDataStream;
class QVariant;

namespace Colorimeter {

// A calibrated reference lamp: name, notes, the kind and spectrum of its
// calibration and the date by which it must be recalibrated.
class LampData
{
public:
    LampData();
    LampData(QString const &name, Spectrane::RadiometricType type,
             Spectrane::Spectrum const &spectrum);
    // Copying and assignment are written out because the compiler's own would copy the raw
    // spectrum pointer, and two lamps would then delete the same spectrum.
    LampData(LampData const &other);
    LampData &operator=(LampData const &other);
    virtual ~LampData();

    virtual bool isEmpty() const;
    virtual QSharedPointer<LampData> clone() const;
    virtual QDateTime calibrationDue() const;
    virtual void setCalibrationDue(QDateTime const &due);
    virtual bool hasCalibrationExpired() const;

    QString name() const;
    void setName(QString const &name);
    QString notes() const;
    void setNotes(QString const &notes);
    Spectrane::RadiometricType type() const;
    Spectrane::Spectrum spectrum() const;
    // Sets spectrum and type together.
    void setSpectrum(Spectrane::Spectrum const &spectrum, Spectrane::RadiometricType type);

    bool operator==(LampData const &other) const;
    bool operator!=(LampData const &other) const;

private:
    QString m_name;
    QString m_notes;
    Spectrane::RadiometricType m_type;
    // Owned by this lamp, allocated in each constructor and never null.
    Spectrane::Spectrum *m_spectrum;
    QDateTime m_calibrationDue;
};

QVariant &operator<<(QVariant &variant, LampData const &lamp);
QVariant const &operator>>(QVariant const &variant, LampData &lamp);
QDataStream &operator<<(QDataStream &stream, LampData const &lamp);
QDataStream &operator>>(QDataStream &stream, LampData &lamp);

using LampDataPtr = QSharedPointer<LampData>;

} // namespace Colorimeter

Q_DECLARE_METATYPE(Colorimeter::LampData)
Q_DECLARE_METATYPE(Colorimeter::LampDataPtr)

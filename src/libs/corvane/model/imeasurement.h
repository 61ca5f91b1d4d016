#pragma once

#include <core/iserializable.h>

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <memory>

namespace Application {

// The measurement type that produced a measurement. The kinds of the
// measurement types give the values; the two below belong to this library.
enum MeasurementTypeId : int {
    StandardMeasurementTypeId = 0,
    ProjectMeasurementTypeId = -1,
    MultipleMeasurementsTypeId = 100
};

class IMeasurement;
class Measurement;

using IMeasurementPtr = QSharedPointer<IMeasurement>;
// Signals carry this list under the short name "IMeasurementList".
using IMeasurementList = QList<IMeasurementPtr>;
using MeasurementPtr = QSharedPointer<Measurement>;
using MeasurementList = QList<MeasurementPtr>;

// What a user sees and edits about any measurement, whatever its readings:
// name, colour, description, voice note, visibility, export mark and the
// type that produced it.
class IMeasurement : public QObject, public virtual Core::ISerializable
{
    Q_OBJECT
    Q_INTERFACES(Core::ISerializable)

public:
    enum Attribute : unsigned char { Visible = 0x01, ExcludedFromExport = 0x02 };

    explicit IMeasurement(MeasurementTypeId type);
    ~IMeasurement() override;

    virtual MeasurementTypeId type() const;
    virtual bool isValid() const = 0;
    virtual bool isEmpty() const = 0;
    virtual QString name() const;
    virtual void setName(QString const &name);
    // The name prefix followed by the number, as setName(prefix + number)
    // would set it; the prefix is kept shared and the text made when asked
    // for: a long session names every measurement so.
    void setNumberedName(QString const &prefix, int number);
    virtual QColor color() const;
    virtual void setColor(QColor const &color);
    virtual bool markForExport() const;
    virtual void setMarkForExport(bool mark);
    virtual QByteArray voiceMemo() const;
    virtual bool hasVoiceMemo() const;
    virtual void setVoiceMemo(QByteArray const &memo);
    virtual QString description() const;
    // Emits nothing.
    virtual void setDescription(QString const &description);
    virtual bool isVisible() const;
    virtual void setVisible(bool visible);
    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;

    // Emits nothing.
    void setType(MeasurementTypeId type);

signals:
    void changed();

protected:
    // Emits changed() and announces the change to MeasurementChanges, where
    // the views and the recovery copy hear of it.
    void announceChange();

private:
    // The description and the voice memo, in a block made when either is
    // first set: a long session keeps every measurement and gives few of
    // them either.
    struct Notes;
    Notes &notes();

    // The name, or with m_numberedName its prefix, m_nameNumber following.
    QString m_name;
    QColor m_color;
    std::unique_ptr<Notes> m_notes;
    MeasurementTypeId m_type;
    int m_nameNumber = 0;
    unsigned char m_attributes = Visible;
    bool m_numberedName = false;
};

} // namespace Application

#define Application_IMeasurement_iid "tesmira.application.IMeasurement/1.0"

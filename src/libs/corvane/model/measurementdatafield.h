#pragma once

#include <corvane/model/imeasurement.h>

#include <QByteArray>
#include <QColor>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

class QWidget;

namespace Spectrane {
class ColorMatchingFunction;
class SpectralRange;
class Spectrum;
} // namespace Spectrane

namespace Application {

// The kind of value a field gives.
enum MeasurementDataFieldType : int {
    TextDataField = 0,
    NumericDataField = 1,
    DateTimeDataField = 3,
    PrecisionDataField = 4
};

// The presentation style a user chose for a field.
enum MeasurementDataFieldFormat : int {
    DefaultFormat = 0,
    DecimalNotationFormat = 1,
    ScientificNotationFormat = 2,
    StandardPrecisionFormat = 3,
    ExtendedPrecisionFormat = 4,
    DateTimeFormat = 10,
    TimeDateFormat = 11,
    DateFormat = 12,
    TimeFormat = 13
};

// One quantity taken from a measurement: a column of the measurement table,
// of an export, a value a data logger writes. The base keeps identity and
// presentation; subclasses compute the value.
class MeasurementDataField : public QObject
{
    Q_OBJECT

public:
    enum Attribute : unsigned char { Visible = 0x01, AutoShow = 0x02, ShowInMenu = 0x04 };

    MeasurementDataField(int id, QString const &name, QString const &headerText,
                         QString const &group, double factor, QString const &format,
                         bool showInMenu, bool autoShow, bool visible);
    MeasurementDataField();
    // Copies identity, texts and user state; not the colour-matching function.
    MeasurementDataField(MeasurementDataField const &other);
    ~MeasurementDataField() override;

    virtual MeasurementDataFieldType type() const;
    virtual bool supportsUserFormatting() const;
    // Whether its formatted texts are numbers, which the screen shows with
    // the decimal mark a user types: a numeric or precision field's.
    virtual bool showsNumbers() const;
    virtual bool hasNestedFields();
    virtual bool hasData(QSharedPointer<IMeasurement> measurement) const;
    virtual QVariant data(QSharedPointer<IMeasurement> measurement, bool formatted) const;
    virtual QVariant data(QSharedPointer<IMeasurement> measurement,
                          Spectrane::SpectralRange const &range, bool formatted) const;
    virtual QVariant data(QSharedPointer<IMeasurement> measurement, int index,
                          bool formatted) const;
    virtual QColor color(QSharedPointer<IMeasurement> measurement) const;
    virtual bool hasAdvancedSettings() const;
    virtual QWidget *advancedSettingsWidget();
    virtual bool supportsColorMatchingFunction() const;
    // Called when a holder changed the field's settings; does nothing here.
    virtual void settingsChanged();
    virtual QByteArray saveState() const;
    // False for empty or damaged bytes; then nothing changes.
    virtual bool restoreState(QByteArray const &bytes);

    int id() const { return m_id; }
    QString name() const { return m_name; }
    QString headerText() const { return m_headerText; }
    QString tooltipText() const { return m_tooltipText; }
    // A field with a tool tip of its own replaces the title it started with.
    void setTooltipText(QString const &text) { m_tooltipText = text; }
    QString group() const { return m_group; }
    double factor() const { return m_factor; }
    QString format() const { return m_format; }
    MeasurementDataFieldFormat formatStyle() const { return m_formatStyle; }
    QSharedPointer<Spectrane::ColorMatchingFunction> colorMatchingFunction() const;
    unsigned char attributes() const { return m_attributes; }

    bool isVisible() const;
    void setVisible(bool visible);
    bool autoShow() const;
    void setAutoShow(bool autoShow);
    bool showInMenu() const;
    void setShowInMenu(bool showInMenu);
    void setFormatStyle(MeasurementDataFieldFormat style);
    void setColorMatchingFunction(QSharedPointer<Spectrane::ColorMatchingFunction> const &function);
    // The measurement's spectrum for the range: its own with automatic range,
    // otherwise resampled by the range's method.
    QSharedPointer<Spectrane::Spectrum> spectrum(QSharedPointer<IMeasurement> measurement,
                                                 Spectrane::SpectralRange const &range) const;

signals:
    void visibleChanged();
    void selectedChanged();
    void formatChanged();

private:
    friend QVariant const &operator>>(QVariant const &variant, MeasurementDataField &field);
    void setAttribute(Attribute attribute, bool on);

    int m_id = 0;
    QString m_name;
    QString m_headerText;
    QString m_tooltipText;
    QString m_group;
    double m_factor = 1.0;
    QString m_format;
    MeasurementDataFieldFormat m_formatStyle = DefaultFormat;
    QSharedPointer<Spectrane::ColorMatchingFunction> m_colorMatchingFunction;
    unsigned char m_attributes = 0;
};

using MeasurementDataFieldPtr = QSharedPointer<MeasurementDataField>;

// A field's formatted value as the screen shows it: the numbers of a
// numeric field with the decimal mark a user types (the stored and exported
// texts keep their point); other values as they are.
QVariant shownFieldText(MeasurementDataField const &field, QVariant const &formatted);

QVariant &operator<<(QVariant &variant, MeasurementDataField const &field);
QVariant const &operator>>(QVariant const &variant, MeasurementDataField &field);

using DataFieldFormatter = QVariant (*)(QSharedPointer<IMeasurement>, bool, double, QString);
using SpectralDataFieldFormatter
    = QVariant (*)(QSharedPointer<IMeasurement>, Spectrane::SpectralRange const &, bool, double,
                   QString);

// A text value computed by the creator's formatter.
class MeasurementTextDataField : public MeasurementDataField
{
    Q_OBJECT

public:
    MeasurementTextDataField(DataFieldFormatter formatter, int id, QString const &name,
                             QString const &headerText, QString const &group, double factor,
                             QString const &format, bool showInMenu, bool autoShow, bool visible);
    MeasurementTextDataField(DataFieldFormatter formatter, int id, QString const &name,
                             QString const &headerText, QString const &group, bool showInMenu,
                             bool autoShow, bool visible);

    MeasurementDataFieldType type() const override;
    QVariant data(QSharedPointer<IMeasurement> measurement, bool formatted) const override;
    using MeasurementDataField::data;
    // A text column whose formatter writes a number (a chromaticity, a
    // colour temperature with its unit) shows it as the numeric fields do;
    // a name or a kind is shown as it stands.
    bool showsNumbers() const override;
    void setShowsNumbers(bool numbers);

private:
    DataFieldFormatter m_formatter;
    bool m_showsNumbers = false;
};

// A number computed by the creator's formatter.
class MeasurementNumericDataField : public MeasurementDataField
{
    Q_OBJECT

public:
    MeasurementNumericDataField(DataFieldFormatter formatter, int id, QString const &name,
                                QString const &headerText, QString const &group, double factor,
                                QString const &format, bool showInMenu, bool autoShow,
                                bool visible);
    MeasurementNumericDataField(DataFieldFormatter formatter, int id, QString const &name,
                                QString const &headerText, QString const &group, bool showInMenu,
                                bool autoShow, bool visible);

    MeasurementDataFieldType type() const override;
    QVariant data(QSharedPointer<IMeasurement> measurement, bool formatted) const override;
    using MeasurementDataField::data;

private:
    DataFieldFormatter m_formatter;
};

// A date and time computed by the creator's formatter; the user picks its
// style.
class MeasurementDateTimeDataField : public MeasurementDataField
{
    Q_OBJECT

public:
    MeasurementDateTimeDataField(DataFieldFormatter formatter, int id, QString const &name,
                                 QString const &headerText, QString const &group, double factor,
                                 QString const &format, bool showInMenu, bool autoShow,
                                 bool visible);
    MeasurementDateTimeDataField(DataFieldFormatter formatter, int id, QString const &name,
                                 QString const &headerText, QString const &group, bool showInMenu,
                                 bool autoShow, bool visible);

    MeasurementDataFieldType type() const override;
    bool supportsUserFormatting() const override;
    QVariant data(QSharedPointer<IMeasurement> measurement, bool formatted) const override;
    using MeasurementDataField::data;

private:
    DataFieldFormatter m_formatter;
};

// A value that depends on a spectral range, computed by the creator's
// formatter.
class SpectralMeasurementTextField : public MeasurementDataField
{
    Q_OBJECT

public:
    SpectralMeasurementTextField(SpectralDataFieldFormatter formatter, int id, QString const &name,
                                 QString const &headerText, QString const &group, double factor,
                                 QString const &format, bool showInMenu, bool autoShow,
                                 bool visible);
    SpectralMeasurementTextField(SpectralDataFieldFormatter formatter, int id, QString const &name,
                                 QString const &headerText, QString const &group, bool showInMenu,
                                 bool autoShow, bool visible);

    QVariant data(QSharedPointer<IMeasurement> measurement, Spectrane::SpectralRange const &range,
                  bool formatted) const override;
    using MeasurementDataField::data;

private:
    SpectralDataFieldFormatter m_formatter;
};

} // namespace Application

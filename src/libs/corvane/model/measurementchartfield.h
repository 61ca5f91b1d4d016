/*
 * Lets a chart treat its quantities alike: it can ask a field for a value and a time stamp per
 * measurement and follow visibleChanged to learn when to show or hide it. Fields are QObjects and
 * cannot be copied, so they are passed around by shared pointer, and the model keeps those
 * pointers in a list whose order is the row order. Only the attribute bits are saved and restored;
 * the name, factor and format come from the constructor.
 */
#pragma once

#include <corvane/model/imeasurement.h>

#include <QAbstractItemModel>
#include <QByteArray>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

namespace Application {

// A quantity a trend chart plots for each measurement over time.
class MeasurementChartField : public QObject
{
    Q_OBJECT

public:
    MeasurementChartField(int id, QString const &name, QString const &headerText, double factor,
                          QString const &format, bool visible);
    MeasurementChartField();
    ~MeasurementChartField() override;

    // The base answers false here and an invalid QVariant from data(); a subclass with something
    // to plot overrides them.
    virtual bool hasData(QSharedPointer<IMeasurement> measurement) const;
    virtual QVariant data(QSharedPointer<IMeasurement> measurement) const;
    // When the measurement was read: the presented reading's time stamp.
    virtual QVariant timeStamp(QSharedPointer<IMeasurement> measurement) const;
    virtual QByteArray saveState() const;
    // False for empty or damaged bytes; then nothing changes.
    virtual bool restoreState(QByteArray const &bytes);

    int id() const { return m_id; }
    QString name() const { return m_name; }
    QString headerText() const { return m_headerText; }
    double factor() const { return m_factor; }
    QString format() const { return m_format; }
    unsigned char attributes() const { return m_attributes; }

    bool isVisible() const;
    void setVisible(bool visible);

signals:
    void visibleChanged();

private:
    int m_id = 0;
    QString m_name;
    QString m_headerText;
    // Not applied by the base; the text field hands it to its formatter, which decides what to do
    // with it. The default of 1.0 is neutral for a multiplication.
    double m_factor = 1.0;
    QString m_format;
    // Bit 0 holds the visibility; setVisible leaves the other bits alone.
    unsigned char m_attributes = 0;
};

using MeasurementChartFieldPtr = QSharedPointer<MeasurementChartField>;
using ChartFieldFormatter = QVariant (*)(QSharedPointer<IMeasurement>, double);

QVariant &operator<<(QVariant &variant, MeasurementChartField const &field);
QVariant const &operator>>(QVariant const &variant, MeasurementChartField &field);

// A chart value computed by the creator's formatter.
class MeasurementTextChartField : public MeasurementChartField
{
    Q_OBJECT

public:
    MeasurementTextChartField(ChartFieldFormatter formatter, int id, QString const &name,
                              QString const &headerText, double factor, QString const &format,
                              bool visible);

    QVariant data(QSharedPointer<IMeasurement> measurement) const override;

private:
    // May be null, in which case data() returns an invalid QVariant.
    ChartFieldFormatter m_formatter;
};

// A flat, one-column list of chart fields to pick from.
class MeasurementChartFieldModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit MeasurementChartFieldModel(QObject *parent = nullptr);
    ~MeasurementChartFieldModel() override;

    QModelIndex index(int row, int column,
                      QModelIndex const &parent = QModelIndex()) const override;
    QModelIndex parent(QModelIndex const &child) const override;
    int rowCount(QModelIndex const &parent = QModelIndex()) const override;
    int columnCount(QModelIndex const &parent = QModelIndex()) const override;
    QVariant data(QModelIndex const &index, int role = Qt::DisplayRole) const override;

    // Returns a copy of the list, so changing it does not change the model; the fields in it are
    // shared.
    QList<MeasurementChartFieldPtr> fields();
    QList<MeasurementChartFieldPtr> chartFields() const;
    void addField(MeasurementChartFieldPtr field);
    void addFields(QList<MeasurementChartFieldPtr> fields);
    void removeField(MeasurementChartFieldPtr field);
    MeasurementChartFieldPtr fieldAtRow(int row) const;
    // Returns -1 for a null pointer or a field that is not in the list.
    int rowOfField(MeasurementChartFieldPtr field) const;
    void clear();

private:
    QList<MeasurementChartFieldPtr> m_fields;
};

} // namespace Application

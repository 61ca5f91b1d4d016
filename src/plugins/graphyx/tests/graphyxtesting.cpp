/*
 * Builds readings from given numbers, wraps them in measurements and reports which dialogs a test
 * raised. Peaks are taken from the same vectors that pixels() returns, so the two agree for each
 * data type. Dialogs are sorted into questions and messages by their Cancel button alone.
 */
#include "graphyxtesting.h"

#include <graphyx/measurementdataformatter.h>
#include <mensurix/standardmeasurement.h>

#include <corvane/model/measurement.h>

#include <QDateTime>

namespace GraphyxTesting {

PixelReading::PixelReading(QVector<int> light, QVector<int> dark, Spectrane::Tristimulus twoDegree,
                           Spectrane::Tristimulus tenDegree)
    : m_light(std::move(light))
    , m_dark(std::move(dark))
    , m_twoDegree(twoDegree)
    , m_tenDegree(tenDegree)
{ }

// Types other than 0, 1 and 2 give an empty vector.
QVector<int> PixelReading::pixels(Colorimeter::PixelDataType type) const
{
    switch (int(type)) {
    case 0:
        return m_light;
    case 1:
        return m_dark;
    case 2: {
        // The shorter vector sets the length, which keeps both at() calls in range: light {5, 6,
        // 7} and dark {1, 1} give {4, 5}.
        QVector<int> difference(qMin(m_light.size(), m_dark.size()));
        for (int i = 0; i < difference.size(); ++i)
            difference[i] = m_light.at(i) - m_dark.at(i);
        return difference;
    }
    }
    return {};
}

Spectrane::Tristimulus PixelReading::tristimulus(Spectrane::ColorMatchingFunctionType type) const
{
    if (type == Spectrane::CIE1931_2Degree)
        return m_twoDegree;
    if (type == Spectrane::CIE1964_10Degree)
        return m_tenDegree;
    return {};
}

// The function is ignored; the 2-degree values are returned for whichever one is passed.
Spectrane::Tristimulus
PixelReading::tristimulus(QSharedPointer<Spectrane::ColorMatchingFunction>) const
{
    return m_twoDegree;
}

// The first of equal maxima wins: {3, 9, 9} gives 9 at index 1. Without pixels the result is 0 and
// the index -1; index may be null.
int PixelReading::peakRawPixel(Colorimeter::PixelDataType type, int *index) const
{
    QVector<int> const values = pixels(type);
    int peak = 0;
    for (int i = 0; i < values.size(); ++i)
        if (i == 0 || values.at(i) > values.at(peak))
            peak = i;
    if (index)
        *index = values.isEmpty() ? -1 : peak;
    return values.isEmpty() ? 0 : values.at(peak);
}

// rampReading(3, 100, 10, 5) has light 100, 110, 120 and dark 5, 5, 5, hence a difference of 95,
// 105, 115.
QSharedPointer<PixelReading> rampReading(int length, int first, int step, int dark)
{
    QVector<int> light(length);
    for (int i = 0; i < length; ++i)
        light[i] = first + i * step;
    return QSharedPointer<PixelReading>::create(light, QVector<int>(length, dark));
}

Application::IMeasurementPtr standardMeasurement(QString const &name, Meter::IReadingPtr reading,
                                                 QColor const &color)
{
    auto m = QSharedPointer<Measurements::StandardMeasurement>::create(reading);
    m->setName(name);
    m->setColor(color);
    return m;
}

Application::IMeasurementPtr plainMeasurement(QString const &name, Meter::IReadingPtr reading,
                                              QColor const &color)
{
    auto m = QSharedPointer<Application::Measurement>::create();
    // A null reading leaves the measurement without readings instead of with a list holding a null
    // entry.
    if (reading)
        m->setReadings({ reading });
    m->setName(name);
    m->setColor(color);
    return m;
}

// The model is built from project, so project must stay declared before it.
Project::Project()
{
    model.setFields(
        { Application::MeasurementDataFieldPtr(new Application::MeasurementTextDataField(
            &Measurements::MeasurementDataFormatter::measurementName, 0, QStringLiteral("Name"),
            QStringLiteral("Name"), QStringLiteral("General"), false, false, true)) });
}

// Uses the same filter and order as questions(), so equal indexes refer to the same box.
QList<QMessageBox::Icon> ScriptedDialogs::questionIcons() const
{
    QList<QMessageBox::Icon> icons;
    for (TestSupport::MessageBoxAnswers::Asked const &asked : boxes.asked()) {
        if (asked.box.buttons & QMessageBox::Cancel)
            icons << asked.box.icon;
    }
    return icons;
}

QStringList ScriptedDialogs::shown(bool questions) const
{
    QStringList shown;
    for (TestSupport::MessageBoxAnswers::Asked const &asked : boxes.asked()) {
        // The cast reduces the button flags to a bool that can be compared with the wanted kind,
        // so each box lands in exactly one of the two lists.
        if (bool(asked.box.buttons & QMessageBox::Cancel) == questions)
            shown << asked.box.title + QLatin1Char('|') + asked.box.text;
    }
    return shown;
}

} // namespace GraphyxTesting

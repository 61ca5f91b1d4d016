#include "views13testing.h"

#include <colorimeter/readings.h>
#include <colorimeter/virtualcolorimeter.h>
#include <corvane/measurement.h>
#include <corvane/measurementdatafield.h>
#include <spectrane/spectrum.h>
#include <spectrane/tristimulus.h>

#include <QDir>

namespace Views13Testing {

namespace {

DialogAnswers *current = nullptr;

QString answerSave(QWidget *, QString const &, QString const &dir, QString const &)
{
    if (!current)
        return QString();
    current->fileDialogStarts.append(dir);
    // The user lets go of the keys while choosing the file.
    current->modifiers = Qt::NoModifier;
    return current->fileAnswers.isEmpty() ? QString() : current->fileAnswers.takeFirst();
}

QMessageBox::StandardButton answerQuestion(QWidget *, QString const &title, QString const &text)
{
    if (!current)
        return QMessageBox::Cancel;
    current->questions.append({ title, text });
    return current->questionAnswer;
}

void recordMessage(QWidget *, QMessageBox::Icon, QString const &title, QString const &text)
{
    if (current)
        current->messages.append({ title, text });
}

Qt::KeyboardModifiers heldModifiers()
{
    return current ? current->modifiers : Qt::NoModifier;
}

void recordEdit(QWidget *, Application::IMeasurementList const &measurements)
{
    if (current)
        current->edited.append(measurements);
}

QVariant nameOf(Application::IMeasurementPtr measurement, bool, double, QString)
{
    auto *plain = qobject_cast<Application::Measurement *>(measurement.data());
    return plain ? QVariant(plain->name()) : QVariant();
}

QVariant valueOf(Application::IMeasurementPtr measurement, bool formatted, double, QString)
{
    auto *plain = qobject_cast<Application::Measurement *>(measurement.data());
    if (!plain)
        return QVariant();
    double const value = plain->property("testValue").toDouble();
    return formatted ? QVariant(QString::number(value, 'f', 2)) : QVariant(value);
}

// A spectroradiometer's reading in a chosen radiometric mode.
class TypedSpectralReading : public Colorimeter::SpectroradiometerReading
{
public:
    TypedSpectralReading(Spectrane::Spectrum const &spectrum, int type)
        : m_spectrum(new Spectrane::Spectrum(spectrum))
        , m_type(type)
    { }
    QSharedPointer<Spectrane::Spectrum> spectrum() const override { return m_spectrum; }
    Spectrane::RadiometricType accessoryRadiometricMode() const override
    {
        return Spectrane::RadiometricType(m_type);
    }
    Spectrane::Tristimulus tristimulus(Spectrane::ColorMatchingFunctionType type) const override
    {
        return Spectrane::Tristimulus::fromSpectrum(*m_spectrum, type);
    }
    Spectrane::Tristimulus
    tristimulus(QSharedPointer<Spectrane::ColorMatchingFunction> cmf) const override
    {
        return Spectrane::Tristimulus::fromSpectrum(*m_spectrum, cmf);
    }
    int peakRawPixel(Colorimeter::PixelDataType, int *index) const override
    {
        if (index)
            *index = -1;
        return 0;
    }

private:
    QSharedPointer<Spectrane::Spectrum> m_spectrum;
    int m_type;
};

Application::IMeasurementPtr measurementWith(QString const &name, Meter::IReadingPtr reading)
{
    auto *measurement = new Application::Measurement;
    measurement->setName(name);
    measurement->setCount(1);
    measurement->setReadings({ reading });
    return Application::IMeasurementPtr(measurement);
}

} // namespace

Application::IMeasurementPtr kv900Measurement(double kelvin, QString const &name)
{
    Colorimeter::VirtualColorimeter meter;
    meter.setMeasurementDelay(0);
    meter.setMode(Colorimeter::VirtualColorimeter::Spectral);
    meter.setSpectralSimulationType(Colorimeter::BlackbodySimulation);
    meter.setCCT(kelvin);
    if (!meter.open() || !meter.measure())
        return {};
    Meter::IReadingPtr const reading = meter.reading();
    meter.close();
    return measurementWith(name, reading);
}

Application::IMeasurementPtr
spectralMeasurement(QString const &name, Spectrane::Spectrum const &spectrum, int radiometricType)
{
    if (radiometricType < 0)
        return measurementWith(name,
                               Meter::IReadingPtr(new Colorimeter::SpectralReading(
                                   spectrum, QDateTime::currentDateTime())));
    return measurementWith(name,
                           Meter::IReadingPtr(new TypedSpectralReading(spectrum, radiometricType)));
}

DialogAnswers::DialogAnswers()
    : m_saved(Pexaro::viewDialogs())
{
    current = this;
    Pexaro::viewDialogs().getSaveFileName = &answerSave;
    Pexaro::viewDialogs().askOkCancel = &answerQuestion;
    Pexaro::viewDialogs().showMessage = &recordMessage;
    Pexaro::viewDialogs().editMeasurements = &recordEdit;
    Pexaro::viewDialogs().keyboardModifiers = &heldModifiers;
}

DialogAnswers::~DialogAnswers()
{
    Pexaro::viewDialogs() = m_saved;
    current = nullptr;
}

SmallProject::SmallProject(QStringList const &names)
    : project(new Application::MeasurementProject)
{
    Application::IMeasurementList list;
    for (int i = 0; i < names.size(); ++i) {
        auto *measurement = new Application::Measurement;
        measurement->setName(names.at(i));
        measurement->setProperty("testValue", i + 0.123456);
        list.append(Application::IMeasurementPtr(measurement));
    }
    project->addMeasurements(list);
    model.reset(new Application::HierarchicalMeasurementsModel(project));
    model->setFields(
        { Application::MeasurementDataFieldPtr(new Application::MeasurementTextDataField(
              &nameOf, 1, QStringLiteral("Name"), QStringLiteral("Name"), QStringLiteral("Info"),
              true, false, true)),
          Application::MeasurementDataFieldPtr(new Application::MeasurementNumericDataField(
              &valueOf, 2, QStringLiteral("Value"), QStringLiteral("Value"), QStringLiteral("Info"),
              true, false, true)) });
}

SmallProject::SmallProject(Of const &given)
    : project(new Application::MeasurementProject)
{
    project->addMeasurements(given.measurements);
    model.reset(new Application::HierarchicalMeasurementsModel(project));
    model->setFields(
        { Application::MeasurementDataFieldPtr(new Application::MeasurementTextDataField(
              &nameOf, 1, QStringLiteral("Name"), QStringLiteral("Name"), QStringLiteral("Info"),
              true, false, true)),
          Application::MeasurementDataFieldPtr(new Application::MeasurementNumericDataField(
              &valueOf, 2, QStringLiteral("Value"), QStringLiteral("Value"), QStringLiteral("Info"),
              true, false, true)) });
}

SmallProject::~SmallProject() = default;

Application::IMeasurementPtr SmallProject::measurement(int row) const
{
    return project->measurements().value(row);
}

QString screenshotPath(QString const &name)
{
    // The test tree's root: five levels above this suite's build folder.
    QDir folder(QStringLiteral(TEST_BINARY_DIR "/../../../../.."));
    folder.mkpath(QStringLiteral("screenshots"));
    return QDir::cleanPath(folder.filePath(QStringLiteral("screenshots/") + name));
}

QList<QStringList> readRfc4180(QString const &text, QChar separator)
{
    QList<QStringList> lines;
    QStringList cells;
    QString cell;
    bool quoted = false;
    bool lineOpen = false;
    for (int i = 0; i < text.size(); ++i) {
        QChar const c = text.at(i);
        lineOpen = true;
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    cell += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell += c;
            }
        } else if (c == QLatin1Char('"') && cell.isEmpty()) {
            quoted = true;
        } else if (c == separator) {
            cells.append(cell);
            cell.clear();
        } else if (c == QLatin1Char('\n')) {
            cells.append(cell);
            lines.append(cells);
            cells.clear();
            cell.clear();
            lineOpen = false;
        } else {
            cell += c;
        }
    }
    if (lineOpen) {
        cells.append(cell);
        lines.append(cells);
    }
    return lines;
}

} // namespace Views13Testing

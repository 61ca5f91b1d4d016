#pragma once

// Helpers of the views12 suite's view tests: measurements with exact
// readings, captures from the fixture's KV-900 into a real workspace, and
// where renders go.

#include <corvane/imeasurement.h>
#include <meter/ireading.h>

#include <QColor>
#include <QImage>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <pexaro/views/viewdialogs.h>

namespace Spectrane {
class Spectrum;
class Tristimulus;
} // namespace Spectrane

namespace PexaroTesting {
class Fixture;
}

namespace Pexaro {
class ColorimeterWorkspace;
}

namespace ViewsTesting {

// A standard measurement of one 2-degree tristimulus reading.
Application::IMeasurementPtr tristimulusMeasurement(QString const &name,
                                                    Spectrane::Tristimulus const &value,
                                                    QColor const &color = Qt::red);
// A standard measurement of one spectral reading.
Application::IMeasurementPtr spectralMeasurement(QString const &name,
                                                 Spectrane::Spectrum const &spectrum,
                                                 QColor const &color = Qt::red);
// A 2-degree tristimulus reading.
Meter::IReadingPtr tristimulusReading(Spectrane::Tristimulus const &value);

// Adds the fixture's KV-900 and captures `count` readings into the
// workspace, one capture at a time.
bool captureFromKV900(PexaroTesting::Fixture &fixture, Pexaro::ColorimeterWorkspace &workspace,
                      int count);

// Answers the views' dialogs for its lifetime and records what they were
// asked.
class ViewDialogAnswers
{
public:
    ViewDialogAnswers();
    ~ViewDialogAnswers();

    // Save-file dialogs answer these, first to last; then they cancel.
    QStringList fileAnswers;
    QMessageBox::StandardButton questionAnswer = QMessageBox::Ok;
    QStringList questions;
    QStringList messages;
    QList<Application::IMeasurementList> edited;

private:
    Pexaro::ViewDialogs m_saved;
};

// <build>/screenshots/views12-<name>.png; false when it cannot be saved.
bool saveScreenshot(QImage const &image, QString const &name);
QString screenshotPath(QString const &name);

} // namespace ViewsTesting

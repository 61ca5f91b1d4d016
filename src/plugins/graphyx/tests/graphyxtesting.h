#pragma once

// What the graphyx cases share: a colorimeter reading with raw pixel
// vectors and tristimulus values of both observers, measurements of the
// measurement-types plug-in over it, a project with its model, and the
// library's dialogs answered from a script.

#include <colorimeter/readings.h>
#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurementproject.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <testsupport/filechooseranswers.h>
#include <testsupport/messageboxanswers.h>

#include <QColor>
#include <QMessageBox>
#include <QStringList>
#include <QVector>

namespace GraphyxTesting {

// A colorimeter reading with the given light and dark pixels (the
// difference is light minus dark where both exist) and the given 2- and
// 10-degree tristimulus values (empty ones for none).
class PixelReading : public Colorimeter::ColorimeterReading
{
    Q_OBJECT

public:
    PixelReading(QVector<int> light, QVector<int> dark,
                 Spectrane::Tristimulus twoDegree = Spectrane::Tristimulus(),
                 Spectrane::Tristimulus tenDegree = Spectrane::Tristimulus());

    QVector<int> pixels(Colorimeter::PixelDataType type) const override;
    Spectrane::Tristimulus tristimulus(Spectrane::ColorMatchingFunctionType type) const override;
    Spectrane::Tristimulus
    tristimulus(QSharedPointer<Spectrane::ColorMatchingFunction> function) const override;
    int peakRawPixel(Colorimeter::PixelDataType type, int *index) const override;

private:
    QVector<int> m_light;
    QVector<int> m_dark;
    Spectrane::Tristimulus m_twoDegree;
    Spectrane::Tristimulus m_tenDegree;
};

// Light pixels first, first + step, ...; dark pixels all `dark`.
QSharedPointer<PixelReading> rampReading(int length, int first, int step, int dark);

// The measurement-types plug-in's Standard measurement over a reading.
Application::IMeasurementPtr standardMeasurement(QString const &name, Meter::IReadingPtr reading,
                                                 QColor const &color = Qt::red);
// A plain Application::Measurement over a reading.
Application::IMeasurementPtr plainMeasurement(QString const &name, Meter::IReadingPtr reading,
                                              QColor const &color = Qt::blue);

// A project and the workspace's model over it, with one field (the
// name), as a workspace's model always has columns.
struct Project
{
    QSharedPointer<Application::MeasurementProject> project
        = QSharedPointer<Application::MeasurementProject>::create();
    Application::HierarchicalMeasurementsModel model { project };

    Project();

    void add(Application::IMeasurementPtr const &measurement)
    {
        project->addMeasurement(measurement);
    }
};

// The library's message boxes and file choosers answered from a script
// while an instance lives; the previous answers come back when it goes.
class ScriptedDialogs
{
public:
    // Answers of the next file choosers, in order.
    TestSupport::FileChooserAnswers files;
    // Answers of the next boxes, in order; a box with none set up gets its
    // default button (a question's OK).
    TestSupport::MessageBoxAnswers boxes { TestSupport::MessageBoxAnswers::DefaultButton,
                                           TestSupport::MessageBoxAnswers::ShowOpened };
    // What was asked (boxes with OK and Cancel) and shown (the others), as
    // "title|text".
    QStringList questions() const { return shown(true); }
    QList<QMessageBox::Icon> questionIcons() const;
    QStringList messages() const { return shown(false); }

private:
    QStringList shown(bool questions) const;
};

} // namespace GraphyxTesting

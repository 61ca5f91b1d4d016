#pragma once

// Helpers of the views13 suite: the views' dialogs answered and recorded,
// small measurement projects with exact values, and an RFC 4180 reader
// written independently of the export writer.

#include <pexaro/views/viewdialogs.h>

#include <corvane/hierarchicalmeasurementsmodel.h>
#include <corvane/measurementproject.h>

#include <QList>
#include <QMessageBox>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <memory>

namespace Spectrane {
class Spectrum;
}

namespace Views13Testing {

// Installs answering dialogs for its lifetime.
class DialogAnswers
{
public:
    DialogAnswers();
    ~DialogAnswers();

    struct Shown
    {
        QString title;
        QString text;
    };

    // Save-file dialogs answer these, first to last; then they cancel.
    QStringList fileAnswers;
    QStringList fileDialogStarts;
    // Question boxes answer this.
    QMessageBox::StandardButton questionAnswer = QMessageBox::Ok;
    QList<Shown> questions;
    QList<Shown> messages;
    QList<Application::IMeasurementList> edited;
    // The keys held until the next file dialog opens.
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;

private:
    Pexaro::ViewDialogs m_saved;
};

// A project of plain measurements named as given, and a model over it with
// two fields: "Name" (text) and "Value" (number, shown with two decimals,
// its unformatted value being the measurement's index + 0.123456).
struct SmallProject
{
    explicit SmallProject(QStringList const &names);
    // Over the given measurements, with the same two fields.
    struct Of
    {
        Application::IMeasurementList measurements;
    };
    explicit SmallProject(Of const &given);
    ~SmallProject();

    QSharedPointer<Application::MeasurementProject> project;
    std::unique_ptr<Application::HierarchicalMeasurementsModel> model;
    Application::IMeasurementPtr measurement(int row) const;
};

// A measurement read from the simulated KV-900 in its spectral mode: a
// blackbody spectrum at `kelvin`.
Application::IMeasurementPtr kv900Measurement(double kelvin, QString const &name);
// A measurement whose reading holds exactly `spectrum`, taken in the given
// radiometric mode (-1: a plain spectral reading with no mode).
Application::IMeasurementPtr spectralMeasurement(QString const &name,
                                                 Spectrane::Spectrum const &spectrum,
                                                 int radiometricType = -1);

// Where the suite's renders go: <build>/screenshots/<name>.
QString screenshotPath(QString const &name);

// Cells of RFC 4180 text, line by line.
QList<QStringList> readRfc4180(QString const &text, QChar separator);

} // namespace Views13Testing

#include "testing_views.h"

#include "pexarotesting.h"

#include <pexaro/colorimeterworkspace.h>
#include <pexaro/core/standardmeasurement.h>

#include <colorimeter/readings.h>
#include <corvane/activitymanager.h>
#include <corvane/iworkspacewidget.h>
#include <spectrane/spectrum.h>
#include <spectrane/tristimulus.h>

#include <QDateTime>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

namespace ViewsTesting {

Meter::IReadingPtr tristimulusReading(Spectrane::Tristimulus const &value)
{
    return QSharedPointer<Colorimeter::TristimulusReading>::create(
        value, Spectrane::CIE1931_2Degree, QDateTime::currentDateTimeUtc());
}

Application::IMeasurementPtr tristimulusMeasurement(QString const &name,
                                                    Spectrane::Tristimulus const &value,
                                                    QColor const &color)
{
    auto m = QSharedPointer<Pexaro::StandardMeasurement>::create(tristimulusReading(value));
    m->setName(name);
    m->setColor(color);
    return m;
}

Application::IMeasurementPtr
spectralMeasurement(QString const &name, Spectrane::Spectrum const &spectrum, QColor const &color)
{
    auto reading = QSharedPointer<Colorimeter::SpectralReading>::create(
        spectrum, QDateTime::currentDateTimeUtc());
    auto m = QSharedPointer<Pexaro::StandardMeasurement>::create(reading);
    m->setName(name);
    m->setColor(color);
    return m;
}

bool captureFromKV900(PexaroTesting::Fixture &fixture, Pexaro::ColorimeterWorkspace &workspace,
                      int count)
{
    if (!fixture.addKV900())
        return false;
    QSignalSpy added(&workspace, &Application::IWorkspaceWidget::measurementAdded);
    Application::ActivityManager *activities = fixture.application()->activityManager();
    for (int i = 0; i < count; ++i) {
        // One capture at a time: one started while the last is still
        // ending would be refused.
        if (!QTest::qWaitFor([&]() { return !activities->runningActivity(); }, 10000))
            return false;
        workspace.capture();
        if (!QTest::qWaitFor([&]() { return added.count() == i + 1; }, 10000))
            return false;
    }
    return QTest::qWaitFor([&]() { return !activities->runningActivity(); }, 10000);
}

namespace {

ViewDialogAnswers *answers = nullptr;

QString answerSave(QWidget *, QString const &, QString const &, QString const &)
{
    return answers && !answers->fileAnswers.isEmpty() ? answers->fileAnswers.takeFirst()
                                                      : QString();
}

QMessageBox::StandardButton answerQuestion(QWidget *, QString const &title, QString const &text)
{
    answers->questions << title + QLatin1Char('|') + text;
    return answers->questionAnswer;
}

void recordMessage(QWidget *, QMessageBox::Icon, QString const &, QString const &text)
{
    answers->messages << text;
}

void recordEdit(QWidget *, Application::IMeasurementList const &measurements)
{
    answers->edited << measurements;
}

} // namespace

ViewDialogAnswers::ViewDialogAnswers()
    : m_saved(Pexaro::viewDialogs())
{
    answers = this;
    Pexaro::viewDialogs().getSaveFileName = &answerSave;
    Pexaro::viewDialogs().askOkCancel = &answerQuestion;
    Pexaro::viewDialogs().showMessage = &recordMessage;
    Pexaro::viewDialogs().editMeasurements = &recordEdit;
}

ViewDialogAnswers::~ViewDialogAnswers()
{
    Pexaro::viewDialogs() = m_saved;
    answers = nullptr;
}

QString screenshotPath(QString const &name)
{
    // The test tree's root: five levels above this suite's build folder.
    QDir folder(QStringLiteral(TEST_BINARY_DIR "/../../../../.."));
    folder.mkpath(QStringLiteral("screenshots"));
    return QDir::cleanPath(folder.filePath(QStringLiteral("screenshots/views12-%1.png").arg(name)));
}

bool saveScreenshot(QImage const &image, QString const &name)
{
    return !image.isNull() && image.save(screenshotPath(name));
}

} // namespace ViewsTesting

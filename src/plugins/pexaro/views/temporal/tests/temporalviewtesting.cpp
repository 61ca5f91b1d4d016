/*
 * Small helpers for the view tests: one sets up a simulated meter for temporal readings, one
 * writes a file, and one returns the message that authenticating a file produces.
 */
#include "temporalviewtesting.h"

#include <pexarotesting.h>

#include <colorimeter/virtualcolorimeter.h>
#include <testsupport/messageboxanswers.h>

#include <QAction>
#include <QFile>

namespace ViewsTesting {

QSharedPointer<Meter::IMeter> addTemporalSineKV900(PexaroTesting::Fixture &fixture)
{
    QSharedPointer<Meter::IMeter> meter = fixture.addKV900();
    auto *kv = dynamic_cast<Colorimeter::VirtualColorimeter *>(meter.data());
    // The meter has already been added to the fixture here; an empty result only says that it
    // could not be configured.
    if (!kv)
        return {};
    kv->setTemporal(true);
    kv->setTemporalSimulationType(1);
    kv->setMeasurementDelay(0);
    return meter;
}

bool writeBytes(QString const &path, QByteArray const &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A partial write counts as a failure, as does the -1 that write() returns on an error.
    bool const whole = file.write(bytes) == bytes.size();
    file.close();
    return whole;
}

QString authenticationVerdict(PexaroTesting::Fixture &fixture, QString const &path)
{
    // The file answer must be queued before the trigger, since the command asks for it while
    // running.
    fixture.answerNextFile(path);
    fixture.command("Varnelle.Tools.AuthenticateFile")->trigger();
    // Told in a box, answered by the innermost answers (the fixture's, or
    // the test's own).
    TestSupport::MessageBoxAnswers const *boxes = TestSupport::MessageBoxAnswers::answering();
    // An empty string means that no box was shown.
    return boxes->count() == 0 ? QString() : boxes->last().box.text;
}

} // namespace ViewsTesting

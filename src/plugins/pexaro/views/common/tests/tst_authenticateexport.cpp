/*
 * Takes one CSV file through export, authentication as written, and authentication again after a
 * change on disk. Answers to file dialogs are queued before the call that asks for them, and the
 * messages collected add up over the whole test.
 */
#include "viewdialoganswers.h"

#include <pexarotesting.h>

#include <pexaro/core/workspace/colorimeterworkspace.h>
#include <pexaro/views/table/measurementsview.h>

#include <colorimeter/readings.h>
#include <corvane/model/measurementproject.h>
#include <spectrane/colorimetry/tristimulus.h>

#include <testsupport/testregistry.h>

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QTest>

using namespace Pexaro;

// The Data view's export in a real workspace, checked by the workspace's
// "Authenticate File..." command: the file as written validates, and a
// single changed byte fails it.
class TestAuthenticateExport : public QObject
{
    Q_OBJECT

private slots:
    void exportValidatesUntilChanged()
    {
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        auto *data = dynamic_cast<MeasurementsView *>(workspace.view(QStringLiteral("Data"), 0));
        QVERIFY(data);
        for (double Y : { 12.5, 80.25, 101.0 })
            workspace.addReading(Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                                     Y, Spectrane::CIE1931_2Degree, QDateTime::currentDateTime())),
                                 QString());
        QCOMPARE(workspace.project()->count(), 3);

        ViewsTesting::ViewDialogAnswers answers;
        // The "csv" suffix makes the separator a comma; another suffix would give tabs, and the
        // header check below would fail.
        QString const path = fixture.path(QStringLiteral("workspace.csv"));
        answers.files.answerNext(path);
        data->exportData();
        // A failed export would tell the user in a message box, so no message means the file was
        // written.
        QVERIFY(answers.messages().isEmpty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        // Fields as rows, the newest measurement first.
        QVERIFY2(bytes.startsWith(",M3,M2,M1\n"), bytes.constData());

        fixture.answerNextFile(path);
        fixture.command("Varnelle.Tools.AuthenticateFile")->trigger();
        QCOMPARE(answers.messages().size(), 1);
        QCOMPARE(answers.messages().last().text, QStringLiteral("Validation succeeded"));

        // In ",M3,M2,M1" the match starts at index 3, so index 5, the digit 2, becomes 7: the
        // length stays the same and only the content differs.
        bytes[bytes.indexOf(",M2,") + 2] = '7';
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing flushes the buffered bytes, so the command reads the changed file.
        file.close();
        fixture.answerNextFile(path);
        fixture.command("Varnelle.Tools.AuthenticateFile")->trigger();
        // The count shows that a second message came, so last() is not the earlier one.
        QCOMPARE(answers.messages().size(), 2);
        QCOMPARE(answers.messages().last().text, QStringLiteral("Validation failed"));
    }
};

VISTREL_TEST(TestAuthenticateExport)
#include "tst_authenticateexport.moc"

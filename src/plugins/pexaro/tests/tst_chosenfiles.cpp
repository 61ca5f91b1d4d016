// The files a user chooses in the measuring program's workspace: a
// workspace archive to open or import, a spectral file to import, a signed
// export to authenticate with its public key, and a colour-matching
// function. A pipe, a folder, a file larger than its kind or one its owner
// may not read is refused at once, and the user is told why.
#include "pexarotesting.h"

#include <pexaro/core/colorimeterworkspace.h>
#include <pexaro/core/colormatchingfunctionproperty.h>
#include <pexaro/core/zipdataserializer.h>

#include <spectrane/spectra/spectrum.h>
#include <testsupport/specialfiles.h>
#include <testsupport/testregistry.h>

#include <QAction>
#include <QFile>
#include <QSettings>
#include <QTest>

using namespace Pexaro;

class TestChosenFiles : public QObject
{
    Q_OBJECT

    Testing::SpecialFiles m_special;

private slots:
    void initTestCase() { PexaroTesting::initializePlugin(); }

    void specialFilesAreRefusedAtOnce_data()
    {
        Testing::SpecialFiles::addReaderRows({ "open workspace", "import readings",
                                               "import spectrum", "authenticate export",
                                               "public key", "colour-matching function" });
    }
    void specialFilesAreRefusedAtOnce()
    {
        QFETCH(QString, reader);
        QFETCH(QString, kind);
        if (kind == QLatin1String("unreadable") && !Testing::SpecialFiles::permissionsApply())
            QSKIP("Running as root, which reads every file whatever its permissions say.");
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        // The limits of the kinds: an archive, a spectral text, a signed
        // export of 64 MB, a key of 64 KB.
        qint64 limit = Spectrane::Spectrum::maximumFileSize();
        QString name = QStringLiteral("chosen.csv");
        if (reader.contains(QLatin1String("workspace"))
            || reader == QLatin1String("import readings")) {
            limit = ZipDataSerializer::maximumArchiveSize();
            name = QStringLiteral("chosen.pexa");
        } else if (reader == QLatin1String("authenticate export")) {
            limit = qint64(64) * 1024 * 1024;
        } else if (reader == QLatin1String("public key")) {
            limit = 64 * 1024;
            name = QStringLiteral("rsapub.pem");
        }
        QString const path = m_special.make(kind, name, limit);

        Testing::FifoRescue rescue(path);
        QString told;
        if (reader == QLatin1String("open workspace")) {
            QVERIFY(!workspace.open(path, &told, false));
        } else if (reader == QLatin1String("import readings")) {
            fixture.answerNextFile(path, QStringLiteral("Readings (*.pexa)"));
            fixture.command("Varnelle.File.Import")->trigger();
            // Read beside the window.
            QTRY_VERIFY_WITH_TIMEOUT(!workspace.isFileJobRunning(), 10000);
        } else if (reader == QLatin1String("import spectrum")) {
            fixture.answerNextFile(path, QStringLiteral("Spectral Text Files (*.csv *.txt)"));
            fixture.command("Varnelle.File.Import")->trigger();
        } else if (reader == QLatin1String("authenticate export")) {
            fixture.answerNextFile(path);
            fixture.command("Varnelle.Tools.AuthenticateFile")->trigger();
        } else if (reader == QLatin1String("public key")) {
            QString const exported = fixture.path(QStringLiteral("export.csv"));
            QFile out(exported);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("x,y\n0.3127,0.3290\n");
            out.close();
            QSettings().setValue(QStringLiteral("Signing/PublicKeyFile"), path);
            fixture.answerNextFile(exported);
            fixture.command("Varnelle.Tools.AuthenticateFile")->trigger();
        } else {
            ColorMatchingFunctionProperty property(fixture.application());
            QVERIFY(!property.loadCMFFromFile(path));
            QVERIFY(!property.colorMatchingfunction());
        }
        QVERIFY(!rescue.rescued());
        // A reader that waited on the special file would have been freed by
        // the rescue; the time only bounds a refusal that waited otherwise
        // (a loaded machine can take more than a second to refuse).
        QVERIFY2(rescue.elapsed() < 10000, qPrintable(QString::number(rescue.elapsed())));
        if (told.isEmpty()) {
            QCOMPARE(fixture.dialogs().messages.size(), 1);
            told = fixture.dialogs().messages.first().text;
        }
        QVERIFY2(told.contains(Testing::SpecialFiles::expectedWord(kind), Qt::CaseInsensitive),
                 qPrintable(told));
        QVERIFY(!told.trimmed().endsWith(QLatin1Char(':')));
    }
};

VISTREL_TEST(TestChosenFiles)
#include "tst_chosenfiles.moc"

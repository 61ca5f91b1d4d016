#include "pexarotesting.h"

#include <pexaro/core/colorimeterworkspace.h>

#include <crypt/keyfiles.h>
#include <crypt/security.h>

#include <testsupport/testregistry.h>

#include <QAction>
#include <QFile>
#include <QSettings>
#include <QTest>

using namespace Pexaro;

namespace {

QString const begin = QStringLiteral("-----BEGIN SIGNATURE-----");
QString const end = QStringLiteral("-----END SIGNATURE-----");

QString signedExport(QString const &text = QStringLiteral("Name,x,y\nM1,0.3127,0.3290\nM2,0.6400,"
                                                          "0.3300\n"))
{
    return Crypt::Security::secureMessage(Crypt::KeyFiles::privateKey(), text, begin, end,
                                          Crypt::Security::SignatureMode);
}

} // namespace

// Checking a signed export against the public key of the setting
// "Signing/PublicKeyFile".
class TestAuthentication : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PexaroTesting::initializePlugin(); }

    void verdicts_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("untouched") << QByteArray("untouched") << "Validation succeeded";
        QTest::newRow("CRLF line ends") << QByteArray("crlf") << "Validation succeeded";
        // A carriage return of its own in a cell (a name typed with one) is
        // signed with the text: it stays, as LF or as CRLF line ends.
        QTest::newRow("a cell's own CR") << QByteArray("cellcr") << "Validation succeeded";
        QTest::newRow("a cell's own CR, CRLF line ends")
            << QByteArray("cellcrlf") << "Validation succeeded";
        QTest::newRow("one byte changed") << QByteArray("changed") << "Validation failed";
        QTest::newRow("no block") << QByteArray("noblock") << "Validation failed";
        QTest::newRow("two blocks") << QByteArray("twoblocks") << "Validation failed";
        QTest::newRow("wrong key") << QByteArray("wrongkey") << "Validation failed";
        QTest::newRow("key unreadable") << QByteArray("nokey") << "Validation failed";
    }

    void verdicts()
    {
        QFETCH(QByteArray, kind);
        QFETCH(QString, message);
        PexaroTesting::Fixture fixture;
        bool const cellCR = kind.startsWith("cellcr");
        QString const signedText = cellCR
            ? signedExport(QStringLiteral("Name,x,y\n\"M1\rlamp\",0.3127,0.3290\n"))
            : signedExport();
        QVERIFY(!signedText.isEmpty());
        QByteArray bytes = signedText.toUtf8();
        if (kind == "crlf" || kind == "cellcrlf")
            bytes.replace("\n", "\r\n");
        else if (kind == "changed")
            bytes.replace("0.3290", "0.3291");
        else if (kind == "noblock")
            bytes = bytes.left(bytes.indexOf("-----BEGIN"));
        else if (kind == "twoblocks")
            bytes += bytes.mid(bytes.indexOf("-----BEGIN"));
        if (kind == "wrongkey")
            QSettings().setValue(
                QStringLiteral("Signing/PublicKeyFile"),
                QStringLiteral(TEST_SOURCE_DIR "/../../../platform/crypt/tests/otherpub.pem"));
        if (kind == "nokey")
            QSettings().setValue(QStringLiteral("Signing/PublicKeyFile"),
                                 fixture.path("missing.pem"));
        QString const file = kind == "untouched"
            ? QStringLiteral(TEST_BINARY_DIR "/signed-export.csv")
            : fixture.path("export.csv");
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();

        ColorimeterWorkspace workspace(fixture.application());
        fixture.answerNextFile(file);
        fixture.command("Varnelle.Tools.AuthenticateFile")->trigger();
        QCOMPARE(fixture.fileChoosers().count(), 1);
        QCOMPARE(fixture.fileChoosers().last().request.caption, QStringLiteral("Export File"));
        QCOMPARE(fixture.fileChoosers().last().request.filter,
                 QStringLiteral("Comma Separated Values (*.csv);;Tab Seperated Text (*.txt)"));
        QCOMPARE(fixture.dialogs().messages.size(), 1);
        PexaroTesting::DialogLog::Message const shown = fixture.dialogs().messages.first();
        QCOMPARE(shown.title, QStringLiteral("Authenticate"));
        QCOMPARE(shown.icon, QMessageBox::Critical);
        QVERIFY2(shown.text.startsWith(message), qPrintable(shown.text));
        if (kind == "nokey")
            QVERIFY(shown.text.contains(QStringLiteral("Signing/PublicKeyFile")));
    }

    void cancelShowsNothing()
    {
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        fixture.fileChoosers().cancelNext();
        workspace.authenticateExportFile();
        QCOMPARE(fixture.fileChoosers().count(), 1);
        QVERIFY(fixture.dialogs().messages.isEmpty());
    }
};

VISTREL_TEST(TestAuthentication)
#include "tst_authentication.moc"

#include "pexarotesting.h"

#include <pexaro/core/colorimeterworkspace.h>
#include <pexaro/views/common/signedexport.h>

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

// What the workspace's Authenticate command tells of a file holding the
// bytes; empty when it shows no one message.
QString verdict(PexaroTesting::Fixture &fixture, QString const &path, QByteArray const &bytes)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return QString();
    out.close();
    int const before = fixture.dialogs().messages.size();
    fixture.answerNextFile(path);
    fixture.command("Varnelle.Tools.AuthenticateFile")->trigger();
    if (fixture.dialogs().messages.size() != before + 1)
        return QString();
    return fixture.dialogs().messages.last().text;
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

    void cellLineBreaks_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("crlf");
        struct Cell
        {
            char const *name;
            char const *text;
        };
        for (Cell const &each :
             { Cell { "CR LF", "a\r\nb" }, Cell { "CR", "a\rb" }, Cell { "LF", "a\nb" } }) {
            QString const cell = QString::fromLatin1(each.text);
            QTest::newRow(qPrintable(QStringLiteral("a cell's %1, LF line ends").arg(each.name)))
                << cell << false;
            QTest::newRow(qPrintable(QStringLiteral("a cell's %1, CR LF line ends").arg(each.name)))
                << cell << true;
        }
    }

    // An export whose cell holds a line break of its own (a measurement
    // name typed or pasted with one), written by the exporters' writer,
    // verifies as written and as saved where lines end in CR LF (every line
    // feed written as the pair); one letter of the cell changed, it fails.
    void cellLineBreaks()
    {
        QFETCH(QString, cell);
        QFETCH(bool, crlf);
        PexaroTesting::Fixture fixture;
        using Pexaro::Internal::SignedExport;
        QLatin1Char const comma(',');
        QString const text = QStringLiteral("Name,x,y\n") + SignedExport::cell(cell, comma)
            + QStringLiteral(",0.3127,0.3290\n");
        QString const path = fixture.path(QStringLiteral("export.csv"));
        QString error;
        QVERIFY2(SignedExport::write(path, text, SignedExport::SignEmptyText, &error),
                 qPrintable(error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray written = file.readAll();
        file.close();
        // The cell stands in the file quoted, its line break as typed.
        QByteArray const quoted = '"' + cell.toUtf8() + '"';
        QVERIFY2(written.startsWith("Name,x,y\n" + quoted + ",0.3127,0.3290\n"),
                 written.constData());
        if (crlf)
            written.replace("\n", "\r\n");

        ColorimeterWorkspace workspace(fixture.application());
        QCOMPARE(verdict(fixture, path, written), QStringLiteral("Validation succeeded"));
        QByteArray changed = written;
        int const letter = changed.indexOf('"') + 1;
        QCOMPARE(changed.at(letter), 'a');
        changed[letter] = 'c';
        QCOMPARE(verdict(fixture, path, changed), QStringLiteral("Validation failed"));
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

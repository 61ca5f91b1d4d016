#include "rfc4180.h"
#include "viewdialoganswers.h"

#include <pexarotesting.h>

#include <pexaro/views/common/signedexport.h>

#include <crypt/keyfiles.h>
#include <crypt/security.h>

#include <testsupport/filesizelimit.h>
#include <testsupport/testregistry.h>

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTest>

using Pexaro::Internal::SignedExport;
using namespace ViewsTesting;

namespace {

QString readFile(QString const &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

bool authentic(QString const &text)
{
    return Crypt::Security::authenticateMessage(Crypt::KeyFiles::publicKey(), text,
                                                SignedExport::beginMarker, SignedExport::endMarker);
}

// The part of a signed file before its signature block.
QString tablePart(QString const &text)
{
    return text.left(text.indexOf(SignedExport::beginMarker));
}

} // namespace

// The signed export every exporting view runs: separator by file name,
// quoting, signing and writing, and what the user sees when it fails.
class TestSignedExport : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture.reset(new PexaroTesting::Fixture); }
    void cleanup() { m_fixture.reset(); }

    void separatorFollowsSuffix_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("written");
        QTest::newRow("results.csv") << "results.csv"
                                     << ","
                                     << "results.csv";
        QTest::newRow("run.final.csv") << "run.final.csv"
                                       << ","
                                       << "run.final.csv";
        QTest::newRow("results.CSV") << "results.CSV"
                                     << "\t"
                                     << "results.CSV";
        QTest::newRow("results.txt") << "results.txt"
                                     << "\t"
                                     << "results.txt";
        // A name typed without a suffix gets the first kind's, CSV, so that
        // the file is listed under the export filters again.
        QTest::newRow("results") << "results"
                                 << ","
                                 << "results.csv";
        QTest::newRow("archive.csv.txt") << "archive.csv.txt"
                                         << "\t"
                                         << "archive.csv.txt";
    }

    void separatorFollowsSuffix()
    {
        QFETCH(QString, name);
        QFETCH(QString, separator);
        QFETCH(QString, written);
        QCOMPARE(QString(SignedExport::separatorFor(written)), separator);

        // The exported text is built for that separator.
        ViewDialogAnswers dialogs;
        dialogs.files.answerNext(m_fixture->path(name));
        QString used;
        QVERIFY(SignedExport::run(
            nullptr,
            [&used](QLatin1Char s) {
                used = QChar(s);
                return QStringLiteral("a%1b\n").arg(QChar(s));
            },
            SignedExport::SignEmptyText));
        QCOMPARE(used, separator);
        QVERIFY(
            readFile(m_fixture->path(written)).startsWith(QStringLiteral("a") + separator + "b\n"));
    }

    void cellsAreQuotedAndDefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("cell");
        QTest::newRow("plain") << "M1"
                               << ","
                               << "M1";
        QTest::newRow("number") << "0.31"
                                << ","
                                << "0.31";
        QTest::newRow("negative number") << "-0.5"
                                         << ","
                                         << "-0.5";
        QTest::newRow("exponent") << "+1.5e-03"
                                  << ","
                                  << "+1.5e-03";
        QTest::newRow("comma, comma separated") << "a,b"
                                                << ","
                                                << "\"a,b\"";
        QTest::newRow("comma, tab separated") << "a,b"
                                              << "\t"
                                              << "a,b";
        QTest::newRow("tab, tab separated") << "a\tb"
                                            << "\t"
                                            << "\"a\tb\"";
        QTest::newRow("quote") << "12\" panel"
                               << ","
                               << "\"12\"\" panel\"";
        QTest::newRow("line feed") << "two\nlines"
                                   << "\t"
                                   << "\"two\nlines\"";
        QTest::newRow("carriage return") << "a\rb"
                                         << ","
                                         << "\"a\rb\"";
        QTest::newRow("formula =") << "=SUM(A1:A9)"
                                   << "\t"
                                   << "'=SUM(A1:A9)";
        QTest::newRow("formula +") << "+cmd|' /C calc'!A0"
                                   << "\t"
                                   << "'+cmd|' /C calc'!A0";
        QTest::newRow("formula -") << "-1+1"
                                   << "\t"
                                   << "'-1+1";
        QTest::newRow("formula @") << "@SUM(1)"
                                   << "\t"
                                   << "'@SUM(1)";
        QTest::newRow("formula with comma") << "=1,2"
                                            << ","
                                            << "\"'=1,2\"";
        QTest::newRow("empty") << ""
                               << ","
                               << "";
    }

    void cellsAreQuotedAndDefused()
    {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QFETCH(QString, cell);
        QLatin1Char const s(separator.at(0).toLatin1());
        QCOMPARE(SignedExport::cell(text, s), cell);
        // An independent reader gives the cell back between two others.
        QString const line = QStringLiteral("x") + s + SignedExport::cell(text, s) + s + "y\n";
        QList<QStringList> const read = readRfc4180(line, s);
        QCOMPARE(read.size(), 1);
        QString expected = text;
        if (cell.startsWith(QLatin1Char('\'')) || cell.startsWith(QLatin1String("\"'")))
            expected.prepend(QLatin1Char('\''));
        QCOMPARE(read.first(), QStringList({ "x", expected, "y" }));
    }

    void numbersAreNotDefused()
    {
        QCOMPARE(SignedExport::cell(QVariant(-0.25), QLatin1Char(',')), QStringLiteral("-0.25"));
        QCOMPARE(SignedExport::cell(QVariant(-3), QLatin1Char(',')), QStringLiteral("-3"));
        QCOMPARE(SignedExport::cell(QVariant(QStringLiteral("-x")), QLatin1Char(',')),
                 QStringLiteral("'-x"));
        QCOMPARE(SignedExport::cell(QVariant(), QLatin1Char(',')), QString());
    }

    void exportIsSignedAndAuthenticates()
    {
        ViewDialogAnswers dialogs;
        QString const path = m_fixture->path(QStringLiteral("results.csv"));
        dialogs.files.answerNext(path);
        QString const table = QStringLiteral(",M1,M2\nx,0.31,0.32\ny,0.33,0.34\n");
        QVERIFY(SignedExport::run(
            nullptr, [&](QLatin1Char) { return table; }, SignedExport::SignEmptyText));
        QVERIFY(dialogs.messages().isEmpty());

        QString const text = readFile(path);
        QCOMPARE(tablePart(text), table);
        QVERIFY(text.contains(SignedExport::endMarker));
        QVERIFY(authentic(text));

        // One changed character of the table fails the check.
        QString changed = text;
        changed[table.indexOf(QLatin1String("0.33"))] = QLatin1Char('1');
        QVERIFY(!authentic(changed));

        // The next dialog starts at the file just written.
        QCOMPARE(QSettings().value(SignedExport::defaultPathKey).toString(),
                 QFileInfo(path).absoluteFilePath());
        dialogs.files.cancelNext();
        QVERIFY(!SignedExport::run(
            nullptr, [&](QLatin1Char) { return table; }, SignedExport::SignEmptyText));
        QCOMPARE(dialogs.fileDialogStarts().last(), QFileInfo(path).absoluteFilePath());
    }

    void cancelledDialogWritesNothing()
    {
        ViewDialogAnswers dialogs;
        dialogs.files.cancelNext();
        QSettings().remove(SignedExport::defaultPathKey);
        bool built = false;
        QVERIFY(!SignedExport::run(
            nullptr,
            [&](QLatin1Char) {
                built = true;
                return QString();
            },
            SignedExport::SignEmptyText));
        QVERIFY(!built);
        QCOMPARE(dialogs.fileDialogStarts().size(), 1);
        QVERIFY(!dialogs.fileDialogStarts().first().isEmpty());
        QVERIFY(!QSettings().contains(SignedExport::defaultPathKey));
        QVERIFY(dialogs.messages().isEmpty());
    }

    void emptyText()
    {
        ViewDialogAnswers dialogs;
        QString const signedPath = m_fixture->path(QStringLiteral("empty.csv"));
        QString const plainPath = m_fixture->path(QStringLiteral("empty.txt"));
        dialogs.files.answerNext(signedPath);
        dialogs.files.answerNext(plainPath);
        QVERIFY(SignedExport::run(
            nullptr, [](QLatin1Char) { return QString(); }, SignedExport::SignEmptyText));
        QVERIFY(SignedExport::run(
            nullptr, [](QLatin1Char) { return QString(); }, SignedExport::LeaveEmptyTextUnsigned));
        QString const signedText = readFile(signedPath);
        QVERIFY(signedText.contains(SignedExport::beginMarker));
        QVERIFY(authentic(signedText));
        QVERIFY(QFileInfo::exists(plainPath));
        QCOMPARE(QFileInfo(plainPath).size(), 0);
    }

    // A key that cannot be had fails the export: the user is told and an
    // earlier export of the same name stays as it was.
    void unusableKeyWritesNothing_data()
    {
        QTest::addColumn<QByteArray>("keyText");
        QTest::newRow("missing key file") << QByteArray();
        QTest::newRow("not a key") << QByteArray("-----BEGIN PRIVATE KEY-----\nnonsense\n");
    }

    void unusableKeyWritesNothing()
    {
        QFETCH(QByteArray, keyText);
        ViewDialogAnswers dialogs;
        QString const path = m_fixture->path(QStringLiteral("kept.csv"));
        {
            QFile earlier(path);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier export\n");
        }
        QString const keyPath = m_fixture->path(QStringLiteral("key.pem"));
        if (!keyText.isEmpty()) {
            QFile key(keyPath);
            QVERIFY(key.open(QIODevice::WriteOnly));
            key.write(keyText);
        }
        QSettings().setValue(QStringLiteral("Signing/PrivateKeyFile"), keyPath);

        dialogs.files.answerNext(path);
        QVERIFY(!SignedExport::run(
            nullptr, [](QLatin1Char) { return QStringLiteral("a,b\n"); },
            SignedExport::SignEmptyText));
        QCOMPARE(readFile(path), QStringLiteral("earlier export\n"));
        QCOMPARE(dialogs.messages().size(), 1);
        QCOMPARE(dialogs.messages().first().title, QStringLiteral("Export File"));
        QVERIFY2(dialogs.messages().first().text.contains(QLatin1String("signed")),
                 qPrintable(dialogs.messages().first().text));
        QSettings().remove(QStringLiteral("Signing/PrivateKeyFile"));
    }

    void unwritableFileIsReported()
    {
        ViewDialogAnswers dialogs;
        QString const path = m_fixture->path(QStringLiteral("no-such-folder/results.csv"));
        dialogs.files.answerNext(path);
        QVERIFY(!SignedExport::run(
            nullptr, [](QLatin1Char) { return QStringLiteral("a,b\n"); },
            SignedExport::SignEmptyText));
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(dialogs.messages().size(), 1);
        QVERIFY(dialogs.messages().first().text.contains(QLatin1String("results.csv")));
        // The chosen name is still where the next dialog starts.
        QCOMPARE(QSettings().value(SignedExport::defaultPathKey).toString(),
                 QFileInfo(path).absoluteFilePath());
    }

    // An export that cannot be written whole (the file-size limit stands
    // for a full disk) is reported and the earlier export stays byte for
    // byte; a small one still goes through.
    void exportCutShortKeepsTheEarlierFile_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("fits");
        QTest::newRow("a few rows") << 2 << true;
        QTest::newRow("5,000 bytes of rows") << 500 << false;
        QTest::newRow("20,000 bytes of rows") << 2000 << false;
    }

    void exportCutShortKeepsTheEarlierFile()
    {
        QFETCH(int, rows);
        QFETCH(bool, fits);
        ViewDialogAnswers dialogs;
        QString const path = m_fixture->path(QStringLiteral("limited.csv"));
        QByteArray const earlier(3000, 'e');
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(earlier);
        }
        QString table;
        for (int i = 0; i < rows; ++i)
            table += QStringLiteral("x%1,0.1\n").arg(i, 4, 10, QLatin1Char('0'));
        dialogs.files.answerNext(path);
        bool exported = false;
        {
            Testing::FileSizeLimit limit(4096);
            QVERIFY(limit.isActive());
            exported = SignedExport::run(
                nullptr, [&](QLatin1Char) { return table; }, SignedExport::SignEmptyText);
        }
        QCOMPARE(exported, fits);
        if (fits) {
            QVERIFY(dialogs.messages().isEmpty());
            QVERIFY(authentic(readFile(path)));
        } else {
            QCOMPARE(readFile(path).toLatin1(), earlier);
            QCOMPARE(dialogs.messages().size(), 1);
            QVERIFY2(dialogs.messages().first().text.contains(QLatin1String("limited.csv")),
                     qPrintable(dialogs.messages().first().text));
        }
    }

private:
    std::unique_ptr<PexaroTesting::Fixture> m_fixture;
};

VISTREL_TEST(TestSignedExport)
#include "tst_signedexport.moc"

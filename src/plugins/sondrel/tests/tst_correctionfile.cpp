// The calibration-matrix text file: the reader over bytes and the writer,
// and import and export through the matrix page with its file dialogs,
// the selector and the meter.

#include "correctiontesting.h"
#include "fakecolorimeter.h"
#include "sondreltesting.h"

#include <testsupport/testregistry.h>

#include <sondrel/correction/matrixcorrectionsetup.h>
#include <sondrel/correction/matrixfile.h>
#include <sondrel/correction/matrixselector.h>

#include <spectrane/corrections/fourcolormatrix.h>

#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using SondrelTesting::FakeColorimeter;
namespace MatrixFile = Sondrel::MatrixFile;

namespace {

// Checks the matrix text format twice: first as plain bytes through MatrixFile::read, write and
// separatorFor, then through a MatrixCorrectionSetup page whose meter is a FakeColorimeter. The
// byte tests are table-driven, so a new input is a new row, with the loops shared by the rows. The
// file's version number is one higher than the version held in memory, which runs through the
// expected values of both halves. In the page tests the file choice and the dialog answers are
// queued before the menu action is triggered, and settled() comes before the fake meter's matrices
// are looked at.
Spectrane::RMatrixPtr fileTestMatrix(QString const &name, unsigned short version, double m00 = 1,
                                     double m11 = 1)
{
    return Spectrane::RMatrixPtr(
        new Spectrane::RMatrix(name, version, m00, 0, 0, 0, m11, 0, 0, 0, 1));
}

// Compares entry by entry with an absolute tolerance, because a matrix calculated from colour
// points comes out as 1 and 0 only to within rounding.
bool isIdentity(Spectrane::RMatrix const &m, double tolerance)
{
    for (unsigned r = 0; r < 3; ++r) {
        for (unsigned c = 0; c < 3; ++c) {
            if (std::fabs(m(r, c) - (r == c ? 1.0 : 0.0)) > tolerance)
                return false;
        }
    }
    return true;
}

// sRGB primaries and D65 white, as published, as reference and measured.
QByteArray const fileTestFourColorPoints = "0.64,0.33,0.30,0.60,0.15,0.06,1,0.3127,0.3290,"
                                           "0.64,0.33,0.30,0.60,0.15,0.06,1,0.3127,0.3290";

// Triggers the action directly, without opening the menu. Actions are found by position, 0 for
// import and 1 for export, so a change in the menu's order has to be followed here and in the
// callers.
void triggerOption(Sondrel::MatrixCorrectionSetup *page, int position)
{
    auto *options = SondrelTesting::child<QToolButton>(page, "toolButtonOptions");
    options->menu()->actions().at(position)->trigger();
}

} // namespace

// The folder lives as long as the test object, so a setting written by one test is still there in
// the next. A test that depends on MatrixDefaultPath sets it itself, as exportAndImport does.
class TestCorrectionFile : public QObject
{
    Q_OBJECT

    QTemporaryDir settingsFolder;

private slots:
    // The folder setting is this process's own: test processes running at
    // the same time would otherwise start each other's dialogs elsewhere.
    void initTestCase()
    {
        SondrelTesting::initialize();
        QVERIFY(settingsFolder.isValid());
        // QSettings picks up the path when an object is constructed, so this has to run before the
        // tests create one.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    }

    // Qt Test runs this pair around each test function and each data row. The cleanup also runs
    // when a failed check has returned early, so the answering does not stay switched on after a
    // failure.
    void init() { CorrectionTesting::answerChoosersAndDialogs(); }
    void cleanup() { CorrectionTesting::stopAnsweringChoosersAndDialogs(); }

    void cleanupTestCase()
    {
        // The path holds for the whole process and QSettings has no call to read the old one back,
        // so it is pointed at the generic configuration folder before the temporary one is
        // deleted.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }

    void separator_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("separator");
        QTest::newRow("csv") << "/a/b.csv"
                             << ",";
        // The suffix is matched with its case: .csv gives a comma, while .CSV falls to the tab
        // like other names.
        QTest::newRow("CSV") << "/a/b.CSV"
                             << "\t";
        QTest::newRow("txt") << "/a/b.txt"
                             << "\t";
        // The .csv here belongs to the folder, so the name itself has no suffix and gets the tab.
        QTest::newRow("none") << "/a.csv/b"
                              << "\t";
    }

    void separator()
    {
        QFETCH(QString, name);
        QFETCH(QString, separator);
        QCOMPARE(QString(MatrixFile::separatorFor(name)), separator);
    }

    // Good and bad lines: what each gives.
    void readLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("versions");
        QTest::addColumn<int>("skipped");
        // Eleven fields are a name, a version and nine values. The file's 2 becomes version 1 in
        // memory.
        QTest::newRow("with version") << QByteArray("Lab A,2,1,0,0,0,1,0,0,0,1\n") << ","
                                      << QStringList { "Lab A" } << QList<int> { 1 } << 0;
        // With ten fields there is no version column and the matrix gets version 0. The last line
        // also needs no line break.
        QTest::newRow("without version") << QByteArray("Lab A,1,0,0,0,1,0,0,0,1") << ","
                                         << QStringList { "Lab A" } << QList<int> { 0 } << 0;
        // A version of 0 stays 0 instead of wrapping below zero in the unsigned type, and text
        // that is no number counts as 0 too, without the line being skipped.
        QTest::newRow("version 0 and text")
            << QByteArray("V0,0,1,0,0,0,1,0,0,0,1\nVx,x,1,0,0,0,1,0,0,0,1\n") << ","
            << QStringList { "V0", "Vx" } << QList<int> { 0, 0 } << 0;
        QTest::newRow("tabs") << QByteArray("T\t3\t1\t0\t0\t0\t1\t0\t0\t0\t1\n") << "\t"
                              << QStringList { "T" } << QList<int> { 2 } << 0;
        // The header is itself a comment line. Comments and blank lines are not counted as
        // skipped, and a comment after the values is cut off before the last field is read.
        QTest::newRow("comments and blanks")
            << QByteArray("#MatrixName,Version,R00\n\n   \n# x,1,2\nA,1,1,0,0,0,1,0,0,0,1 # c\n")
            << "," << QStringList { "A" } << QList<int> { 0 } << 0;
        QTest::newRow("nan and inf skipped") << QByteArray(
            "N,2,nan,0,0,0,1,0,0,0,1\nI,2,1,0,inf,0,1,0,0,0,1\nG,2,1,0,0,0,1,0,0,0,1\n")
                                             << "," << QStringList { "G" } << QList<int> { 1 } << 2;
        // 1e300 is finite as a double but far above the largest single-precision value, about
        // 3.4e38, so the line is refused.
        QTest::newRow("beyond single precision") << QByteArray("B,2,1e300,0,0,0,1,0,0,0,1\n") << ","
                                                 << QStringList() << QList<int>() << 1;
        QTest::newRow("text number")
            << QByteArray("W,2,one,0,0,0,1,0,0,0,1\n") << "," << QStringList() << QList<int>() << 1;
        // An empty value field reads as 0, unlike the text in the row above, which costs the whole
        // line.
        QTest::newRow("empty value is 0") << QByteArray("E,2,1,,0,0,1,0,0,0,1\n") << ","
                                          << QStringList { "E" } << QList<int> { 1 } << 0;
        // The lines have 3, 12 and 4 fields. The last shows that a line of bare separators is not
        // taken for a blank one.
        QTest::newRow("wrong field counts") << QByteArray("A,1,2\nB,2,1,0,0,0,1,0,0,0,1,9\n,,,\n")
                                            << "," << QStringList() << QList<int>() << 3;
        QTest::newRow("name cut to 26")
            << QByteArray("abcdefghijklmnopqrstuvwxyz0123,2,1,0,0,0,1,0,0,0,1\n") << ","
            << QStringList { "abcdefghijklmnopqrstuvwxyz" } << QList<int> { 1 } << 0;
        // Inside quotes the separator, the comment sign and a line break belong to the name, and a
        // doubled quote stands for one quote.
        QTest::newRow("quoted name")
            << QByteArray("\"a,b \"\"#1\"\"\n2\",2,1,0,0,0,1,0,0,0,1\n") << ","
            << QStringList { "a,b \"#1\"\n2" } << QList<int> { 1 } << 0;
        QTest::newRow("unclosed quote")
            << QByteArray("\"a,2,1,0,0,0,1,0,0,0,1\n") << "," << QStringList() << QList<int>() << 1;
        // Trimming applies to the whole line, not to its fields: the spaces before the name go,
        // those between the name and the comma stay.
        QTest::newRow("spaces at the line's ends")
            << QByteArray("   Name  ,2,1,0,0,0,1,0,0,0,1   \n") << "," << QStringList { "Name  " }
            << QList<int> { 1 } << 0;
        // The length is passed explicitly because a QByteArray made from the bare literal would
        // end at the zero byte. The 1 taken off is the literal's own terminator.
        QTest::newRow("zero byte ends the line")
            << QByteArray("Z,2,1,0,0,0,1,0,0,0,1\0,7,7\nY,2,1,0,0,0,1,0,0,0,1\n",
                          sizeof("Z,2,1,0,0,0,1,0,0,0,1\0,7,7\nY,2,1,0,0,0,1,0,0,0,1\n") - 1)
            << "," << QStringList { "Z", "Y" } << QList<int> { 1, 1 } << 0;
        // An overlong line costs one skip, and reading picks up again after its line break, so L
        // is still found.
        QTest::newRow("endless line")
            << QByteArray(MatrixFile::MaximumLineLength + 10, 'x') + "\nL,2,1,0,0,0,1,0,0,0,1\n"
            << "," << QStringList { "L" } << QList<int> { 1 } << 1;
        // A name and twice nine numbers make 19 fields. Reference and measured points are equal,
        // so the calculated matrix is the identity.
        QTest::newRow("four colours") << QByteArray("FC,") + fileTestFourColorPoints + "\n"
                                      << "," << QStringList { "FC" } << QList<int> { 0 } << 0;
        // The three primaries lie on the line x = y, so they span no triangle and no matrix can be
        // solved from them. The mid() call drops the first nine numbers: the first "0.3290," ends
        // the reference set, and 7 is that text's length.
        QTest::newRow("collinear primaries")
            << QByteArray("CL,0.1,0.1,0.2,0.2,0.3,0.3,1,0.3127,0.3290,")
                + fileTestFourColorPoints.mid(fileTestFourColorPoints.indexOf("0.3290,") + 7) + "\n"
            << "," << QStringList() << QList<int>() << 1;
        // Turning a chromaticity into XYZ divides by y, so a y of 0 has no result.
        QTest::newRow("y of 0") << QByteArray("Y0,0.64,0,0.30,0.60,0.15,0.06,1,0.3127,0.3290,")
                + fileTestFourColorPoints.mid(fileTestFourColorPoints.indexOf("0.3290,") + 7) + "\n"
                                << "," << QStringList() << QList<int>() << 1;
    }

    void readLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, separator);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, versions);
        QFETCH(int, skipped);
        MatrixFile::ReadResult const result = MatrixFile::read(bytes, separator.at(0), 26);
        // Skipped lines are not an error of the read: error stays empty even in the rows that give
        // no matrix at all.
        QVERIFY(result.error.isEmpty());
        QCOMPARE(result.skipped, skipped);
        QStringList readNames;
        QList<int> readVersions;
        for (auto const &matrix : result.matrices) {
            readNames << matrix->name();
            readVersions << matrix->version();
        }
        QCOMPARE(readNames, names);
        QCOMPARE(readVersions, versions);
        // The rows are written so that whatever matrix they give is the identity, which lets one
        // check cover the values of all of them. A new row has to keep to this.
        for (auto const &matrix : result.matrices)
            QVERIFY(isIdentity(*matrix, 1e-5));
        // The identity check alone could not tell a four-colour matrix from a plain one, so the
        // type is checked as well.
        if (QTest::currentDataTag() == QLatin1String("four colours"))
            QVERIFY(dynamic_cast<Spectrane::FourColorMatrix const *>(result.matrices.at(0).data()));
    }

    // A skipped line is named by its place in the file (a quoted name that
    // runs over a line break counts its lines) with the reason it gave no
    // matrix.
    void skippedLinesSayWhichAndWhy_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("told");
        // The header and the blank line are not reported but still count as lines, which puts the
        // two bad ones at 2 and 4.
        QTest::newRow("field counts")
            << QByteArray("# header\nA,1,2\n\nB,2,1,0,0,0,1,0,0,0,1,9\n")
            << QStringList { "line 2: 3 fields, where a matrix has 10, 11 or 19",
                             "line 4: 12 fields, where a matrix has 10, 11 or 19" };
        // Fields are counted from 1 with the name first, so "one" after G's good line is field 5:
        // name, version, R00, R01, R02.
        QTest::newRow("a value") << QByteArray("G,2,1,0,0,0,1,0,0,0,1\nW,2,1,0,one,0,1,0,0,0,1\n")
                                 << QStringList {
                                        "line 2: field 5 (\"one\") is no finite number of single "
                                        "precision"
                                    };
        QTest::newRow("after a quoted line break")
            << QByteArray("\"a\nb\",2,1,0,0,0,1,0,0,0,1\nC,2,inf,0,0,0,1,0,0,0,1\n")
            << QStringList { "line 3: field 3 (\"inf\") is no finite number of single "
                             "precision" };
        QTest::newRow("unclosed quote") << QByteArray("\"a,2,1,0,0,0,1,0,0,0,1\n")
                                        << QStringList { "line 1: a quote is not closed" };
        // The input's length follows the constant while the expected text spells out 4096, so a
        // new limit means changing this text.
        QTest::newRow("endless line") << QByteArray(MatrixFile::MaximumLineLength + 10, 'x') + "\n"
                                      << QStringList { "line 1: longer than 4096 characters" };
        QTest::newRow("y of 0") << QByteArray("Y0,0.64,0,0.30,0.60,0.15,0.06,1,0.3127,0.3290,")
                + fileTestFourColorPoints.mid(fileTestFourColorPoints.indexOf("0.3290,") + 7)
                + "\n" << QStringList { "line 1: a colour point has the chromaticity y = 0" };
    }

    void skippedLinesSayWhichAndWhy()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, told);
        MatrixFile::ReadResult const result = MatrixFile::read(bytes, QLatin1Char(','), 26);
        QCOMPARE(result.skippedLines, told);
        QCOMPARE(result.skipped, told.size());
    }

    void tooLarge()
    {
        // A file one byte over the limit is refused as a whole through error, not line by line
        // through skipped.
        MatrixFile::ReadResult const result = MatrixFile::read(
            QByteArray(MatrixFile::MaximumFileSize + 1, '#'), QLatin1Char(','), 26);
        QVERIFY(!result.error.isEmpty());
        QVERIFY(result.matrices.isEmpty());
    }

    // The header, the numbers and a quoted name, read back
    // whole; a four-colour matrix comes back plain.
    void writeAndReadBack()
    {
        auto *fourColor = new Spectrane::FourColorMatrix;
        fourColor->setName(QStringLiteral("F"));
        // The null pointer in the middle is left out by the writer, so three entries give two
        // lines. The four-colour matrix, never given any points, is written as an identity.
        QList<Spectrane::RMatrixPtr> const list {
            fileTestMatrix(QStringLiteral("a,b"), 1, -4.35e-05, 0.985818), Spectrane::RMatrixPtr(),
            Spectrane::RMatrixPtr(fourColor)
        };
        QByteArray const bytes = MatrixFile::write(list, QLatin1Char(','));
        QCOMPARE(bytes,
                 QByteArray("#MatrixName,Version,R00,R01,R02,R10,R11,R12,R20,R21,R22\n"
                            "\"a,b\",2,-4.35e-05,0,0,0,0.985818,0,0,0,1\n"
                            "F,1,1,0,0,0,1,0,0,0,1\n"));
        MatrixFile::ReadResult const back = MatrixFile::read(bytes, QLatin1Char(','), 26);
        QCOMPARE(back.matrices.size(), 2);
        QCOMPARE(back.matrices.at(0)->name(), QStringLiteral("a,b"));
        QCOMPARE(back.matrices.at(0)->version(), (unsigned short)1);
        QCOMPARE((*back.matrices.at(0))(0, 0), -4.35e-05);
        // The writer puts out the nine resulting values and not the colour points, so the type
        // cannot survive the round trip.
        QVERIFY(!dynamic_cast<Spectrane::FourColorMatrix const *>(back.matrices.at(1).data()));
        // An empty list gives no bytes at all, not even the header.
        QVERIFY(MatrixFile::write({}, QLatin1Char(',')).isEmpty());
        // The first 20 characters are the two header names with a tab after each, enough to show
        // that the header uses the chosen separator.
        QCOMPARE(MatrixFile::write({ fileTestMatrix("t", 0) }, QLatin1Char('\t')).left(20),
                 QByteArray("#MatrixName\tVersion\t"));
    }

    // Export through the page writes the file; a folder that does not
    // exist is told; import reads, tells skipped lines, offers the
    // matrices checked and writes the chosen ones.
    void exportAndImport()
    {
        TestSupport::MessageBoxAnswers boxes;
        QTemporaryDir folder;
        QSettings().setValue(QStringLiteral("MatrixDefaultPath"), folder.path());
        QSharedPointer<FakeColorimeter> fake(new FakeColorimeter);
        fake->matrices = { fileTestMatrix(QStringLiteral("One"), 1, 2.0) };
        Sondrel::MatrixCorrectionSetup page(nullptr);
        page.setMeter(fake);
        page.show();
        QVERIFY(SondrelTesting::settled());

        QString const csv = folder.filePath(QStringLiteral("out.csv"));
        CorrectionTesting::chooseFile(csv);
        triggerOption(&page, 1);
        QCOMPARE(CorrectionTesting::askedFileDialogs().size(), 1);
        QCOMPARE(CorrectionTesting::askedFileDialogs().at(0).request.caption,
                 QStringLiteral("Export Matrices"));
        QCOMPARE(CorrectionTesting::askedFileDialogs().at(0).request.folder, folder.path());
        QFile written(csv);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(),
                 QByteArray("#MatrixName,Version,R00,R01,R02,R10,R11,R12,R20,R21,R22\n"
                            "One,2,2,0,0,0,1,0,0,0,1\n"));
        QCOMPARE(QSettings().value(QStringLiteral("MatrixDefaultPath")).toString(), folder.path());

        QString failure;
        // The parent folder "missing" is never created, so the file cannot be opened for writing.
        CorrectionTesting::chooseFile(folder.filePath(QStringLiteral("missing/out.csv")));
        boxes.answerNext(QMessageBox::Ok, &failure);
        triggerOption(&page, 1);
        // The failure may be told after the trigger has returned, so the check is retried while
        // events run.
        QTRY_VERIFY(failure.contains(QStringLiteral("could not be written")));

        QString const in = folder.filePath(QStringLiteral("in.csv"));
        QFile source(in);
        QVERIFY(source.open(QIODevice::WriteOnly));
        // One line for each outcome: Two is good, Old has file version 1 and so version 0 in
        // memory, and Bad has a value that is not finite.
        source.write(
            "Two,2,3,0,0,0,1,0,0,0,1\nOld,1,1,0,0,0,1,0,0,0,1\nBad,2,nan,0,0,0,1,0,0,0,1\n");
        source.close();
        QString told;
        QStringList offered;
        CorrectionTesting::chooseFile(in);
        boxes.answerNext(QMessageBox::Ok, &told);
        // Both answers, for the message box and for the selector, have to be in place before the
        // import is triggered, since the dialogs come up in the course of it.
        SondrelTesting::actOnNextDialog<Sondrel::MatrixSelector>(
            [&offered](Sondrel::MatrixSelector *selector) {
                for (auto const &m : selector->matrices())
                    offered << m->name();
                SondrelTesting::screenshot(selector, QStringLiteral("correction-import-selector"));
                selector->accept();
            });
        triggerOption(&page, 0);
        // Which line was skipped, and why.
        QVERIFY2(told.contains(QStringLiteral("1 line")), qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral(
                     "line 3: field 3 (\"nan\") is no finite number of single precision")),
                 qPrintable(told));
        // The version-0 line is offered unchecked: the meter takes version 1.
        QCOMPARE(offered, QStringList { QStringLiteral("Two") });
        // The chosen matrices are written off the window's thread.
        QVERIFY(SondrelTesting::settled());
        // Import adds to what the meter holds: One stays first and Two follows it.
        QCOMPARE(fake->matrices.size(), 2);
        QCOMPARE(fake->matrices.at(1)->name(), QStringLiteral("Two"));
        QCOMPARE((*fake->matrices.at(1))(0, 0), 3.0);
    }

    // Importing more than the meter holds adds nothing.
    void importTooMany()
    {
        QTemporaryDir folder;
        QSharedPointer<FakeColorimeter> fake(new FakeColorimeter);
        // One matrix held and two imported make three, one above this limit of 2.
        fake->maximumMatrices = 2;
        fake->matrices = { fileTestMatrix(QStringLiteral("One"), 1) };
        Sondrel::MatrixCorrectionSetup page(nullptr);
        page.setMeter(fake);
        page.show();
        QVERIFY(SondrelTesting::settled());
        // Forgets the calls made while the page loaded, so that the count at the end covers the
        // import alone.
        fake->calls.clear();
        // The .txt name makes the page read with tabs, which the lines below use.
        QString const in = folder.filePath(QStringLiteral("in.txt"));
        QFile source(in);
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write("A\t2\t1\t0\t0\t0\t1\t0\t0\t0\t1\nB\t2\t1\t0\t0\t0\t1\t0\t0\t0\t1\n");
        source.close();
        QString text;
        CorrectionTesting::chooseFile(in);
        TestSupport::MessageBoxAnswers boxes;
        boxes.answerNext(QMessageBox::Ok, &text);
        SondrelTesting::actOnNextDialog<Sondrel::MatrixSelector>(
            [](Sondrel::MatrixSelector *selector) { selector->accept(); });
        triggerOption(&page, 0);
        QCOMPARE(text, QStringLiteral("You have exceeded the number of matrices supported (2)!"));
        QVERIFY(SondrelTesting::settled());
        QCOMPARE(fake->matrices.size(), 1);
        // The refusal comes before anything is sent: the meter gets no write call, and the page's
        // list keeps its single row.
        QCOMPARE(fake->count(QStringLiteral("setMatrixCorrections")), 0);
        QCOMPARE(page.findChild<QListView *>()->model()->rowCount(), 1);
    }
};

VISTREL_TEST(TestCorrectionFile)
#include "tst_correctionfile.moc"

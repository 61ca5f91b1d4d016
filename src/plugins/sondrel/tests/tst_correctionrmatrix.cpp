// The matrix holder's hook and the R-Matrix editor, driven as a user does:
// what it shows, what a typed value or name does to the shared matrix, the
// read-only preview, and numbers in a German system locale.

#include "sondreltesting.h"

#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <sondrel/correction/containsmatrixcorrection.h>
#include <sondrel/correction/rmatrixeditorwidget.h>

#include <utils/fields/typedfield.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using SondrelTesting::child;

namespace {

// Records each call of the hook with what was held during it.
class RMatrixHookRecorder : public ContainsMatrixCorrection
{
public:
    QStringList calls;
    void matrixChanged(bool hasMatrix) override
    {
        Spectrane::RMatrixPtr const held = matrix();
        calls << QStringLiteral("%1:%2").arg(hasMatrix).arg(held ? held->name()
                                                                 : QStringLiteral("-"));
    }
};

Spectrane::RMatrixPtr rMatrixNamed(QString const &name, unsigned short version = 0)
{
    return Spectrane::RMatrixPtr(
        new Spectrane::RMatrix(name, version, 1, 0.1, 0, 0, 0.985818, 0, -4.35e-05, 0, 1));
}

char const rMatrixGermanChild[] = "VISTREL_RMATRIX_GERMAN_CHILD";

} // namespace

class TestCorrectionRMatrix : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private slots:
    void initTestCase() { SondrelTesting::initialize(); }

    void holderHook()
    {
        RMatrixHookRecorder holder;
        Spectrane::RMatrixPtr const a = rMatrixNamed("A");
        Spectrane::RMatrixPtr const b = rMatrixNamed("B");
        holder.setMatrix(a);
        holder.setMatrix(a);
        holder.setMatrix(b);
        holder.setMatrix(Spectrane::RMatrixPtr());
        holder.setMatrix(Spectrane::RMatrixPtr());
        QCOMPARE(holder.calls, (QStringList { "1:A", "0:A", "1:B", "0:B" }));
        QVERIFY(!holder.matrix());
    }

    // The fields show the held matrix; a finished value goes into it in
    // single precision with the supported version; a name at once; the
    // version label keeps what was loaded.
    void editsTheSharedMatrix()
    {
        Sondrel::RMatrixEditorWidget editor(true);
        QVERIFY(!editor.isEnabled());
        editor.setSupportedMatrixVersion(3);
        Spectrane::RMatrixPtr const held = rMatrixNamed("Lab");
        QSignalSpy named(&editor, &Sondrel::RMatrixEditorWidget::nameChanged);
        editor.setMatrix(held);
        editor.show();
        QVERIFY(editor.isEnabled());
        QCOMPARE(child<QLabel>(&editor, "labelRMatrixVersion")->text(), QStringLiteral("(Ver. 1)"));
        QCOMPARE(child<QLineEdit>(&editor, "lineEditMatrix4")->text(),
                 QLocale().toString(0.985818, 'g', 6));
        // In plain digits, as a number is typed.
        QCOMPARE(child<QLineEdit>(&editor, "lineEditMatrix6")->text(),
                 QStringLiteral("-0.0000435").replace(QLatin1Char('.'), QLocale().decimalPoint()));
        SondrelTesting::screenshot(&editor, QStringLiteral("correction-rmatrix-editor"));

        SondrelTesting::typeInto(child<QLineEdit>(&editor, "lineEditMatrix1"),
                                 QLocale().toString(0.1));
        QCOMPARE((*held)(0, 1), double(0.1f));
        QCOMPARE(held->version(), (unsigned short)3);
        QCOMPARE(child<QLabel>(&editor, "labelRMatrixVersion")->text(), QStringLiteral("(Ver. 1)"));
        SondrelTesting::typeInto(child<QLineEdit>(&editor, "lineEditName"),
                                 QStringLiteral("Lab 2"));
        QCOMPARE(held->name(), QStringLiteral("Lab 2"));
        QVERIFY(named.count() >= 1);

        // Text the field refuses stays as typed with its reason, never
        // reaches the matrix, and keeps OK off: the matrix lacks the value
        // shown. "1e39" would be infinity in the meter's floats.
        QSignalSpy applied(&editor, &Sondrel::RMatrixEditorWidget::apply);
        QSignalSpy reset(&editor, &Sondrel::RMatrixEditorWidget::reset);
        QPushButton *ok
            = child<QDialogButtonBox>(&editor, "buttonBox")->button(QDialogButtonBox::Ok);
        auto *cell = child<QLineEdit>(&editor, "lineEditMatrix2");
        for (QString const &refused : { QStringLiteral("x"), QStringLiteral("1e39") }) {
            SondrelTesting::typeInto(cell, refused);
            QCOMPARE(cell->text(), refused);
            QCOMPARE((*held)(0, 2), 0.0);
            QVERIFY(!Utils::TypedField::refusal(cell).isEmpty());
            QVERIFY(!ok->isEnabled());
            QTest::mouseClick(ok, Qt::LeftButton);
            QCOMPARE(applied.count(), 0);
        }
        QCOMPARE(Utils::TypedField::refusal(cell),
                 QStringLiteral("Type the number in plain digits, without an exponent."));
        // A cell is bounded as a matrix cell, never by a float's largest.
        SondrelTesting::typeInto(cell, QStringLiteral("1") + QString(39, QLatin1Char('0')));
        QCOMPARE((*held)(0, 2), 0.0);
        QCOMPARE(Utils::TypedField::refusal(cell), QStringLiteral("Must be from -1000 to 1000."));
        QVERIFY(!ok->isEnabled());
        SondrelTesting::typeInto(cell, QLocale().toString(-2.5));
        QCOMPARE((*held)(0, 2), -2.5);
        QVERIFY(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
        QTest::mouseClick(
            child<QDialogButtonBox>(&editor, "buttonBox")->button(QDialogButtonBox::Cancel),
            Qt::LeftButton);
        QCOMPARE(applied.count(), 1);
        QCOMPARE(reset.count(), 1);

        editor.setMatrix(Spectrane::RMatrixPtr());
        QVERIFY(!editor.isEnabled());
        QCOMPARE(child<QLineEdit>(&editor, "lineEditName")->text(), QStringLiteral("Lab 2"));
    }

    // A typed cell of a known matrix: one outside the span a correction
    // matrix's cells lie in (a slip of "5000" for "5", a float's
    // extremes) never reaches the matrix and keeps OK off, and the reason
    // names the span; 1e-38, which no float keeps, says so; 1.3 is taken.
    void typedCellsWithinTheSpan_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reason");
        QString const span = QStringLiteral("Must be from -1000 to 1000.");
        QString const zeros38(38, QLatin1Char('0'));
        QTest::newRow("10 to the 38") << "1" + zeros38 << span;
        QTest::newRow("-10 to the 38") << "-1" + zeros38 << span;
        QTest::newRow("5000") << "5000" << span;
        QTest::newRow("10 to the -38") << "0." + zeros38.mid(1) + "1"
                                       << "Too close to 0 to be kept.";
        QTest::newRow("1.3") << "1.3" << QString();
    }

    void typedCellsWithinTheSpan()
    {
        QFETCH(QString, typed);
        QFETCH(QString, reason);
        Sondrel::RMatrixEditorWidget editor(true);
        Spectrane::RMatrixPtr const held = rMatrixNamed(QStringLiteral("Known"));
        editor.setMatrix(held);
        editor.show();
        QSignalSpy applied(&editor, &Sondrel::RMatrixEditorWidget::apply);
        QPushButton *ok
            = child<QDialogButtonBox>(&editor, "buttonBox")->button(QDialogButtonBox::Ok);
        auto *cell = child<QLineEdit>(&editor, "lineEditMatrix4");
        double const before = (*held)(1, 1);
        SondrelTesting::typeInto(cell, typed);
        QCOMPARE(cell->text(), typed);
        QCOMPARE(Utils::TypedField::refusal(cell), reason);
        QCOMPARE(ok->isEnabled(), reason.isEmpty());
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(applied.count(), reason.isEmpty() ? 1 : 0);
        QCOMPARE((*held)(1, 1), reason.isEmpty() ? double(1.3f) : before);
    }

    // A name longer than the meter stores is never cut: the field keeps it
    // and refuses it with the limit, the matrix keeps it, OK waits.
    void longNameIsRefused()
    {
        Sondrel::RMatrixEditorWidget editor(true);
        editor.setMaximumNameLength(26);
        QString const thirty = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123");
        Spectrane::RMatrixPtr const held = rMatrixNamed(thirty);
        editor.setMatrix(held);
        QCOMPARE(held->name(), thirty);
        QLineEdit *name = child<QLineEdit>(&editor, "lineEditName");
        QCOMPARE(name->text(), thirty);
        QCOMPARE(Utils::TypedField::refusal(name),
                 QStringLiteral("At most 26 characters, not 30."));
        QVERIFY(!child<QDialogButtonBox>(&editor, "buttonBox")
                     ->button(QDialogButtonBox::Ok)
                     ->isEnabled());
    }

    void readOnlyPreview()
    {
        Sondrel::RMatrixEditorWidget viewer(false);
        Spectrane::RMatrixPtr const held = rMatrixNamed("View");
        viewer.setMatrix(held);
        viewer.show();
        QVERIFY(!child<QDialogButtonBox>(&viewer, "buttonBox")->isVisible());
        QVERIFY(child<QLineEdit>(&viewer, "lineEditName")->isReadOnly());
        QVERIFY(child<QLineEdit>(&viewer, "lineEditMatrix0")->isReadOnly());
        QTest::keyClicks(child<QLineEdit>(&viewer, "lineEditMatrix0"), QStringLiteral("7"));
        QCOMPARE((*held)(0, 0), 1.0);
        SondrelTesting::screenshot(&viewer, QStringLiteral("correction-rmatrix-viewer"));
    }

    // In a German system locale "1,5" is shown and read as 1.5.
    void germanNumbers()
    {
        if (qEnvironmentVariableIsSet(rMatrixGermanChild)) {
            QCOMPARE(QLocale::system().decimalPoint(), QLatin1Char(','));
            // As in a program started there: the system's locale the default.
            TestSupport::DefaultLocale const german { QLocale::system() };
            Sondrel::RMatrixEditorWidget editor(true);
            Spectrane::RMatrixPtr const held(
                new Spectrane::RMatrix(QStringLiteral("De"), 0, 1.5, 0, 0, 0, 1, 0, 0, 0, 1));
            editor.setMatrix(held);
            editor.show();
            QCOMPARE(child<QLineEdit>(&editor, "lineEditMatrix0")->text(), QStringLiteral("1,5"));
            SondrelTesting::typeInto(child<QLineEdit>(&editor, "lineEditMatrix4"),
                                     QStringLiteral("1,5"));
            QCOMPARE((*held)(1, 1), 1.5);
            return;
        }
        QProcess childProcess;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
        environment.insert(QString::fromLatin1(rMatrixGermanChild), QStringLiteral("1"));
        childProcess.setProcessEnvironment(environment);
        childProcess.start(
            QCoreApplication::applicationFilePath(),
            { QStringLiteral("correctionrmatrix"), QStringLiteral("germanNumbers") });
        QVERIFY(childProcess.waitForFinished(120000));
        QByteArray const output
            = childProcess.readAllStandardOutput() + childProcess.readAllStandardError();
        QVERIFY2(childProcess.exitStatus() == QProcess::NormalExit && childProcess.exitCode() == 0,
                 output.constData());
        QVERIFY2(output.contains("PASS   : TestCorrectionRMatrix::germanNumbers()"),
                 output.constData());
    }
};

VISTREL_TEST(TestCorrectionRMatrix)
#include "tst_correctionrmatrix.moc"

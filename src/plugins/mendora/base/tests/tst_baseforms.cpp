// The forms every calibration editor shares as they are laid out: the
// button row at its foot, the instruction card, a step's status line and
// the signal gauge, each shown at a fixed size, and its picture (every
// widget with its texts, geometry, visibility, size hints and layouts, then
// the focus chain) compared with the stored one in forms/. A form rebuilt
// another way (from a designer file) must give the same picture: what a
// user sees, and the room the form asks for, stay as they were.
#include <mendora/base/calibrationeditorcontrols.h>
#include <mendora/base/calibrationtitle.h>
#include <mendora/base/readingsignalstrengthwidget.h>

#include <testsupport/formpicture.h>
#include <testsupport/testregistry.h>

#include <QTest>

#include <functional>
#include <memory>

namespace {
using FormMaker = std::function<QWidget *()>;
}

Q_DECLARE_METATYPE(FormMaker)

class TestBaseForms : public QObject
{
    Q_OBJECT

private slots:
    void pictureStaysAsStored_data()
    {
        QTest::addColumn<FormMaker>("make");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("file");
        QTest::newRow("editor controls")
            << FormMaker([] { return new Calibrator::CalibrationEditorControls; }) << QSize(559, 56)
            << QStringLiteral("editorcontrols.txt");
        QTest::newRow("instruction step")
            << FormMaker([] { return new Calibrator::InstructionStepWidget; }) << QSize(316, 274)
            << QStringLiteral("instructionstep.txt");
        QTest::newRow("step status")
            << FormMaker([] { return new Calibrator::CalibrationStepStatusWidget; })
            << QSize(853, 42) << QStringLiteral("stepstatus.txt");
        QTest::newRow("signal strength")
            << FormMaker([] { return new Calibrator::ReadingSignalStrengthWidget; })
            << QSize(716, 51) << QStringLiteral("signalstrength.txt");
    }

    void pictureStaysAsStored()
    {
        QFETCH(FormMaker, make);
        QFETCH(QSize, size);
        QFETCH(QString, file);
        std::unique_ptr<QWidget> form(make());
        QString difference;
        QVERIFY2(TestSupport::FormPicture::shownAsStored(
                     form.get(), size, QStringLiteral(TEST_SOURCE_DIR "/base/tests/forms/") + file,
                     &difference),
                 qPrintable(difference));
    }
};

VISTREL_TEST(TestBaseForms)
#include "tst_baseforms.moc"

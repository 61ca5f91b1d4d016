// The light-source calibration's entry in a host's list of tools as it is
// laid out: its picture (every widget with its texts, geometry, visibility,
// size hints and layouts, and the focus chain) compared with the stored one
// in forms/. A form rebuilt another way (from a designer file) must give
// the same picture: what a user sees, and the room the entry asks for, stay
// as they were.
#include <lumentor/lightsourcecalibrationstatus.h>

#include <testsupport/formpicture.h>
#include <testsupport/testregistry.h>

#include <QTest>

class TestStatusForm : public QObject
{
    Q_OBJECT

private slots:
    void pictureStaysAsStored()
    {
        Lumentor::LightSourceCalibrationStatus status(nullptr, nullptr);
        QString difference;
        QVERIFY2(TestSupport::FormPicture::shownAsStored(
                     &status, QSize(460, 80),
                     QStringLiteral(TEST_SOURCE_DIR "/tests/forms/calibrationstatus.txt"),
                     &difference),
                 qPrintable(difference));
    }
};

VISTREL_TEST(TestStatusForm)
#include "tst_statusform.moc"

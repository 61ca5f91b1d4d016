// The calibration program's frames as they are laid out with no meter
// selected: the workspace, each of its modes, the Calibrate mode's status
// panel with its title strip, and the sidebar, each shown at a fixed size
// and its picture (every widget with its texts, geometry, visibility, size
// hints and layouts, then the focus chain) compared with the stored one in
// forms/. A frame rebuilt another way (from a designer file) must give the
// same picture: what a user sees, and the room each asks for, stay as they
// were.
#include "mendoratesting.h"

#include <mendora/base/calibrationapplication.h>
#include <mendora/base/calibrationtitle.h>
#include <mendora/calibrate/calibrationstatus.h>
#include <mendora/inspect/inspectmode.h>
#include <mendora/shell/calibrationworkspace.h>
#include <mendora/sidebar/sidebarwidget.h>
#include <mendora/testmode/testmode.h>
#include <mendora/tools/toolsmode.h>

#include <testsupport/formpicture.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <QDir>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

using namespace MendoraTest;

namespace {
using FrameMaker = std::function<QWidget *(Application::IApplication *)>;
}

Q_DECLARE_METATYPE(FrameMaker)

class ModeFormsTest : public QObject
{
    Q_OBJECT

    // The texts and numbers shown are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private slots:
    void pictureStaysAsStored_data()
    {
        QTest::addColumn<FrameMaker>("make");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("file");
        QTest::newRow("title strip with both buttons") << FrameMaker(
            [](Application::IApplication *) {
                auto *title = new Calibrator::CalibrationTitle(QStringLiteral("Dark Calibration"),
                                                               QStringLiteral("Calibrate"));
                title->setSubTitle(QStringLiteral("Not calibrated"));
                title->setAction2Text(QStringLiteral("Verify"));
                title->action2()->show();
                return title;
            }) << QSize(640, 40) << QStringLiteral("titlestrip.txt");
        QTest::newRow("status panel") << FrameMaker([](Application::IApplication *) {
            return new Calibrator::CalibrationStatus;
        }) << QSize(700, 500) << QStringLiteral("statuspanel.txt");
        QTest::newRow("inspect mode") << FrameMaker([](Application::IApplication *application) {
            return new Calibrator::InspectMode(application);
        }) << QSize(900, 600) << QStringLiteral("inspectmode.txt");
        QTest::newRow("tools mode") << FrameMaker([](Application::IApplication *application) {
            return new Calibrator::ToolsMode(application);
        }) << QSize(900, 500) << QStringLiteral("toolsmode.txt");
        QTest::newRow("test mode") << FrameMaker([](Application::IApplication *application) {
            return new Calibrator::TestMode(application);
        }) << QSize(900, 600) << QStringLiteral("testmode.txt");
        QTest::newRow("workspace") << FrameMaker([](Application::IApplication *application) {
            return new Calibrator::CalibrationWorkspace(application);
        }) << QSize(1000, 650) << QStringLiteral("workspace.txt");
        QTest::newRow("sidebar") << FrameMaker([](Application::IApplication *application) {
            return new Calibrator::SidebarWidget(application);
        }) << QSize(260, 600) << QStringLiteral("sidebar.txt");
    }

    void pictureStaysAsStored()
    {
        QFETCH(FrameMaker, make);
        QFETCH(QSize, size);
        QFETCH(QString, file);
        IsolatedHome home;
        Calibrator::CalibrationApplication application;
        std::unique_ptr<QWidget> frame(make(&application));
        // The path bar shows the documents folder of this run's home.
        QString const picture = TestSupport::FormPicture::ofShown(frame.get(), size)
                                    .replace(QDir::homePath(), QStringLiteral("HOME"));
        QString difference;
        QVERIFY2(
            TestSupport::FormPicture::matches(
                picture, QStringLiteral(TEST_SOURCE_DIR "/shell/tests/forms/") + file, &difference),
            qPrintable(difference));
    }
};

VISTREL_TEST(ModeFormsTest)
#include "tst_modeforms.moc"

// The pages of the calibration program that ask their meter something of
// their own, against a served KV-610 whose every reply is held 1.5 s: the
// Inspect page reads the meter's wavelength correction when it is given the
// meter, the correction-factors editor writes a set on Save. Each asks off
// the window's thread: the window keeps its pace, the page says that it
// waits (its controls off meanwhile) and shows the answer once it comes.
// The test runs alone (cmake): it measures the window's pace, which other
// tests on a loaded machine would set.
#include "mendoratesting.h"

#include <mendora/inspect/colorimeterinspecteditor.h>
#include <mendora/tools/correctionfactorstool.h>
#include <mendora/tools/toolsmode.h>

#include <amendis/correctionfactorsmodel.h>
#include <utils/widgets/elidedlabel.h>

#include <testsupport/pacewatch.h>
#include <testsupport/servedmeter.h>
#include <testsupport/testregistry.h>

#include <sondrel/kvcolorimeterfactory.h>

#include <corvane/activities/meterjobs.h>
#include <corvane/devices/metermanager.h>

#include <QPushButton>
#include <QTableView>

#include <memory>
#include <optional>

using namespace MendoraTest;

namespace {

enum class SlowPage { InspectGivenTheMeter, CorrectionFactorsSaved };

bool meterJobsEnded(int timeout)
{
    return QTest::qWaitFor([] { return Application::MeterJobs::pending() == 0; }, timeout);
}

} // namespace

Q_DECLARE_METATYPE(SlowPage)

class SlowMeterPagesTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<IsolatedHome> m_home;
    std::optional<Calibrator::CalibrationApplication> m_application;
    std::unique_ptr<MessageBoxAnswers> m_boxes;
    QStringList m_told;

    Calibrator::CalibrationApplication *application() { return &*m_application; }

private slots:
    void init()
    {
        m_home.reset(new IsolatedHome);
        m_application.emplace();
        KVColorimeterFactory::LoadMeterFactory();
        m_told.clear();
        m_boxes.reset(new MessageBoxAnswers);
        m_boxes->onAsked([this](MessageBoxAnswers::Asked const &asked) {
            if (!(asked.box.buttons & QMessageBox::Yes))
                m_told << asked.box.text;
        });
    }

    void cleanup()
    {
        application()->meterManager()->setSelectedMeter(Meter::MeterPtr());
        meterJobsEnded(120000);
        m_boxes.reset();
        m_application.reset();
        m_home.reset();
    }

#ifdef KVSIMULATOR_SERVE
    void slowMeterLeavesTheWindowFree_data()
    {
        QTest::addColumn<SlowPage>("page");
        QTest::newRow("inspect page given the meter") << SlowPage::InspectGivenTheMeter;
        QTest::newRow("correction factors saved") << SlowPage::CorrectionFactorsSaved;
    }

    void slowMeterLeavesTheWindowFree()
    {
        QFETCH(SlowPage, page);
        TestSupport::ServedMeter serve;
        QString const address = serve.start(
            QStringLiteral(KVSIMULATOR_SERVE),
            { QStringLiteral("--model"), QStringLiteral("KV-610"), QStringLiteral("--reply-delay"),
              QStringLiteral("1500"), QStringLiteral("--slow-on-signal") });
        QVERIFY2(!address.isEmpty(), qPrintable(serve.error()));
        Meter::MeterPtr const meter = application()->meterManager()->addMeter(
            "KV-610", Meter::TcpChannel::create(address), false, true);
        QVERIFY(meter);
        // Opened at full speed (the opening's exchanges held would take
        // minutes), then slow.
        QVERIFY(meter->open());

        // Each page shown once before the watch: its first polish and
        // layout are not what is measured.
        std::unique_ptr<QWidget> shown;
        Calibrator::ColorimeterInspectEditor *inspect = nullptr;
        Calibrator::CorrectionFactorsToolEditor *factors = nullptr;
        if (page == SlowPage::InspectGivenTheMeter) {
            inspect = new Calibrator::ColorimeterInspectEditor(application());
            shown.reset(inspect);
        } else {
            auto *mode = new Calibrator::ToolsMode(application());
            shown.reset(mode);
            application()->meterManager()->setSelectedMeter(meter);
            QVERIFY(meterJobsEnded(60000));
            for (QWidget *widget : mode->statusWidgets())
                if (auto *status = qobject_cast<Calibrator::CorrectionFactorsToolStatus *>(widget))
                    QTest::mouseClick(status->editButton(), Qt::LeftButton);
            factors
                = qobject_cast<Calibrator::CorrectionFactorsToolEditor *>(mode->currentEditor());
            QVERIFY(factors);
        }
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        QVERIFY(serve.slowDown());

        TestSupport::PaceWatch pace;
        if (inspect) {
            inspect->setMeter(meter);
            // Nothing read yet: the answer comes later.
            QVERIFY(!inspect->correction());
        } else {
            auto *model
                = qobject_cast<Amendis::CorrectionFactorsModel *>(factors->tableView()->model());
            QVERIFY(model);
            QModelIndex cell;
            for (int row = 0; row < model->rowCount() && !cell.isValid(); ++row)
                for (int column = 0; column < model->columnCount() && !cell.isValid(); ++column)
                    if (model->flags(model->index(row, column)) & Qt::ItemIsEditable)
                        cell = model->index(row, column);
            QVERIFY(cell.isValid());
            QVERIFY(model->setData(cell, 1.25, Qt::EditRole));
            m_boxes->answerNext(QMessageBox::Yes);
            QTest::mouseClick(factors->saveButton(), Qt::LeftButton);
            // While the meter is written the editor says so, and Save is off.
            QVERIFY(factors->isWaiting());
            QVERIFY(!factors->saveButton()->isEnabled());
            QVERIFY2(factors->titleLabel()->fullText().contains(
                         QStringLiteral("waiting for KV-610 12345")),
                     qPrintable(factors->titleLabel()->fullText()));
            QVERIFY(m_told.isEmpty());
        }
        // The meter is asked while the window goes on.
        QVERIFY(Application::MeterJobs::pending() > 0);
        QVERIFY(meterJobsEnded(300000));
        qint64 const longest = pace.longestGap();
        QVERIFY2(longest <= TestSupport::PaceWatch::LongestPause,
                 qPrintable(QStringLiteral("the window stood still for %1 ms").arg(longest)));

        // The answer is shown.
        if (inspect) {
            QVERIFY(inspect->correction());
            QTRY_VERIFY(inspect->isEnabled());
        } else {
            QCOMPARE(m_told,
                     QStringList { "The Photometric Correction Factors were saved to the "
                                   "instrument." });
            QVERIFY(factors->saveButton()->isEnabled());
            QCOMPARE(factors->titleLabel()->fullText(),
                     QStringLiteral("Correction Factors: Photometric"));
        }
        shown.reset();
        meter->close();
    }
#endif
};

VISTREL_TEST(SlowMeterPagesTest)
#include "tst_slowmeterpages.moc"

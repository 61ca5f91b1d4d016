// Every typed field of the main measuring program with a served KV meter:
// the sidebar and every view, the views' setting pop-ups, the meter setup
// dialog, the reference, colour-profile and measurement dialogs. The fields
// are found in the widget trees and given the texts validators used to turn
// into other numbers ("-1" became 1 in References > Add Tristimulus); each
// is kept as typed or refused with its reason, and the meter's flash is the
// same after every refusal.
#include "vistrelappmainwindow.h"
#include "windowtesting.h"

#include <pexarotesting.h>

#include <corvane/activities/activitymanager.h>
#include <corvane/devices/metermanager.h>
#include <corvane/model/measurementproject.h>
#include <corvane/shell/actionmanager.h>
#include <corvane/shell/iview.h>
#include <corvane/testing/jobssettled.h>
#include <meter/tcpchannel.h>
#include <pexaro/core/colorimeterworkspace.h>
#include <pexaro/pexaroapplication.h>
#include <pexaro/sidebar/colorprofilewidget.h>
#include <pexaro/sidebar/referencewidget.h>
#include <pexaro/views/editors/measurementpropertyeditor.h>
#include <startup/startup.h>
#include <testsupport/screenfit.h>
#include <testsupport/servedmeter.h>
#include <testsupport/testregistry.h>
#include <testsupport/typedfieldwalk.h>
#include <testsupport/windowframe.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMap>
#include <QTest>
#include <QWizard>

#include <memory>

using namespace WindowTesting;

namespace {

TestSupport::TypedFieldWalk *typedFieldsWalk = nullptr;

// A dialog the sidebar runs is walked (a wizard page by page while it can
// go on without a capture) and refused.
int typedFieldsExec(QDialog *dialog)
{
    dialog->show();
    auto *wizard = qobject_cast<QWizard *>(dialog);
    // Every page keeps the wizard's size and its buttons' places.
    TestSupport::FormShape const first = TestSupport::formShape(dialog);
    for (int page = 0; page < 8 && typedFieldsWalk; ++page) {
        typedFieldsWalk->walk(dialog);
        if (!wizard)
            break;
        typedFieldsWalk->problems << TestSupport::shapeChanges(
            first, TestSupport::formShape(dialog),
            QStringLiteral("%1, page %2").arg(dialog->windowTitle()).arg(page + 1));
        QAbstractButton *next = wizard->button(QWizard::NextButton);
        if (!next || !next->isVisible() || !next->isEnabled())
            break;
        wizard->next();
    }
    dialog->hide();
    return QDialog::Rejected;
}

// The slots of the views that open a pop-up of settings.
char const *const typedFieldsPopups[] = { "showSpectralRangeSettings", "showCustomizeAxisDialog",
                                          "showSettingsDialog", "showInsertSettingsDialog" };

} // namespace

class TestTypedFields : public QObject
{
    Q_OBJECT

    std::unique_ptr<Answering> m_answering;
    std::unique_ptr<Home> m_home;

    static bool settle(VistrelAppMainWindow &window)
    {
        return CorvaneTesting::jobsSettled(window.application()->activityManager(), 30000);
    }

private slots:
    void initTestCase()
    {
        PexaroTesting::initializePlugin();
        Startup::setApplicationIdentity(QStringLiteral("Vistrel App"));
        m_answering.reset(new Answering);
        m_home.reset(new Home);
        m_answering->answers().answerEach(&typedFieldsExec);
    }

    void cleanupTestCase()
    {
        m_home.reset();
        m_answering.reset();
    }

    void everyTypedField()
    {
        QTemporaryDir flash;
        TestSupport::ServedMeter served;
        QString const address = served.start(QStringLiteral(KVSIMULATOR_SERVE),
                                             { QStringLiteral("--model"), QStringLiteral("KV-610"),
                                               QStringLiteral("--flash-folder"), flash.path() });
        QVERIFY2(!address.isEmpty(), qPrintable(served.error()));

        VistrelAppMainWindow window(programServices());
        QVERIFY(TestSupport::showFillingScreen(&window));
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Application::MeterManager *meters = window.application()->meterManager();
        Meter::MeterPtr const meter
            = meters->addMeter("KV-610", Meter::TcpChannel::create(address), true, true);
        QTRY_VERIFY_WITH_TIMEOUT(meter && meter->isOpen(), 30000);
        QVERIFY(settle(window));
        Pexaro::ColorimeterWorkspace *workspace = workspaceOf(&window);
        QVERIFY(workspace);

        TestSupport::TypedFieldWalk walk;
        walk.screensFolder = QStringLiteral(VISTREL_BUILD_DIR "/screenshots");
        walk.screensPrefix = QStringLiteral("vistrel-fields");
        typedFieldsWalk = &walk;
        walk.watchFlash(flash.path(), [&window] { settle(window); });
        // Names and titles take any text; the meter's channel is checked by
        // its form (its own tests); a filter takes any text.
        walk.freeText
            = QStringList { QStringLiteral("comboBoxChannel"), QStringLiteral("lineEditName"),
                            QStringLiteral("lineEditTitle"),
                            QStringLiteral("lineEditMeasurementPrefix"),
                            QStringLiteral("lineEditFilter") };
        // The automatic exposure and range hide their fields; the Spectrum
        // range pop-up's Auto Range keeps Delta, Start and End off.
        walk.switches = QStringList { QStringLiteral("checkBoxExposureMode"),
                                      QStringLiteral("checkBoxRangeMode"),
                                      QStringLiteral("checkBoxAutoRange") };
        walk.choices.insert(QStringLiteral("comboBoxSync"), QStringLiteral("Manual"));
        walk.choices.insert(QStringLiteral("comboBoxTimer"), QStringLiteral("wait for"));
        walk.choices.insert(QStringLiteral("comboBoxRepeat"), QStringLiteral("for next"));

        // Two measurements for the measurement dialog and the views.
        QAction *read = window.application()->actionManager()->action("Varnelle.Meter.Read");
        for (int capture = 1; capture <= 2; ++capture) {
            read->trigger();
            QTRY_VERIFY_WITH_TIMEOUT(workspace->project()->measurements().size() == capture, 30000);
            QVERIFY(settle(window));
        }
        walk.taken();
        // The capture settings show.
        meters->setTimerEnabled(true);

        // Every view with its own settings, and its pop-ups.
        QList<Application::IView *> const views = workspace->views(0);
        for (int index = 0; index < views.size(); ++index) {
            workspace->switchView(index);
            QCoreApplication::processEvents();
            walk.walk(&window);
            auto *view = dynamic_cast<QWidget *>(views.at(index));
            for (char const *popup : typedFieldsPopups) {
                QByteArray const signature = QByteArray(popup) + QByteArray("()");
                if (!view || view->metaObject()->indexOfMethod(signature.constData()) < 0)
                    continue;
                QList<QWidget *> const before = QApplication::topLevelWidgets();
                QVERIFY(QMetaObject::invokeMethod(view, popup));
                QCoreApplication::processEvents();
                for (QWidget *top : QApplication::topLevelWidgets()) {
                    if (before.contains(top) || !top->isVisible())
                        continue;
                    walk.walk(top);
                    top->close();
                }
            }
        }

        // The sidebar's dialogs, run through its seam.
        for (auto *references : window.findChildren<Pexaro::ReferenceWidget *>()) {
            references->addReference(0);
            references->addReference(1);
        }
        for (auto *profiles : window.findChildren<Pexaro::ColorProfileWidget *>()) {
            profiles->addColorProfile();
            profiles->addColorProfileUsingWizard();
        }
        Application::IMeasurementList const measurements = workspace->project()->measurements();
        Pexaro::editMeasurementProperties(&window, { measurements.first() });
        Pexaro::editMeasurementProperties(&window, measurements);

        window.application()->actionManager()->action("Varnelle.Meter.Setup")->trigger();
        QVERIFY(!openedDialogs().isEmpty());
        // Each dialog goes while the test still holds the meter, so that the
        // last hold on it is not the window's.
        for (QPointer<QDialog> const &dialog : openedDialogs())
            if (dialog) {
                walk.walk(dialog);
                dialog->reject();
                delete dialog.data();
            }
        typedFieldsWalk = nullptr;
        meters->setTimerEnabled(false);

        // Each problem logged whole: a failure's message holds only the first.
        QVERIFY(TestSupport::noFaults(walk.problems));
        QStringList const found { QStringLiteral("Add Tristimulus: lineEdit1"),
                                  QStringLiteral("Add Tristimulus: lineEdit2"),
                                  QStringLiteral("Add Photopic: lineEditY"),
                                  QStringLiteral("Add Color Profile: lineEditRedX"),
                                  QStringLiteral("lineEditStartIndex"),
                                  QStringLiteral("lineEditAlias"),
                                  QStringLiteral("doubleSpinBoxExposure"),
                                  QStringLiteral("doubleSpinBoxDuration"),
                                  QStringLiteral("spinBoxCaptures") };
        for (QString const &field : found)
            QVERIFY2(walk.found(field),
                     qPrintable(field + QStringLiteral(" not among ")
                                + walk.walked.join(QStringLiteral(", "))));
        // Each of them holds its rule.
        QStringList const unrefused = walk.unrefused(found);
        QVERIFY2(unrefused.isEmpty(),
                 qPrintable(QStringLiteral("nothing typed was refused by ")
                            + unrefused.join(QStringLiteral(", "))));
        meter->close();
        QVERIFY(settle(window));
    }
};

VISTREL_TEST(TestTypedFields)
#include "tst_typedfields.moc"

// The calibration program on a small laptop's screen (1366 x 768), its
// window filling the screen as a maximised one does, with each served meter
// and with a light source of a long name in the library: the four modes,
// every calibration and verification the Calibrate mode offers, walked page
// by page with a capture on every capture page, the inspection with that
// light source and a capture, and every tool the meter offers (opened and given a
// capture), and the dialogs its commands and sidebar open, lie inside the screen, ask for no more
// room than it has, keep their buttons in sight, and show each label's text whole (or whole in
// its tool tip). Every page of a calibration's editor, and a capture's message on it, keeps the
// window's size and the buttons of the editor's foot where they were on its first page. At
// the program's first start the window's whole frame lies on the screen, and
// a window maximised at the end comes back maximised. A refused text in any
// typed field shown there moves and resizes nothing, and its reason shows
// whole. Nothing of it talks to a served meter on the window's thread.
#include "calibrationmainwindow.h"
#include "verilabhome.h"
#include "verilabprogram.h"

#include <colorimeter/lampdata.h>
#include <corvane/activities/activitymanager.h>
#include <corvane/devices/metermanager.h>
#include <corvane/libraries/lightsourcemanager.h>
#include <corvane/shell/actionmanager.h>
#include <corvane/shell/itool.h>
#include <mendora/base/calibrationapplication.h>
#include <mendora/base/calibrationeditorcontrols.h>
#include <mendora/base/calibrationtitle.h>
#include <mendora/base/icalibrationeditor.h>
#include <mendora/calibrate/calibratemode.h>
#include <mendora/inspect/colorimeterinspecteditor.h>
#include <mendora/inspect/inspectmode.h>
#include <mendora/shell/calibrationworkspace.h>
#include <mendora/sidebar/lampdatawidget.h>
#include <mendora/sidebar/lampswidget.h>
#include <mendora/tools/toolsmode.h>
#include <meter/tcpchannel.h>
#include <spectrane/spectra/spectrum.h>
#include <startup/windowplacement.h>
#include <testsupport/dialoganswers.h>
#include <testsupport/programwindow.h>
#include <testsupport/screenfit.h>
#include <testsupport/servedmeter.h>
#include <testsupport/testregistry.h>
#include <testsupport/typedfieldwalk.h>
#include <testsupport/windowframe.h>
#include <testsupport/windowthreadexchanges.h>
#include <utils/dialogs/dialogseam.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <functional>
#include <memory>

namespace {

// A name as a laboratory writes it: longer than the window is wide.
QString const longLightSourceName = QStringLiteral(
    "Calibrated Tungsten Halogen Standard Lamp Serial 0042-XY Laboratory Reference Radiance "
    "Source, recalibrated by the national laboratory against the primary standard in the "
    "spring campaign, second bulb");

} // namespace

class TestVerilabScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<VerilabProgram::Plugins> m_plugins;
    // The window's dialogs and its message boxes, taken as the dialogs
    // they are: each looked at as it runs or opens, then closed.
    std::unique_ptr<TestSupport::DialogAnswers> m_answers;
    QStringList m_faults;
    // The dialog being looked at; a box opened meanwhile waits for it.
    QPointer<QDialog> m_looking;
    // The quick walk of the typed fields shown (each once): the long text
    // and 1e39.
    std::unique_ptr<TestSupport::TypedFieldWalk> m_fields;

    // The services of the window the test made last.
    static inline VerilabServices s_services;
    static Calibrator::CalibrationApplication *application() { return s_services.last(); }

    static bool settle() { return verilabSettled(application(), 60000); }

    void look(QString const &where)
    {
        m_faults << TestSupport::windowFaults(where);
        TestSupport::keepScreen(QStringLiteral(VISTREL_BUILD_DIR "/screenshots"),
                                QStringLiteral("verilab"), where);
        if (!m_fields)
            return;
        // The dialog the answers were handed, else the window.
        QWidget *shown = m_looking ? m_looking.data() : QApplication::activeWindow();
        if (shown)
            m_fields->walk(shown);
    }

    // Whether a window is on the screen as a user sees it: exposed, taken
    // into its frame by the window manager when one runs, where the X
    // server has it, and laid out at that size.
    static bool settled(QWidget *window, TestSupport::WindowFrame *frame)
    {
        if (!window->isVisible() || !window->windowHandle() || !window->windowHandle()->isExposed())
            return false;
        *frame = TestSupport::windowFrame(window);
        if (!frame->known || (TestSupport::windowManagerRuns() && !frame->managed())
            || frame->client != window->geometry())
            return false;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The layout holds the whole content but a menu bar above it.
        QRect const laid = window->layout() ? window->layout()->geometry() : QRect();
        QRect const content = window->contentsRect();
        return !window->layout()
            || (laid.left() == content.left() && laid.right() == content.right()
                && laid.bottom() == content.bottom());
    }

    // A dialog as a user sees it: shown (when it was not yet), exposed,
    // taken into its frame by the window manager when one runs, and laid
    // out at the size and place the X server gives it; then looked at and
    // rejected. Looked at any sooner, a dialog still opening showed its
    // labels cut to the room of its first layout. A dialog that never gets
    // there is a fault of its own, told with where Qt and the X server have
    // it.
    void lookAtDialog(QDialog *dialog, QStringList &dialogs)
    {
        QPointer<QDialog> const held(dialog);
        m_looking = dialog;
        auto *box = qobject_cast<QMessageBox *>(dialog);
        QString const title = box ? box->text() : dialog->windowTitle();
        QString const where = QStringLiteral("%1 \"%2\"").arg(box ? "box" : "dialog", title);
        dialogs << title;
        if (!dialog->isVisible())
            dialog->show();
        bool const manager = TestSupport::windowManagerRuns();
        TestSupport::WindowFrame frame;
        bool const shown = QTest::qWaitFor([&] { return held && settled(held, &frame); }, 30000);
        if (!held) {
            m_looking = nullptr;
            m_faults << where + QStringLiteral(" closed before it was looked at");
            return;
        }
        if (!shown) {
            m_faults << QStringLiteral("%1 did not show: %2, exposed %3, Qt geometry %4, frame %5, "
                                       "laid out in %6; %7")
                            .arg(where,
                                 manager ? QStringLiteral("under a window manager")
                                         : QStringLiteral("no window manager"))
                            .arg(held->windowHandle() && held->windowHandle()->isExposed())
                            .arg(TestSupport::rectText(held->geometry()),
                                 TestSupport::rectText(held->frameGeometry()),
                                 held->layout() ? TestSupport::rectText(held->layout()->geometry())
                                                : QStringLiteral("no layout"),
                                 TestSupport::windowFrame(held).text());
        } else {
            look(where);
            // The frame as the screen shows it (Qt learns of it only with
            // the window's next move).
            QRect const screen = QGuiApplication::primaryScreen()->availableGeometry();
            if (manager && !screen.contains(frame.frame))
                m_faults << QStringLiteral("%1: its frame lies at %2, off the screen %3 (%4)")
                                .arg(where, TestSupport::rectText(frame.frame),
                                     TestSupport::rectText(screen), frame.text());
        }
        m_looking = nullptr;
        held->reject();
    }

    // A mode brought to the front through its command, as a user does.
    static void showMode(char const *command)
    {
        application()->actionManager()->action(command)->trigger();
    }

    // A capture through the Read command; the page shows what it gave once
    // its activity has ended (and what was posted to the page has run). A
    // capture that gives what the page showed before (the same refusal
    // again) leaves its texts as they were: nothing more is waited for.
    // False when the activity did not end.
    static bool capture()
    {
        Application::ActivityManager *activities = application()->activityManager();
        QSignalSpy finished(activities, &Application::ActivityManager::stateChanged);
        application()->actionManager()->action("Varnelle.Meter.Read")->trigger();
        // Started and ended (or refused at once).
        (void)QTest::qWaitFor([&] { return finished.count() >= 2; }, 60000);
        if (!settle())
            return false;
        QCoreApplication::sendPostedEvents();
        return true;
    }

    // The Calibrate page with the editor in it asks for no more height
    // than a 1366 x 768 screen gives it: its least height, with what the
    // window shows around it (the window's least height holds both) and
    // the frame a window manager puts around the window (the X server's
    // extents of it; none without a manager), lies within the screen.
    void calibratePageFits(CalibrationMainWindow &window, QWidget *mode, QString const &where)
    {
        TestSupport::WindowFrame const frame = TestSupport::windowFrame(&window);
        int const frameHeight
            = frame.extents.size() == 4 ? int(frame.extents[2] + frame.extents[3]) : 0;
        int const room = TestSupport::smallScreen().height();
        int const page = mode->minimumSizeHint().height();
        int const needs = qMax(window.minimumSizeHint().height(), page) + frameHeight;
        if (needs > room)
            m_faults << QStringLiteral("%1: the Calibrate page needs %2 px of height, the window "
                                       "with its frame of %3 px %4, the screen has %5")
                            .arg(where)
                            .arg(page)
                            .arg(frameHeight)
                            .arg(needs)
                            .arg(room);
    }

    // Walks the open editor: each page looked at, a capture made on each
    // page that takes one, then Next while it is offered. From page to
    // page, and when a capture's message appears, the window keeps the size
    // it had in the Calibrate mode before, and the buttons of the editor's
    // foot stay where they were on its first page (a click aimed at Next
    // landed elsewhere when a page grew the window or moved the bar).
    void walkEditor(CalibrationMainWindow &window, Calibrator::CalibrateMode *mode,
                    QString const &name, QSize const &modeSize)
    {
        TestSupport::FormShape first;
        for (int page = 1; page <= 12; ++page) {
            Calibrator::ICalibrationEditor *editor = mode->openEditor();
            if (!editor)
                return;
            auto const *bar = editor->findChild<Calibrator::CalibrationEditorControls *>();
            QVERIFY2(bar, qPrintable(name));
            QString const where = QStringLiteral("%1, page %2").arg(name).arg(page);
            TestSupport::FormShape const shown = TestSupport::formShape(&window, bar);
            if (page == 1) {
                first = shown;
                first.size = modeSize;
            }
            m_faults << TestSupport::shapeChanges(first, shown, where);
            look(where);
            calibratePageFits(window, mode, where);
            if (editor->canCapture()) {
                QVERIFY(capture());
                m_faults << TestSupport::shapeChanges(first, TestSupport::formShape(&window, bar),
                                                      where + QStringLiteral(" captured"));
                look(where + QStringLiteral(" captured"));
            }
            if (!editor->canNext()) {
                // The steps a page offers, all chosen as a user may.
                bool chose = false;
                for (QCheckBox *box : editor->findChildren<QCheckBox *>())
                    if (box->isVisible() && box->isEnabled() && !box->isChecked()) {
                        box->click();
                        chose = true;
                    }
                QCoreApplication::processEvents();
                if (!chose || !editor->canNext())
                    return;
            }
            editor->next();
        }
    }

private slots:
    void initTestCase()
    {
        m_answers.reset(
            new TestSupport::DialogAnswers(TestSupport::MessageBoxAnswers::DefaultButton,
                                           TestSupport::MessageBoxAnswers::ShowOpened));
        m_answers->takeBoxes();
    }

    void cleanupTestCase() { m_answers.reset(); }

    void init()
    {
        m_home.reset(new QTemporaryDir);
        useVerilabHome(*m_home);
        m_plugins = verilabPlugins();
        m_faults.clear();
    }

    void cleanup() { m_plugins.reset(); }

    void modes_data()
    {
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<QStringList>("serving");
        QTest::addColumn<bool>("maximised");
        QStringList const oneLine { QStringLiteral("--line"), QStringLiteral("100") };
        // The window as it first opens (800 x 600), and filling the screen.
        for (bool const maximised : { false, true }) {
            char const *const size = maximised ? "maximised" : "first size";
            for (char const *model : { "KV-410", "KV-510", "KV-550", "KV-610", "KV-900" })
                QTest::addRow("%s, %s", model, size)
                    << QByteArray(model) << QStringList() << maximised;
            // One helium line only: the wavelength captures fail, and say
            // why at length.
            QTest::addRow("KV-610 with one line, %s", size)
                << QByteArray("KV-610") << oneLine << maximised;
        }
    }

    void modes()
    {
        if (!TestSupport::onSmallScreen())
            QFAIL("The walk cannot run: it needs a 1366 x 768 screen (an X server of that size).");
        QFETCH(QByteArray, model);
        QFETCH(QStringList, serving);
        QFETCH(bool, maximised);
        TestSupport::ServedMeter served;
        Meter::IChannel::ChannelPtr channel;
        if (model != "KV-900") {
            QString const address
                = served.start(QStringLiteral(KVSIMULATOR_SERVE),
                               QStringList { QStringLiteral("--model"), model } + serving);
            QVERIFY2(!address.isEmpty(), qPrintable(served.error()));
            channel = Meter::TcpChannel::create(address);
        }
        // Every question a walk raises is answered No, every message taken
        // note of (by the test's box answers); a box shown on its own is
        // looked at and closed.
        // Put back however the walk ends.
        struct AnswersBack
        {
            TestSupport::DialogAnswers &answers;
            ~AnswersBack()
            {
                answers.answerEach(nullptr);
                answers.onOpened(nullptr);
            }
        } const answersBack { *m_answers };
        // The window's own dialogs and boxes come through the seam and are
        // looked at as they open or run (then closed); a box opened beside
        // the window, once the call that opened it is back and no other
        // dialog is being looked at, as a user reads it.
        QStringList dialogs;
        std::function<void(QPointer<QDialog>)> lookAtBox;
        // A box not yet looked at when the walk ends is left alone.
        QObject boxesAhead;
        lookAtBox = [this, &dialogs, &lookAtBox, &boxesAhead](QPointer<QDialog> box) {
            QTimer::singleShot(m_looking ? 100 : 0, &boxesAhead, [this, &dialogs, &lookAtBox, box] {
                if (box && m_looking)
                    lookAtBox(box);
                else if (box)
                    lookAtDialog(box, dialogs);
            });
        };
        m_answers->onOpened([this, &dialogs, &lookAtBox](QDialog *dialog) {
            if (qobject_cast<QMessageBox *>(dialog))
                lookAtBox(dialog);
            else
                lookAtDialog(dialog, dialogs);
        });
        m_answers->answerEach([this, &dialogs](QDialog *dialog) {
            lookAtDialog(dialog, dialogs);
            return int(QDialog::Rejected);
        });
        QTemporaryDir storage;
        QSettings().setValue(QStringLiteral("CalibrationDefaultPath"), storage.path());
        m_fields.reset(new TestSupport::TypedFieldWalk);
        m_fields->texts = TestSupport::typedFieldLayoutTexts();
        m_fields->onlyRuled = true;
        m_fields->once = true;
        struct FieldsBack
        {
            std::unique_ptr<TestSupport::TypedFieldWalk> &fields;
            ~FieldsBack() { fields.reset(); }
        } const fieldsBack { m_fields };

        CalibrationMainWindow window(s_services.forWindow());
        // Maximised by the window manager where one runs; without one
        // (nobody to maximise it) set to the screen's size and place.
        bool const manager = TestSupport::windowManagerRuns();
        if (maximised && manager) {
            window.showMaximized();
        } else {
            if (maximised)
                window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
            else
                Startup::placeOnScreen(&window);
            window.show();
        }
        if (maximised && manager)
            QTRY_VERIFY_WITH_TIMEOUT(window.isMaximized(), 30000);
        TestSupport::WindowFrame frame;
        QVERIFY2(QTest::qWaitFor([&] { return settled(&window, &frame); }, 30000),
                 qPrintable(frame.text()));
        Colorimeter::LampDataPtr const lamp(
            new Colorimeter::LampData(longLightSourceName, Spectrane::RadiometricType(0),
                                      Spectrane::Spectrum(380.0, 780.0, 5.0, 1.0)));
        lamp->setCalibrationDue(QDateTime::currentDateTime().addYears(1));
        application()->lightSourceManager()->addLampData(lamp);
        application()->lightSourceManager()->setSelectedLampData(lamp);
        // A standard of each kind of light chosen before, as a laboratory
        // has: the calibrations against a reference take theirs and walk
        // on to their capture pages.
        for (int type = Spectrane::RadiometricTypeRadiance; type <= Spectrane::RadiometricTypeFlux;
             ++type) {
            Colorimeter::LampDataPtr standard = lamp;
            if (type != lamp->type()) {
                standard.reset(
                    new Colorimeter::LampData(longLightSourceName, Spectrane::RadiometricType(type),
                                              Spectrane::Spectrum(380.0, 780.0, 5.0, 1.0)));
                standard->setCalibrationDue(lamp->calibrationDue());
                application()->lightSourceManager()->addLampData(standard);
            }
            application()->lightSourceManager()->setSelectedLampData(
                Spectrane::RadiometricType(type), standard);
        }
        // No exchange with the meter on the window's thread, until the test
        // closes it.
        auto exchanges = std::make_unique<TestSupport::NoExchangeOnWindowThread>();
        Meter::MeterPtr const meter
            = application()->meterManager()->addMeter(model, channel, true, true);
        QVERIFY(meter);
        QTRY_VERIFY_WITH_TIMEOUT(meter->isOpen(), 30000);
        QVERIFY(settle());

        showMode("Calibration.Mode.Calibrate");
        auto *calibrate = dynamic_cast<Calibrator::CalibrateMode *>(window.workspace()->mode(0));
        QVERIFY(calibrate);
        look(QStringLiteral("Calibrate"));
        QSize const calibrateSize = window.size();
        // Every offer of the status list, one after the other; after an
        // editor the list offers them again once the meter is no longer
        // busy with what the editor put back.
        auto const offers = [calibrate] {
            QList<QPushButton *> buttons;
            for (QPushButton *button : calibrate->findChildren<QPushButton *>())
                if (button->isVisible() && button->isEnabled()
                    && (button->text() == QLatin1String("Calibrate")
                        || button->text() == QLatin1String("Verify")))
                    buttons << button;
            return buttons;
        };
        int const offered = offers().size();
        for (int offer = 0; offer < offered; ++offer) {
            QVERIFY2(QTest::qWaitFor([&] { return offers().size() == offered; }, 30000),
                     qPrintable(QStringLiteral("the status list offers %1 of its %2 calibrations")
                                    .arg(offers().size())
                                    .arg(offered)));
            QList<QPushButton *> const buttons = offers();
            QPushButton *button = buttons.at(offer);
            // Named by its row's title ("Dark Calibration Verify").
            Calibrator::CalibrationTitle const *row = nullptr;
            for (QWidget *up = button->parentWidget(); up && !row; up = up->parentWidget())
                row = qobject_cast<Calibrator::CalibrationTitle *>(up);
            QString const name = QStringLiteral("%1 %2").arg(
                row ? row->title() : QStringLiteral("offer %1").arg(offer), button->text());
            QTest::mouseClick(button, Qt::LeftButton);
            QTRY_VERIFY(calibrate->openEditor());
            walkEditor(window, calibrate, name, calibrateSize);
            if (Calibrator::ICalibrationEditor *editor = calibrate->openEditor())
                editor->cancel(false);
            QTRY_VERIFY(!calibrate->openEditor());
            QVERIFY(settle());
        }

        showMode("Calibration.Mode.Inspect");
        look(QStringLiteral("Inspect"));
        auto *inspect = window.findChild<Calibrator::ColorimeterInspectEditor *>();
        QVERIFY(inspect && inspect->isVisible());
        inspect->setLampData(lamp);
        look(QStringLiteral("Inspect with a light source"));
        // The list it picks a light source from, the long name in it.
        auto *select = inspect->findChild<QPushButton *>("pushButtonSelectLightSource");
        QVERIFY(select && select->isVisible() && select->isEnabled());
        select->click();
        QVERIFY(dialogs.contains(QStringLiteral("Select Light Source")));
        // What a capture inspects (a wavelength, or why there is none)
        // shows with every button in reach (looked at), the Report button
        // where it was unless it scrolls with the inspection's page.
        auto *inspecting = window.findChild<Calibrator::InspectMode *>();
        QVERIFY(inspecting);
        auto *report = inspect->findChild<QToolButton *>(QStringLiteral("toolButtonPrintReport"));
        QVERIFY(report && report->isVisible());
        if (inspecting->canCapture()) {
            QRect const before(report->mapTo(&window, QPoint()), report->size());
            QVERIFY(capture());
            QRect const after(report->mapTo(&window, QPoint()), report->size());
            if (after != before && !TestSupport::scrollingArea(report, &window))
                m_faults << QStringLiteral("Inspect captured: Report moved from %1 to %2")
                                .arg(TestSupport::rectText(before), TestSupport::rectText(after));
            look(QStringLiteral("Inspect captured"));
        }
        showMode("Calibration.Mode.Test");
        look(QStringLiteral("Test"));
        showMode("Calibration.Mode.Tools");
        look(QStringLiteral("Tools"));
        // Each tool the meter offers, opened, given a capture where it
        // takes one, and closed.
        auto *tools = window.findChild<Calibrator::ToolsMode *>();
        QVERIFY(tools);
        for (QSharedPointer<Application::ITool> const &tool : tools->tools()) {
            if (!tool->isAvailable())
                continue;
            emit tool->launchTool(0);
            if (tools->currentEditor()) {
                QString const where = QStringLiteral("tool %1").arg(
                    tool->displayName().isEmpty() ? tool->id() : tool->displayName());
                look(where);
                if (tools->canCapture()) {
                    QVERIFY(capture());
                    look(where + QStringLiteral(" captured"));
                }
            }
            emit tool->closed();
            QTRY_VERIFY(!tools->currentTool());
        }
        // The dialogs the commands and the sidebar's panels open, each
        // looked at and closed as it shows.
        for (char const *command :
             { "Varnelle.Meter.Setup", "Varnelle.Meter.Add", "Varnelle.Lamp.Setup" }) {
            int const seen = dialogs.size();
            application()->actionManager()->action(command)->trigger();
            QTRY_VERIFY2(dialogs.size() > seen, command);
        }
        // The light sources' Add, and the lamps' Add where lamps are shown.
        QList<QAction *> adds;
        auto *lightSources = window.findChild<Calibrator::LampDataWidget *>();
        QVERIFY(lightSources);
        adds << lightSources->addAction();
        if (auto *lamps = window.findChild<Calibrator::LampsWidget *>())
            adds << lamps->addAction();
        for (QAction *add : qAsConst(adds)) {
            int const seen = dialogs.size();
            add->trigger();
            QVERIFY2(dialogs.size() > seen, qPrintable(add->text()));
        }
        m_answers->answerEach(nullptr);
        m_answers->onOpened(nullptr);
        // The meter's setup and the light source's calibration date each
        // refused what was typed.
        QStringList const refusing
            = TestSupport::setupFieldsRefusingQuickWalk(QString::fromLatin1(model))
            << QStringLiteral("Add Light Source: dateEditCalibrationDue");
        QStringList const unrefused = (*m_fields).unrefused(refusing);
        QVERIFY2(unrefused.isEmpty(),
                 qPrintable(QStringLiteral("nothing typed was refused by ")
                            + unrefused.join(QStringLiteral(", "))));
        m_faults << m_fields->problems;
        QVERIFY(TestSupport::noFaults(m_faults));
        exchanges.reset();
        meter->close();
        QVERIFY(settle());
    }

    // The program's first start (800 x 600 at 200, 200 asked for), with no
    // meter on a port: the whole frame (title bar and foot) of its window
    // lies on the screen, the window at the size it asked for.
    void firstStartFrameOnScreen()
    {
        if (!TestSupport::onSmallScreen())
            QFAIL("The test cannot run: it needs a 1366 x 768 screen (an X server of that size).");
        VerilabProgram::Surroundings const surroundings {
            [] { return QList<Meter::IChannel::ChannelPtr>(); }, nullptr
        };
        bool read = false;
        TestSupport::WindowFrame const frame = TestSupport::frameAtStart<CalibrationMainWindow>(
            [&surroundings] { VerilabProgram::run(*qApp, surroundings); }, &read);
        QVERIFY2(read, qPrintable(frame.text()));
        QRect const area = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(area.contains(frame.frame), qPrintable(frame.text()));
        QCOMPARE(frame.client.size(), QSize(800, 600));
    }

    // A window maximised when the program ended comes back maximised at the
    // next start, and un-maximised it takes the frame it had before it was
    // maximised (it came back as a normal window over the whole screen).
    void restartKeepsMaximised()
    {
        TESTSUPPORT_NEED_WINDOW_MANAGER();
        VerilabProgram::Surroundings const surroundings {
            [] { return QList<Meter::IChannel::ChannelPtr>(); }, nullptr
        };
        QRect const area = QGuiApplication::primaryScreen()->availableGeometry();
        auto const isNormal
            = [](TestSupport::WindowFrame const &frame) { return !frame.maximised; };
        auto const fillsArea = [&area](TestSupport::WindowFrame const &frame) {
            return frame.maximised && frame.frame == area;
        };
        TestSupport::WindowFrame normal;
        TestSupport::WindowFrame frame;
        QString failed;
        QTimer::singleShot(0, [&] {
            auto *window = TestSupport::programWindow<CalibrationMainWindow>();
            if (!window || !TestSupport::waitForFrame(window, isNormal, &normal)) {
                failed = QStringLiteral("first start: ") + normal.text();
            } else {
                // Maximised as a user does, with the title bar's button.
                TestSupport::maximiseThroughWindowManager(window);
                // Closed once the program has heard of it too.
                if (!TestSupport::waitForFrame(window, fillsArea, &frame)
                    || !QTest::qWaitFor([window] { return window->isMaximized(); }))
                    failed = QStringLiteral("maximised: ") + frame.text();
                window->close();
            }
            QCoreApplication::exit(0);
        });
        VerilabProgram::run(*qApp, surroundings);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));

        bool maximised = false;
        QTimer::singleShot(0, [&] {
            auto *window = TestSupport::programWindow<CalibrationMainWindow>();
            if (!window || !TestSupport::waitForFrame(window, fillsArea, &frame)) {
                failed = QStringLiteral("restarted: ") + frame.text();
            } else {
                maximised = window->isMaximized();
                window->showNormal();
                if (!TestSupport::waitForFrame(
                        window,
                        [&normal](TestSupport::WindowFrame const &shown) {
                            return !shown.maximised && shown.frame == normal.frame
                                && shown.client == normal.client;
                        },
                        &frame))
                    failed = QStringLiteral("un-maximised: %1, before %2")
                                 .arg(frame.text(), normal.text());
            }
            QCoreApplication::exit(0);
        });
        VerilabProgram::run(*qApp, surroundings);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QVERIFY(maximised);
    }
};

VISTREL_TEST(TestVerilabScreen)
#include "tst_verilabscreen.moc"

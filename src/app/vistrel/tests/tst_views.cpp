// The views as a user meets them in the real main window, offscreen: Ctrl+R
// captures from the KV-900 (a reading, a spectrum, a flicker waveform, a
// gamma series and an L*a*b* pair), every view is shown in turn and saved as
// a picture, and the workspace goes through a .pexa file into a fresh window
// that shows the same measurements and draws every view again.
#include "vistrelappmainwindow.h"
#include "windowtesting.h"
#include <startup/startup.h>

#include <pexarotesting.h>

#include <colorimeter/ireadings.h>
#include <colorimeter/virtualcolorimeter.h>
#include <corvane/activities/activitymanager.h>
#include <corvane/devices/metermanager.h>
#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/measurementtypes/measurementtype.h>
#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurementproject.h>
#include <corvane/shell/actionmanager.h>
#include <corvane/workspace/iviewwidget.h>
#include <corvane/workspace/workspacemanager.h>
#include <pexaro/core/colorimetermeasurementtypefactory.h>
#include <pexaro/core/colorimeterworkspace.h>
#include <pexaro/core/gammameasurement.h>
#include <pexaro/core/labmeasurement.h>
#include <pexaro/core/workspacedialogs.h>
#include <pexaro/pexaroapplication.h>
#include <testsupport/testregistry.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QMap>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace WindowTesting;

namespace {

// What the window told the user, one line each.
QStringList messages()
{
    QStringList lines;
    for (Shown const &each : shown())
        lines << each.box.title + QLatin1String(": ") + each.box.text;
    return lines;
}

Application::ActionManager *actions(VistrelAppMainWindow &window)
{
    return window.application()->actionManager();
}

Pexaro::ColorimeterWorkspace *activeWorkspace(VistrelAppMainWindow &window)
{
    return dynamic_cast<Pexaro::ColorimeterWorkspace *>(
        window.application()->workspaceManager()->activeWorkspace());
}

// Every window adopts a fresh application object, with the measurement kinds
// registered, as the program builds it.
std::unique_ptr<VistrelAppMainWindow> newWindow()
{
    std::unique_ptr<VistrelAppMainWindow> window(new VistrelAppMainWindow(programServices()));
    window->resize(1400, 900);
    window->show();
    QApplication::setActiveWindow(window.get());
    return window;
}

// Each measurement as the Data view's model shows it: the text of every
// column, row by row, children indented below their parent.
void collectRows(QAbstractItemModel const *model, QModelIndex const &parent, QString const &indent,
                 QStringList &rows)
{
    for (int r = 0; r < model->rowCount(parent); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(parent); ++c)
            cells << model->index(r, c, parent).data().toString();
        rows << indent + cells.join(QLatin1Char('|'));
        collectRows(model, model->index(r, 0, parent), indent + QLatin1String("  "), rows);
    }
}

QStringList shownRows(Pexaro::ColorimeterWorkspace *workspace)
{
    QStringList rows;
    collectRows(workspace->model(), QModelIndex(), QString(), rows);
    return rows;
}

// The views of the workspace in the order of its view tool bar.
QList<QWidget *> viewWidgets(Pexaro::ColorimeterWorkspace *workspace)
{
    QList<QWidget *> widgets;
    for (Application::IView *view : workspace->views(0))
        widgets << dynamic_cast<QWidget *>(view);
    return widgets;
}

// A drawn view shows many colours; a blank or unpainted one a handful.
int colourCount(QImage const &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2) {
        QRgb const *line = reinterpret_cast<QRgb const *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(line[x]);
    }
    return colours.size();
}

QString fileNamePart(QString const &viewName)
{
    QString part = viewName;
    part.remove(QStringLiteral(" View"));
    part.replace(QLatin1Char('*'), QString());
    part.replace(QLatin1Char(' '), QLatin1Char('-'));
    return part.toLower();
}

// Clicks a measurement's row in the view's visible list of all
// measurements, as a user picks what a single-measurement chart draws; false
// when no such list shows.
bool clickMeasurement(QWidget *view, int row, int rowCount)
{
    for (QAbstractItemView *list : view->findChildren<QAbstractItemView *>()) {
        if (!list->isVisible() || !list->model() || qobject_cast<QHeaderView *>(list)
            || list->model()->rowCount() != rowCount)
            continue;
        QModelIndex const index = list->model()->index(row, 0);
        list->scrollTo(index);
        QRect cell = list->visualRect(index);
        if (cell.isEmpty())
            cell = list->visualRect(list->model()->index(row, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        return list->selectionModel() && list->selectionModel()->currentIndex().row() == row;
    }
    return false;
}

// The row a single-measurement chart is pointed at in the test's workspace
// (newest first: the L*a*b* pair, the gamma series, the flicker waveform, the
// spectrum, the reading); -1 for views that draw every measurement.
int pickedRow(QString const &viewName)
{
    if (viewName == QLatin1String("Gamma"))
        return 1;
    if (viewName == QLatin1String("Flicker"))
        return 2;
    return -1;
}

// Points the view's chart at the row through its list, opening the list
// first when it is hidden (the gamma view starts without it).
bool pickRow(QWidget *view, int row, int rowCount)
{
    if (clickMeasurement(view, row, rowCount))
        return true;
    if (!QMetaObject::invokeMethod(view, "toggleDataView"))
        return false;
    QApplication::processEvents();
    return clickMeasurement(view, row, rowCount);
}

bool viewsSaveScreenshot(QImage const &image, QString const &name)
{
    QDir dir(QStringLiteral(VISTREL_BUILD_DIR));
    return dir.mkpath(QStringLiteral("screenshots"))
        && image.save(dir.filePath(QStringLiteral("screenshots/%1.png").arg(name)));
}

} // namespace

class TestViews : public QObject
{
    Q_OBJECT

    std::unique_ptr<Answering> m_answering;
    std::unique_ptr<Home> m_home;

    // Ctrl+R as the user presses it; waits for the capture to finish and for
    // the workspace to hold `expected` measurements.
    bool pressCapture(VistrelAppMainWindow &window, int expected)
    {
        Application::ActivityManager *activities = window.application()->activityManager();
        if (!QTest::qWaitFor([&]() { return !activities->runningActivity(); }, 10000))
            return false;
        QAction *read = actions(window)->action("Varnelle.Meter.Read");
        if (!read->isEnabled())
            return false;
        int finished = 0;
        QMetaObject::Connection const counting
            = QObject::connect(activities, &Application::ActivityManager::stateChanged,
                               [&finished](Application::Activity::ActivityState state) {
                                   if (state == Application::Activity::Finished)
                                       ++finished;
                               });
        QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier);
        bool const done = QTest::qWaitFor([&]() { return finished > 0; }, 10000);
        QObject::disconnect(counting);
        if (!done)
            return false;
        return QTest::qWaitFor(
            [&]() { return activeWorkspace(window)->project()->measurements().size() == expected; },
            10000);
    }

    void pickMeasurementKind(VistrelAppMainWindow &window, QString const &typeName,
                             Application::MeasurementType **picked)
    {
        Application::MeasurementManager *manager = window.application()->measurementManager();
        for (Application::MeasurementType *type : manager->measurementTypes()) {
            if (QString::fromLatin1(type->metaObject()->className()).endsWith(typeName)) {
                type->action()->trigger();
                QCOMPARE(manager->measurementType(), type);
                *picked = type;
                return;
            }
        }
        QFAIL(qPrintable(typeName));
    }

private slots:
    void initTestCase()
    {
        PexaroTesting::initializePlugin();
        Startup::setApplicationIdentity(QStringLiteral("Vistrel App"));
        m_answering.reset(new Answering);
        m_home.reset(new Home);
    }
    void cleanupTestCase()
    {
        m_home.reset();
        m_answering.reset();
    }

    void capturesShowInEveryViewAndSurviveAWorkspaceFile()
    {
        QString const archive = m_home->filePath(QStringLiteral("captures.pexa"));
        QStringList names;
        QStringList rows;
        QList<QSize> sizes;
        QMap<int, QImage> pictures;
        {
            std::unique_ptr<VistrelAppMainWindow> window = newWindow();
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
            Pexaro::ColorimeterWorkspace *workspace = activeWorkspace(*window);
            QVERIFY(workspace);

            Application::MeterManager *meters = window->application()->meterManager();
            auto kv900 = qSharedPointerObjectCast<Colorimeter::VirtualColorimeter>(
                meters->addMeter("KV-900", Meter::IChannel::ChannelPtr(), true, true));
            QVERIFY(kv900);
            QTRY_VERIFY(kv900->isOpen());
            QCOMPARE(meters->selectedMeter(), kv900);
            kv900->setMeasurementDelay(0);

            // Standard kind: a tristimulus reading, a spectrum and a flicker
            // waveform, one measurement per press.
            Application::MeasurementType *kind = nullptr;
            pickMeasurementKind(*window, QStringLiteral("StandardMeasurementType"), &kind);
            kv900->setMode(Colorimeter::VirtualColorimeter::Tristimulus);
            kv900->setCCT(6500);
            QVERIFY(pressCapture(*window, 1));
            kv900->setMode(Colorimeter::VirtualColorimeter::Spectral);
            kv900->setCCT(4000);
            QVERIFY(pressCapture(*window, 2));
            kv900->setMode(Colorimeter::VirtualColorimeter::Temporal);
            QVERIFY(pressCapture(*window, 3));

            // Gamma: one press per grey level, black to white; the series
            // becomes one measurement with the last level.
            pickMeasurementKind(*window, QStringLiteral("GammaMeasurementType"), &kind);
            kind->setMeasurementCount(5);
            kv900->setMode(Colorimeter::VirtualColorimeter::Spectral);
            kv900->setCCT(6500);
            QVector<double> const greys = { 0.5, 12.0, 45.0, 98.0, 180.0 };
            for (int i = 0; i < greys.size(); ++i) {
                kv900->setNormalYLevel(greys.at(i));
                QVERIFY2(pressCapture(*window, i + 1 < greys.size() ? 3 : 4),
                         qPrintable(QString::number(i)));
            }
            auto gamma
                = qSharedPointerObjectCast<Pexaro::GammaMeasurement>(workspace->lastMeasurement());
            QVERIFY(gamma);
            // Levels above black rising as 11.5, 44.5, 97.5, 179.5 over grey
            // 63 to 255: a display gamma near 2.
            double const gammaY = gamma->gammaY(Spectrane::CIE1931_2Degree);
            QVERIFY2(gammaY > 1.8 && gammaY < 2.1, qPrintable(QString::number(gammaY)));

            // L*a*b*: the reference white, then a warmer sample.
            pickMeasurementKind(*window, QStringLiteral("LabMeasurementType"), &kind);
            kv900->setNormalYLevel(100.0);
            kv900->setCCT(6500);
            QVERIFY(pressCapture(*window, 4));
            kv900->setCCT(3000);
            QVERIFY(pressCapture(*window, 5));
            auto pair
                = qSharedPointerObjectCast<Pexaro::LabMeasurement>(workspace->lastMeasurement());
            QVERIFY(pair);
            QVERIFY(pair->sample());
            QVERIFY(pair->reference());

            names = measurementNames(workspace);
            QCOMPARE(names.size(), 5);

            // Each view in turn, through its button on the view tool bar.
            QList<QWidget *> const views = viewWidgets(workspace);
            QVERIFY(views.size() >= 9);
            int picked = 0;
            for (int i = 0; i < 9; ++i) {
                QWidget *view = views.at(i);
                auto *iview = dynamic_cast<Application::IViewWidget *>(view);
                QVERIFY(iview && iview->action());
                iview->action()->trigger();
                QCOMPARE(workspace->currentViewIndex(), i);
                QTRY_VERIFY(view->isVisible());
                QApplication::processEvents();
                // The gamma and flicker charts draw one measurement: the
                // user picks the series and the waveform in the view's list.
                int const pick = pickedRow(iview->name());
                if (pick >= 0) {
                    ++picked;
                    QImage const before = view->grab().toImage();
                    QVERIFY2(pickRow(view, pick, names.size()), qPrintable(names.value(pick)));
                    QTRY_VERIFY2(view->grab().toImage() != before, qPrintable(names.value(pick)));
                }
                QImage const picture = window->grab().toImage();
                QVERIFY(viewsSaveScreenshot(
                    picture, QStringLiteral("vistrel-") + fileNamePart(iview->name())));
                QImage const drawn = view->grab().toImage();
                QVERIFY2(colourCount(drawn) > 16, qPrintable(iview->name()));
                sizes << drawn.size();
                if (pick >= 0)
                    pictures.insert(i, drawn);
            }

            QCOMPARE(picked, 2);
            QCOMPARE(measurementNames(workspace), names);
            rows = shownRows(workspace);

            fileChoosers->answerNext(archive);
            actions(*window)->action("Varnelle.File.Save")->trigger();
            QTRY_VERIFY_WITH_TIMEOUT(!window->isFileJobRunning(), 10000);
            QVERIFY(QFile::exists(archive));
            QVERIFY(!workspace->isModified());
            QVERIFY(window->close());
        }

        // A fresh window opens the file and shows the same measurements.
        std::unique_ptr<VistrelAppMainWindow> window = newWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        Pexaro::ColorimeterWorkspace *workspace = activeWorkspace(*window);
        QVERIFY(workspace);
        QVERIFY(workspace->project()->measurements().isEmpty());
        fileChoosers->answerNext(archive);
        actions(*window)->action("Varnelle.File.Open")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!window->isFileJobRunning(), 10000);
        QVERIFY2(shown().isEmpty(), qPrintable(messages().join(QLatin1Char('\n'))));
        // A reading that takes a while shows its progress dialog over the
        // window, which takes the activation with it when it closes: there is
        // no window manager here to hand it back. The user's click on the
        // window gives it back; the lists clicked below then hold the focus
        // and draw it, as in the first window.
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QCOMPARE(measurementNames(workspace), names);
        QTRY_COMPARE(shownRows(workspace), rows);
        QVERIFY(qSharedPointerObjectCast<Pexaro::GammaMeasurement>(
            workspace->project()->measurements().value(names.size() - 4)));

        QList<QWidget *> const views = viewWidgets(workspace);
        QVERIFY(views.size() >= 9);
        for (int i = 0; i < 9; ++i) {
            QWidget *view = views.at(i);
            auto *iview = dynamic_cast<Application::IViewWidget *>(view);
            iview->action()->trigger();
            QTRY_VERIFY(view->isVisible());
            QApplication::processEvents();
            int const pick = pickedRow(iview->name());
            if (pick >= 0)
                QVERIFY2(pickRow(view, pick, names.size()), qPrintable(names.value(pick)));
            QApplication::processEvents();
            QImage const drawn = view->grab().toImage();
            QCOMPARE(drawn.size(), sizes.at(i));
            QVERIFY2(colourCount(drawn) > 16, qPrintable(iview->name()));
            // The same series draws the same picture.
            if (pick >= 0)
                QTRY_VERIFY2(view->grab().toImage() == pictures.value(i),
                             qPrintable(iview->name()));
            QVERIFY(viewsSaveScreenshot(window->grab().toImage(),
                                        QStringLiteral("vistrel-reopened-")
                                            + fileNamePart(iview->name())));
        }
        QVERIFY(window->close());
    }
};

VISTREL_TEST(TestViews)
#include "tst_views.moc"

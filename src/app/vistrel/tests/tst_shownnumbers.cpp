// Numbers as a person reads them and types them, in one form per locale:
// in the main window with an English (C) locale every decimal mark a number
// shows is a point, with a German one a comma, in the Data view, the
// REFERENCES panel, the spectral results, a chart's axis and a field's
// refusal (the Data view, REFERENCES and SPECTRAL RESULTS showed points
// beside the commas of the axes, refusals and fields); and a number read
// there, typed into the field where such a number is typed, is taken as
// that number.
#include "vistrelappmainwindow.h"
#include "windowtesting.h"
#include <startup/startup.h>

#include <pexarotesting.h>

#include <colorimeter/readings.h>
#include <colorimeter/virtualcolorimeter.h>
#include <corvane/activities/activitymanager.h>
#include <corvane/devices/metermanager.h>
#include <corvane/libraries/referencemanager.h>
#include <corvane/model/measurementproject.h>
#include <corvane/shell/actionmanager.h>
#include <corvane/workspace/iviewwidget.h>
#include <pexaro/core/colorimeterworkspace.h>
#include <pexaro/pexaroapplication.h>
#include <pexaro/sidebar/referencedialogs.h>
#include <pexaro/sidebar/referencelistwidget.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>
#include <utils/fields/typedfield.h>

#include <qwt_plot.h>
#include <qwt_scale_draw.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>

using namespace WindowTesting;

namespace {

Pexaro::ColorimeterWorkspace *shownNumbersWorkspace(VistrelAppMainWindow &window)
{
    return dynamic_cast<Pexaro::ColorimeterWorkspace *>(
        window.application()->workspaceManager()->activeWorkspace());
}

// The texts every row of the item views under the widget holds for a user
// to read (the REFERENCES list paints its values from a role of its own).
QStringList shownNumbersRowTexts(QWidget *root)
{
    QStringList texts;
    for (QAbstractItemView *view : root->findChildren<QAbstractItemView *>()) {
        QAbstractItemModel const *model = view->model();
        for (int row = 0; model && row < model->rowCount(); ++row)
            for (int role : { int(Qt::DisplayRole), int(Qt::UserRole + 4), int(Qt::UserRole + 6) })
                texts << model->index(row, 0).data(role).toString();
    }
    return texts;
}

// The labels of the major ticks of every axis of the charts under the widget.
QStringList shownNumbersAxisTexts(QWidget *root)
{
    QStringList texts;
    for (QwtPlot *plot : root->findChildren<QwtPlot *>()) {
        if (!plot->isVisible())
            continue;
        for (int axis = 0; axis < QwtPlot::axisCnt; ++axis) {
            if (!plot->axisEnabled(axis))
                continue;
            for (double tick : plot->axisScaleDiv(axis).ticks(QwtScaleDiv::MajorTick))
                texts << plot->axisScaleDraw(axis)->label(tick).text();
        }
    }
    return texts;
}

} // namespace

class TestShownNumbers : public WindowTest
{
    Q_OBJECT

    // A reading of the KV-900's, captured as Ctrl+R does.
    static bool capture(VistrelAppMainWindow &window)
    {
        Application::ActivityManager *activities = window.application()->activityManager();
        Pexaro::ColorimeterWorkspace *workspace = shownNumbersWorkspace(window);
        int const before = workspace->project()->measurements().size();
        if (!QTest::qWaitFor([&] { return !activities->runningActivity(); }, 30000))
            return false;
        QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier);
        return QTest::qWaitFor(
            [&] {
                return workspace->project()->measurements().size() > before
                    && !activities->runningActivity();
            },
            30000);
    }

private slots:
    void oneFormPerLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("place");
        for (char const *locale : { "C", "de_DE" })
            for (char const *place :
                 { "Data view", "REFERENCES", "SPECTRAL RESULTS", "chart axis", "refusal text" })
                QTest::addRow("%s, %s", locale, place)
                    << QString::fromLatin1(locale) << QString::fromLatin1(place);
    }

    void oneFormPerLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, place);
        TestSupport::ShownLocale const shownLocale { QLocale(locale) };
        Home home;
        VistrelAppMainWindow window(programServices());
        window.resize(1366, 768);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        Pexaro::ColorimeterWorkspace *workspace = shownNumbersWorkspace(window);
        QVERIFY(workspace);
        Application::MeterManager *meters = window.application()->meterManager();
        auto kv900 = qSharedPointerObjectCast<Colorimeter::VirtualColorimeter>(
            meters->addMeter("KV-900", Meter::IChannel::ChannelPtr(), true, true));
        QVERIFY(kv900);
        QTRY_VERIFY(kv900->isOpen());
        kv900->setMeasurementDelay(0);
        kv900->setMode(Colorimeter::VirtualColorimeter::Spectral);
        kv900->setCCT(4000);
        QVERIFY(capture(window));

        // What the place shows, and the field a number read there is typed
        // into: a chromaticity's, a wavelength's or a luminance's.
        QStringList shown;
        Pexaro::AddTristimulusDialog tristimulus;
        Pexaro::AddPhotopicDialog photopic;
        QWidget *field = nullptr;
        // The numbers a chromaticity's field takes; the others are named
        // below.
        std::function<bool(double)> fits = [](double value) { return value > 0 && value < 1; };
        if (place == QLatin1String("Data view")) {
            Application::IViewWidget *data = nullptr;
            for (Application::IView *view : workspace->views(0))
                if (dynamic_cast<QWidget *>(view)->metaObject()->className()
                    == QByteArray("Pexaro::MeasurementsView"))
                    data = dynamic_cast<Application::IViewWidget *>(view);
            QVERIFY(data && data->action());
            data->action()->trigger();
            shown = shownNumbersRowTexts(dynamic_cast<QWidget *>(data));
            field = tristimulus.findChild<QLineEdit *>(QStringLiteral("lineEdit2"));
        } else if (place == QLatin1String("REFERENCES")) {
            QVERIFY(window.application()->referenceManager()->addReference(
                Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                    Spectrane::Tristimulus(95.047, 100.0, 108.883), Spectrane::CIE1931_2Degree,
                    QDateTime::currentDateTime())),
                QStringLiteral("D65")));
            for (auto *list : window.findChildren<Pexaro::ReferenceListWidget *>())
                shown << shownNumbersRowTexts(list);
            field = tristimulus.findChild<QLineEdit *>(QStringLiteral("lineEdit2"));
        } else if (place == QLatin1String("SPECTRAL RESULTS")
                   || place == QLatin1String("chart axis")) {
            QWidget *spectral = nullptr;
            for (Application::IView *view : workspace->views(0))
                if (QByteArray(dynamic_cast<QWidget *>(view)->metaObject()->className())
                        .contains("SpectralView"))
                    spectral = dynamic_cast<QWidget *>(view);
            QVERIFY(spectral);
            dynamic_cast<Application::IViewWidget *>(spectral)->action()->trigger();
            QTRY_VERIFY(spectral->isVisible());
            // The measurement picked in the view's list, as a user does.
            bool picked = false;
            for (QAbstractItemView *list : spectral->findChildren<QAbstractItemView *>()) {
                if (picked || !list->isVisible() || !list->model() || list->model()->rowCount() != 1
                    || qobject_cast<QHeaderView *>(list))
                    continue;
                QRect const cell = list->visualRect(list->model()->index(0, 1)).isEmpty()
                    ? list->visualRect(list->model()->index(0, 0))
                    : list->visualRect(list->model()->index(0, 1));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
                picked = true;
            }
            QVERIFY(picked);
            if (place == QLatin1String("chart axis")) {
                shown = shownNumbersAxisTexts(spectral);
                field = photopic.findChild<QLineEdit *>(QStringLiteral("lineEditY"));
                fits = [](double value) { return value > 0; };
            } else {
                // A wavelength, typed as the end of the range shown.
                fits = [](double value) { return value >= 400 && value <= 1000; };
                for (QLabel *label : spectral->findChildren<QLabel *>())
                    if (label->objectName().endsWith(QLatin1String("Value")))
                        shown << label->text();
                QVERIFY(QMetaObject::invokeMethod(spectral, "showSpectralRangeSettings"));
                QWidget *popup = QApplication::activePopupWidget();
                QVERIFY(popup);
                field = popup->findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBoxEnd"));
                // The range typed, not the measurement's own.
                auto *automatic
                    = popup->findChild<QCheckBox *>(QStringLiteral("checkBoxAutoRange"));
                if (automatic && automatic->isChecked())
                    automatic->click();
            }
        } else {
            // A refusal that names a bound with decimals.
            field = tristimulus.findChild<QLineEdit *>(QStringLiteral("lineEdit2"));
            tristimulus.show();
            QVERIFY(QTest::qWaitForWindowExposed(&tristimulus));
            TestSupport::typeInto(field, QStringLiteral("2"));
            shown << Utils::TypedField::refusal(field);
        }
        QVERIFY2(field, qPrintable(place));

        // One decimal mark on the screen, the locale's, and at least one
        // number with decimals to judge.
        QStringList const problems = TestSupport::foreignDecimalMarks(shown);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        QString const read = TestSupport::decimalNumberIn(shown, fits);
        QVERIFY2(!read.isEmpty(), qPrintable(shown.join(QLatin1Char('|'))));

        // Read there, typed into its field: taken as the number it is.
        field->window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(field->window()));
        QVERIFY(field->isEnabled());
        TestSupport::typeInto(field, read);
        QVERIFY2(Utils::TypedField::refusal(field).isEmpty(),
                 qPrintable(read + QStringLiteral(": ") + Utils::TypedField::refusal(field)));
        QCOMPARE(TestSupport::typedValue(field), TestSupport::shownValue(read));
        if (field->window()->windowType() == Qt::Popup)
            field->window()->close();
    }
};

VISTREL_TEST(TestShownNumbers)
#include "tst_shownnumbers.moc"

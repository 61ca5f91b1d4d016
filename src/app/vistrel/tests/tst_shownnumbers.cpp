// Numbers as a person reads them and types them, in one form per locale:
// in the main window with an English (C) locale every decimal mark a number
// shows is a point, with a German one a comma, in the Data view, the
// REFERENCES panel, the spectral results, a chart's axis, a field's
// refusal, the Spectrum view's data page (its description and table), the
// RGB view's data panel and the Response Time results (the Data view,
// REFERENCES, SPECTRAL RESULTS, the data page, the RGB panel and the
// response times showed points beside the commas of the axes, refusals and
// fields); and a number read there, typed into the field where such a
// number is typed, is taken as that number.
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
#include <pexaro/views/colour/rgbdatawidget.h>
#include <pexaro/views/colour/rgbview.h>
#include <pexaro/views/spectral/spectraltable.h>
#include <pexaro/views/temporal/responsetimeresult.h>
#include <pexaro/views/temporal/responsetimeview.h>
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

// The workspace's view of that class, brought in front as its button does;
// none when the workspace has no such view.
template<typename View> View *shownNumbersView(Pexaro::ColorimeterWorkspace *workspace)
{
    for (Application::IView *each : workspace->views(0))
        if (auto *view = dynamic_cast<View *>(each)) {
            if (!view->action())
                return nullptr;
            view->action()->trigger();
            return view;
        }
    return nullptr;
}

// The measurement picked in the view's list, as a user does.
bool shownNumbersPick(QWidget *view)
{
    for (QAbstractItemView *list : view->findChildren<QAbstractItemView *>()) {
        if (!list->isVisible() || !list->model() || list->model()->rowCount() != 1
            || qobject_cast<QHeaderView *>(list))
            continue;
        QRect const cell = list->visualRect(list->model()->index(0, 1)).isEmpty()
            ? list->visualRect(list->model()->index(0, 0))
            : list->visualRect(list->model()->index(0, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        return true;
    }
    return false;
}

} // namespace

class TestShownNumbers : public QObject
{
    Q_OBJECT

    std::unique_ptr<Answering> m_answering;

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
    void initTestCase()
    {
        PexaroTesting::initializePlugin();
        Startup::setApplicationIdentity(QStringLiteral("Vistrel App"));
        m_answering.reset(new Answering);
    }

    void cleanupTestCase() { m_answering.reset(); }

    void oneFormPerLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("place");
        for (char const *locale : { "C", "de_DE" })
            for (char const *place :
                 { "Data view", "REFERENCES", "SPECTRAL RESULTS", "chart axis", "refusal text",
                   "Spectrum data page", "RGB data panel", "Response Time results" })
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
        // The response times of a light that goes on and off.
        if (place == QLatin1String("Response Time results")) {
            kv900->setTemporal(true);
            kv900->setTemporalSimulationType(1);
        }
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
        } else if (place == QLatin1String("RGB data panel")) {
            // The white of the colour profile and the measurement beside it.
            auto *rgb = shownNumbersView<Pexaro::RGBView>(workspace);
            QVERIFY(rgb);
            QTRY_VERIFY(rgb->isVisible());
            QVERIFY(shownNumbersPick(rgb));
            QTRY_VERIFY(!rgb->settingsPanel()
                             ->findChild<QLabel *>(QStringLiteral("labelMeasurementX"))
                             ->text()
                             .isEmpty());
            for (QLabel *label : rgb->settingsPanel()->findChildren<QLabel *>())
                shown << label->text();
            field = tristimulus.findChild<QLineEdit *>(QStringLiteral("lineEdit2"));
        } else if (place == QLatin1String("Response Time results")) {
            auto *response = shownNumbersView<Pexaro::ResponseTimeView>(workspace);
            QVERIFY(response);
            QTRY_VERIFY(response->isVisible());
            QLabel *maximum = response->resultsPanel()->findChild<QLabel *>(
                QStringLiteral("labelMaximumValue"));
            QVERIFY(maximum);
            QTRY_VERIFY(maximum->text() != QStringLiteral("NA"));
            for (QLabel *label : response->resultsPanel()->findChildren<QLabel *>())
                shown << label->text();
            // The results are written in scientific notation, which a typed
            // number never holds: what a person types of one is the number
            // before its exponent, a luminance here.
            field = photopic.findChild<QLineEdit *>(QStringLiteral("lineEditY"));
            fits = [](double value) { return value > 0; };
        } else if (place == QLatin1String("SPECTRAL RESULTS")
                   || place == QLatin1String("chart axis")
                   || place == QLatin1String("Spectrum data page")) {
            QWidget *spectral = nullptr;
            for (Application::IView *view : workspace->views(0))
                if (QByteArray(dynamic_cast<QWidget *>(view)->metaObject()->className())
                        .contains("SpectralView"))
                    spectral = dynamic_cast<QWidget *>(view);
            QVERIFY(spectral);
            dynamic_cast<Application::IViewWidget *>(spectral)->action()->trigger();
            QTRY_VERIFY(spectral->isVisible());
            QVERIFY(shownNumbersPick(spectral));
            if (place == QLatin1String("chart axis")) {
                shown = shownNumbersAxisTexts(spectral);
                field = photopic.findChild<QLineEdit *>(QStringLiteral("lineEditY"));
                fits = [](double value) { return value > 0; };
            } else if (place == QLatin1String("Spectrum data page")) {
                // A range of the user's from between two whole nanometres:
                // the data page describes it and heads its columns with it.
                QVERIFY(QMetaObject::invokeMethod(spectral, "showSpectralRangeSettings"));
                QWidget *popup = QApplication::activePopupWidget();
                QVERIFY(popup);
                auto *automatic
                    = popup->findChild<QCheckBox *>(QStringLiteral("checkBoxAutoRange"));
                QVERIFY(automatic);
                if (automatic->isChecked())
                    automatic->click();
                auto *start
                    = popup->findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBoxStart"));
                QVERIFY(start);
                TestSupport::typeInto(
                    start, QStringLiteral("390") + QLocale().decimalPoint() + QStringLiteral("5"));
                QCOMPARE(start->value(), 390.5);
                popup->close();
                QTRY_VERIFY(!QApplication::activePopupWidget());
                auto *page = spectral->findChild<Pexaro::SpectralDataWidget *>();
                QVERIFY(page && page->table()->model());
                QTRY_VERIFY(page->description().contains(QStringLiteral("390")));
                shown << page->description();
                QAbstractItemModel const *table = page->table()->model();
                for (int column = 0; column < qMin(table->columnCount(), 8); ++column) {
                    shown << table->headerData(column, Qt::Horizontal).toString();
                    for (int row = 0; row < table->rowCount(); ++row)
                        shown << table->index(row, column).data().toString();
                }
                fits = [](double value) { return value > 385 && value < 395; };
                QVERIFY(QMetaObject::invokeMethod(spectral, "showSpectralRangeSettings"));
                popup = QApplication::activePopupWidget();
                QVERIFY(popup);
                field = popup->findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBoxStart"));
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

// The second build's differences from the workspace plug-in's views: the
// spectral view's proxies and range text, the lists' copied text, the
// insert panel and the "Columns" editor, the colour-gamut view, the RGB
// variant and the response-time chart's measurement kind.
#include "graphyxtesting.h"

#include <graphyx/colorgamutview.h>
#include <graphyx/spectralmeasurementproxymodel.h>
#include <pexaro/views/colour/cieplot.h>
#include <pexaro/views/colour/cieview.h>
#include <pexaro/views/colour/rgbdatawidget.h>
#include <pexaro/views/colour/rgbscalewidget.h>
#include <pexaro/views/colour/rgbview.h>
#include <pexaro/views/common/measurementslistview.h>
#include <pexaro/views/common/measurementslistwidget.h>
#include <pexaro/views/editors/measurementdatafieldswidget.h>
#include <pexaro/views/spectral/spectraltable.h>
#include <pexaro/views/spectral/spectralview.h>
#include <pexaro/views/table/measurementinsertsetupwidget.h>
#include <pexaro/views/temporal/responsetimeeditor.h>
#include <pexaro/views/temporal/responsetimeplot.h>

#include <colorimeter/readings.h>
#include <corvane/model/measurementproxymodel.h>
#include <mensurix/ciedatafield.h>
#include <mensurix/tristimulusdatafield.h>
#include <spectrane/colourspaces/colorprofile.h>
#include <spectrane/spectra/spectralrange.h>
#include <spectrane/temporal/temporal.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_marker.h>
#include <qwt_text.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using GraphyxTesting::PixelReading;
using GraphyxTesting::standardMeasurement;

namespace {

// Turns each field into its name plus "+" when visible or "-" when hidden, in proxy order, so one
// list comparison pins order, names and visibility together: a hidden Name gives "Name-", a shown
// CCT "CCT+". Header texts are not part of it.
QStringList variantColumns(Application::MeasurementProxyModel const *proxy)
{
    QStringList names;
    for (Application::MeasurementDataFieldPtr const &field : proxy->fields())
        names << field->name() + (field->isVisible() ? "+" : "-");
    return names;
}

// Only the 2-degree value is passed; no 10-degree one is given. The chromaticity follows from the
// sum 303.93: x = 95.047 / 303.93 = 0.3127 and y = 100 / 303.93 = 0.3290, the numbers the copy
// test expects. Each call builds a new reading, so measurements never share one.
Meter::IReadingPtr d65Reading()
{
    return QSharedPointer<PixelReading>::create(QVector<int>(), QVector<int>(),
                                                Spectrane::Tristimulus(95.047, 100.0, 108.883));
}

// The samples are spaced 0.001 apart, so sample i lands at i on a millisecond axis. The limits are
// passed in rather than worked out from the samples; the caller must hand over the pair the
// percentage scale is to be measured against. The returned pointer owns the reading.
Meter::IReadingPtr temporalReading(QVector<double> const &samples, double minimum, double maximum)
{
    return Meter::IReadingPtr(new Colorimeter::TemporalReading(
        QSharedPointer<Spectrane::Temporal>::create(0.001, samples, minimum, maximum),
        QDateTime(QDate(2026, 12, 14), QTime(9, 0))));
}

// Visible curves without a title are taken to be the measurement curves; titled or hidden ones are
// skipped. The cast holds because itemList() is already filtered to plot curves. The plot still
// owns what is returned.
QList<QwtPlotCurve *> untitledCurves(QwtPlot *plot)
{
    QList<QwtPlotCurve *> list;
    for (QwtPlotItem *item : plot->itemList(QwtPlotItem::Rtti_PlotCurve))
        if (item->title().text().isEmpty() && item->isVisible())
            list << static_cast<QwtPlotCurve *>(item);
    return list;
}

} // namespace

// QtTest runs each private slot as a separate test. Apart from the locale member the slots share
// no members: each one builds the project and views it needs, so a new case can be added without
// minding the others.
class TestTestModeVariants : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private slots:
    // The test-mode spectral view: a plain list with X, Y, Z and CCT over
    // hidden Name, Type and Units, the table over this build's proxy, and
    // the range written out.
    void spectralView()
    {
        Visualization::SpectralView view(nullptr);
        GraphyxTesting::Project project;
        project.add(standardMeasurement(QStringLiteral("M1"), d65Reading()));
        view.setModel(&project.model);
        // The cast gives null when the list sits on some other kind of model, hence the check
        // before the first use.
        auto *list = qobject_cast<Application::MeasurementProxyModel *>(
            view.listPanel()->measurementList()->model());
        QVERIFY(list);
        // The cast above would also accept a subclass, so the class name is compared to pin the
        // plain proxy itself.
        QCOMPARE(list->metaObject()->className(), "Application::MeasurementProxyModel");
        QCOMPARE(variantColumns(list),
                 (QStringList { "Name-", "Type-", "Units-", "X+", "Y+", "Z+", "CCT+" }));
        QList<Visualization::SpectralMeasurementProxyModel *> const tables
            = view.findChildren<Visualization::SpectralMeasurementProxyModel *>();
        // findChildren() searches the whole object tree below the view. Exactly one table proxy
        // must turn up, which also makes the first() calls below valid.
        QCOMPARE(tables.size(), 1);
        {
            // Both proxies stay sound while rows come and go.
            QAbstractItemModelTester listTester(
                list, QAbstractItemModelTester::FailureReportingMode::QtTest);
            // The testers listen to the models' signals and report a broken one as a test failure.
            // They must exist before the rows change, and they go away with this block.
            QAbstractItemModelTester tableTester(
                tables.first(), QAbstractItemModelTester::FailureReportingMode::QtTest);
            project.add(standardMeasurement(QStringLiteral("M2"), d65Reading()));
            project.add(standardMeasurement(QStringLiteral("M3"), d65Reading()));
            // Index 1 is M2, so the removal hits a middle row while the additions were at the end.
            // M1 and M3 remain, hence two rows in both proxies.
            project.project->removeMeasurements({ project.project->measurements().at(1) });
            QCOMPARE(list->rowCount(), 2);
            QCOMPARE(tables.first()->rowCount(), 2);
        }

        // Both ends count as points: (700 - 400) / 5 + 1 = 61, the number the description has to
        // show.
        Spectrane::SpectralRange range;
        range.setAutoRange(false);
        range.setStart(400);
        range.setEnd(700);
        range.setDelta(5);
        view.setSpectralRange(range);
        QCOMPARE(view.spectrumPanel()->description(),
                 QStringLiteral("Wavelength selection is from <b>400nm.</b> to <b>700nm.</b> at "
                                "<b>5nm.</b> increments <i>[61 data points]</i><br><i>Calculated "
                                "values are based on this spectral range.</i>"));
        // Start, end and delta keep 400, 700 and 5; only the flag changes. The text must therefore
        // follow the flag and drop the numbers.
        range.setAutoRange(true);
        view.setSpectralRange(range);
        QCOMPARE(
            view.spectrumPanel()->description(),
            QStringLiteral("Wavelength range is automatically selected based on the spectra."));
    }

    // Copying from the list gives the texts it shows (D65: x 0.3127,
    // y 0.3290, about 6500 K as a whole number with its unit), row by row.
    void listCopiesDisplayedTexts()
    {
        GraphyxTesting::Project project;
        project.add(standardMeasurement(QStringLiteral("M1"), d65Reading()));
        project.add(standardMeasurement(QStringLiteral("M2"), d65Reading()));
        Visualization::CIEView view(Spectrane::CIESpace(0), nullptr);
        view.setModel(&project.model);
        QItemSelectionModel *selection = view.listView()->selectionModel();
        QAbstractItemModel *model = view.listView()->model();
        // The rectangle covers columns 0 to 4 of both rows. Column 0 is the name, which the
        // pattern below expects in front of the values.
        selection->select(QItemSelection(model->index(0, 0), model->index(1, 4)),
                          QItemSelectionModel::Select);
        QString const text = view.listView()->selectedText(QLatin1Char('\t'));
        // Name, Y in exponent form, x, y and the temperature, separated by tabs. Group 2 captures
        // the temperature's digits so that it can be checked with a tolerance instead of as fixed
        // text.
        QRegularExpression const row(
            QString::fromUtf8("^M(1|2)\t1\\.000e\\+02\t0\\.3127\t0\\.3290\t(\\d+) \u00b0K$"));
        QStringList const lines = text.split('\n');
        // Each row ends with a line break, the last one too, so two rows split into three parts
        // with an empty one at the end.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.last(), QString());
        for (int i = 0; i < 2; ++i) {
            QRegularExpressionMatch const match = row.match(lines.at(i));
            QVERIFY2(match.hasMatch(), qPrintable(lines.at(i)));
            QVERIFY2(qAbs(match.captured(2).toInt() - 6500) <= 10, qPrintable(lines.at(i)));
        }

        view.copy();
        // copy() works on the selection made above and takes no separator, so equality also pins
        // the tab as the one it uses.
        QCOMPARE(QApplication::clipboard()->text(), text);
    }

    void replaceCountUnits()
    {
        Visualization::MeasurementInsertSetupWidget panel;
        // The label is looked up by its object name; renaming it in the panel makes the check
        // below fail.
        auto *units = panel.findChild<QLabel *>(QStringLiteral("labelMeasurements"));
        QVERIFY(units);
        QSignalSpy changed(
            &panel, &Visualization::MeasurementInsertSetupWidget::replaceMeasurementCountChanged);
        panel.setReplaceMeasurementCount(2);
        QCOMPARE(units->text(), QStringLiteral("measuerments"));
        panel.setReplaceMeasurementCount(1);
        QCOMPARE(units->text(), QStringLiteral("measuerment"));
        // Had 0 been taken as a change, going to 0 and back to 1 would push the signal total past
        // two. The count stays at 1, and setting 1 again is silent.
        panel.setReplaceMeasurementCount(0);
        panel.setReplaceMeasurementCount(1);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(panel.replaceMeasurementCount(), 1);
    }

    // A chromaticity field offers the two precisions but may not change
    // them; a numeric field may.
    void columnsEditorPrecisionFixed()
    {
        Visualization::MeasurementDataFieldsWidget editor;
        editor.setFields(
            { Application::MeasurementDataFieldPtr(
                  new Measurements::CIEDataField(Measurements::CIEDataField::CIEx, 29, "x", "x",
                                                 "Colorimetry", 1.0, "%1", true, false, true)),
              Application::MeasurementDataFieldPtr(new Measurements::TristimulusDataField(
                  Measurements::TristimulusDataField::X, 26, "X", "X", "Colorimetry", 1.0,
                  QString(), true, false, true)) });
        auto *format = editor.findChild<QComboBox *>(QStringLiteral("comboBoxFormat"));
        QVERIFY(format);
        // The field is taken from the editor's own list, not from the pointers handed in, so the
        // test does not depend on whether the editor keeps copies.
        editor.setCurrentField(editor.fields().at(0));
        QStringList items;
        for (int i = 0; i < format->count(); ++i)
            items << format->itemText(i);
        // The choices are filled in even though the box is disabled for this field.
        QCOMPARE(items, (QStringList { "Default", "Standard Precision", "Extended Precision" }));
        QVERIFY(!format->isEnabled());

        // One combo box serves all fields, so selecting the numeric field must lift the disabled
        // state the chromaticity field left behind.
        editor.setCurrentField(editor.fields().at(1));
        QVERIFY(format->isEnabled());
    }

    // The colour-gamut view is the test-mode CIE view under its own name.
    void colorGamutView()
    {
        Visualization::ColorGamutView view(Spectrane::CIESpace(1), nullptr);
        QCOMPARE(view.name(), QStringLiteral("Color Gamut View"));
        // The name comes from the meta-object, so the subclass needs its own Q_OBJECT; without it
        // the base class would be reported here.
        QCOMPARE(view.metaObject()->className(), "Visualization::ColorGamutView");
        QCOMPARE(int(view.plot()->CIESpace()), 1);
        QCOMPARE(variantColumns(view.proxyModel()),
                 (QStringList { "Name-", "Y+", "u-", "v-", "CCT+" }));
        QVERIFY(!view.canExportData());
        // An empty state is refused and must leave the space at 1.
        QVERIFY(!view.restoreState(QByteArray()));
        QCOMPARE(int(view.plot()->CIESpace()), 1);

        // Both elements are switched on first, so that finding them off after the restore proves
        // that the restore did it.
        view.plot()->setElementVisible(Visualization::CIEPlot::Grid, true);
        view.plot()->setElementVisible(Visualization::CIEPlot::Labels, true);
        // The state names the space alone. In this view missing entries count as off: the list
        // panel and the four plot elements end up hidden.
        QVariantMap state { { "CIESpace", QVariant::fromValue<short>(2) } };
        QByteArray bytes;
        {
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            // The layout of a streamed QVariant depends on the stream version, so it has to be set
            // before writing and match the one the view reads with.
            stream.setVersion(12);
            stream << QVariant(state);
        }
        QVERIFY(view.restoreState(bytes));
        QCOMPARE(int(view.plot()->CIESpace()), 2);
        QCOMPARE(view.spaceButton()->defaultAction()->text(), QStringLiteral("CIE 1976 (u', v')"));
        // The view is never shown, so isVisible() would be false in any case. For a child widget
        // isHidden() tells whether it was hidden explicitly.
        QVERIFY(view.listPanel()->isHidden());
        for (auto element : { Visualization::CIEPlot::Grid, Visualization::CIEPlot::Gamut,
                              Visualization::CIEPlot::Color, Visualization::CIEPlot::Labels })
            QVERIFY(!view.plot()->isElementVisible(element));
        QCOMPARE(variantColumns(view.proxyModel()),
                 (QStringList { "Name-", "Y+", "u'+", "v'+", "CCT+" }));
    }

    void rgbView()
    {
        Visualization::RGBView view(nullptr);
        // The tool bar over the chart carries the title its CRI twin gives it.
        QToolBar const *chartBar = nullptr;
        // The title is what is being tested, so the bar is found by one of its actions instead.
        for (QToolBar const *bar : view.findChildren<QToolBar *>()) {
            for (QAction const *action : bar->actions()) {
                if (action->text() == QStringLiteral("Toggle measurement list"))
                    chartBar = bar;
            }
        }
        QVERIFY(chartBar);
        QCOMPARE(chartBar->windowTitle(), QStringLiteral("CRI View Toolbar"));
        QCOMPARE(variantColumns(view.proxy()),
                 (QStringList { "Name-", "X+", "Y+", "Z+", "x+", "y+", "CCT+", "R-", "G-", "B-" }));
        QVERIFY(!view.customizeAction());
        view.setCIESpace(1);
        // Only columns 4 and 5 change with the space, from shown x and y to hidden u and v; the
        // others stay as they were.
        QCOMPARE(variantColumns(view.proxy()),
                 (QStringList { "Name-", "X+", "Y+", "Z+", "u-", "v-", "CCT+", "R-", "G-", "B-" }));
        // Space 3 is not accepted here: the view stays in space 1 and column 4 is still u.
        view.setCIESpace(3);
        QCOMPARE(int(view.CIESpace()), 1);
        QCOMPARE(view.proxy()->fields().at(4)->name(), QStringLiteral("u"));

        QSignalSpy profiles(&view, &Visualization::RGBView::colorProfileChanged);
        Spectrane::ColorProfile picked;
        picked.setName(QStringLiteral("Picked"));
        // Emitting the panel's signal by hand stands in for a user's choice. The view must pass it
        // on exactly once, with the same profile.
        emit view.settingsPanel()->colorProfileChanged(picked);
        QCOMPARE(profiles.count(), 1);
        QCOMPARE(profiles.first().first().value<Spectrane::ColorProfile>().name(),
                 QStringLiteral("Picked"));

        // A state with the scale alone changes the scale alone; no "Fields".
        bool const autoScale = view.barPanel()->autoScale();
        // The current settings are read before the restore, so the comparison does not rely on
        // what the defaults are.
        auto const lock = view.barPanel()->channelLock();
        QByteArray bytes;
        {
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            stream.setVersion(12);
            stream << QVariant(QVariantMap { { "Scale", QVariant::fromValue<short>(7) } });
        }
        QVERIFY(view.restoreState(bytes));
        QCOMPARE(view.barPanel()->scale(), 7);
        QCOMPARE(view.barPanel()->autoScale(), autoScale);
        QCOMPARE(view.barPanel()->channelLock(), lock);
        // Unlike in the colour-gamut view, a missing entry leaves the setting alone, so the space
        // set above survives.
        QCOMPARE(int(view.CIESpace()), 1);
        QVariantMap saved;
        {
            // The saved form is a single QVariant holding a map, the same layout restoreState()
            // was given, and is read with the same stream version.
            QByteArray const written = view.saveState();
            QDataStream stream(written);
            stream.setVersion(12);
            QVariant value;
            stream >> value;
            saved = value.toMap();
        }
        QVERIFY(!saved.contains("Fields"));
        QCOMPARE(saved.value("Scale").toInt(), 7);
    }

    // Only the measurement-types plug-in's Standard kind is drawn; on the
    // percentage scale the limits map to 0 and 100 and x is in
    // milliseconds. A zone value -1 hides its marker alone; the markers
    // carry the titles of the levels they mark.
    void responseTimeChart()
    {
        GraphyxTesting::Project project;
        // Same samples and limits as the standard measurement added later, so the kind of
        // measurement is what decides whether a curve appears.
        project.add(GraphyxTesting::plainMeasurement(QStringLiteral("plain"),
                                                     temporalReading({ 2, 4, 6 }, 2, 6)));
        // The chart is handed a pointer to this editor. Locals are destroyed in reverse order, so
        // declaring the editor and the project first makes them outlive the chart.
        Visualization::ResponseTimeEditor editor;
        // QMetaType::type() gives 0 for a name nobody registered.
        QVERIFY(QMetaType::type("Pexaro::ResponseTimeZone") != 0);
        Visualization::ResponseTimePlot chart;
        chart.setResponseTimeEditor(&editor);
        chart.setTemporalYAxisScale(Visualization::NormalizedScale);
        chart.setModel(&project.model);
        auto *plot = static_cast<QwtPlot *>(chart.plotWidget());

        QVERIFY(untitledCurves(plot).isEmpty());
        // Asking for the curve directly must be refused as well, not just skipped when the model
        // is set.
        QVERIFY(!chart.insertCurve(project.model.index(0, 0)));
        QVERIFY(untitledCurves(plot).isEmpty());
        project.add(
            standardMeasurement(QStringLiteral("standard"), temporalReading({ 2, 4, 6 }, 2, 6)));
        QVERIFY(chart.insertCurve(project.model.index(1, 0)));
        QList<QwtPlotCurve *> const curves = untitledCurves(plot);
        // One curve is expected even if adding the measurement had already drawn the row before
        // insertCurve() was called.
        QCOMPARE(curves.size(), 1);
        QwtPlotCurve const *curve = curves.first();
        QCOMPARE(int(curve->dataSize()), 3);
        // The height is (value - 2) / (6 - 2) * 100, so 2, 4 and 6 become 0, 50 and 100; the
        // spacing of 0.001 s puts them at 0, 1 and 2 ms.
        QCOMPARE(curve->sample(0), QPointF(0, 0));
        QCOMPARE(curve->sample(1), QPointF(1, 50));
        QCOMPARE(curve->sample(2), QPointF(2, 100));

        Pexaro::ResponseTimeZone zone;
        // The values run from 0.001 to 0.007 and all differ, which lets a marker's height be
        // traced back to one index below.
        for (int i = 0; i < 7; ++i)
            zone.values[i] = 0.001 * (i + 1);
        zone.values[2] = -1.0;
        chart.updateResponseTimeZones(zone);
        // The level markers as the chart names and colours them, each with
        // the zone value it stands at: green "0" at the peak's start (3);
        // blue "100%", "90%", "10%" at values 0, 1, 2; red "90%", "10%",
        // "0%" at 4, 5, 6. The red "100%" has no value of its own.
        QStringList shown;
        QStringList hidden;
        QStringList timeMarkers;
        for (QwtPlotItem *item : plot->itemList(QwtPlotItem::Rtti_PlotMarker)) {
            auto *marker = static_cast<QwtPlotMarker *>(item);
            QString const title = marker->title().text();
            // Vertical lines mark times, not levels, so they are collected apart with their
            // visibility.
            if (marker->lineStyle() == QwtPlotMarker::VLine) {
                timeMarkers << QStringLiteral("%1 %2").arg(title).arg(
                    marker->isVisible() ? "shown" : "hidden");
                continue;
            }
            if (marker->lineStyle() != QwtPlotMarker::HLine || title == "Lo" || title == "Hi")
                continue;
            // A title alone is ambiguous, since "100%", "90%" and "10%" occur in both blue and
            // red; the line colour tells them apart.
            QRgb const rgb = marker->linePen().color().rgb();
            QString const colour = rgb == QColor(Qt::blue).rgb() ? QStringLiteral("blue")
                : rgb == QColor(Qt::red).rgb()                   ? QStringLiteral("red")
                : rgb == QColor(Qt::green).rgb()                 ? QStringLiteral("green")
                                                                 : QStringLiteral("other");
            QString place;
            // The heights are compared exactly, so the chart must pass the zone values on
            // unchanged: a marker at 0.002 is " at 1". A hidden marker gets no place, which is why
            // "blue 10%" is expected bare.
            for (int i = 0; i < 7; ++i)
                if (marker->isVisible() && marker->yValue() == zone.values[i])
                    place = QStringLiteral(" at %1").arg(i);
            if (colour == "red" && title == "100%")
                place.clear();
            (marker->isVisible() ? shown : hidden)
                << QStringLiteral("%1 %2%3").arg(colour, title, place);
        }
        QCOMPARE(hidden, (QStringList { "blue 10%" }));
        // Sorting keeps the comparison independent of the order in which the plot lists its items.
        shown.sort();
        QCOMPARE(shown,
                 (QStringList { "blue 100% at 0", "blue 90% at 1", "green 0 at 3", "red 0% at 6",
                                "red 10% at 5", "red 100%", "red 90% at 4" }));
        QCOMPARE(timeMarkers, (QStringList { "Start hidden", "End hidden" }));

        // Hiding the zone hides every level marker.
        chart.setZoneVisible(false);
        // This loop filters nothing out, so it covers the time markers and any "Lo" and "Hi" lines
        // as well as the levels.
        for (QwtPlotItem *item : plot->itemList(QwtPlotItem::Rtti_PlotMarker))
            QVERIFY2(!item->isVisible(), qPrintable(item->title().text()));
    }
};

VISTREL_TEST(TestTestModeVariants)
#include "tst_testmodevariants.moc"

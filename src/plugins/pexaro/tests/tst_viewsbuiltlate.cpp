#include "pexarotesting.h"
#include "testing_archives.h"

#include <pexaro/core/kinds/gammameasurement.h>
#include <pexaro/core/kinds/standardmeasurement.h>
#include <pexaro/core/workspace/colorimeterworkspace.h>
#include <pexaro/core/workspace/viewtable.h>
#include <pexaro/views/colour/cieview.h>
#include <pexaro/views/colour/criview.h>
#include <pexaro/views/common/measurementslistview.h>
#include <pexaro/views/spectral/spectralplot.h>
#include <pexaro/views/spectral/spectralview.h>
#include <pexaro/views/temporal/responsetimeeditor.h>
#include <pexaro/views/temporal/temporalsettings.h>
#include <pexaro/workspacecomponents.h>
#include <pexaro/workspaceviews.h>

#include <colorimeter/readings.h>
#include <corvane/model/datafieldid.h>
#include <corvane/model/measurementdatafield.h>
#include <corvane/model/measurementproject.h>
#include <corvane/model/measurementproxymodel.h>
#include <corvane/shell/iview.h>
#include <corvane/workspace/iviewwidget.h>
#include <spectrane/colorimetry/colormatchingfunction.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/colourspaces/colorprofile.h>
#include <spectrane/spectra/spectrum.h>
#include <spectrane/temporal/dspfilter.h>
#include <spectrane/temporal/temporal.h>

#include <testsupport/testregistry.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

using namespace Pexaro;

namespace {

QDateTime const captured(QDate(2026, 3, 2), QTime(14, 5, 9));

QVariantMap stateMap(QByteArray const &bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_4_8);
    QVariant value;
    in >> value;
    return value.toMap();
}

// The workspace's state: a map without a variant around it.
QVariantMap workspaceMap(QByteArray const &bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_4_8);
    QVariantMap map;
    in >> map;
    return map;
}

QByteArray stateBytes(QVariantMap const &map)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_8);
    out << QVariant(map);
    return bytes;
}

// A workspace's state as its state file holds it: the map itself.
QByteArray workspaceStateBytes(QVariantMap const &state)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_8);
    out << state;
    return bytes;
}

QVariant flag(QVariantMap const &map, char const *key)
{
    return QVariant::fromValue(short(map.value(QLatin1String(key)).toInt() == 0 ? 1 : 0));
}

// Each view's state away from how a new view starts: its settings changed
// where it has any (the L*a*b* and Gamma views keep none).
QVariantMap changed(int index, QVariantMap map)
{
    auto number = [](int value) { return QVariant::fromValue(short(value)); };
    switch (index) {
    case 1: // CIE
        map.insert(QStringLiteral("CIESpace"), number(Spectrane::CIEupvp));
        for (char const *key : { "IsDataViewVisible", "IsGridVisible", "IsLabelsVisible" })
            map.insert(QLatin1String(key), flag(map, key));
        break;
    case 2: // Spectrum
        map.insert(QStringLiteral("SpectralMode"), number(MultipleSpectraMode));
        map.insert(QStringLiteral("IsDataViewVisible"), flag(map, "IsDataViewVisible"));
        break;
    case 3: // Trend
        map.insert(QStringLiteral("XAxisSpace"), number(1));
        map.insert(QStringLiteral("ChartField"), 2);
        break;
    case 5: // CRI
        map.insert(QStringLiteral("CRIViewMode"), number(CRIView::DataMode));
        map.insert(QStringLiteral("IsDataViewVisible"), flag(map, "IsDataViewVisible"));
        break;
    case 7: // RGB
        map.insert(QStringLiteral("CIESpace"), number(Spectrane::CIEuv));
        map.insert(QStringLiteral("Scale"), number(2));
        for (char const *key : { "ColorProfileVisible", "AutoScale", "UseTargetY" })
            map.insert(QLatin1String(key), flag(map, key));
        break;
    case 8: { // Flicker: the workspace's flicker settings too
        map.insert(QStringLiteral("TemporalDomain"), number(FrequencyDomain));
        QVariantMap filter;
        filter.insert(QStringLiteral("FlickerFamily"), number(2));
        filter.insert(QStringLiteral("FlickerType"), number(1));
        filter.insert(QStringLiteral("Order"), 3);
        filter.insert(QStringLiteral("Frequency"), 100.0);
        filter.insert(QStringLiteral("Bandwidth"), 800.0);
        map.insert(QStringLiteral("FlickerFilter"), filter);
        map.insert(QStringLiteral("OverrideMaximumFlickerSearchFrequency"), number(1));
        map.insert(QStringLiteral("MaximumFlickerSearchFrequency"), 200.0);
        break;
    }
    case 9: { // Response Time
        QVariantMap settings = map.value(QStringLiteral("ResponseTimeSettings")).toMap();
        settings.insert(QStringLiteral("Mode"), int(Manual));
        settings.insert(QStringLiteral("IsStepResponseZoneVisible"),
                        settings.value(QStringLiteral("IsStepResponseZoneVisible")).toInt() ? 0
                                                                                            : 1);
        map.insert(QStringLiteral("ResponseTimeSettings"), settings);
        break;
    }
    default:
        break;
    }
    return map;
}

Meter::IReadingPtr spectral(double kelvin, int minute)
{
    return Meter::IReadingPtr(
        new Colorimeter::SpectralReading(QSharedPointer<Spectrane::Spectrum>::create(
                                             Spectrane::Spectrum::blackbody(380, 780, 5, kelvin)),
                                         captured.addSecs(60 * minute)));
}

Meter::IReadingPtr temporal(double frequency, int minute)
{
    int const count = 2048;
    double const rate = 4096.0;
    QVector<double> samples(count);
    for (int i = 0; i < count; ++i)
        samples[i] = 50.0 + 30.0 * std::sin(2 * M_PI * frequency * i / rate)
            + (i >= count / 2 ? 20.0 : 0.0);
    return Meter::IReadingPtr(new Colorimeter::TemporalReading(
        QSharedPointer<Spectrane::Temporal>::create(1.0 / rate, samples, 0.0, 200.0),
        captured.addSecs(60 * minute)));
}

Meter::IReadingPtr tristimulus(double Y, int minute)
{
    return Meter::IReadingPtr(new Colorimeter::TristimulusReading(
        Spectrane::Tristimulus(0.95 * Y, Y, 1.09 * Y), Spectrane::CIE1931_2Degree,
        captured.addSecs(60 * minute)));
}

// The same measurements, properties and flicker settings for both
// workspaces, as a user's session would give them.
void fill(ColorimeterWorkspace &workspace)
{
    QList<Application::IMeasurementPtr> measurements;
    int minute = 0;
    for (double kelvin : { 2700.0, 4000.0, 6500.0 }) {
        auto *measurement = new StandardMeasurement(spectral(kelvin, minute++));
        measurement->setName(QStringLiteral("S%1").arg(minute));
        measurements << Application::IMeasurementPtr(measurement);
    }
    for (double frequency : { 100.0, 120.0 }) {
        auto *measurement = new StandardMeasurement(temporal(frequency, minute++));
        measurement->setName(QStringLiteral("T%1").arg(minute));
        measurements << Application::IMeasurementPtr(measurement);
    }
    QList<Meter::IReadingPtr> levels;
    for (int level = 0; level < 5; ++level)
        levels << tristimulus(0.2 + 100.0 * std::pow(level / 4.0, 2.2), minute);
    auto *gamma = new GammaMeasurement(levels);
    gamma->setName(QStringLiteral("G1"));
    measurements << Application::IMeasurementPtr(gamma);
    workspace.addMeasurements(measurements);

    workspace.setCRIReference(spectral(3000.0, 0));
    // A user's colour-matching functions: any three curves on one grid.
    workspace.setColorMatchingFunction(Spectrane::ColorMatchingFunctionPtr::create(
        QStringLiteral("user"), Spectrane::Spectrum::blackbody(380, 780, 5, 9000),
        Spectrane::Spectrum::blackbody(380, 780, 5, 5000),
        Spectrane::Spectrum::blackbody(380, 780, 5, 2000)));
    workspace.setLabSample2(spectral(5000.0, 0));
    // The primaries and white of sRGB.
    workspace.setRGBColorProfile(Spectrane::ColorProfilePtr::create(
        QStringLiteral("sRGB"), 0.64, 0.33, 0.30, 0.60, 0.15, 0.06, 0.3127, 0.3290));
}

// Whether the view of the table's index is built: a built view is a child
// of the workspace under its object name.
bool isBuilt(ColorimeterWorkspace &workspace, int index)
{
    return workspace.findChild<QWidget *>(Internal::viewInfo(index).objectName) != nullptr;
}

// The texts of every list and table of a view, shown or not, with their
// headers.
QStringList texts(QWidget *view)
{
    QStringList all;
    for (QAbstractItemView *list : view->findChildren<QAbstractItemView *>()) {
        QAbstractItemModel const *model = list->model();
        if (!model)
            continue;
        for (int column = 0; column < model->columnCount(); ++column)
            all << model->headerData(column, Qt::Horizontal).toString();
        for (int row = 0; row < model->rowCount(); ++row)
            for (int column = 0; column < model->columnCount(); ++column)
                all << model->index(row, column).data().toString();
    }
    return all;
}

QImage shown(ColorimeterWorkspace &workspace, int index)
{
    workspace.switchView(index);
    workspace.show();
    QApplication::setActiveWindow(&workspace);
    if (!QTest::qWaitForWindowExposed(&workspace))
        return QImage();
    if (!QTest::qWaitFor([&] { return workspace.flickerCalculationCount() == 0; }, 10000))
        return QImage();
    QCoreApplication::processEvents();
    auto *view = dynamic_cast<QWidget *>(workspace.view(Internal::viewInfo(index).name, 0));
    QImage const image = view ? view->grab().toImage() : QImage();
    workspace.hide();
    return image;
}

QVariant shortValue(int value)
{
    return QVariant::fromValue(short(value));
}

// Each view's state as a state file holds it, with the key names and value
// types of the views' state files and values away from a new view's where
// its settings allow: what a view must hold and write again, built at once
// or late. The L*a*b* and Gamma views keep no settings: their state is an
// empty map.
QVariantMap fileState(int index)
{
    QVariantMap map;
    switch (index) {
    case 0: // Data
        map.insert(QStringLiteral("AutoScrollMode"), shortValue(0));
        map.insert(QStringLiteral("OverwriteMode"), shortValue(1));
        map.insert(QStringLiteral("InsertMode"), shortValue(1)); // at the end
        map.insert(QStringLiteral("ReplaceMeasurementCount"), shortValue(3));
        break;
    case 1: // CIE
        map.insert(QStringLiteral("CIESpace"), shortValue(2)); // u', v'
        map.insert(QStringLiteral("IsDataViewVisible"), shortValue(0));
        map.insert(QStringLiteral("IsGridVisible"), shortValue(0));
        map.insert(QStringLiteral("IsGamutVisible"), shortValue(0));
        map.insert(QStringLiteral("IsColorCIEVisible"), shortValue(0));
        map.insert(QStringLiteral("IsLabelsVisible"), shortValue(1));
        break;
    case 2: { // Spectrum
        map.insert(QStringLiteral("SpectralViewMode"), shortValue(1)); // data page
        map.insert(QStringLiteral("SpectralMode"), shortValue(1));
        map.insert(QStringLiteral("IsDataViewVisible"), shortValue(0));
        QVariantMap range;
        range.insert(QStringLiteral("Start"), 400.0);
        range.insert(QStringLiteral("End"), 700.0);
        range.insert(QStringLiteral("Delta"), 5.0);
        range.insert(QStringLiteral("AutoRange"), shortValue(0));
        range.insert(QStringLiteral("InterpolationMethod"), shortValue(1));
        map.insert(QStringLiteral("SpectralRange"), range);
        break;
    }
    case 3: // Trend
        map.insert(QStringLiteral("ChartField"), 2);
        map.insert(QStringLiteral("XAxisSpace"), shortValue(1));
        break;
    case 5: // CRI
        // A new CRI view shows its data page and its panel.
        map.insert(QStringLiteral("CRIViewMode"), shortValue(0)); // chart page
        map.insert(QStringLiteral("IsDataViewVisible"), shortValue(0));
        break;
    case 7: // RGB
        map.insert(QStringLiteral("ColorProfileVisible"), shortValue(1));
        map.insert(QStringLiteral("CIESpace"), shortValue(1)); // u, v
        map.insert(QStringLiteral("AutoScale"), shortValue(0));
        map.insert(QStringLiteral("Scale"), shortValue(50));
        map.insert(QStringLiteral("ChannelLock"), shortValue(2)); // green
        map.insert(QStringLiteral("UseTargetY"), shortValue(1));
        break;
    case 8: { // Flicker
        map.insert(QStringLiteral("TemporalDomain"), shortValue(1)); // frequency
        map.insert(QStringLiteral("IsDataViewVisible"), shortValue(1));
        QVariantMap filter;
        filter.insert(QStringLiteral("FlickerFamily"), shortValue(2));
        filter.insert(QStringLiteral("FlickerType"), shortValue(1));
        filter.insert(QStringLiteral("Order"), 3);
        filter.insert(QStringLiteral("Frequency"), 100.0);
        filter.insert(QStringLiteral("Bandwidth"), 800.0);
        map.insert(QStringLiteral("FlickerFilter"), filter);
        map.insert(QStringLiteral("OverrideMaximumFlickerSearchFrequency"), shortValue(1));
        map.insert(QStringLiteral("MaximumFlickerSearchFrequency"), 200.0);
        map.insert(QStringLiteral("IsGridVisible"), false);
        break;
    }
    case 9: { // Response Time
        map.insert(QStringLiteral("IsDataViewVisible"), shortValue(0));
        map.insert(QStringLiteral("IsGridVisible"), false);
        QVariantMap settings;
        settings.insert(QStringLiteral("Mode"), 1); // manual
        settings.insert(QStringLiteral("IsStepResponseZoneVisible"), 0);
        settings.insert(QStringLiteral("StepResponseZoneLo"), 0.2);
        settings.insert(QStringLiteral("StepResponseZoneHi"), 0.7);
        settings.insert(QStringLiteral("NoiseFilter"), 1); // moving average
        settings.insert(QStringLiteral("NoiseFilterAverage"), 9);
        settings.insert(QStringLiteral("IsClippingLimitsEnabled"), 1);
        settings.insert(QStringLiteral("ClippingLimitLo"), 0.1);
        settings.insert(QStringLiteral("ClippingLimitHi"), 0.9);
        settings.insert(QStringLiteral("NoiseLevel"), 0.25);
        settings.insert(QStringLiteral("IsOriginalResponseVisible"), false);
        map.insert(QStringLiteral("ResponseTimeSettings"), settings);
        break;
    }
    default: // L*a*b*, Gamma
        break;
    }
    return map;
}

// The workspace's state file with the given views' states, the view of
// `current` in front.
QByteArray workspaceStateFile(QVariantMap const &views, int current)
{
    QVariantMap state;
    state.insert(QStringLiteral("Views"), views);
    state.insert(QStringLiteral("CurrentViewIndex"), current);
    state.insert(QStringLiteral("Properties"), QVariantMap());
    return workspaceStateBytes(state);
}

// Each value of `expected` at its key of `saved`, of the same type; maps
// within are compared key by key the same way.
QStringList differences(QVariantMap const &saved, QVariantMap const &expected,
                        QString const &where = QString())
{
    QStringList found;
    for (auto each = expected.constBegin(); each != expected.constEnd(); ++each) {
        QString const key = where + each.key();
        auto const there = saved.constFind(each.key());
        if (there == saved.constEnd()) {
            found << QStringLiteral("%1 missing").arg(key);
        } else if (each.value().userType() == QMetaType::QVariantMap) {
            found << differences(there.value().toMap(), each.value().toMap(),
                                 key + QStringLiteral("."));
        } else if (there.value().userType() != each.value().userType()
                   || there.value() != each.value()) {
            found << QStringLiteral("%1 is %2 (%3), the file has %4 (%5)")
                         .arg(key, there.value().toString(),
                              QString::fromLatin1(there.value().typeName()),
                              each.value().toString(),
                              QString::fromLatin1(each.value().typeName()));
        }
    }
    return found;
}

// The state a workspace writes for the view once the view was shown in
// front: built late, it is built then.
QVariantMap savedInFront(ColorimeterWorkspace &workspace, int index)
{
    workspace.resize(1200, 760);
    workspace.switchView(index);
    workspace.show();
    QApplication::setActiveWindow(&workspace);
    if (!QTest::qWaitForWindowExposed(&workspace))
        return QVariantMap();
    // An analysis still running would leave its state out: no state is
    // then given, which no expected state equals.
    if (!QTest::qWaitFor([&] { return workspace.flickerCalculationCount() == 0; }, 10000))
        return QVariantMap();
    QCoreApplication::processEvents();
    QVariantMap const views
        = workspaceMap(workspace.saveState()).value(QStringLiteral("Views")).toMap();
    workspace.hide();
    return stateMap(views.value(Internal::viewInfo(index).name).toByteArray());
}

// The views' states a workspace writes, by view name: into an archive
// (its "views.data" entry, after the entry's magic and version) or as the
// state its state file holds.
QVariantMap writtenViews(ColorimeterWorkspace &workspace, bool archive, QString const &folder)
{
    if (!archive)
        return workspaceMap(workspace.saveState()).value(QStringLiteral("Views")).toMap();
    QString const file = QDir(folder).filePath(QStringLiteral("written.pexa"));
    QString error;
    if (!workspace.save(file, &error))
        return QVariantMap();
    QByteArray const entry = ArchiveTesting::entryOf(file, QStringLiteral("views.data"));
    QDataStream in(entry);
    in.setVersion(QDataStream::Qt_4_8);
    qint32 magic = 0;
    qint32 version = 0;
    QVariantMap map;
    in >> magic >> version >> map;
    if (quint32(magic) != 0xC4C85597u || version != 1 || in.status() != QDataStream::Ok)
        return QVariantMap();
    return map.value(QStringLiteral("Views")).toMap();
}

} // namespace

// The workspace builds a view when it is first wanted. A view built late,
// after the workspace's state file was restored and measurements and
// properties arrived, holds and shows what it would have had it been built
// with the workspace.
class TestViewsBuiltLate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        PexaroTesting::initializePlugin();
        m_fixture.reset(new PexaroTesting::Fixture);
    }
    void cleanupTestCase() { m_fixture.reset(); }

    void onlyTheFirstViewIsBuiltAtOnce()
    {
        ColorimeterWorkspace workspace(m_fixture->application());
        QVERIFY(isBuilt(workspace, Internal::DataViewIndex));
        for (int index = 1; index < WorkspaceComponents::ViewCount; ++index)
            QVERIFY2(!isBuilt(workspace, index), qPrintable(Internal::viewInfo(index).name));
        // The Flicker view's settings are the workspace's before it is
        // built.
        auto const *filter = dynamic_cast<Spectrane::DSPFilter *>(workspace.flickerFilter().data());
        QVERIFY(filter);
        auto *flicker = dynamic_cast<IFlickerSettingsView *>(
            workspace.view(Internal::viewInfo(Internal::FlickerViewIndex).name, 0));
        QVERIFY(flicker);
        Spectrane::DigitalFilterPtr const madeFilter = flicker->flickerFilter();
        auto const *made = dynamic_cast<Spectrane::DSPFilter *>(madeFilter.data());
        QVERIFY(made);
        QCOMPARE(filter->family(), made->family());
        QCOMPARE(filter->type(), made->type());
        QCOMPARE(filter->order(), made->order());
        QCOMPARE(filter->cutoffFrequency(), made->cutoffFrequency());
        QCOMPARE(filter->bandwidth(), made->bandwidth());
        QCOMPARE(workspace.overrideMximumFlickerSearchFrequency(),
                 flicker->overrideMaximumFlickerSearchFrequency());
        QCOMPARE(workspace.maximumFlickerSearchFrequency(),
                 flicker->maximumFlickerSearchFrequency());
        // Asked for all, every view is built, in the order of the table.
        QList<Application::IView *> const views = workspace.views(0);
        QCOMPARE(views.size(), int(WorkspaceComponents::ViewCount));
        for (int index = 0; index < views.size(); ++index)
            QCOMPARE(views.at(index)->name(), Internal::viewInfo(index).name);
    }

    // A state file whose state of a view not built yet is damaged is
    // refused whole, as it was when every view read its own at once: the
    // states kept for the other views are those of before.
    void damagedStateOfAViewNotBuiltIsRefused()
    {
        ColorimeterWorkspace workspace(m_fixture->application());
        QString const spectrum = Internal::viewInfo(2).name;
        QString const cri = Internal::viewInfo(5).name;
        QVariantMap kept;
        kept.insert(QStringLiteral("SpectralMode"), QVariant::fromValue(short(1)));
        QVariantMap views;
        views.insert(spectrum, stateBytes(kept));
        QVariantMap state;
        state.insert(QStringLiteral("Views"), views);
        state.insert(QStringLiteral("CurrentViewIndex"), 0);
        QByteArray const good = workspaceStateBytes(state);
        QVERIFY(workspace.restoreState(good));
        QByteArray const before = workspace.saveState();

        QVariantMap other;
        other.insert(QStringLiteral("SpectralMode"), QVariant::fromValue(short(0)));
        views.insert(spectrum, stateBytes(other));
        views.insert(cri, QByteArray("not a view state"));
        state.insert(QStringLiteral("Views"), views);
        state.insert(QStringLiteral("CurrentViewIndex"), 5);
        QByteArray const damaged = workspaceStateBytes(state);
        QVERIFY(!workspace.restoreState(damaged));
        QCOMPARE(workspace.currentViewIndex(), 0);
        QVERIFY(!isBuilt(workspace, 2));
        QVariantMap const after
            = workspaceMap(workspace.saveState()).value(QStringLiteral("Views")).toMap();
        QCOMPARE(after.value(spectrum),
                 workspaceMap(before).value(QStringLiteral("Views")).toMap().value(spectrum));
        // The view that refused it keeps the state it was made with.
        ColorimeterWorkspace fresh(m_fixture->application());
        QCOMPARE(after.value(cri).toByteArray(), fresh.view(cri, 0)->saveState());
    }

    // Two states in a row: the first taken, leaving a view not built yet
    // waiting with a state the view would not write so (some of its keys
    // only); the second refused after it built that view, to refuse the
    // state it brought for it. The view keeps what it shows from the state
    // it waited with, saved whole as a view built before would save it, and
    // a view still not built waits with its state as before.
    void refusedStateBuildsAViewThatWaited()
    {
        ColorimeterWorkspace workspace(m_fixture->application());
        QString const spectrum = Internal::viewInfo(2).name;
        QString const trend = Internal::viewInfo(Internal::TrendViewIndex).name;
        QVariantMap some;
        some.insert(QStringLiteral("SpectralMode"), shortValue(MultipleSpectraMode));
        some.insert(QStringLiteral("SpectralViewMode"), shortValue(SpectralView::DataViewMode));
        QVariantMap views;
        views.insert(spectrum, stateBytes(some));
        views.insert(trend, stateBytes(fileState(Internal::TrendViewIndex)));
        QByteArray const first = workspaceStateFile(views, 0);
        QVERIFY(workspace.restoreState(first));
        QVERIFY(!isBuilt(workspace, 2));
        QVariantMap const waiting
            = workspaceMap(workspace.saveState()).value(QStringLiteral("Views")).toMap();
        QCOMPARE(waiting.value(spectrum).toByteArray(), stateBytes(some));

        QVariantMap damaged;
        damaged.insert(spectrum, QByteArray("not a view state"));
        QVERIFY(!workspace.restoreState(workspaceStateFile(damaged, 5)));
        QCOMPARE(workspace.currentViewIndex(), 0);
        QVERIFY(isBuilt(workspace, 2));
        auto *view = dynamic_cast<SpectralView *>(workspace.view(spectrum, 0));
        QVERIFY(view);
        QCOMPARE(view->spectralMode(), MultipleSpectraMode);
        QCOMPARE(view->viewMode(), SpectralView::DataViewMode);
        QVariantMap const after
            = workspaceMap(workspace.saveState()).value(QStringLiteral("Views")).toMap();
        QVariantMap const saved = stateMap(after.value(spectrum).toByteArray());
        QCOMPARE(saved.value(QStringLiteral("SpectralMode")).toInt(), int(MultipleSpectraMode));
        QCOMPARE(saved.value(QStringLiteral("SpectralViewMode")).toInt(),
                 int(SpectralView::DataViewMode));
        QVERIFY(saved.contains(QStringLiteral("SpectralRange")));
        ColorimeterWorkspace early(m_fixture->application());
        early.views(0);
        QVERIFY(early.restoreState(first));
        QCOMPARE(after.value(spectrum).toByteArray(), early.view(spectrum, 0)->saveState());

        QVERIFY(!isBuilt(workspace, Internal::TrendViewIndex));
        QCOMPARE(after.value(trend), waiting.value(trend));
        QCOMPARE(after.size(), waiting.size());
    }

    // A state refused by a view after another took its part leaves that
    // other view's fields as they were, one set to show automatically too
    // (restoring its earlier state, such a field keeps its visibility): the
    // CIE view's x column, shown, stays shown when a state that hid it is
    // refused for a damaged Response Time state.
    void refusedStateLeavesAViewsFieldsShown()
    {
        ColorimeterWorkspace workspace(m_fixture->application());
        QString const cie = Internal::viewInfo(1).name;
        auto *view = dynamic_cast<CIEView *>(workspace.view(cie, 0));
        QVERIFY(view);
        QList<Application::MeasurementDataFieldPtr> const fields = view->proxyModel()->fields();
        int column = -1;
        for (int i = 0; i < fields.size(); ++i)
            if (fields.at(i)->id() == Application::DataFieldId::CIEx)
                column = i;
        QVERIFY(column >= 0);
        QVERIFY(!view->listView()->isColumnHidden(column));
        auto const withField = [&](bool visible, bool autoShow) {
            Application::MeasurementDataField field(*fields.at(column));
            field.setVisible(visible);
            field.setAutoShow(autoShow);
            QVariantMap state = stateMap(view->saveState());
            QVariantMap kept = state.value(QStringLiteral("Fields")).toMap();
            kept.insert(QString::number(field.id()), field.saveState());
            state.insert(QStringLiteral("Fields"), kept);
            return stateBytes(state);
        };
        QVariantMap views;
        views.insert(cie, withField(true, true));
        QVERIFY(workspace.restoreState(workspaceStateFile(views, 0)));
        QVERIFY(fields.at(column)->autoShow());
        QVERIFY(!view->listView()->isColumnHidden(column));
        QByteArray const before = view->saveState();

        views.insert(cie, withField(false, false));
        views.insert(Internal::viewInfo(9).name, QByteArray("not a view state"));
        QVERIFY(!workspace.restoreState(workspaceStateFile(views, 0)));
        QVERIFY(fields.at(column)->isVisible());
        QVERIFY(!view->listView()->isColumnHidden(column));
        QCOMPARE(view->saveState(), before);
    }

    void stateFileRoundTrip_data()
    {
        QTest::addColumn<int>("index");
        for (int index = 1; index < WorkspaceComponents::ViewCount; ++index)
            QTest::newRow(qPrintable(Internal::viewInfo(index).name)) << index;
    }

    // The state file written by a workspace with every view built at once,
    // read by a new workspace that builds the view only when it is shown.
    void stateFileRoundTrip()
    {
        QFETCH(int, index);
        QString const name = Internal::viewInfo(index).name;
        ColorimeterWorkspace early(m_fixture->application());
        early.resize(1200, 760);
        QCOMPARE(early.views(0).size(), int(WorkspaceComponents::ViewCount));
        Application::IView *earlyView = early.view(name, 0);
        QByteArray const made = earlyView->saveState();
        QByteArray const wanted = stateBytes(changed(index, stateMap(made)));
        QVariantMap views;
        views.insert(name, wanted);
        QVariantMap state;
        state.insert(QStringLiteral("Views"), views);
        state.insert(QStringLiteral("CurrentViewIndex"), 0);
        state.insert(QStringLiteral("Properties"), QVariantMap());
        QByteArray const stateFile = workspaceStateBytes(state);
        QVERIFY(early.restoreState(stateFile));
        QByteArray const saved = early.saveState();
        fill(early);

        ColorimeterWorkspace late(m_fixture->application());
        late.resize(1200, 760);
        QVERIFY(late.restoreState(saved));
        // The Flicker view's state is the workspace's business: read at once.
        QCOMPARE(isBuilt(late, index), index == Internal::FlickerViewIndex);
        fill(late);
        // A state kept for a view not built yet is written again as it came.
        if (index != Internal::FlickerViewIndex)
            QCOMPARE(
                workspaceMap(late.saveState()).value(QStringLiteral("Views")).toMap().value(name),
                workspaceMap(saved).value(QStringLiteral("Views")).toMap().value(name));

        QImage const earlyImage = shown(early, index);
        QImage const lateImage = shown(late, index);
        QVERIFY(isBuilt(late, index));
        Application::IView *lateView = late.view(name, 0);
        QCOMPARE(lateView->saveState(), earlyView->saveState());
        if (changed(index, QVariantMap()) != QVariantMap())
            QVERIFY(earlyView->saveState() != made);
        QCOMPARE(texts(dynamic_cast<QWidget *>(lateView)),
                 texts(dynamic_cast<QWidget *>(earlyView)));
        QVERIFY(!earlyImage.isNull());
        QCOMPARE(lateImage.size(), earlyImage.size());
        QVERIFY2(
            lateImage == earlyImage,
            qPrintable(QStringLiteral("the %1 view built late shows another picture").arg(name)));
        auto const *lateFilter = dynamic_cast<Spectrane::DSPFilter *>(late.flickerFilter().data());
        auto const *earlyFilter
            = dynamic_cast<Spectrane::DSPFilter *>(early.flickerFilter().data());
        QVERIFY(lateFilter && earlyFilter);
        QCOMPARE(lateFilter->type(), earlyFilter->type());
        QCOMPARE(lateFilter->order(), earlyFilter->order());
        QCOMPARE(lateFilter->cutoffFrequency(), earlyFilter->cutoffFrequency());
        QCOMPARE(late.maximumFlickerSearchFrequency(), early.maximumFlickerSearchFrequency());
        QCOMPARE(late.overrideMximumFlickerSearchFrequency(),
                 early.overrideMximumFlickerSearchFrequency());
    }

    void stateFileValues_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("lateFirst");
        for (int index = 0; index < WorkspaceComponents::ViewCount; ++index) {
            QString const name = Internal::viewInfo(index).name;
            QTest::newRow(qPrintable(name + QStringLiteral(", at once then late")))
                << index << false;
            QTest::newRow(qPrintable(name + QStringLiteral(", late then at once")))
                << index << true;
        }
    }

    // A view's state read from a state file by a workspace, written again
    // by it, read by a second workspace and written by that: each holds
    // every value of the file, whether its view was built with the
    // workspace or only when shown, and the two write the same state.
    void stateFileValues()
    {
        QFETCH(int, index);
        QFETCH(bool, lateFirst);
        QString const name = Internal::viewInfo(index).name;
        QVariantMap const written = fileState(index);
        QVariantMap views;
        views.insert(name, stateBytes(written));
        QByteArray const file = workspaceStateFile(views, 0);

        auto const restoreInto = [&](ColorimeterWorkspace &workspace, bool late,
                                     QByteArray const &state) {
            if (!late)
                QCOMPARE(workspace.views(0).size(), int(WorkspaceComponents::ViewCount));
            QVERIFY(workspace.restoreState(state));
            // Built late, a view waits with the state for its first showing;
            // the Data view is built at once, the Flicker view when its state
            // comes (its settings are the workspace's).
            if (late)
                QCOMPARE(isBuilt(workspace, index),
                         index == Internal::DataViewIndex || index == Internal::FlickerViewIndex);
        };

        ColorimeterWorkspace first(m_fixture->application());
        restoreInto(first, lateFirst, file);
        if (QTest::currentTestFailed())
            return;
        QVariantMap const firstSaved = savedInFront(first, index);
        QStringList faults = differences(firstSaved, written);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));

        // Written with the Data view in front, so that the second workspace
        // builds the view only when it is shown.
        first.switchView(Internal::DataViewIndex);
        ColorimeterWorkspace second(m_fixture->application());
        restoreInto(second, !lateFirst, first.saveState());
        if (QTest::currentTestFailed())
            return;
        QVariantMap const secondSaved = savedInFront(second, index);
        faults = differences(secondSaved, written);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        QCOMPARE(secondSaved, firstSaved);
    }

    // A workspace that never built a view writes the view's state as the
    // file gave it, byte for byte; the views it built at once hold the
    // file's values.
    void viewsNeverBuiltWriteTheirFileStateWhole()
    {
        QVariantMap views;
        for (int index = 0; index < WorkspaceComponents::ViewCount; ++index)
            views.insert(Internal::viewInfo(index).name, stateBytes(fileState(index)));
        ColorimeterWorkspace workspace(m_fixture->application());
        QVERIFY(workspace.restoreState(workspaceStateFile(views, 0)));
        fill(workspace);
        QVariantMap const saved
            = workspaceMap(workspace.saveState()).value(QStringLiteral("Views")).toMap();
        QCOMPARE(saved.size(), int(WorkspaceComponents::ViewCount));
        for (int index = 0; index < WorkspaceComponents::ViewCount; ++index) {
            QString const name = Internal::viewInfo(index).name;
            if (index == Internal::DataViewIndex || index == Internal::FlickerViewIndex) {
                QVERIFY(isBuilt(workspace, index));
                QStringList const faults
                    = differences(stateMap(saved.value(name).toByteArray()), fileState(index));
                QVERIFY2(
                    faults.isEmpty(),
                    qPrintable(name + QStringLiteral(": ") + faults.join(QStringLiteral("; "))));
                continue;
            }
            QVERIFY2(!isBuilt(workspace, index), qPrintable(name));
            QVERIFY2(saved.value(name).toByteArray() == views.value(name).toByteArray(),
                     qPrintable(name));
        }
    }

    void everyViewIsWritten_data()
    {
        QTest::addColumn<int>("history");
        QTest::addColumn<bool>("archive");
        char const *const histories[]
            = { "new workspace", "one view shown", "a ten-view state restored" };
        for (int history = 0; history < 3; ++history) {
            QTest::newRow(qPrintable(QStringLiteral("%1, archive").arg(histories[history])))
                << history << true;
            QTest::newRow(qPrintable(QStringLiteral("%1, state file").arg(histories[history])))
                << history << false;
        }
    }

    // A workspace writes the state of each of its ten views into its
    // archive and its state file, whether the view was built or not: a view
    // not built yet is written with the bytes the same view built with the
    // workspace writes. Both workspaces go the same way: new, with the CIE
    // view shown, or with the state of all ten views read that a session
    // before wrote (each view's settings away from how it starts); then the
    // same measurements and properties arrive.
    void everyViewIsWritten()
    {
        QFETCH(int, history);
        QFETCH(bool, archive);
        QTemporaryDir folder;
        ColorimeterWorkspace early(m_fixture->application());
        QCOMPARE(early.views(0).size(), int(WorkspaceComponents::ViewCount));
        ColorimeterWorkspace late(m_fixture->application());
        // The views the late workspace has built when it writes them.
        QList<int> built { Internal::DataViewIndex };
        if (history == 1) {
            early.switchView(1);
            late.switchView(1);
            built << 1;
        } else if (history == 2) {
            ColorimeterWorkspace before(m_fixture->application());
            QVariantMap views;
            for (int index = 0; index < WorkspaceComponents::ViewCount; ++index) {
                Application::IView *view = before.view(Internal::viewInfo(index).name, 0);
                QVERIFY(view);
                views.insert(view->name(), stateBytes(changed(index, stateMap(view->saveState()))));
            }
            QVERIFY(before.restoreState(workspaceStateFile(views, 0)));
            QByteArray const file = before.saveState();
            QCOMPARE(workspaceMap(file).value(QStringLiteral("Views")).toMap().size(),
                     int(WorkspaceComponents::ViewCount));
            QVERIFY(early.restoreState(file));
            QVERIFY(late.restoreState(file));
            // The Flicker view's state is the workspace's business: read at
            // once.
            built << Internal::FlickerViewIndex;
        }
        fill(early);
        fill(late);
        for (int index = 0; index < WorkspaceComponents::ViewCount; ++index)
            QVERIFY2(isBuilt(late, index) == built.contains(index),
                     qPrintable(Internal::viewInfo(index).name));

        QVariantMap const wanted = writtenViews(early, archive, folder.path());
        QVariantMap const written = writtenViews(late, archive, folder.path());
        QStringList names;
        for (int index = 0; index < WorkspaceComponents::ViewCount; ++index)
            names << Internal::viewInfo(index).name;
        names.sort();
        QCOMPARE(wanted.keys(), names);
        QCOMPARE(written.keys(), names);
        for (QString const &name : names) {
            QByteArray const bytes = written.value(name).toByteArray();
            QVERIFY2(!bytes.isEmpty() && bytes == wanted.value(name).toByteArray(),
                     qPrintable(QStringLiteral("%1: %2").arg(
                         name,
                         differences(stateMap(bytes), stateMap(wanted.value(name).toByteArray()))
                             .join(QStringLiteral("; ")))));
        }
        // Writing them built none.
        for (int index = 0; index < WorkspaceComponents::ViewCount; ++index)
            QVERIFY2(isBuilt(late, index) == built.contains(index),
                     qPrintable(Internal::viewInfo(index).name));
    }

private:
    std::unique_ptr<PexaroTesting::Fixture> m_fixture;
};

VISTREL_TEST(TestViewsBuiltLate)
#include "tst_viewsbuiltlate.moc"

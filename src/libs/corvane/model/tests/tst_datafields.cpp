/*
 * Tests the fields that turn a measurement into table cells and chart values, the manager that
 * collects them from factories, and the item model that lists chart fields. Small stand-alone
 * formatters record or return what a field hands them, so most cases need no real measurement.
 * Saved user states are built by hand as streamed maps, which lets a test leave out entries or
 * damage bytes. The registry case replaces the global manager and leaves an empty one behind for
 * whatever runs after it.
 */
#include <corvane/testing/corvanetesting.h>

#include <corvane/model/measurementchartfield.h>
#include <corvane/model/measurementdatafield.h>
#include <corvane/model/measurementdatafieldmanager.h>

#include <spectrane/colorimetry/colormatchingfunction.h>
#include <spectrane/spectra/interpolation.h>
#include <spectrane/spectra/spectralrange.h>
#include <spectrane/spectra/spectrum.h>

#include <testsupport/testregistry.h>

#include <QAbstractItemModelTester>
#include <QDataStream>
#include <QDateTime>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace Application;
using namespace CorvaneTesting;

namespace {

// The arguments of the latest recordCall(). Each call overwrites them, so a test has to check them
// before it asks a field for data again.
struct Call
{
    bool formatted = false;
    double factor = 0;
    QString format;
};
Call lastCall;

QVariant recordCall(IMeasurementPtr, bool formatted, double factor, QString format)
{
    lastCall = { formatted, factor, format };
    return QStringLiteral("value");
}

// Returns the start of the range, so the result itself shows that the field passed its range on.
QVariant spectralCall(IMeasurementPtr, Spectrane::SpectralRange const &range, bool, double, QString)
{
    return range.start();
}

QVariant chartValue(IMeasurementPtr, double factor)
{
    return 2 * factor;
}

// Writes a value the way a saved field state is laid out: one variant in a stream of version 12.
// Any variant is taken, so that states which are not maps can be made too.
QByteArray dataFieldsStateOf(QVariant const &value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(12);
    stream << value;
    return bytes;
}

// A factory with a fixed list of fields. createField() ignores the id and gives the first field,
// or null if the list is empty.
class DataFieldsFactory : public MeasurementDataFieldFactory
{
public:
    explicit DataFieldsFactory(QList<MeasurementDataFieldPtr> const &fields)
        : m_fields(fields)
    { }
    QList<MeasurementDataFieldPtr> fields() const override { return m_fields; }
    MeasurementDataFieldPtr createField(int) const override { return m_fields.value(0); }

private:
    QList<MeasurementDataFieldPtr> m_fields;
};

} // namespace

class tst_DataFields : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerClasses(); }

    void formatterFields()
    {
        MeasurementTextDataField text(&recordCall, 4, QStringLiteral("Identifier"),
                                      QStringLiteral("ID"), QStringLiteral("General"), false, true,
                                      false);
        QCOMPARE(text.type(), TextDataField);
        // The text field's constructor takes neither factor nor format; the formatter must still
        // get defined values, 1.0 and an empty text.
        QCOMPARE(text.factor(), 1.0);
        QVERIFY(text.format().isEmpty());
        // The tooltip comes from the second text, "ID", not from the first, "Identifier".
        QCOMPARE(text.tooltipText(), QStringLiteral("ID"));
        QVERIFY(!text.isVisible() && text.autoShow() && !text.showInMenu());
        QCOMPARE(text.data(IMeasurementPtr(), true), QVariant(QStringLiteral("value")));
        QVERIFY(lastCall.formatted);
        QCOMPARE(lastCall.factor, 1.0);
        QVERIFY(lastCall.format.isEmpty());

        MeasurementNumericDataField numeric(&recordCall, 5, QStringLiteral("Y"),
                                            QStringLiteral("Y"), QStringLiteral("Photometry"), 0.5,
                                            QStringLiteral("%1 cd"), true, false, true);
        // Factor and format reach the formatter even when an unformatted value is asked for;
        // applying them is the formatter's business.
        numeric.data(IMeasurementPtr(), false);
        QCOMPARE(lastCall.factor, 0.5);
        QCOMPARE(lastCall.format, QStringLiteral("%1 cd"));
        // A field without a formatter function gives an invalid variant instead of calling through
        // the null pointer.
        QVERIFY(!MeasurementNumericDataField(nullptr, 1, {}, {}, {}, true, true, true)
                     .data(IMeasurementPtr(), true)
                     .isValid());

        SpectralMeasurementTextField spectral(&spectralCall, 6, QStringLiteral("S"),
                                              QStringLiteral("S"), QStringLiteral("Spectrum"), true,
                                              false, true);
        Spectrane::SpectralRange range;
        range.setRange(400, 700, 5);
        QCOMPARE(spectral.data(IMeasurementPtr(), range, true), QVariant(400.0));
        // Without a range the spectral field has nothing to pass to its formatter, so the plain
        // overload gives an invalid variant.
        QVERIFY(!spectral.data(IMeasurementPtr(), true).isValid());
        // The type is numeric although the class name speaks of text.
        QCOMPARE(spectral.type(), NumericDataField);
    }

    void formatStyles()
    {
        MeasurementDateTimeDataField time(&recordCall, 7, QStringLiteral("Time"),
                                          QStringLiteral("Time"), QStringLiteral("General"), true,
                                          false, true);
        QSignalSpy format(&time, &MeasurementDataField::formatChanged);
        // A number style does not suit a date field: no signal comes. DateTimeFormat then raises
        // the count to 1, and setting it a second time leaves it there, because only a real change
        // is announced.
        time.setFormatStyle(DecimalNotationFormat);
        QCOMPARE(format.count(), 0);
        time.setFormatStyle(DateTimeFormat);
        QCOMPARE(format.count(), 1);
        time.setFormatStyle(DateTimeFormat);
        QCOMPARE(format.count(), 1);
        QCOMPARE(time.formatStyle(), DateTimeFormat);

        MeasurementNumericDataField numeric(&recordCall, 8, {}, {}, {}, true, false, true);
        QSignalSpy numericFormat(&numeric, &MeasurementDataField::formatChanged);
        // The plain numeric field gives no formatChanged for this style either, although it is a
        // number style.
        numeric.setFormatStyle(ScientificNotationFormat);
        QCOMPARE(numericFormat.count(), 0);
    }

    // Auto-show keeps a hidden field hidden; without it the visible bit is
    // taken over.
    void userState()
    {
        MeasurementDateTimeDataField field(&recordCall, 7, {}, {}, {}, true, false, false);
        QSignalSpy visible(&field, &MeasurementDataField::visibleChanged);
        // Attributes 3 is 1 + 2, the visible bit and the auto-show bit. As auto-show is on, the
        // visible bit is not applied: the field stays hidden and visibleChanged is not sent.
        QVERIFY(field.restoreState(dataFieldsStateOf(QVariantMap {
            { QStringLiteral("Attributes"), QVariant::fromValue<signed char>(3) },
            { QStringLiteral("FormatStyle"), QVariant::fromValue<signed char>(12) } })));
        QVERIFY(!field.isVisible());
        QVERIFY(field.autoShow());
        QVERIFY(!field.showInMenu());
        QCOMPARE(field.formatStyle(), DateFormat);
        QCOMPARE(visible.count(), 0);
        // Attributes 1 has the visible bit alone, so now the field is shown, with one signal. The
        // map has no FormatStyle, and the style falls back to the default instead of keeping
        // DateFormat from the state before.
        QVERIFY(field.restoreState(dataFieldsStateOf(QVariantMap {
            { QStringLiteral("Attributes"), QVariant::fromValue<signed char>(1) } })));
        QVERIFY(field.isVisible());
        QCOMPARE(visible.count(), 1);
        QCOMPARE(field.formatStyle(), DefaultFormat);

        MeasurementDateTimeDataField copy(&recordCall, 7, {}, {}, {}, true, true, true);
        copy.setFormatStyle(TimeFormat);
        QByteArray const saved = copy.saveState();
        QVERIFY(field.restoreState(saved));
        QCOMPARE(field.attributes(), copy.attributes());
        QCOMPARE(field.formatStyle(), TimeFormat);

        // An empty map is a valid state, unlike the damaged ones below: the missing attributes
        // count as 0 and all three flags go off.
        QVERIFY(field.restoreState(dataFieldsStateOf(QVariantMap())));
        QVERIFY(!field.autoShow() && !field.showInMenu() && !field.isVisible());
    }

    // None of the rows holds a complete map: nothing at all, a real state short of its last two
    // bytes, a complete variant of the wrong type, and three bytes, which cannot even fill the
    // four-byte type number that opens a variant.
    void damagedUserStateChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        MeasurementDateTimeDataField other(&recordCall, 7, {}, {}, {}, false, false, false);
        QByteArray const good = other.saveState();
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("truncated") << good.left(good.size() - 2);
        QTest::newRow("not a map") << dataFieldsStateOf(QStringLiteral("text"));
        QTest::newRow("garbage") << QByteArray(3, '\x7f');
    }

    void damagedUserStateChangesNothing()
    {
        QFETCH(QByteArray, bytes);
        MeasurementDateTimeDataField field(&recordCall, 7, {}, {}, {}, true, true, true);
        // The style is set away from the default first, so that a restore which resets the field
        // before it finds the damage would show.
        field.setFormatStyle(TimeFormat);
        unsigned char const attributes = field.attributes();
        QVERIFY(!field.restoreState(bytes));
        QCOMPARE(field.attributes(), attributes);
        QCOMPARE(field.formatStyle(), TimeFormat);

        // Chart fields read their state separately, so the same bytes are tried on one of them.
        MeasurementChartField chart(1, QStringLiteral("X"), QString(), 1.0, QString(), true);
        QVERIFY(!chart.restoreState(bytes));
        QVERIFY(chart.isVisible());
    }

    void copiesAndSpectra()
    {
        MeasurementDataField field(3, QStringLiteral("n"), QStringLiteral("h"), QStringLiteral("g"),
                                   2.0, QStringLiteral("f"), true, false, true);
        field.setColorMatchingFunction(QSharedPointer<Spectrane::ColorMatchingFunction>::create());
        MeasurementDataField copy(field);
        QCOMPARE(copy.id(), 3);
        QCOMPARE(copy.attributes(), field.attributes());
        // The copy takes over id and attributes but not the colour matching function, which has to
        // be set on it anew.
        QVERIFY(!copy.colorMatchingFunction());
        // The base class has no formatter and gives no value, even though its type is numeric.
        QVERIFY(!field.data(IMeasurementPtr(), true).isValid());
        QCOMPARE(field.type(), NumericDataField);

        Spectrane::SpectralRange range;
        QVERIFY(range.autoRange());
        auto const spectral = measurementOf(kv900Reading());
        // With auto range on, the measurement's own spectrum is handed out; comparing the pointers
        // proves that no copy was made.
        QCOMPARE(field.spectrum(spectral, range).data(), spectral->spectrum().data());
        // A tristimulus reading has no spectrum, and neither has a null measurement; both give a
        // null pointer.
        QVERIFY(!field.spectrum(measurementOf(kv900Reading(KV900Mode::Tristimulus)), range));
        QVERIFY(!field.spectrum(IMeasurementPtr(), range));
        // With auto range off the set range counts, so the result is a spectrum on that grid, 400
        // to 700 in steps of 10.
        range.setAutoRange(false);
        range.setRange(400, 700, 10);
        auto const resampled = field.spectrum(spectral, range);
        QVERIFY(resampled && resampled->isSimilar(400, 700, 10));
    }

    void registry()
    {
        MeasurementDataFieldManager *registry = MeasurementDataFieldManager::instance();
        QCOMPARE(MeasurementDataFieldManager::instance(), registry);
        QObject plain;
        auto field = MeasurementDataFieldPtr::create(7, QStringLiteral("f"), QString(), QString(),
                                                     1.0, QString(), true, true, true);
        DataFieldsFactory a({ field });
        DataFieldsFactory b({ field });
        int const before = registry->factories().size();
        // Neither a plain object nor the manager itself is a factory, so both calls leave the list
        // as it was.
        registry->registerFactory(&plain);
        registry->registerFactory(registry);
        QCOMPARE(registry->factories().size(), before);
        registry->registerFactory(&a);
        // Registering a factory twice is not filtered out: a counts twice and b once, which makes
        // three entries of the same field at the end of the list.
        registry->registerFactory(&a);
        registry->registerFactory(&b);
        QCOMPARE(registry->fields().mid(registry->fields().size() - 3),
                 (QList<MeasurementDataFieldPtr> { field, field, field }));
        // Null is expected although both factories would hand out the field for any id.
        QVERIFY(!registry->createField(7));
        // One call removes both entries of a, otherwise the count would not return to its earlier
        // value.
        registry->unregisterFactory(&a);
        registry->unregisterFactory(&b);
        QCOMPARE(registry->factories().size(), before);

        // A manager constructed directly takes over as the instance. Once both are deleted,
        // instance() makes a new one without factories, so the pointer in registry must not be
        // used beyond this point.
        auto *second = new MeasurementDataFieldManager;
        QCOMPARE(MeasurementDataFieldManager::instance(), second);
        delete registry;
        delete second;
        MeasurementDataFieldManager *fresh = MeasurementDataFieldManager::instance();
        QVERIFY(fresh);
        QVERIFY(fresh->factories().isEmpty());
    }

    void chartFields()
    {
        MeasurementTextChartField x(&chartValue, 1, QStringLiteral("X"), QString(), 1.5, QString(),
                                    true);
        // The formatter doubles the factor it is given: 2 x 1.5 = 3.0. hasData() looks at the
        // measurement instead and is false for null, even though data() gives a value.
        QCOMPARE(x.data(IMeasurementPtr()), QVariant(3.0));
        QVERIFY(!x.hasData(IMeasurementPtr()));
        auto const measurement = measurementOf(kv900Reading());
        QCOMPARE(x.timeStamp(measurement).toDateTime(), measurement->reading()->timeStamp());
        // A measurement without a reading has no time to give, so the variant is invalid.
        QVERIFY(!x.timeStamp(QSharedPointer<Measurement>::create()).isValid());

        QSignalSpy visible(&x, &MeasurementChartField::visibleChanged);
        QVERIFY(x.restoreState(dataFieldsStateOf(QVariantMap())));
        QVERIFY(!x.isVisible());
        QCOMPARE(visible.count(), 1);
        // The state comes from a field with another id and is still accepted; restoring does not
        // compare ids.
        QVERIFY(x.restoreState(MeasurementChartField(2, {}, {}, 1, {}, true).saveState()));
        QVERIFY(x.isVisible());
    }

    void chartFieldModel()
    {
        MeasurementChartFieldModel model;
        // The tester watches the model through all changes below and reports a broken model rule
        // as a test failure.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto make = [](QString const &name, QString const &header) {
            return MeasurementChartFieldPtr::create(0, name, header, 1.0, QString(), true);
        };
        model.addField(make("a", "A axis"));
        model.addField(make("b", ""));
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        model.addFields({ make("c", ""), make("d", ""), make("e", "") });
        // Three fields added together are announced as one insertion. Two rows were there before,
        // so it runs from row 2 to row 4.
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(inserted.at(0).at(1).toInt(), 2);
        QCOMPARE(inserted.at(0).at(2).toInt(), 4);
        QCOMPARE(model.rowCount(), 5);
        QCOMPARE(model.columnCount(), 1);

        // The model gives an index for column 1 although it has a single column; data() is what
        // refuses it.
        QVERIFY(model.index(0, 1).isValid());
        QVERIFY(!model.data(model.index(0, 1)).isValid());
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("a"));
        QCOMPARE(model.data(model.index(0, 0), Qt::ToolTipRole).toString(),
                 QStringLiteral("A axis"));
        // Field b has an empty header, so the tooltip falls back to its name.
        QCOMPARE(model.data(model.index(1, 0), Qt::ToolTipRole).toString(), QStringLiteral("b"));

        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        MeasurementChartFieldPtr const third = model.fieldAtRow(2);
        // A field that is not in the model is ignored without a signal. Lookups that find nothing
        // are just as quiet: -1 for the row, null for the field.
        model.removeField(make("z", ""));
        QCOMPARE(removed.count(), 0);
        model.removeField(third);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(model.rowOfField(third), -1);
        QCOMPARE(model.rowOfField(MeasurementChartFieldPtr()), -1);
        QVERIFY(!model.fieldAtRow(9));
        QCOMPARE(model.chartFields().size(), 4);
        model.clear();
        QCOMPARE(model.rowCount(), 0);
    }
};

// The test class is declared in a source file, so the moc output has to be included after it.
VISTREL_TEST(tst_DataFields)
#include "tst_datafields.moc"

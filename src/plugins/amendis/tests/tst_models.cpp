/*
 * Exercises the six correction factor table models directly, with no view around them. A test
 * hands a model a fixture set through setFactors, edits cells with setData as a delegate would,
 * then checks both what the model reports and what the set recorded: its values, written entries
 * and call counts. Two helpers pair a model with its set by type number, so the same checks can
 * run over several kinds. The other tests cover what differs per kind: how rows and columns fold
 * into ranges, filters, channels and offset kinds, which values are refused with which reason, and
 * how reset, load and save answers travel back.
 */
#include "amendistesting.h"

#include <amendis/factortables/chromaticitycorrectionfactorsmodel.h>
#include <amendis/factortables/darkcorrectionfactorsmodel.h>
#include <amendis/factortables/exposurelinearitycorrectionfactorsmodel.h>
#include <amendis/factortables/photometriccorrectionfactorsmodel.h>
#include <amendis/factortables/rangecorrectionfactorsmodel.h>
#include <amendis/factortables/temperaturelinearitycorrectionfactorsmodel.h>

#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace AmendisTesting;
using Colorimeter::FilterType;

namespace {

// The order matters: position in this list is the filter index the tests expect, so 0 is Photopic,
// 1 Red and 2 Blue in the column headers and in the entries the fixture sets record.
QList<FilterType> const threeFilters { Colorimeter::PhotopicFilter, Colorimeter::RedFilter,
                                       Colorimeter::BlueFilter };

// Builds an empty model with no parent, which the caller owns. A type outside the six gives
// nullptr, so a new data row with another type needs a case here first; otherwise the test using
// it has no model to work on.
std::unique_ptr<Amendis::CorrectionFactorsModel> modelOfType(int type)
{
    switch (type) {
    case Colorimeter::PhotometricCorrectionFactors:
        return std::make_unique<Amendis::PhotometricCorrectionFactorsModel>();
    case Colorimeter::ChromaticityCorrectionFactors:
        return std::make_unique<Amendis::ChromaticityCorrectionFactorsModel>();
    case Colorimeter::RangeCorrectionFactors:
        return std::make_unique<Amendis::RangeCorrectionFactorsModel>();
    case Colorimeter::DarkCorrectionFactors:
        return std::make_unique<Amendis::DarkCorrectionFactorsModel>();
    case Colorimeter::ExposureLinearityCorrectionFactors:
        return std::make_unique<Amendis::ExposureLinearityCorrectionFactorsModel>();
    case Colorimeter::TemperatureLinearityCorrectionFactors:
        return std::make_unique<Amendis::TemperatureLinearityCorrectionFactorsModel>();
    default:
        return nullptr;
    }
}

// The set of the given kind among the six.
QSharedPointer<Meter::IMeterCorrectionFactors>
setOfType(QList<QSharedPointer<Meter::IMeterCorrectionFactors>> const &sets, int type)
{
    // The first set of the type wins, and the result shares ownership with the list. An edit made
    // through a model is therefore visible when the same list is searched again later in a test.
    for (QSharedPointer<Meter::IMeterCorrectionFactors> const &set : sets)
        if (set->type() == type)
            return set;
    // A null pointer when no set has the type; handed to setFactors, it would leave the model
    // empty and let the row count checks fail.
    return {};
}

} // namespace

// The six factor tables over sets of their kinds: what a view sees, what an
// edit writes into the set, and the set's reset, load and save answered.
class TestModels : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private slots:
    // Every model passes Qt's model checks through set changes, edits and
    // the resets of load, reset and save.
    void everyModelKeepsTheModelRules_data()
    {
        // The row is named by its type number, so a failure report shows the enum value and not
        // the kind's name.
        QTest::addColumn<int>("type");
        for (int type :
             { Colorimeter::PhotometricCorrectionFactors,
               Colorimeter::ChromaticityCorrectionFactors, Colorimeter::RangeCorrectionFactors,
               Colorimeter::DarkCorrectionFactors, Colorimeter::ExposureLinearityCorrectionFactors,
               Colorimeter::TemperatureLinearityCorrectionFactors })
            QTest::newRow(qPrintable(QString::number(type))) << type;
    }

    // Takes one model through its whole life: no set, its own kind of set, an edit, reset, load
    // and save, a set of another kind, and no set again. The checks are limited to what holds for
    // all six kinds; values particular to one kind are tested further down.
    void everyModelKeepsTheModelRules()
    {
        QFETCH(int, type);
        auto const model = modelOfType(type);
        QVERIFY(model);
        // Attached while the model is still empty, so it observes the very first change of row and
        // column counts too. Declared after the model, it is also destroyed before it. Broken
        // rules show up as ordinary test failures.
        QAbstractItemModelTester tester(model.get(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model->rowCount(), 0);
        QCOMPARE(model->columnCount(), 0);
        // Alignment is answered even without a set: 132 is Qt::AlignCenter (128 vertical plus 4
        // horizontal) for the column heads, and 1 is Qt::AlignLeft for the row heads. The header
        // text, in contrast, is invalid until there is a column.
        QCOMPARE(model->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), 132);
        QCOMPARE(model->headerData(0, Qt::Vertical, Qt::TextAlignmentRole).toInt(), 1);
        QVERIFY(!model->headerData(0, Qt::Horizontal).isValid());
        // With no set held there is nothing to act on, so load, reset and save must all answer
        // with failure and not crash on the null set.
        QVERIFY(!model->loadFactors() && !model->resetFactors() && !model->saveFactors(QDir()));

        // The list stays alive for the whole test because the set is looked up in it again after
        // the edit.
        auto const sets = sixSets();
        model->setFactors(setOfType(sets, type));
        QVERIFY(model->rowCount() > 0 && model->columnCount() > 0);
        QModelIndex const cell = model->index(0, 0);
        // 35 is selectable (1) plus editable (2) plus enabled (32). Without the editable bit a
        // view would never open its cell editor.
        QCOMPARE(int(model->flags(cell)), 35);
        QVERIFY(model->headerData(0, Qt::Horizontal).isValid());
        QVERIFY(model->headerData(0, Qt::Vertical).isValid());
        // Sections count from 0, so rowCount() is the first one past the end and must have no
        // heading.
        QVERIFY(!model->headerData(model->rowCount(), Qt::Vertical).isValid());
        // 7 suits every kind: it is a whole number within 0..65535 for the dark offsets and lies
        // between 0.001 and 1000 for the factors. A fraction here would fail for the dark table.
        QVERIFY(model->setData(cell, QStringLiteral("7")));
        QVERIFY(setOfType(sets, type)->isModified());
        QCOMPARE(model->data(cell, Qt::EditRole).toString(), QStringLiteral("7"));
        QVERIFY(model->resetFactors());
        QVERIFY(model->loadFactors());
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(model->saveFactors(QDir(folder.path())));
        // Another kind: empty.
        model->setFactors(setOfType(sets,
                                    type == Colorimeter::PhotometricCorrectionFactors
                                        ? Colorimeter::ChromaticityCorrectionFactors
                                        : Colorimeter::PhotometricCorrectionFactors));
        // The set is held but cannot be shown by this kind of model, so the table must fall back
        // to empty and not keep the rows of the set before it. Photometric is paired with
        // chromaticity, the other five with photometric.
        QCOMPARE(model->rowCount(), 0);
        model->setFactors({});
        QCOMPARE(model->columnCount(), 0);
    }

    // 1/3 edits as 0.333333 and 1 250 000 as 1.25e+06; the view gets the
    // number itself.
    void factorsShowAsNumbersAndEditAsText()
    {
        // 1250000 is far above the 1000 a typed factor may have. It can stand here because the
        // limit applies to edits, not to values a set already holds.
        auto const set = QSharedPointer<PhotometricSet>::create(
            QList<double> { 1.0 / 3.0, 1250000.0 }, QStringList { "Overall", "Lens" });
        Amendis::PhotometricCorrectionFactorsModel model;
        model.setFactors(set);
        // The edit text keeps six significant digits, while the display role further down must
        // still carry the unrounded double, so that the view does its own formatting and loses no
        // precision.
        QCOMPARE(model.data(model.index(0, 0), Qt::EditRole).toString(),
                 QStringLiteral("0.333333"));
        // Edited in plain digits, as a number is typed.
        QCOMPARE(model.data(model.index(1, 0), Qt::EditRole).toString(), QStringLiteral("1250000"));
        QVariant const shown = model.data(model.index(0, 0), Qt::DisplayRole);
        QCOMPARE(shown.userType(), int(QMetaType::Double));
        QCOMPARE(shown.toDouble(), 1.0 / 3.0);
        QVERIFY(!model.data(model.index(0, 0), Qt::ToolTipRole).isValid());
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Factor"));
        QCOMPARE(model.headerData(1, Qt::Vertical).toString(), QStringLiteral("Lens"));
        QVERIFY(!model.headerData(1, Qt::Horizontal).isValid());
        // Row 2 is one past the two rows of this set, which stands for a stale or invalid index:
        // neither selectable nor editable.
        QCOMPARE(model.flags(model.index(2, 0)), Qt::NoItemFlags);
    }

    // Text that is no number, the text shown now, a value no meter can use
    // and a row outside the table write nothing; a refused number says why
    // (the shown text again is no edit and says nothing).
    void refusedEditsWriteNothing_data()
    {
        // An empty reason means the edit is dropped silently, with no valueRefused signal; any
        // other text must arrive as the signal's argument.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("reason");
        QTest::newRow("abc") << QVariant(QStringLiteral("abc")) << "Not a number.";
        // Matches the edit text of 1/3. Taking it would replace 0.3333333... by 0.333333 whenever
        // a user opens a cell and closes it unchanged, so it must count as no edit.
        QTest::newRow("shown text") << QVariant(QStringLiteral("0.333333")) << "";
        QTest::newRow("nan") << QVariant(QStringLiteral("nan")) << "Not a number.";
        QTest::newRow("inf") << QVariant(QStringLiteral("-inf")) << "Not a finite number.";
        QTest::newRow("empty") << QVariant(QString()) << "Enter a number.";
        // A factor lies within three decades of 1, as a calibration takes it.
        QString const span = QStringLiteral("Must be from 0.001 to 1000.");
        QTest::newRow("-3") << QVariant(QStringLiteral("-3")) << span;
        // Passed as a double, not as text, so the span is checked for values set from code as
        // well.
        QTest::newRow("0") << QVariant(0.0) << span;
        // A 1 with 308 zeros still fits a double, whose largest value is about 1.8e308. It is
        // therefore refused for the span and not as an infinite number.
        QTest::newRow("10 to the 308")
            << QVariant(QStringLiteral("1") + QString(308, QLatin1Char('0'))) << span;
        // The same value in exponent form gets another reason: the spelling is judged before the
        // size.
        QTest::newRow("1e308") << QVariant(QStringLiteral("1e308"))
                               << "Type the number in plain digits, without an exponent.";
    }

    // A factor typed into a cell of any set: one outside the three decades
    // either way of 1 that every calibration keeps to (a slip of "1e3" for
    // "1.3", a float's extremes) writes nothing, and the reason names the
    // span; 1.3 is written.
    void typedFactorsOfEverySet_data()
    {
        // The dark set is left out because its offsets follow other rules, whole numbers from 0 to
        // 65535, and so give other reasons. darkOffsetsFoldFiltersAndKinds covers them.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reason");
        QString const span = QStringLiteral("Must be from 0.001 to 1000.");
        struct Set
        {
            int type;
            char const *name;
        };
        for (Set const set :
             { Set { Colorimeter::PhotometricCorrectionFactors, "photometric" },
               Set { Colorimeter::ChromaticityCorrectionFactors, "chromaticity" },
               Set { Colorimeter::RangeCorrectionFactors, "range" },
               Set { Colorimeter::ExposureLinearityCorrectionFactors, "exposure" },
               Set { Colorimeter::TemperatureLinearityCorrectionFactors, "temperature" } }) {
            QTest::addRow("%s 10 to the 38", set.name)
                << set.type << QStringLiteral("1") + QString(38, QLatin1Char('0')) << span;
            // "0.", 37 zeros and a 1 put the digit in the 38th decimal place, which is 10 to the
            // -38: positive, but far below 0.001.
            QTest::addRow("%s 10 to the -38", set.name)
                << set.type << QStringLiteral("0.") + QString(37, QLatin1Char('0')) + "1" << span;
            QTest::addRow("%s 5000", set.name) << set.type << "5000" << span;
            // 1e3 equals 1000, the upper end of the span, so its value alone would not explain the
            // refusal; the exponent does.
            QTest::addRow("%s 1e3", set.name)
                << set.type << "1e3"
                << "Type the number in plain digits, without an exponent.";
            // The one accepted row of each set. Its empty reason is what makes the test expect a
            // write and no signal.
            QTest::addRow("%s 1.3", set.name) << set.type << "1.3" << QString();
        }
    }

    // Ties two paths together: typedRefusal, which only judges a text, and setData, which judges
    // and writes. Both must agree for each text, or a cell editor could accept what the model then
    // drops. An empty reason switches the expectations to a successful write.
    void typedFactorsOfEverySet()
    {
        QFETCH(int, type);
        QFETCH(QString, typed);
        QFETCH(QString, reason);
        auto const sets = sixSets();
        QSharedPointer<Meter::IMeterCorrectionFactors> const set = setOfType(sets, type);
        auto const model = modelOfType(type);
        model->setFactors(set);
        QModelIndex const cell = model->index(0, 0);
        // Read before the edit, so that a refused text can be shown to leave the cell exactly as
        // it was.
        QString const before = model->data(cell, Qt::EditRole).toString();
        QSignalSpy refused(model.get(), &Amendis::CorrectionFactorsModel::valueRefused);
        // The cell's field says so as it is typed, the model as it is taken.
        QCOMPARE(model->typedRefusal(typed), reason);
        QCOMPARE(model->setData(cell, typed, Qt::EditRole), reason.isEmpty());
        // Relies on a fresh fixture set reporting itself unmodified; only an accepted edit may
        // change that.
        QCOMPARE(set->isModified(), reason.isEmpty());
        QCOMPARE(refused.count(), reason.isEmpty() ? 0 : 1);
        if (!reason.isEmpty()) {
            QCOMPARE(refused.first().first().toString(), reason);
            QCOMPARE(model->data(cell, Qt::EditRole).toString(), before);
        } else {
            QCOMPARE(model->data(cell, Qt::EditRole).toString(), typed);
        }
    }

    // Starts each row from a new set holding 1/3, a value whose edit text is rounded, so that a
    // write of the shown text could be noticed.
    void refusedEditsWriteNothing()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, reason);
        auto const set = QSharedPointer<PhotometricSet>::create(QList<double> { 1.0 / 3.0 });
        Amendis::PhotometricCorrectionFactorsModel model;
        model.setFactors(set);
        QSignalSpy refused(&model, &Amendis::CorrectionFactorsModel::valueRefused);
        QVERIFY(!model.setData(model.index(0, 0), value, Qt::EditRole));
        QVERIFY(!set->isModified());
        // QCOMPARE allows doubles a relative difference of about 1e-12. Writing 0.333333 would be
        // off by about 1e-6, so even that small loss would fail here.
        QCOMPARE(set->values.first(), 1.0 / 3.0);
        QCOMPARE(refused.count(), reason.isEmpty() ? 0 : 1);
        if (!reason.isEmpty())
            QCOMPARE(refused.first().first().toString(), reason);
        // A refusal must not block the cell: the next valid number is still taken.
        QVERIFY(model.setData(model.index(0, 0), QStringLiteral("0.5"), Qt::EditRole));
        QCOMPARE(set->values.first(), 0.5);
    }

    // Column 1 of the chromaticity table is X: 1.5 there writes the whole
    // factor back with Y and Z as they were.
    void chromaticityEditChangesOneComponent()
    {
        // Six different numbers, so that a mixed-up component or row cannot pass by chance.
        auto const set = QSharedPointer<ChromaticitySet>::create(
            QList<Spectrane::XYZ> { Spectrane::XYZ(1.0, 2.0, 3.0), Spectrane::XYZ(4.0, 5.0, 6.0) });
        Amendis::ChromaticityCorrectionFactorsModel model;
        model.setFactors(set);
        QCOMPARE(model.columnCount(), 3);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Photopic"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Red"));
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Blue"));
        // The columns do not follow X, Y, Z: Photopic shows Y, Red shows X and Blue shows Z.
        // Reading and writing must use the same mapping, or an edit would land in another
        // component than the one shown.
        QCOMPARE(model.data(model.index(1, 0)).toDouble(), 5.0); // Y
        QCOMPARE(model.data(model.index(1, 1)).toDouble(), 4.0); // X
        QCOMPARE(model.data(model.index(1, 2)).toDouble(), 6.0); // Z
        QVERIFY(model.setData(model.index(0, 1), QStringLiteral("1.5")));
        // One edit makes one write of the whole XYZ factor, which is why the model has to fill in
        // Y and Z from the current values. The second row stays untouched.
        QCOMPARE(set->written.size(), 1);
        QCOMPARE(set->written.first().X(), 1.5);
        QCOMPARE(set->written.first().Y(), 2.0);
        QCOMPARE(set->written.first().Z(), 3.0);
        QCOMPARE(set->values.at(1).X(), 4.0);
    }

    // The linearity tables head their rows with the zone's exposure or
    // temperature as a number.
    void linearityRowsAreHeadedByTheirZones()
    {
        auto const exposure = QSharedPointer<ExposureSet>::create(QList<double> { 0.01, 2.5 },
                                                                  QList<double> { 1.0, 0.98 });
        Amendis::ExposureLinearityCorrectionFactorsModel exposures;
        exposures.setFactors(exposure);
        QCOMPARE(exposures.rowCount(), 2);
        QCOMPARE(exposures.headerData(1, Qt::Vertical).toDouble(), 2.5);
        // A plain double with the default role, which is Qt::EditRole, is taken just like typed
        // text.
        QVERIFY(exposures.setData(exposures.index(1, 0), 1.02));
        QCOMPARE(exposure->values.at(1), 1.02);

        // The zone is only a heading, so the span for factors does not apply to it and a negative
        // temperature is kept.
        auto const temperature
            = QSharedPointer<TemperatureSet>::create(QList<double> { -5.0 }, QList<double> { 1.1 });
        Amendis::TemperatureLinearityCorrectionFactorsModel temperatures;
        temperatures.setFactors(temperature);
        QCOMPARE(temperatures.headerData(0, Qt::Vertical).toDouble(), -5.0);
        QCOMPARE(temperatures.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Factor"));
        QCOMPARE(temperatures.data(temperatures.index(0, 0), Qt::EditRole).toString(),
                 QStringLiteral("1.1"));
    }

    // Giving the set held already reloads nothing and resets no view; a set
    // of another kind leaves the table empty, yet load still reloads it.
    void setsChangeOnlyWhenAnotherArrives()
    {
        auto const photometric = QSharedPointer<PhotometricSet>::create(QList<double> { 2.0 });
        Amendis::PhotometricCorrectionFactorsModel model;
        model.setFactors(photometric);
        // Attached after the first setFactors, so that only the repeated call could raise the
        // count.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.setFactors(photometric);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(photometric->calls.loads, 0);

        Amendis::ChromaticityCorrectionFactorsModel other;
        other.setFactors(photometric);
        QCOMPARE(other.rowCount(), 0);
        // The model keeps hold of a set it cannot show. This is what lets loadFactors reach it
        // although the table has no rows, so an empty table does not mean that no set is held.
        QVERIFY(other.factors() == photometric);
        photometric->answer = false;
        QVERIFY(!other.loadFactors());
        // A refused load still counts as a call: the set was asked and its answer was passed on.
        QCOMPARE(photometric->calls.loads, 1);
        photometric->answer = true;
        QVERIFY(other.loadFactors());

        // A set given through the typed setter is shown but is not the
        // model's set: load, reset and save have nothing to act on.
        Amendis::PhotometricCorrectionFactorsModel shown;
        shown.setPhotometricFactors(photometric);
        QCOMPARE(shown.rowCount(), 1);
        QVERIFY(!shown.factors());
        QVERIFY(!shown.loadFactors());
        // Still the two loads made through the other model, one refused and one successful; the
        // typed setter's model never reached the set.
        QCOMPARE(photometric->calls.loads, 2);
    }

    // The answers of the set's reset, load and save come back, the save's
    // cause and changed images with it, and each runs inside a model reset.
    void setAnswersComeBack()
    {
        // The fixture set is told what to answer, so the test can check that the model passes
        // failures on and neither hides nor rewrites them.
        auto const set = QSharedPointer<PhotometricSet>::create(QList<double> { 2.0 });
        Amendis::PhotometricCorrectionFactorsModel model;
        model.setFactors(set);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        set->answer = false;
        set->failure = QStringLiteral("refused");
        set->changedBeforeFailure = QStringList { QStringLiteral("the first image") };
        QVERIFY(!model.resetFactors());
        QVERIFY(!model.loadFactors());
        // The folder goes to the set as given; the fixture only has to record it, so the path need
        // not exist.
        Meter::CorrectionSaveOutcome const failed = model.saveFactors(QDir(QStringLiteral("/x/y")));
        QVERIFY(!failed.succeeded());
        QCOMPARE(failed.failure(), QStringLiteral("refused"));
        QCOMPARE(failed.changedBeforeFailure(), QStringList { QStringLiteral("the first image") });
        QCOMPARE(set->calls.savedTo, QStringLiteral("/x/y"));
        // One reset each for the failed reset, load and save. Views are told to read everything
        // again even when the set says no.
        QCOMPARE(resets.count(), 3);
        set->answer = true;
        QVERIFY(model.resetFactors() && model.loadFactors());
        Meter::CorrectionSaveOutcome const saved = model.saveFactors(QDir());
        QVERIFY(saved.succeeded());
        // The fixture still holds the failure text and the changed image from before. A successful
        // outcome must carry neither, or a caller could report an error for a save that worked.
        QVERIFY(saved.failure().isEmpty() && saved.changedBeforeFailure().isEmpty());
    }

    // 3 ranges x 3 filters x 2 offset kinds: a 3 x 6 table, the offset kinds
    // of one filter side by side.
    void darkOffsetsFoldFiltersAndKinds()
    {
        auto const set = QSharedPointer<DarkSet>::create(3, threeFilters, 2);
        Amendis::DarkCorrectionFactorsModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Without a set, the column lookups answer -1 but rangeIndex answers 0.
        QCOMPARE(model.filterIndex(0), short(-1));
        QCOMPARE(model.offsetIndex(0), short(-1));
        QCOMPARE(model.rangeIndex(0), short(0));
        model.setFactors(set);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.columnCount(), 6);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Photopic (Min.)"));
        QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Red (Max.)"));
        QCOMPARE(model.headerData(2, Qt::Vertical).toString(), QStringLiteral("Range 2"));
        // Column 3 with two kinds per filter: 3 / 2 = 1 is the filter (Red), and the remainder 1
        // is the kind (Max.). Column 6 is the first one past the end and gives -1.
        QCOMPARE(model.filterIndex(3), short(1));
        QCOMPARE(model.offsetIndex(3), short(1));
        QCOMPARE(model.filterIndex(6), short(-1));
        QCOMPARE(model.offsetIndex(-1), short(-1));
        // A row outside the table gives 0 here, not -1 as in the range model, so the result cannot
        // be used to tell whether a row exists.
        QCOMPARE(model.rangeIndex(7), short(0));
        QCOMPARE(model.rangeIndex(2), short(2));

        // Range 2, filter 1 (Red), kind 1 (Max.): 211 from the set.
        QModelIndex const cell = model.index(2, 3);
        QCOMPARE(model.data(cell).userType(), int(QMetaType::Int));
        QCOMPARE(model.data(cell).toInt(), 211);
        // An offset is a 16-bit unsigned word in the meter: a whole number
        // 0..65535, 0 included.
        QSignalSpy refused(&model, &Amendis::CorrectionFactorsModel::valueRefused);
        QVERIFY(!model.setData(cell, QStringLiteral("12.5")));
        QVERIFY(!model.setData(cell, QStringLiteral("211")));
        QVERIFY(!model.setData(cell, QStringLiteral("-3")));
        QVERIFY(!model.setData(cell, QStringLiteral("65536")));
        QVERIFY(set->written.isEmpty());
        // Four edits failed but only three gave a reason: 211 is the text already shown, which is
        // dropped silently.
        QCOMPARE(refused.count(), 3);
        QCOMPARE(refused.at(0).first().toString(), QStringLiteral("Must be a whole number."));
        QCOMPARE(refused.at(1).first().toString(), QStringLiteral("Must be from 0 to 65535."));
        QCOMPARE(refused.at(2).first().toString(), QStringLiteral("Must be from 0 to 65535."));
        QVERIFY(model.setData(cell, QStringLiteral("12")));
        // The fixture records range first, then filter and kind, then the value, so the entry
        // shows that row 2, column 3 was unfolded correctly.
        QCOMPARE(set->written, QStringList { "2/1/1=12" });
        QVERIFY(model.setData(cell, QStringLiteral("0")));
        QCOMPARE(set->written, (QStringList { "2/1/1=12", "2/1/1=0" }));
        // 1500 would be refused as a factor, whose limit is 1000. The edit text must come back
        // without a thousands separator.
        QVERIFY(model.setData(model.index(0, 0), QStringLiteral("1500")));
        QCOMPARE(model.data(model.index(0, 0), Qt::EditRole).toString(), QStringLiteral("1500"));
    }

    // 4 ranges x 2 channels x 3 filters: an 8 x 3 table, the channels of one
    // range one under the other.
    void rangeFactorsFoldRangesAndChannels()
    {
        auto const set = QSharedPointer<RangeSet>::create(4, 2, threeFilters);
        Amendis::RangeCorrectionFactorsModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rangeIndex(0), short(-1));
        model.setFactors(set);
        QCOMPARE(model.rowCount(), 8);
        QCOMPARE(model.columnCount(), 3);
        // Row 5 with two channels per range: 5 / 2 = 2 is the range, and the remainder 1 is the
        // channel. Row 8 is past the end and gives -1 for both.
        QCOMPARE(model.rangeIndex(5), short(2));
        QCOMPARE(model.channelIndex(5), short(1));
        QCOMPARE(model.rangeIndex(8), short(-1));
        QCOMPARE(model.channelIndex(8), short(-1));
        QCOMPARE(model.filterIndex(3), short(-1));
        // The range is named from 0 but the channel is shown from 1, so channel index 1 appears as
        // (2).
        QCOMPARE(model.headerData(5, Qt::Vertical).toString(), QStringLiteral("R2 (2)"));
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Blue"));
        QVERIFY(!model.headerData(3, Qt::Horizontal).isValid());
        // Range 2, Blue, channel 1: 1 + 0.2 + 0.02 + 0.001.
        QCOMPARE(model.data(model.index(5, 2)).toDouble(), 1.221);
        QVERIFY(model.setData(model.index(5, 2), QStringLiteral("1.5")));
        // Range 2, filter 2 (Blue), channel 1: the indexes written are the ones the cell was read
        // with.
        QCOMPARE(set->written, QStringList { "2/2/1=1.5" });
        // A factor that differs from 1 only in its seventh significant digit
        // edits as 1.
        QVERIFY(model.setData(model.index(0, 0), 1.0000001));
        QCOMPARE(model.data(model.index(0, 0), Qt::EditRole).toString(), QStringLiteral("1"));
        QCOMPARE(model.flags(model.index(7, 2)), Qt::ItemFlags(35));
    }

    // Sets whose counts say nothing sensible give empty tables, not faults.
    void emptyAndNegativeCountsGiveEmptyTables()
    {
        Amendis::DarkCorrectionFactorsModel dark;
        QAbstractItemModelTester darkTester(&dark,
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Minus two ranges must count as no rows, since Qt models may not report a negative count,
        // and three filters with zero kinds give no columns. The lookup must answer -1 here, where
        // unfolding a column would otherwise divide by zero.
        dark.setFactors(QSharedPointer<DarkSet>::create(-2, threeFilters, 0));
        QCOMPARE(dark.rowCount(), 0);
        QCOMPARE(dark.columnCount(), 0);
        QCOMPARE(dark.filterIndex(0), short(-1));
        Amendis::RangeCorrectionFactorsModel range;
        QAbstractItemModelTester rangeTester(
            &range, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Three ranges but no channels: 3 x 0 gives no rows, and the zero channel count must not
        // be used as a divisor either.
        range.setFactors(QSharedPointer<RangeSet>::create(3, 0, threeFilters));
        QCOMPARE(range.rowCount(), 0);
        QCOMPARE(range.rangeIndex(0), short(-1));
    }

    // The two conversions number differently: meter types 100 to 102 become 0 to 2, while sensor
    // type 0 becomes 1 and 2 becomes 3. Values beyond these, 103 for a meter or 3 and -1 for a
    // sensor, give -1, which callers must treat as no code.
    void instrumentCodes()
    {
        QCOMPARE(Amendis::convertFromColorimeterType(Colorimeter::ColorimeterType(100)), short(0));
        QCOMPARE(Amendis::convertFromColorimeterType(Colorimeter::ColorimeterType(101)), short(1));
        QCOMPARE(Amendis::convertFromColorimeterType(Colorimeter::ColorimeterType(102)), short(2));
        QCOMPARE(Amendis::convertFromColorimeterType(Colorimeter::ColorimeterType(103)), short(-1));
        QCOMPARE(Amendis::convertFromSensorType(Colorimeter::SensorType(2)), short(3));
        QCOMPARE(Amendis::convertFromSensorType(Colorimeter::SensorType(0)), short(1));
        QCOMPARE(Amendis::convertFromSensorType(Colorimeter::SensorType(3)), short(-1));
        QCOMPARE(Amendis::convertFromSensorType(Colorimeter::SensorType(-1)), short(-1));
    }
};

// The class has Q_OBJECT inside a source file, so the moc output must be included after its
// definition, or its meta-object would be undefined at link time.
VISTREL_TEST(TestModels)
#include "tst_models.moc"

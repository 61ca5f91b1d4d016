/*
 * Drives the Amendis correction editors as a user would and checks what reaches the correction
 * images behind them. A test fills an image, puts it into a fake archive with a fake
 * configuration, hands the archive to a page, finds the page's widgets by object name, types into
 * them and saves. Two kinds of proof are used: the image's bytes are compared with a second image
 * built from a snapshot plus the expected edits, or a logging fake's list of reads and writes is
 * compared. The snapshot has to be taken after the image is filled and before the page saves, as
 * it is the base for the expected image. Some tests also show the pages and look at rendered
 * pixels, which needs an exposed and sometimes an active window.
 */
#include "amendistesting.h"
#include "correctionfakes.h"
#include "fakeconfiguration.h"

#include <amendis/editors/accessoryradiometriccorrectioneditor.h>
#include <amendis/editors/apertureradiometriccorrectioneditor.h>
#include <amendis/editors/chromaticitycorrectioneditor.h>
#include <amendis/editors/meteremulationcorrectioneditor.h>
#include <amendis/editors/systemcorrectioneditor.h>
#include <amendis/metatypes.h>

#include <amendis/internal/linearityzonestyleditemdelegate.h>

#include <tovani/corrections/kvchromaticitycorrection.h>
#include <tovani/corrections/kvradiometriccorrection.h>
#include <tovani/corrections/kvsystemcorrection.h>

#include <colorimeter/imeteremulationcorrection.h>

#include <spectrane/corrections/rmatrix.h>

#include <utils/fields/typedfield.h>

#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QRegExp>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

#include <limits>

using namespace AmendisTesting;
using Colorimeter::FilterType;
using Colorimeter::LinearityType;
using Colorimeter::SensorId;

namespace {

// The user's typing: the field's text replaced, then Return.
void correctionPagesTypeInto(QLineEdit *edit, QString const &text)
{
    // QVERIFY returns from this helper only. The test is marked as failed, but the calling
    // function runs on with its next line.
    QVERIFY(edit);
    // With the old text selected, the first typed character replaces it; otherwise the keys would
    // be inserted into the shown value.
    edit->selectAll();
    QTest::keyClicks(edit, text);
    // Return makes the line edit emit editingFinished, which typing alone does not.
    QTest::keyClick(edit, Qt::Key_Return);
}

// A missing field yields a text such as "<no lineEditX>", so a comparison fails with the name of
// the field instead of crashing on a null pointer.
QString text(QWidget *page, char const *name)
{
    auto *edit = page->findChild<QLineEdit *>(QLatin1String(name));
    return edit ? edit->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// Null when the page has no line edit of that object name. correctionPagesTypeInto checks for
// this; callers that use the result directly rely on the name being right.
QLineEdit *correctionPagesField(QWidget *page, char const *name)
{
    return page->findChild<QLineEdit *>(QLatin1String(name));
}

QSharedPointer<FakeElement> correctionPagesElement(QString const &name)
{
    return QSharedPointer<FakeElement>::create(name);
}

// A configuration of the given meter type with sensors 0 and 1 and the
// range lists of both.
QSharedPointer<FakeConfiguration> configuration(short type, int ranges0, int ranges1 = 0)
{
    auto const config = QSharedPointer<FakeConfiguration>::create();
    config->type = type;
    config->sensorTypes = { Colorimeter::SensorType0, Colorimeter::SensorType1 };
    // systemRanges compares the second name letter for letter with the sensor box, so the two
    // texts must change together.
    config->sensorNames = { { 0, QStringLiteral("Primary") }, { 1, QStringLiteral("Seconday") } };
    // Sensor 0 gets R names and sensor 1 gets S names, so a listed row tells which sensor's list
    // it came from.
    for (int r = 0; r < ranges0; ++r)
        config->rangeLists[0] << correctionPagesElement(QStringLiteral("R%1").arg(r));
    // With the default of 0 this loop adds nothing, and sensor 1 has no ranges.
    for (int r = 0; r < ranges1; ++r)
        config->rangeLists[1] << correctionPagesElement(QStringLiteral("S%1").arg(r));
    return config;
}

// The archive shares the configuration, and a test may still change it afterwards through either
// pointer. An empty pointer gives an archive without a configuration. No correction image is set
// here; each test adds the ones it needs.
QSharedPointer<FakeArchive>
correctionPagesArchiveOf(QSharedPointer<FakeConfiguration> const &config)
{
    auto const archive = FakeArchive::create();
    archive->config = config;
    return archive;
}

QSharedPointer<Tovani::KVSystemCorrection> systemImage()
{
    // Each call builds a new object from the fixture, so one test's edits do not show up in the
    // next.
    return QSharedPointer<Tovani::KVSystemCorrection>::create(ArchiveFixture::systemCorrection());
}

// Range r, filter f: factor 1 + r/4 + f/8; offsets 1000 r + 10 f and
// 2000 + 1000 r + f (all exact in a float and an unsigned 16-bit word).
void fillRanges(Colorimeter::ISystemCorrectionEditor &system, int ranges)
{
    // Filters 0, 1 and 2 are the Y, X and Z fields of the page. For r = 2 and f = 1 the factor is
    // 1 + 0.5 + 0.125 = 1.625, the minimum 2000 + 10 = 2010 and the maximum 2000 + 2000 + 1 =
    // 4001, which is what systemRanges reads for X in row 2.
    for (short r = 0; r < ranges; ++r) {
        for (int f = 0; f < 3; ++f) {
            auto const filter = FilterType(f);
            // Dividing by 4.0 and 8.0 keeps the fractions; integer division would make the factors
            // of neighbouring ranges and filters equal.
            system.setRangeFactor(r, filter, 0, float(1 + r / 4.0 + f / 8.0));
            // Channel 1 gets a value that channel 0 does not reach with four ranges, where the
            // largest factor is 1 + 0.75 + 0.25 = 2. Reading or writing the wrong channel
            // therefore shows.
            system.setRangeFactor(r, filter, 1, 9.0f);
            system.setMinimumOffset(r, filter, static_cast<unsigned short>(1000 * r + 10 * f));
            system.setMaximumOffset(r, filter, static_cast<unsigned short>(2000 + 1000 * r + f));
        }
    }
}

// Rows come top to bottom, so comparing the result checks the order and the number of rows as well
// as their texts.
QStringList listed(QListWidget *list)
{
    QStringList rows;
    for (int row = 0; row < list->count(); ++row)
        rows << list->item(row)->text();
    return rows;
}

// Searches a fake's log for an index at or above the limit. An empty log, or one without the
// prefix, gives false, so the result only says that nothing past the limit was logged.
bool anyPast(QStringList const &entries, QString const &prefix, int limit)
{
    for (QString const &entry : entries) {
        if (!entry.startsWith(prefix))
            continue;
        // Takes the text between the prefix and the next slash, equals sign or space. "range
        // 3/0/0=2" with the prefix "range " leaves "3/0/0=2" and gives 3. Text that is not a
        // number becomes 0 and so passes as an index within the limit.
        int const index = entry.mid(prefix.size()).section(QRegExp("[/= ]"), 0, 0).toInt();
        if (index >= limit)
            return true;
    }
    return false;
}

// Changes the sensor as the user does: the closed box, arrow down.
void nextSensor(QWidget *page)
{
    auto *box = page->findChild<QComboBox *>(QStringLiteral("comboBoxSensor"));
    QVERIFY(box);
    // On Down a closed combo box moves to its next entry, without a popup; at the last entry it
    // stays where it is.
    QTest::keyClick(box, Qt::Key_Down);
}

// The two factor modes get different factors and levels, so a shown number tells which mode was
// read. With a base of 2, mode 0 shows 2 and 50, and mode 1 shows 3 and 60.
QSharedPointer<Tovani::KVAccessoryRadiometricCorrection> radiometric(QString const &name,
                                                                     double base)
{
    auto const record = QSharedPointer<Tovani::KVAccessoryRadiometricCorrection>::create(
        ArchiveFixture::radiometric(name));
    record->setAbsolutePhotometricIntensityFactor(Colorimeter::FactorMode0, base);
    record->setAbsolutePhotometricIntensityLevel(Colorimeter::FactorMode0, 50.0);
    record->setAbsolutePhotometricIntensityFactor(Colorimeter::FactorMode1, base + 1.0);
    record->setAbsolutePhotometricIntensityLevel(Colorimeter::FactorMode1, 60.0);
    // Three different values that a float holds exactly, so a mix-up of filters shows and rounding
    // plays no part in the comparisons.
    record->setChromaticityFactor(Colorimeter::PhotopicFilter, 1.5);
    record->setChromaticityFactor(Colorimeter::RedFilter, 1.25);
    record->setChromaticityFactor(Colorimeter::BlueFilter, 0.75);
    return record;
}

} // namespace

// The correction pages over an archive's images: what each shows, what the
// user's edits change, what save writes and what it never touches.
class TestCorrectionPages : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private slots:
    // Qt Test calls this once before the first test function, so the types are registered before a
    // page or a QVariant uses them.
    void initTestCase() { Amendis::registerMetaTypes(); }

    // Four ranges in order, range 2 with its channel-0 factors and offsets;
    // typed values written back, 65535 whole; the same value again changes
    // nothing; a save without edits leaves the image byte for byte.
    void systemRanges()
    {
        auto const system = systemImage();
        fillRanges(*system, 4);
        system->setOverallFactor(1.125f);
        system->setPhotometricFactor(0.5f);
        auto const archive = correctionPagesArchiveOf(configuration(101, 4));
        archive->system = system;
        // Taken once the image is complete. It serves both as the proof that an idle save changes
        // nothing and as the base of the expected image further down.
        QByteArray const before = system->data();

        Amendis::SystemCorrectionEditor page;
        // The spy listens before the archive is set, so the later check for no signals also covers
        // the loading of the page.
        QSignalSpy modified(&page, &Amendis::ICorrectionEditor::modified);
        page.setArchive(archive);
        QVERIFY(page.isEnabled());
        auto *list = page.findChild<QListWidget *>(QStringLiteral("listWidgetRanges"));
        QCOMPARE(listed(list), QStringList({ "R0", "R1", "R2", "R3" }));
        QCOMPARE(text(&page, "lineEditOverall"), QStringLiteral("1.125"));
        QCOMPARE(text(&page, "lineEditPhotometric"), QStringLiteral("0.5"));
        // No row has been chosen yet, so this shows that the page starts on range 0, whose Y
        // factor is 1 + 0/4 + 0/8 = 1.
        QCOMPARE(text(&page, "lineEditRangeY"), QStringLiteral("1"));
        auto *box = page.findChild<QComboBox *>(QStringLiteral("comboBoxSensor"));
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->itemText(1), QStringLiteral("Seconday"));
        // Meter type 101 enables the colorimetric group; systemRangesPastTheImage checks that type
        // 100 leaves it disabled.
        QVERIFY(page.findChild<QGroupBox *>(QStringLiteral("groupBoxColorimetric"))->isEnabled());

        // Choosing a row must reload the nine range fields. The Y, X and Z factors are 1 + 2/4
        // plus 0/8, 1/8 and 2/8, that is 1.5, 1.625 and 1.75.
        list->setCurrentRow(2);
        QCOMPARE(text(&page, "lineEditRangeY"), QStringLiteral("1.5"));
        QCOMPARE(text(&page, "lineEditRangeX"), QStringLiteral("1.625"));
        QCOMPARE(text(&page, "lineEditRangeZ"), QStringLiteral("1.75"));
        QCOMPARE(text(&page, "lineEditYMinimum"), QStringLiteral("2000"));
        QCOMPARE(text(&page, "lineEditYMaximum"), QStringLiteral("4000"));
        QCOMPARE(text(&page, "lineEditXMinimum"), QStringLiteral("2010"));
        QCOMPARE(text(&page, "lineEditXMaximum"), QStringLiteral("4001"));
        QCOMPARE(text(&page, "lineEditZMinimum"), QStringLiteral("2020"));
        QCOMPARE(text(&page, "lineEditZMaximum"), QStringLiteral("4002"));

        // Shown values typed again, and a save of nothing.
        correctionPagesTypeInto(correctionPagesField(&page, "lineEditRangeX"),
                                QStringLiteral("1.625"));
        correctionPagesTypeInto(correctionPagesField(&page, "lineEditOverall"),
                                QStringLiteral("1.125"));
        QVERIFY(!page.isModified());
        page.save();
        QCOMPARE(system->data(), before);
        // Neither loading, nor choosing a row, nor retyping equal values, nor the idle save may
        // announce a change.
        QVERIFY(modified.isEmpty());

        // The largest unsigned 16-bit value. A detour through a signed 16-bit number would turn it
        // into -1.
        correctionPagesTypeInto(correctionPagesField(&page, "lineEditYMaximum"),
                                QStringLiteral("65535"));
        QVERIFY(page.isModified());
        correctionPagesTypeInto(correctionPagesField(&page, "lineEditRangeZ"),
                                QStringLiteral("1.1"));
        correctionPagesTypeInto(correctionPagesField(&page, "lineEditOverall"),
                                QStringLiteral("2.5"));
        // Three edits give one signal, because the page announces that it has become modified and
        // not each edit.
        QCOMPARE(modified.count(), 1);
        page.save();
        QVERIFY(!page.isModified());
        // The second signal comes from the save, which turns the modified state off again.
        QCOMPARE(modified.count(), 2);
        QCOMPARE(system->maximumOffset(2, FilterType(0)), static_cast<unsigned short>(65535));
        // 1.1 has no exact binary form and the image stores a float, so the comparison is with
        // 1.1f and not with the double 1.1.
        QCOMPARE(system->rangeFactor(2, FilterType(2), 0), 1.1f);
        // The page edits channel 0, and channel 1 must keep the 9 that fillRanges put there.
        QCOMPARE(system->rangeFactor(2, FilterType(2), 1), 9.0f);
        QCOMPARE(system->overallFactor(), 2.5f);
        // Nothing else moved.
        Tovani::KVSystemCorrection expected(before);
        // The same three edits are made on an image built from the snapshot. Equal bytes then mean
        // that the page wrote these fields and no others, which comparing single values could not
        // show.
        expected.setMaximumOffset(2, FilterType(0), 65535);
        expected.setRangeFactor(2, FilterType(2), 0, 1.1f);
        expected.setOverallFactor(2.5f);
        QCOMPARE(system->data(), expected.data());

        // Reset shows the image again.
        correctionPagesTypeInto(correctionPagesField(&page, "lineEditOverall"),
                                QStringLiteral("3"));
        page.reset();
        QVERIFY(!page.isModified());
        // The save above moved the image from 1.125 to 2.5, so reset must return to 2.5 and drop
        // the typed 3.
        QCOMPARE(text(&page, "lineEditOverall"), QStringLiteral("2.5"));
    }

    // Six ranges of the configuration on an image with four: four rows, and
    // nothing read or written past index 3.
    void systemRangesPastTheImage()
    {
        // This fake logs its accesses as text, which makes it possible to check the reads too;
        // comparing bytes would reveal only writes.
        auto const system = QSharedPointer<UncheckedSystemCorrection>::create();
        auto const archive = correctionPagesArchiveOf(configuration(100, 6));
        archive->system = system;
        Amendis::SystemCorrectionEditor page;
        page.setArchive(archive);
        auto *list = page.findChild<QListWidget *>(QStringLiteral("listWidgetRanges"));
        QCOMPARE(listed(list), QStringList({ "R0", "R1", "R2", "R3" }));
        // The log is printed on failure, so the offending index can be read from the test output.
        QVERIFY2(!anyPast(system->reads, QStringLiteral("range "), 4),
                 qPrintable(system->reads.join(',')));
        QVERIFY(!anyPast(system->reads, QStringLiteral("offset "), 4));
        QVERIFY(!page.findChild<QGroupBox *>(QStringLiteral("groupBoxColorimetric"))->isEnabled());

        // Row 3 is the last index the image has, so the edits below test the upper edge of what
        // may be written.
        list->setCurrentRow(3);
        correctionPagesTypeInto(correctionPagesField(&page, "lineEditRangeY"), QStringLiteral("2"));
        correctionPagesTypeInto(correctionPagesField(&page, "lineEditZMinimum"),
                                QStringLiteral("7"));
        page.save();
        // A range entry reads range/filter/channel=value and an offset entry
        // range/filter/bound=value. The Y factor of range 3 is thus "3/0/0=2" and its Z minimum
        // "3/2/min=7". The list must match as a whole, so one additional write fails the test.
        QCOMPARE(system->writes, QStringList({ "range 3/0/0=2", "offset 3/2/min=7" }));
    }

    // A sensor with three ranges after one with two: its ranges are listed;
    // a save writes only what was edited and leaves every range that was
    // never read, byte for byte.
    void systemSensorSwitch()
    {
        auto const system = systemImage();
        fillRanges(*system, 4);
        // Both sensors list fewer ranges than the four of the image, so ranges the page does not
        // show exist and have to survive a save.
        auto const archive = correctionPagesArchiveOf(configuration(101, 2, 3));
        archive->system = system;
        QByteArray const before = system->data();
        Amendis::SystemCorrectionEditor page;
        page.setArchive(archive);
        auto *list = page.findChild<QListWidget *>(QStringLiteral("listWidgetRanges"));
        QCOMPARE(listed(list), QStringList({ "R0", "R1" }));
        nextSensor(&page);
        QCOMPARE(listed(list), QStringList({ "S0", "S1", "S2" }));
        // Changing the sensor refills the list and the fields. This must not count as an edit, so
        // the save has nothing to write.
        page.save();
        QCOMPARE(system->data(), before);

        // Rows map to the image's range indices whichever sensor is chosen: the edit of S0 is
        // expected in range 0, channel 0.
        list->setCurrentRow(0);
        correctionPagesTypeInto(correctionPagesField(&page, "lineEditRangeY"),
                                QStringLiteral("0.25"));
        page.save();
        Tovani::KVSystemCorrection expected(before);
        expected.setRangeFactor(0, FilterType(0), 0, 0.25f);
        QCOMPARE(system->data(), expected.data());
    }

    // A damaged image: a factor that is not a number and a zero one are
    // shown as they are, a pass through their fields changes nothing, and
    // an edit elsewhere writes that field alone.
    void systemDamagedValues()
    {
        auto const system = systemImage();
        // NaN is unequal even to itself, so a simple comparison of the field's value with the
        // stored one would take an untouched field for an edited one.
        system->setOverallFactor(std::numeric_limits<float>::quiet_NaN());
        system->setPhotometricFactor(0.0f);
        auto const archive = correctionPagesArchiveOf(configuration(101, 1));
        archive->system = system;
        QByteArray const before = system->data();
        Amendis::SystemCorrectionEditor page;
        page.setArchive(archive);
        QCOMPARE(text(&page, "lineEditOverall"), QStringLiteral("nan"));
        QCOMPARE(text(&page, "lineEditPhotometric"), QStringLiteral("0"));
        // The signal is emitted by hand to act out leaving the field without typing. Neither focus
        // nor a shown window is needed for that.
        emit correctionPagesField(&page, "lineEditOverall")->editingFinished();
        emit correctionPagesField(&page, "lineEditPhotometric")->editingFinished();
        QVERIFY(!page.isModified());
        page.save();
        // Bytes are compared because a comparison of values would fail on the NaN even when it is
        // unchanged.
        QCOMPARE(system->data(), before);
        correctionPagesTypeInto(correctionPagesField(&page, "lineEditRangeX"),
                                QStringLiteral("0.5"));
        page.save();
        Tovani::KVSystemCorrection expected(before);
        // The X field belongs to filter 1. The NaN and the zero come from the snapshot, so equal
        // bytes prove that the save left both alone.
        expected.setRangeFactor(0, FilterType(1), 0, 0.5f);
        QCOMPARE(system->data(), expected.data());
    }

    // No configuration, no system correction: a disabled page; no writable
    // image: read-only top fields and nothing written.
    void systemWithoutImages()
    {
        Amendis::SystemCorrectionEditor page;
        // The archive has a configuration but no system correction, which is enough to disable the
        // page.
        auto const archive = correctionPagesArchiveOf(configuration(100, 2));
        page.setArchive(archive);
        QVERIFY(!page.isEnabled());
        // Without an image the overall factor is shown as 1.
        QCOMPARE(text(&page, "lineEditOverall"), QStringLiteral("1"));
        // The page already holds this archive, so the configuration disappears behind its back;
        // the reset has to notice it and empty the sensor box.
        archive->config.reset();
        page.reset();
        QVERIFY(!page.isEnabled());
        QCOMPARE(page.findChild<QComboBox *>(QStringLiteral("comboBoxSensor"))->count(), 0);
        // Saving must also work with nothing to write to, and must not leave the page modified.
        page.save();
        QVERIFY(!page.isModified());
    }

    // No exposure zones, two temperature zones: three groups, the first
    // temperature row current with its zone and factor; every row at least
    // 24 pixels high; the zone model passes the model tester throughout.
    void chromaticityZones()
    {
        auto const chroma = QSharedPointer<Tovani::KVChromaticityCorrection>::create(
            ArchiveFixture::chromaticityCorrection());
        // The three kinds get 0, 2 and 1 zones. The empty first group matters: the page cannot
        // simply choose the first child of the first group, but has to go on to the first zone
        // that exists.
        chroma->setLinearityZoneCount(LinearityType(0), 0, SensorId(0));
        chroma->setLinearityZoneCount(LinearityType(1), 2, SensorId(0));
        chroma->setLinearityZone(LinearityType(1), 0, 20.0, SensorId(0));
        chroma->setLinearityFactor(LinearityType(1), 0, 1.5, SensorId(0));
        chroma->setLinearityZone(LinearityType(1), 1, 40.0, SensorId(0));
        chroma->setLinearityFactor(LinearityType(1), 1, 1.25, SensorId(0));
        chroma->setLinearityZoneCount(LinearityType(2), 1, SensorId(0));
        chroma->setLinearityZone(LinearityType(2), 0, 1000.0, SensorId(0));
        chroma->setLinearityFactor(LinearityType(2), 0, 0.5, SensorId(0));
        chroma->setOverallFactor(1.75f, SensorId(0));
        // Internal accessory 0 with filter 1 is what the page shows in its X field.
        chroma->setInternalAccessoryChromaticityFactor(0, FilterType(1), 0.875f);
        auto const archive = correctionPagesArchiveOf(configuration(101, 0));
        archive->chromaticity = chroma;
        QByteArray const before = chroma->data();

        Amendis::ChromaticityCorrectionEditor page;
        // Attached before the archive is set, so that filling the model is checked too. In QtTest
        // mode a broken model rule fails the running test. Declared after the page, the tester is
        // destroyed before the model it watches.
        QAbstractItemModelTester tester(page.zoneModel(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        page.resize(640, 520);
        page.show();
        // The row heights and the rendered text further down need a window that has been laid out
        // and exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.setArchive(archive);
        QStandardItemModel *model = page.zoneModel();
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(model->item(0)->text(), QStringLiteral("Exposure Linearity"));
        QCOMPARE(model->item(1)->text(), QStringLiteral("Tempearture Linearity"));
        QCOMPARE(model->item(2)->text(), QStringLiteral("Level Linearity"));
        QCOMPARE(model->item(0)->rowCount(), 0);
        // Zone rows are numbered from 1 and their spacing is compared exactly, so a change to the
        // row format has to be made here too.
        QCOMPARE(model->item(1)->child(0)->text(), QStringLiteral("1  -   20"));
        QCOMPARE(model->item(1)->child(1)->text(), QStringLiteral("2  -   40"));
        QCOMPARE(model->item(2)->child(0)->text(), QStringLiteral("1  -  1000"));
        // The role after Qt::UserRole holds the zone's index counted from 0: the row titled 2
        // carries 1.
        QCOMPARE(model->item(1)->child(1)->data(Qt::UserRole + 1).toInt(), 1);
        // A group header has no flags at all, so it can be neither selected nor made current.
        QCOMPARE(model->item(0)->flags(), Qt::ItemFlags());
        auto *tree = page.findChild<QTreeView *>(QStringLiteral("treeViewLinearity"));
        // This is the first zone that exists, as the exposure group above it is empty.
        QCOMPARE(tree->currentIndex(), model->item(1)->child(0)->index());
        QCOMPARE(text(&page, "lineEditLinearityZone"), QStringLiteral("20"));
        QCOMPARE(text(&page, "lineEditLinearityFactor"), QStringLiteral("1.5"));
        QCOMPARE(text(&page, "lineEditOverall"), QStringLiteral("1.75"));
        QCOMPARE(text(&page, "lineEditX"), QStringLiteral("0.875"));
        // Two headers and one zone are measured, since both kinds of row must keep the minimum
        // height.
        for (QModelIndex const &index :
             { model->index(0, 0), model->index(1, 0), model->item(1)->child(1)->index() })
            QVERIFY2(tree->visualRect(index).height() >= 24,
                     qPrintable(QString::number(tree->visualRect(index).height())));
        // The factors are on screen, not only in their fields.
        QVERIFY(inkColumns(&page, correctionPagesField(&page, "lineEditOverall")) >= 3);
        QVERIFY(inkColumns(&page, correctionPagesField(&page, "lineEditLinearityFactor")) >= 3);
        screenshot(&page, QStringLiteral("page-chromaticity"));

        // Nothing edited: the image stays; the second zone's factor edited.
        page.save();
        QCOMPARE(chroma->data(), before);
        // Making a zone current loads its values into the fields, and edits from here on belong to
        // that zone.
        tree->setCurrentIndex(model->item(1)->child(1)->index());
        QCOMPARE(text(&page, "lineEditLinearityZone"), QStringLiteral("40"));
        correctionPagesTypeInto(correctionPagesField(&page, "lineEditLinearityFactor"),
                                QStringLiteral("1.375"));
        correctionPagesTypeInto(correctionPagesField(&page, "lineEditX"), QStringLiteral("0.75"));
        QVERIFY(page.isModified());
        page.save();
        // 1.375 is 1 + 3/8 and exact in binary, so the comparison holds whether the image stores a
        // float or a double.
        QCOMPARE(chroma->linearityFactor(LinearityType(1), 1, SensorId(0)), 1.375);
        QCOMPARE(chroma->internalAccessoryChromaticityFactor(0, FilterType(1)), 0.75f);
        Tovani::KVChromaticityCorrection expected(before);
        expected.setLinearityFactor(LinearityType(1), 1, 1.375, SensorId(0));
        expected.setInternalAccessoryChromaticityFactor(0, FilterType(1), 0.75f);
        QCOMPARE(chroma->data(), expected.data());
    }

    // Twelve stored zones on a table of ten: ten rows, nothing read or
    // written past index 9.
    void chromaticityZoneCountPastTheTable()
    {
        auto const chroma = QSharedPointer<UncheckedChromaticityCorrection>::create();
        // The key is sensor/kind, so this claims 12 zones of kind 0 for sensor 0.
        chroma->counts.insert(QStringLiteral("0/0"), 12);
        auto const archive = correctionPagesArchiveOf(configuration(100, 0));
        archive->chromaticity = chroma;
        Amendis::ChromaticityCorrectionEditor page;
        QAbstractItemModelTester tester(page.zoneModel(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        page.setArchive(archive);
        QCOMPARE(page.zoneModel()->item(0)->rowCount(), 10);
        // Entries with the prefix "0/0/" are those of sensor 0 and kind 0; the number after it is
        // the zone index, with 9 as the last one allowed.
        QVERIFY2(!anyPast(chroma->reads, QStringLiteral("0/0/"), 10),
                 qPrintable(chroma->reads.join(',')));
        auto *tree = page.findChild<QTreeView *>(QStringLiteral("treeViewLinearity"));
        // Row 9 is the last row shown, so this edit lies on the table's upper edge.
        tree->setCurrentIndex(page.zoneModel()->item(0)->child(9)->index());
        correctionPagesTypeInto(correctionPagesField(&page, "lineEditLinearityFactor"),
                                QStringLiteral("2"));
        page.save();
        // The entry reads factor sensor/kind/zone=value. The single entry also shows that the
        // zone's value and the other nine rows were not written along with it.
        QCOMPARE(chroma->writes, QStringList({ "factor 0/0/9=2" }));
    }

    // Each sensor keeps its own zones: edits of both sensors go each into
    // its own sensor's zones.
    void chromaticityZonesPerSensor()
    {
        auto const chroma = QSharedPointer<UncheckedChromaticityCorrection>::create();
        // Kind 1 gets two zones for sensor 0 and three for sensor 1, so the row count tells which
        // sensor's zones the tree shows.
        chroma->counts.insert(QStringLiteral("0/1"), 2);
        chroma->counts.insert(QStringLiteral("1/1"), 3);
        auto const archive = correctionPagesArchiveOf(configuration(100, 0));
        archive->chromaticity = chroma;
        Amendis::ChromaticityCorrectionEditor page;
        page.setArchive(archive);
        auto *tree = page.findChild<QTreeView *>(QStringLiteral("treeViewLinearity"));
        QStandardItemModel *model = page.zoneModel();
        QCOMPARE(model->item(1)->rowCount(), 2);
        // No row is chosen first: kind 0 is empty, so zone 0 of kind 1 is already current and
        // receives the 3.
        correctionPagesTypeInto(correctionPagesField(&page, "lineEditLinearityFactor"),
                                QStringLiteral("3"));
        nextSensor(&page);
        QCOMPARE(model->item(1)->rowCount(), 3);
        // 301 is the value the fake gives for this zone before an edit; the row must change to 350
        // after the typing below.
        QCOMPARE(model->item(1)->child(2)->text(), QStringLiteral("3  -   301"));
        tree->setCurrentIndex(model->item(1)->child(2)->index());
        correctionPagesTypeInto(correctionPagesField(&page, "lineEditLinearityZone"),
                                QStringLiteral("350"));
        // Back to the first sensor: its edit is there; then the second again.
        auto *box = page.findChild<QComboBox *>(QStringLiteral("comboBoxSensor"));
        // Going back must show the edit that has not been saved yet, so the page has to keep it
        // apart from the image while another sensor is shown.
        QTest::keyClick(box, Qt::Key_Up);
        QCOMPARE(text(&page, "lineEditLinearityFactor"), QStringLiteral("3"));
        QCOMPARE(model->item(1)->rowCount(), 2);
        nextSensor(&page);
        // The row's title must follow the edited zone value too, and still do so after the tree
        // has been filled again.
        QCOMPARE(model->item(1)->child(2)->text(), QStringLiteral("3  -   350"));
        page.save();
        // One save writes the edits of both sensors, although only the second is shown. The first
        // number of each entry is the sensor.
        QCOMPARE(chroma->writes, QStringList({ "factor 0/1/0=3", "zone 1/1/2=350" }));
    }

    // Slot 0 titled 1, slot 7 titled 8; stored identifier 300 and version
    // 200 shown as stored and the page not modified; edits of two slots
    // kept over a switch and written by one save, nothing else touched.
    void meterEmulationSlots()
    {
        auto const system = systemImage();
        // The cast gives the writable interface of the slot and would give null if the slot did
        // not offer it, so both pointers are checked before they are used. They refer to slots
        // inside the image, which must outlive them.
        auto *slot0 = dynamic_cast<Colorimeter::IMeterEmulationCorrectionEditor *>(
            system->meterEmulation(0));
        auto *slot1 = dynamic_cast<Colorimeter::IMeterEmulationCorrectionEditor *>(
            system->meterEmulation(1));
        QVERIFY(slot0 && slot1 && system->meterEmulation(7));
        // A QSpinBox clamps values to its range, which ends at 99 by default. Both 300 and 200 lie
        // beyond that, so a page that kept the default would show and perhaps save another number.
        slot0->setID(300);
        slot0->setVersion(200);
        slot0->setOverall(2.5);
        slot0->setCalibrated(true);
        Spectrane::RMatrix matrix;
        // The field shows this as 0.123457. Writing a whole row back from the shown texts would
        // therefore lose the last digit, which the end of this test checks.
        matrix(0, 1) = 0.1234567;
        matrix(2, 2) = 3.0;
        slot0->setRMatrix(matrix);
        slot1->setID(7);
        slot1->setVersion(3);
        auto const archive = correctionPagesArchiveOf(configuration(100, 0));
        archive->system = system;
        QByteArray const before = system->data();

        Amendis::MeterEmulationCorrectionEditor page;
        // The index is set before there is an archive, and setting the archive must then show that
        // slot.
        page.setElementIndex(0);
        page.setArchive(archive);
        auto *title = page.findChild<QLabel *>(QStringLiteral("labelMeterEmulation"));
        auto *id = page.findChild<QSpinBox *>(QStringLiteral("spinBoxID"));
        auto *version = page.findChild<QSpinBox *>(QStringLiteral("spinBoxVersion"));
        QCOMPARE(title->text(), QStringLiteral("<b>Meter Emulation</b>: 1"));
        QCOMPARE(id->value(), 300);
        QCOMPARE(version->value(), 200);
        QCOMPARE(text(&page, "lineEditOverall"), QStringLiteral("2.5"));
        QCOMPARE(text(&page, "lineEditMatrix01"), QStringLiteral("0.123457"));
        QCOMPARE(text(&page, "lineEditMatrix22"), QStringLiteral("3"));
        QVERIFY(page.findChild<QCheckBox *>(QStringLiteral("checkBoxCalibrated"))->isChecked());
        QVERIFY(!page.isModified());
        page.setElementIndex(7);
        QCOMPARE(title->text(), QStringLiteral("<b>Meter Emulation</b>: 8"));
        QVERIFY(!page.isModified());
        page.setElementIndex(1);
        QCOMPARE(id->value(), 7);
        QCOMPARE(version->value(), 3);
        // Changing the slot puts new values into the spin boxes, which emit valueChanged for this
        // just as they do for a user. The page must not take it for an edit.
        QVERIFY(!page.isModified());
        page.save();
        QCOMPARE(system->data(), before);

        // Slot 0: overall and a matrix cell, whose row neighbour keeps its
        // full value; slot 1: the identifier one up.
        page.setElementIndex(0);
        correctionPagesTypeInto(correctionPagesField(&page, "lineEditOverall"),
                                QStringLiteral("3.5"));
        correctionPagesTypeInto(correctionPagesField(&page, "lineEditMatrix00"),
                                QStringLiteral("1.5"));
        QVERIFY(page.isModified());
        page.setElementIndex(1);
        // One step up from the stored 7 gives 8; the edit goes through the spin box's own key
        // handling.
        QTest::keyClick(id, Qt::Key_Up);
        QCOMPARE(id->value(), 8);
        page.setElementIndex(0);
        QCOMPARE(text(&page, "lineEditOverall"), QStringLiteral("3.5"));
        QCOMPARE(text(&page, "lineEditMatrix00"), QStringLiteral("1.5"));
        // The 8 belongs to slot 1; slot 0 must still show its own 300.
        QCOMPARE(id->value(), 300);
        page.save();
        QVERIFY(!page.isModified());
        Tovani::KVSystemCorrection expected(before);
        auto *expected0 = dynamic_cast<Colorimeter::IMeterEmulationCorrectionEditor *>(
            expected.meterEmulation(0));
        auto *expected1 = dynamic_cast<Colorimeter::IMeterEmulationCorrectionEditor *>(
            expected.meterEmulation(1));
        expected0->setOverall(3.5);
        // The matrix still holds 0.1234567 and 3 from the setup, so the expected slot gets the new
        // cell together with its neighbours at full precision.
        matrix(0, 0) = 1.5;
        expected0->setRMatrix(matrix);
        expected1->setID(8);
        QCOMPARE(system->data(), expected.data());
        // The image stores floats, so the value read back is the float nearest to 0.1234567. The
        // shown text 0.123457 would have given a different number.
        QCOMPARE(system->meterEmulation(0)->matrix()(0, 1), double(0.1234567f));

        // Reset drops edits and shows the image.
        correctionPagesTypeInto(correctionPagesField(&page, "lineEditOverall"),
                                QStringLiteral("4"));
        page.reset();
        QVERIFY(!page.isModified());
        // The image has held 3.5 since the save, so this is what reset shows in place of the typed
        // 4.
        QCOMPARE(text(&page, "lineEditOverall"), QStringLiteral("3.5"));
    }

    // Three accessories with corrections at 0 and 2: records for those;
    // choosing 1 changes nothing on screen. The factor mode follows the
    // meter type; leaving lineEditX changes X only; a typed 0 is refused by
    // the image and the stored value kept.
    void accessoryFactors_data()
    {
        // Qt Test runs accessoryFactors once for each row below. Types 100 and 101 use factor mode
        // 0, type 102 uses mode 1.
        QTest::addColumn<int>("meterType");
        QTest::addColumn<int>("mode");
        QTest::newRow("type 100") << 100 << 0;
        QTest::newRow("type 101") << 101 << 0;
        QTest::newRow("type 102") << 102 << 1;
    }

    void accessoryFactors()
    {
        QFETCH(int, meterType);
        QFETCH(int, mode);
        auto const config = configuration(short(meterType), 0);
        config->accessoryList = { correctionPagesElement("Lens"), correctionPagesElement("Filter"),
                                  correctionPagesElement("Diffuser") };
        auto const archive = correctionPagesArchiveOf(config);
        auto const lens = radiometric(QStringLiteral("Lens"), 2.0);
        auto const diffuser = radiometric(QStringLiteral("Diffuser"), 4.0);
        // Index 1 gets no record although the configuration lists an accessory there, which is the
        // gap tested below.
        archive->accessories.insert(0, lens);
        archive->accessories.insert(2, diffuser);
        QByteArray const lensBefore = lens->data();
        // Taken to prove at the end that edits of the lens did not reach the diffuser, which was
        // on the page first.
        QByteArray const diffuserBefore = diffuser->data();

        Amendis::AccessoryRadiometricCorrectionEditor page;
        page.resize(420, 320);
        page.show();
        page.activateWindow();
        // The Tab key below has to move the keyboard focus, and Qt gives widgets focus only in an
        // active window.
        QVERIFY(QTest::qWaitForWindowActive(&page));
        page.setElementIndex(2);
        page.setArchive(archive);
        auto *title = page.findChild<QLabel *>(QStringLiteral("labelAccessory"));
        QCOMPARE(title->text(), QStringLiteral("<b>Accessory</b>: Diffuser"));
        // The diffuser's base is 4, so mode 0 shows 4 with level 50 and mode 1 shows 5 with level
        // 60.
        QCOMPARE(text(&page, "lineEditPhotometric"), mode == 1 ? QStringLiteral("5") : "4");
        QCOMPARE(text(&page, "lineEditLevel"), mode == 1 ? QStringLiteral("60") : "50");
        page.setElementIndex(0);
        QCOMPARE(title->text(), QStringLiteral("<b>Accessory</b>: Lens"));
        QCOMPARE(text(&page, "lineEditPhotometric"), mode == 1 ? QStringLiteral("3") : "2");
        QCOMPARE(text(&page, "lineEditY"), QStringLiteral("1.5"));
        QCOMPARE(text(&page, "lineEditX"), QStringLiteral("1.25"));
        QCOMPARE(text(&page, "lineEditZ"), QStringLiteral("0.75"));
        QVERIFY(!correctionPagesField(&page, "lineEditX")->isReadOnly());
        // There is no record at 1, so the page stays on the lens; clearing the fields would
        // suggest an accessory with empty factors.
        page.setElementIndex(1);
        QCOMPARE(title->text(), QStringLiteral("<b>Accessory</b>: Lens"));
        QCOMPARE(text(&page, "lineEditX"), QStringLiteral("1.25"));
        // The title and the factor are on screen, not only in their widgets.
        QVERIFY(inkColumns(&page, title) > 40);
        QVERIFY(inkColumns(&page, correctionPagesField(&page, "lineEditX")) >= 3);
        // One row is enough for the picture, as the three runs would use the same name.
        if (meterType == 100)
            screenshot(&page, QStringLiteral("page-accessory"));

        // X typed and left with Tab; the photometric factor in the mode of
        // the meter type; Y typed as 0.
        page.setElementIndex(0);
        QLineEdit *x = correctionPagesField(&page, "lineEditX");
        // Tab ends the edit by taking the focus away, so the field must have it first. The other
        // fields are finished with Return, which needs no change of focus.
        x->setFocus();
        x->selectAll();
        QTest::keyClicks(x, QStringLiteral("0.9"));
        QTest::keyClick(x, Qt::Key_Tab);
        QVERIFY(page.isModified());
        correctionPagesTypeInto(correctionPagesField(&page, "lineEditPhotometric"),
                                QStringLiteral("7.5"));
        QLineEdit *y = correctionPagesField(&page, "lineEditY");
        correctionPagesTypeInto(y, QStringLiteral("0"));
        // The image keeps no factor of 0: refused under the field as typed.
        QString const aboveZero = QStringLiteral("Must be above 0.");
        QCOMPARE(Utils::TypedField::refusal(y), aboveZero);
        page.save();
        // A refused text does not keep the page modified: the accepted edits are written, and the
        // 0 stays only in the field.
        QVERIFY(!page.isModified());
        // Save takes nothing from the refused text, and leaves it as typed
        // with its reason.
        QCOMPARE(text(&page, "lineEditY"), QStringLiteral("0"));
        QCOMPARE(Utils::TypedField::refusal(y), aboveZero);
        QVERIFY(Utils::TypedField::of(y)->reasonLabel()->isVisible());
        QVERIFY2(Utils::TypedField::of(y)->reasonLabel()->text().endsWith(aboveZero),
                 qPrintable(Utils::TypedField::of(y)->reasonLabel()->text()));
        QCOMPARE(text(&page, "lineEditX"), QStringLiteral("0.9"));
        // 0.9 is stored as a float and read as a double, so the expected value takes the same way.
        QCOMPARE(lens->chromaticityFactor(FilterType(1)), double(0.9f));
        // The refused 0 has not replaced the stored Y factor.
        QCOMPARE(lens->chromaticityFactor(FilterType(0)), 1.5);
        auto const factorMode = Colorimeter::ColorimeterFactorMode(mode);
        auto const otherMode = Colorimeter::ColorimeterFactorMode(1 - mode);
        QCOMPARE(lens->absolutePhotometricIntensityFactor(factorMode), 7.5);
        // The mode that was not edited keeps its value: with the lens's base of 2 that is 2 for
        // mode 0 and 3 for mode 1.
        QCOMPARE(lens->absolutePhotometricIntensityFactor(otherMode), mode == 1 ? 2.0 : 3.0);
        Tovani::KVAccessoryRadiometricCorrection expected(lensBefore);
        expected.setChromaticityFactor(FilterType(1), 0.9);
        expected.setAbsolutePhotometricIntensityFactor(factorMode, 7.5);
        // The expected image has no change for Y, so equal bytes also prove that the refused 0 was
        // not written.
        QCOMPARE(lens->data(), expected.data());
        QCOMPARE(diffuser->data(), diffuserBefore);
    }

    // An index past the configuration's list is titled by its number; no
    // configuration disables the page; the aperture page hides its
    // chromaticity factors and writes them back unchanged.
    void accessoryAndApertureEdges()
    {
        auto const config = configuration(100, 0);
        config->accessoryList = { correctionPagesElement("Lens") };
        config->apertureList = { correctionPagesElement("Spot"), correctionPagesElement("Wide") };
        auto const archive = correctionPagesArchiveOf(config);
        // The record lies at index 1 while the configuration lists one accessory, so there is a
        // correction but no name for it.
        archive->accessories.insert(1, radiometric(QStringLiteral("Stray"), 2.0));
        auto const wide = radiometric(QStringLiteral("Wide"), 3.0);
        // The aperture record is built from the accessory record's bytes, so it starts with the
        // same factors: 3 for mode 0, and the three chromaticity factors that the page hides.
        archive->apertures.insert(
            1, QSharedPointer<Tovani::KVApertureRadiometricCorrection>::create(wide->data()));
        {
            Amendis::AccessoryRadiometricCorrectionEditor page;
            page.setElementIndex(1);
            page.setArchive(archive);
            QCOMPARE(page.findChild<QLabel *>(QStringLiteral("labelAccessory"))->text(),
                     QStringLiteral("<b>Accessory</b>: Accessory 2"));
            // In accessoryFactors the same field is writable for the same meter type 100, with the
            // accessory listed by the configuration. Here the list has no entry at index 1.
            QVERIFY(correctionPagesField(&page, "lineEditX")->isReadOnly());
            page.setArchive(correctionPagesArchiveOf({}));
            QVERIFY(!page.isEnabled());
        }
        Amendis::ApertureRadiometricCorrectionEditor page;
        page.resize(420, 240);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.setElementIndex(1);
        page.setArchive(archive);
        QCOMPARE(page.findChild<QLabel *>(QStringLiteral("labelAperture"))->text(),
                 QStringLiteral("<b>Aperture</b>: Wide"));
        // isVisible is false for every child of a window that is not shown, so the check means
        // something only because the page has been shown above.
        QVERIFY(!page.findChild<QGroupBox *>(QStringLiteral("groupBoxColorimetric"))->isVisible());
        QCOMPARE(text(&page, "lineEditPhotometric"), QStringLiteral("3"));
        QVERIFY(inkColumns(&page, correctionPagesField(&page, "lineEditPhotometric")) >= 2);
        screenshot(&page, QStringLiteral("page-aperture"));
        auto const aperture = archive->apertures.value(1);
        QByteArray const before = aperture->data();
        correctionPagesTypeInto(correctionPagesField(&page, "lineEditLevel"), QStringLiteral("75"));
        page.save();
        // aperture.data() is the raw pointer held by the shared pointer, whereas aperture->data()
        // is the bytes of the record.
        auto const *record
            = dynamic_cast<Tovani::KVApertureRadiometricCorrection *>(aperture.data());
        Tovani::KVApertureRadiometricCorrection expected(before);
        expected.setAbsolutePhotometricIntensityLevel(Colorimeter::FactorMode0, 75.0);
        // The hidden chromaticity factors are part of these bytes, so a save that cleared or
        // rounded them would fail here.
        QCOMPARE(record->data(), expected.data());
    }

    // The remaining pages on screen, and the zone delegate drawing alone:
    // header bands in the window colour, a selected zone in the highlight.
    void pagesOnScreen()
    {
        auto const system = systemImage();
        fillRanges(*system, 4);
        auto const archive = correctionPagesArchiveOf(configuration(101, 4));
        archive->system = system;
        Amendis::SystemCorrectionEditor systemPage;
        systemPage.resize(640, 480);
        systemPage.show();
        QVERIFY(QTest::qWaitForWindowExposed(&systemPage));
        // Unlike in systemRanges, the page is already on screen when it gets its archive, so it
        // has to repaint with the new contents.
        systemPage.setArchive(archive);
        // The four ranges listed and the first one's Photopic factor
        // (1 + 0/4 + 0/8) on screen.
        auto *ranges = systemPage.findChild<QListWidget *>(QStringLiteral("listWidgetRanges"));
        QCOMPARE(listed(ranges), QStringList({ "R0", "R1", "R2", "R3" }));
        QVERIFY(inkColumns(&systemPage, ranges->viewport()) >= 4);
        QCOMPARE(text(&systemPage, "lineEditRangeY"), QStringLiteral("1"));
        QVERIFY(inkColumns(&systemPage, correctionPagesField(&systemPage, "lineEditRangeY")) >= 1);
        screenshot(&systemPage, QStringLiteral("page-system"));
        Amendis::MeterEmulationCorrectionEditor emulationPage;
        emulationPage.resize(420, 400);
        emulationPage.show();
        QVERIFY(QTest::qWaitForWindowExposed(&emulationPage));
        emulationPage.setElementIndex(0);
        emulationPage.setArchive(archive);
        auto *emulation = emulationPage.findChild<QLabel *>(QStringLiteral("labelMeterEmulation"));
        QCOMPARE(emulation->text(), QStringLiteral("<b>Meter Emulation</b>: 1"));
        QVERIFY(inkColumns(&emulationPage, emulation) > 40);
        screenshot(&emulationPage, QStringLiteral("page-meter-emulation"));

        QStandardItemModel model;
        auto *header = new QStandardItem(QStringLiteral("Exposure Linearity"));
        // The delegate finds the kind of a row in Qt::UserRole: a real kind marks a header, and
        // -1, set below, marks a zone.
        header->setData(QVariant::fromValue(LinearityType(0)), Qt::UserRole);
        header->setFlags(Qt::NoItemFlags);
        // The model takes ownership of the item, so the pointer can still be used below to find
        // the zone rows.
        model.appendRow(header);
        // Gives the rows "1  -  0" and "2  -  10"; the second is selected later and the first
        // stays plain for comparison.
        for (int i = 0; i < 2; ++i) {
            auto *zone = new QStandardItem(QStringLiteral("%1  -  %2").arg(i + 1).arg(10 * i));
            zone->setData(QVariant::fromValue(LinearityType(-1)), Qt::UserRole);
            header->appendRow(zone);
        }
        // This row has nothing in Qt::UserRole, so the delegate reads an invalid variant for its
        // kind.
        model.appendRow(new QStandardItem(QStringLiteral("No kind")));
        QTreeView view;
        // Without indentation or branch marks, the zone rows start at the same left edge as the
        // headers and the delegate paints the full width.
        view.setIndentation(0);
        view.setRootIsDecorated(false);
        view.setHeaderHidden(true);
        Amendis::Internal::LinearityZoneStyledItemDelegate delegate;
        // The view owns neither the delegate nor the model. Both are locals that live until the
        // end of the test, after the last painting.
        view.setItemDelegate(&delegate);
        view.setModel(&model);
        // Rows under a collapsed header have no visual rectangle, so the zones must be expanded
        // before they are measured.
        view.expandAll();
        view.resize(240, 160);
        view.show();
        view.activateWindow();
        // The colours below come from the palette's Active group, which is used for painting only
        // while the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&view));
        QModelIndex const second = header->child(1)->index();
        // Making the row current also selects it, which is what brings up the highlight colour.
        view.setCurrentIndex(second);
        screenshot(&view, QStringLiteral("delegate-linearity-zones"));
        // The viewport is grabbed and not the whole view, because visualRect gives viewport
        // coordinates; a frame around it would shift the sampled pixels.
        QImage const shot = view.viewport()->grab().toImage();
        QPalette const palette = view.palette();
        QRect const band = view.visualRect(model.index(0, 0));
        QRect const selected = view.visualRect(second);
        QRect const plain = view.visualRect(header->child(0)->index());
        QRect const noKind = view.visualRect(model.index(1, 0));
        // The header band: the window colour's gradient, its rule below.
        QColor const window = palette.color(QPalette::Active, QPalette::Window);
        // Sampled two pixels from the right edge, clear of the text, and at half height. A
        // gradient need not match the window colour exactly there, so a lightness difference of up
        // to 8 is accepted.
        QColor const middle(shot.pixel(band.right() - 2, band.center().y()));
        QVERIFY2(qAbs(middle.lightness() - window.lightness()) <= 8,
                 qPrintable(middle.name() + " " + window.name()));
        // QRect::bottom() is the last pixel row inside the rectangle, so the rule is expected
        // within the band and not below it.
        QCOMPARE(shot.pixel(band.right() - 2, band.bottom()), window.darker(130).rgb());
        QCOMPARE(shot.pixel(selected.right() - 2, selected.center().y()),
                 palette.color(QPalette::Active, QPalette::Highlight).rgb());
        QCOMPARE(shot.pixel(plain.right() - 2, plain.center().y()),
                 palette.color(QPalette::Active, QPalette::Base).rgb());
        // A row without a kind is a header band: its bottom rule is drawn.
        QCOMPARE(shot.pixel(noKind.right() - 2, noKind.bottom()), window.darker(130).rgb());
        // The delegate must keep the minimum height by itself here, since this view has none of
        // the page's settings.
        for (QRect const &rect : { band, selected, plain, noKind })
            QVERIFY(rect.height() >= 24);
    }
};

// The class uses Q_OBJECT inside a .cpp file, so its moc output is included below, after the class
// is complete.
VISTREL_TEST(TestCorrectionPages)
#include "tst_correctionpages.moc"

#include "amendistesting.h"
#include "fakeconfiguration.h"

#include <amendis/correctionworkspace/correctionnavigatorwidget.h>
#include <amendis/factorsworkspace/correctionfactorsnavigatorwidget.h>
#include <amendis/factortables/photometriccorrectionfactorsmodel.h>
#include <amendis/opticalelementtype.h>

#include <tovani/archive/kvarchive.h>
#include <tovani/corrections/kvchromaticitycorrection.h>
#include <tovani/corrections/kvsystemcorrection.h>
#include <tovani/corrections/kvwavelengthcorrection.h>
#include <tovani/records/kvconfiguration.h>

#include <colorimeter/virtualcolorimeter.h>

#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <QAbstractItemModelTester>
#include <QImage>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using namespace AmendisTesting;
using Amendis::CorrectionFactorsNavigatorWidget;
using Amendis::CorrectionNavigatorWidget;

namespace {

QStringList rowTexts(QAbstractItemModel const *model, QModelIndex const &parent = {})
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(parent); ++row)
        texts << model->index(row, 0, parent).data().toString();
    return texts;
}

void click(QTreeView *view, QModelIndex const &index)
{
    QRect const rect = view->visualRect(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
}

// A configuration of a spectral meter, an archive holding it with a system,
// a chromaticity and a wavelength correction.
QSharedPointer<FakeArchive> spectralArchive(short meterType)
{
    auto const configuration = QSharedPointer<FakeConfiguration>::create();
    configuration->type = meterType;
    configuration->accessoryList = { QSharedPointer<FakeElement>::create("Lens", 1),
                                     QSharedPointer<FakeElement>::create("Diffuser", 2) };
    configuration->accessoryList.at(1)->photometric = 4;
    configuration->apertureList = { QSharedPointer<FakeElement>::create("Spot", 3) };
    auto const archive = FakeArchive::create();
    archive->config = configuration;
    archive->system
        = QSharedPointer<Tovani::KVSystemCorrection>::create(ArchiveFixture::systemCorrection());
    archive->chromaticity = QSharedPointer<Tovani::KVChromaticityCorrection>::create(
        ArchiveFixture::chromaticityCorrection());
    archive->wavelength = QSharedPointer<Tovani::KVWavelengthCorrection>::create(
        ArchiveFixture::wavelengthCorrection());
    return archive;
}

} // namespace

// A pixel in the highlight colour of the view's palette, whether the
// window is active or not.
static bool drawnSelected(QWidget *view, QRgb pixel)
{
    QPalette const palette = view->palette();
    return pixel == palette.color(QPalette::Active, QPalette::Highlight).rgb()
        || pixel == palette.color(QPalette::Inactive, QPalette::Highlight).rgb();
}

// The two navigator panels: the correction-factor sets of a meter or an
// archive, and the corrections of an archive as a tree; what they list,
// what they announce, and how their rows are drawn.
class TestNavigators : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private slots:
    // Six sets: six rows in type order, the first current, one signal; every
    // set read once before its row is added.
    void sixSetsGiveSixRows()
    {
        CorrectionFactorsNavigatorWidget navigator;
        QCOMPARE(navigator.title(), QStringLiteral("CORRECTION"));
        QCOMPARE(navigator.correctionType(), -1);
        QCOMPARE(navigator.elementIndex(), 0);
        QAbstractItemModelTester tester(navigator.model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto const archive = FakeArchive::create();
        archive->sets = sixSets();
        archive->sets.insert(2, QSharedPointer<WavelengthSet>::create());
        QSignalSpy types(&navigator, &CorrectionFactorsNavigatorWidget::correctionTypeChanged);
        navigator.setArchive(archive);
        QCOMPARE(rowTexts(navigator.model()),
                 QStringList({ "Photometric", "Chromaticity", "Range", "Dark Offsets",
                               "Exposure Linearity", "Temperature Linearity" }));
        QCOMPARE(types.count(), 1);
        QCOMPARE(types.first().first().value<Colorimeter::CorrectionFactorsType>(),
                 Colorimeter::PhotometricCorrectionFactors);
        QCOMPARE(navigator.view()->currentIndex().row(), 0);
        QCOMPARE(navigator.correctionType(), 1);
        QCOMPARE(navigator.elementIndex(), -1);
        for (auto const &set : archive->sets) {
            auto *counted = dynamic_cast<CountingSet<Colorimeter::IPhotometricCorrectionFactors> *>(
                set.data());
            if (counted)
                QCOMPARE(counted->calls.loads, 1);
        }
        QCOMPARE(archive->sets.at(2).dynamicCast<WavelengthSet>()->calls.loads,
                 1); // read, not listed

        // The rows carry the set type and the element kind under their names.
        QModelIndex const dark = navigator.model()->index(3, 0);
        QVariant const type = dark.data(Qt::UserRole + 1);
        QCOMPARE(type.userType(), qMetaTypeId<Colorimeter::CorrectionFactorsType>());
        QCOMPARE(type.toInt(), 4);
        QCOMPARE(dark.data(Qt::UserRole).userType(), qMetaTypeId<Amendis::OpticalElementType>());
        QCOMPARE(dark.data(Qt::UserRole).toInt(), 1);
        QVERIFY(QMetaType::type("Colorimeter::CorrectionFactorsType") != QMetaType::UnknownType);
        QVERIFY(QMetaType::type("Amendis::OpticalElementType") != QMetaType::UnknownType);

        // A click on "Dark Offsets".
        navigator.resize(300, 400);
        navigator.show();
        QVERIFY(QTest::qWaitForWindowExposed(&navigator));
        click(navigator.view(), dark);
        QCOMPARE(types.count(), 2);
        QCOMPARE(types.last().first().toInt(), 4);
        QCOMPARE(navigator.correctionType(), 4);
        QCOMPARE(navigator.elementIndex(), -1);
        // The clicked row is drawn selected, with its name.
        QVERIFY(navigator.view()->selectionModel()->isSelected(dark));
        {
            QImage const image = navigator.view()->viewport()->grab().toImage();
            QRect const spot = navigator.view()->visualRect(dark);
            QVERIFY(
                drawnSelected(navigator.view(), image.pixel(spot.right() - 2, spot.center().y())));
            QVERIFY(inkColumns(&navigator, navigator.view()->viewport(), spot) >= 5);
        }
        screenshot(&navigator, QStringLiteral("factors-navigator"));

        navigator.setArchive({});
        QCOMPARE(navigator.model()->rowCount(), 0);
        QCOMPARE(types.count(), 2);
    }

    // A listing reads a set again only when it comes for the first time or
    // holds no edits: an edit survives listing the same sets again.
    void editsSurviveAnotherListing()
    {
        auto const archive = FakeArchive::create();
        archive->sets = sixSets();
        auto const photometric = archive->sets.at(0).dynamicCast<PhotometricSet>();
        auto const exposure = archive->sets.at(4).dynamicCast<ExposureSet>();
        CorrectionFactorsNavigatorWidget navigator;
        navigator.setArchive(archive);
        Amendis::PhotometricCorrectionFactorsModel model;
        model.setFactors(photometric);
        QVERIFY(model.setData(model.index(1, 0), QStringLiteral("2.75")));
        QVERIFY(photometric->isModified());

        navigator.loadFactors();
        navigator.setArchive(archive);
        QCOMPARE(photometric->calls.loads, 1);
        QCOMPARE(photometric->values.at(1), 2.75);
        QCOMPARE(exposure->calls.loads, 3); // unedited: read each time

        // Saved, it is read again; a set new to the navigator is read even
        // with edits.
        photometric->setModified(false);
        navigator.loadFactors();
        QCOMPARE(photometric->calls.loads, 2);
        auto const fresh = QSharedPointer<PhotometricSet>::create(QList<double> { 5.0 });
        fresh->setPhotometricFactor(0, 6.0);
        archive->sets = { fresh };
        navigator.loadFactors();
        QCOMPARE(fresh->calls.loads, 1);
        QCOMPARE(fresh->values.first(), 5.0);
    }

    // A meter: the sets of a colorimeter's calibration bundle; a meter
    // without a bundle lists nothing and says nothing.
    void metersWithAndWithoutBundle()
    {
        CorrectionFactorsNavigatorWidget navigator;
        auto const archive = FakeArchive::create();
        archive->sets = sixSets();
        navigator.setArchive(archive);
        QSignalSpy types(&navigator, &CorrectionFactorsNavigatorWidget::correctionTypeChanged);
        QSharedPointer<Meter::IMeter> virtualMeter(new Colorimeter::VirtualColorimeter);
        navigator.loadFactors(virtualMeter);
        QCOMPARE(navigator.model()->rowCount(), 0);
        QCOMPARE(types.count(), 0);
        QCOMPARE(navigator.archive(), archive); // the archive stays
        navigator.loadFactors(QSharedPointer<Meter::IMeter>());
        QCOMPARE(navigator.model()->rowCount(), 0);
        navigator.loadFactors();
        QCOMPARE(navigator.model()->rowCount(), 6);
        navigator.clearFactors();
        QCOMPARE(navigator.model()->rowCount(), 0);
    }

    // The corrections of a packed archive of the driver's fixture: a
    // colorimeter lists no wavelength row; accessories and apertures are
    // groups of element rows that cannot be picked themselves.
    void archiveCorrectionsAsATree()
    {
        QTemporaryDir dir;
        auto const archive = newArchive();
        QVERIFY(archive->open(fixtureArchive(dir.path())));
        CorrectionNavigatorWidget navigator;
        QCOMPARE(navigator.title(), QStringLiteral("CORRECTION"));
        QCOMPARE(navigator.model()->rowCount(), 0);
        QCOMPARE(navigator.elementIndex(), 0);
        QAbstractItemModelTester tester(navigator.model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy types(&navigator, &CorrectionNavigatorWidget::correctionTypeChanged);
        navigator.setArchive(archive);
        QCOMPARE(rowTexts(navigator.model()),
                 QStringList({ "System", "Chromaticity", "Accessories", "Apertures" }));
        QModelIndex const accessories = navigator.model()->index(2, 0);
        QCOMPARE(navigator.model()->rowCount(accessories), 3);
        QCOMPARE(navigator.model()->rowCount(navigator.model()->index(3, 0)), 2);
        QCOMPARE(navigator.model()->flags(accessories), Qt::NoItemFlags);
        QVERIFY(navigator.view()->isExpanded(accessories));
        // The first row is current: the system correction.
        QCOMPARE(types.count(), 1);
        QCOMPARE(types.first().first().value<Amendis::CorrectionType>(), Amendis::SystemCorrection);
        QCOMPARE(navigator.elementIndex(), -1);

        QModelIndex const second = navigator.model()->index(1, 0, accessories);
        QCOMPARE(second.data(Qt::UserRole + 2).toInt(), 1);
        QCOMPARE(second.data(Qt::UserRole + 1).toInt(), 3);
        QCOMPARE(second.data(Qt::UserRole).toInt(), 1);
        QVERIFY(second.data(Qt::UserRole + 3).isValid());
        QModelIndex const aperture = navigator.model()->index(1, 0, navigator.model()->index(3, 0));
        QCOMPARE(aperture.data(Qt::UserRole).toInt(), 3);
        QVERIFY(!aperture.data(Qt::UserRole + 3).isValid());

        // The second accessory: its position is recorded before the signal.
        int recorded = -2;
        connect(&navigator, &CorrectionNavigatorWidget::correctionTypeChanged, this,
                [&] { recorded = navigator.elementIndex(); });
        navigator.resize(260, 400);
        navigator.show();
        QVERIFY(QTest::qWaitForWindowExposed(&navigator));
        click(navigator.view(), second);
        QCOMPARE(types.count(), 2);
        QCOMPARE(types.last().first().toInt(), 3);
        QCOMPARE(recorded, 1);
        QCOMPARE(navigator.correctionType(), Amendis::AccessoryCorrection);
        // The clicked row is drawn selected (the fixture's accessories have
        // no names to draw).
        QCOMPARE(second.data().toString(), QString());
        {
            QImage const image = navigator.view()->viewport()->grab().toImage();
            QRect const spot = navigator.view()->visualRect(second);
            QVERIFY(
                drawnSelected(navigator.view(), image.pixel(spot.right() - 2, spot.bottom() - 1)));
            QVERIFY(
                !drawnSelected(navigator.view(), image.pixel(spot.right() - 2, spot.top() - 2)));
        }
        screenshot(&navigator, QStringLiteral("corrections-navigator"));

        // The group row itself (no parent of its type): nothing announced.
        navigator.view()->selectionModel()->setCurrentIndex(accessories,
                                                            QItemSelectionModel::Current);
        QCOMPARE(types.count(), 2);
        QCOMPARE(navigator.elementIndex(), -1);
        // No current row at all: type 0.
        navigator.view()->selectionModel()->setCurrentIndex(QModelIndex(),
                                                            QItemSelectionModel::Current);
        QCOMPARE(types.count(), 3);
        QCOMPARE(types.last().first().toInt(), 0);
        QCOMPARE(navigator.correctionType(), Amendis::UndefinedCorrection);
    }

    // The wavelength row belongs to spectral meters only; an accessory
    // count without accessories gives an empty group; no configuration or
    // no archive, an empty tree.
    void whatTheTreeLists_data()
    {
        QTest::addColumn<short>("meterType");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("spectral") << short(102)
                                  << QStringList({ "System", "Wavelength", "Chromaticity",
                                                   "Accessories", "Apertures" });
        QTest::newRow("colorimeter")
            << short(101) << QStringList({ "System", "Chromaticity", "Accessories", "Apertures" });
    }

    void whatTheTreeLists()
    {
        QFETCH(short, meterType);
        QFETCH(QStringList, rows);
        auto const archive = spectralArchive(meterType);
        CorrectionNavigatorWidget navigator;
        navigator.setArchive(archive);
        QCOMPARE(rowTexts(navigator.model()), rows);
        QModelIndex const accessories = navigator.model()->index(rows.indexOf("Accessories"), 0);
        QCOMPARE(rowTexts(navigator.model(), accessories), QStringList({ "Lens", "Diffuser" }));
        QCOMPARE(navigator.model()->index(1, 0, accessories).data(Qt::UserRole + 3).toInt(), 4);

        auto const configuration = archive->config.dynamicCast<FakeConfiguration>();
        configuration->accessoryList.clear();
        configuration->accessoryCountAnswer = 1;
        navigator.loadModel();
        QModelIndex const group = navigator.model()->index(rows.indexOf("Accessories"), 0);
        QCOMPARE(group.data().toString(), QStringLiteral("Accessories"));
        QCOMPARE(navigator.model()->rowCount(group), 0);

        archive->config.reset();
        navigator.setArchive(archive);
        QCOMPARE(navigator.model()->rowCount(), 0);
        navigator.setArchive({});
        QCOMPARE(navigator.model()->rowCount(), 0);
    }

    // Category rows are shaded bands with a rule below (none above the
    // first); element rows are plain, the selected one in the highlight
    // colour; element rows are at least two lines high, categories 24.
    void rowsAreDrawnByKind()
    {
        auto const archive = spectralArchive(102);
        CorrectionNavigatorWidget navigator;
        navigator.setArchive(archive);
        navigator.resize(260, 400);
        navigator.show();
        QVERIFY(QTest::qWaitForWindowExposed(&navigator));
        QTreeView *view = navigator.view();
        QModelIndex const accessories = navigator.model()->index(3, 0);
        QModelIndex const lens = navigator.model()->index(0, 0, accessories);
        QModelIndex const diffuser = navigator.model()->index(1, 0, accessories);
        view->selectionModel()->setCurrentIndex(diffuser, QItemSelectionModel::ClearAndSelect);
        QImage const image = view->viewport()->grab().toImage();
        QPalette const palette = view->palette();
        QRgb const rule = palette.color(QPalette::Active, QPalette::Window).darker(130).rgb();

        QRect const first = view->visualRect(navigator.model()->index(0, 0));
        QCOMPARE(first.top(), 0);
        QCOMPARE(image.pixel(first.width() - 3, first.bottom()), rule);
        QVERIFY(image.pixel(first.width() - 3, 0) != rule);
        QRect const group = view->visualRect(accessories);
        QCOMPARE(image.pixel(group.width() - 3, group.top()), rule);
        // The band runs from lighter at the top to darker at the bottom.
        QVERIFY(image.pixelColor(group.width() - 3, group.top() + 2).lightness()
                > image.pixelColor(group.width() - 3, group.bottom() - 2).lightness());

        QRect const plain = view->visualRect(lens);
        QRect const selected = view->visualRect(diffuser);
        QRgb const base = palette.color(QPalette::Active, QPalette::Base).rgb();
        QCOMPARE(image.pixel(plain.right() - 2, plain.bottom() - 1), base);
        QCOMPARE(image.pixel(selected.right() - 2, selected.bottom() - 1),
                 palette.color(QPalette::Active, QPalette::Highlight).rgb());
        QFontMetrics const metrics(view->font());
        QVERIFY(plain.height() >= 2 * metrics.height() + 10);
        QVERIFY(view->visualRect(accessories).height() >= 24);
        // The element's name starts six pixels into the view.
        bool inked = false;
        for (int x = 6; x < 14 && !inked; ++x) {
            for (int y = plain.top(); y < plain.top() + metrics.height() + 4; ++y)
                inked = inked || image.pixel(x, y) != base;
        }
        QVERIFY(inked);
        for (int y = plain.top(); y < plain.bottom(); ++y) {
            for (int x = 0; x < 5; ++x)
                QCOMPARE(image.pixel(x, y), base);
        }
        screenshot(&navigator, QStringLiteral("corrections-navigator-spectral"));
    }
};

VISTREL_TEST(TestNavigators)
#include "tst_navigators.moc"

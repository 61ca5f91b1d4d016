// The correction pages' forms as they are laid out: each page over an
// archive of a meter with two sensors and four ranges, shown at a fixed
// size, and its picture (every widget with its texts, geometry, visibility,
// size hints and layouts, then the focus chain) compared with the stored
// one in forms/. A form rebuilt another way (from a designer file) must
// give the same picture: what a user sees, and the room the page asks
// for, stay as they were.
#include "amendistesting.h"
#include "correctionfakes.h"
#include "fakeconfiguration.h"

#include <amendis/editors/accessoryradiometriccorrectioneditor.h>
#include <amendis/editors/apertureradiometriccorrectioneditor.h>
#include <amendis/editors/chromaticitycorrectioneditor.h>
#include <amendis/editors/meteremulationcorrectioneditor.h>
#include <amendis/editors/systemcorrectioneditor.h>
#include <amendis/metatypes.h>

#include <tovani/corrections/kvchromaticitycorrection.h>
#include <tovani/corrections/kvsystemcorrection.h>

#include <testsupport/formpicture.h>
#include <testsupport/testregistry.h>

#include <QTest>

#include <functional>
#include <memory>

using namespace AmendisTesting;

namespace {

using PageMaker = std::function<Amendis::ICorrectionEditor *(QSharedPointer<FakeArchive> const &)>;

// A KV meter of type 101 with sensors 0 and 1 and four ranges on sensor 0,
// its system and chromaticity correction images in the archive.
QSharedPointer<FakeArchive> correctionFormsArchive()
{
    auto const config = QSharedPointer<FakeConfiguration>::create();
    config->type = 101;
    config->sensorTypes = { Colorimeter::SensorType0, Colorimeter::SensorType1 };
    config->sensorNames = { { 0, QStringLiteral("Primary") }, { 1, QStringLiteral("Seconday") } };
    for (int r = 0; r < 4; ++r)
        config->rangeLists[0] << QSharedPointer<FakeElement>::create(QStringLiteral("R%1").arg(r));
    auto const archive = FakeArchive::create();
    archive->config = config;
    archive->system
        = QSharedPointer<Tovani::KVSystemCorrection>::create(ArchiveFixture::systemCorrection());
    return archive;
}

template<typename Page> PageMaker correctionFormsPage()
{
    return [](QSharedPointer<FakeArchive> const &archive) {
        auto *page = new Page;
        page->setArchive(archive);
        return page;
    };
}

// The meter emulation page over the first slot of the system image.
PageMaker correctionFormsMeterEmulation()
{
    return [](QSharedPointer<FakeArchive> const &archive) {
        auto *page = new Amendis::MeterEmulationCorrectionEditor;
        page->setElementIndex(0);
        page->setArchive(archive);
        return page;
    };
}

} // namespace

Q_DECLARE_METATYPE(PageMaker)

class TestCorrectionForms : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Amendis::registerMetaTypes(); }

    void pictureStaysAsStored_data()
    {
        QTest::addColumn<PageMaker>("make");
        QTest::addColumn<QString>("file");
        QTest::newRow("system") << correctionFormsPage<Amendis::SystemCorrectionEditor>()
                                << QStringLiteral("system.txt");
        QTest::newRow("chromaticity")
            << correctionFormsPage<Amendis::ChromaticityCorrectionEditor>()
            << QStringLiteral("chromaticity.txt");
        QTest::newRow("meter emulation")
            << correctionFormsMeterEmulation() << QStringLiteral("meteremulation.txt");
        QTest::newRow("accessory radiometric")
            << correctionFormsPage<Amendis::AccessoryRadiometricCorrectionEditor>()
            << QStringLiteral("accessoryradiometric.txt");
        QTest::newRow("aperture radiometric")
            << correctionFormsPage<Amendis::ApertureRadiometricCorrectionEditor>()
            << QStringLiteral("apertureradiometric.txt");
    }

    void pictureStaysAsStored()
    {
        QFETCH(PageMaker, make);
        QFETCH(QString, file);
        std::unique_ptr<Amendis::ICorrectionEditor> page(make(correctionFormsArchive()));
        page->resize(900, 600);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        QString difference;
        QVERIFY2(
            TestSupport::FormPicture::asStored(
                page.get(), QStringLiteral(TEST_SOURCE_DIR "/tests/forms/") + file, &difference),
            qPrintable(difference));
    }
};

VISTREL_TEST(TestCorrectionForms)
#include "tst_correctionforms.moc"

// The pages of Toolvane's correction pane hold a copy of what the meter
// holds across other work: another program on the same served KV-410 (a
// second connection, as Verilab's calibration or a second Toolvane is)
// writes the image a page shows while the page is open. Shown again, the
// page shows what the meter holds, and the user's change then reaches the
// meter with the other program's values kept; a change made on a page that
// still shows what it read before the meter changed is refused naming the
// image, nothing written, and the page offers to read the meter afresh.
#include "sondreltesting.h"

#include <kvsimulator.h>
#include <testsupport/testregistry.h>

#include <sondrel/correction/matchcorrectioneditorwidget.h>
#include <sondrel/correction/matchcorrectionsetup.h>
#include <sondrel/correction/matrixcorrectionsetup.h>
#include <sondrel/correction/overallcorrectionsetup.h>
#include <sondrel/correction/rmatrixeditorwidget.h>
#include <sondrel/correction/spectralmatchcorrectionsetup.h>

#include <colorimeter/icolorimeter.h>
#include <meter/tcpchannel.h>
#include <spectrane/corrections/matchcorrection.h>
#include <spectrane/corrections/rmatrix.h>
#include <spectrane/spectra/spectrum.h>
#include <tovani/commands/kvcommandlayer.h>
#include <tovani/corrections/kvradiometriccorrection.h>
#include <tovani/corrections/kvreferencedata.h>
#include <tovani/corrections/kvsystemcorrection.h>
#include <tovani/kvcolorimeter.h>

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QPair>
#include <QPushButton>
#include <QTest>

#include <memory>

using SondrelTesting::child;
using SondrelTesting::SimulatedKV;

namespace {

enum class AfreshPage { Overall, Matrices, MatchCorrections, SpectralMatchCorrections };

// A spectral-match slot's image: the name and a flat spectrum on the
// meter's 1 nm grid.
QByteArray afreshSpectralSlot(QString const &name, double level)
{
    Tovani::KVAccessoryRadiometricCorrection record { QByteArray() };
    record.setName(name);
    record.setSpectrum(Spectrane::Spectrum(380, 780, 1, level));
    return record.data();
}

// The read command and index of the image the other program writes (for
// the spectral page, its accessory slot: 19 the first, 18 the second).
QPair<short, short> afreshImage(AfreshPage page, short accessory)
{
    switch (page) {
    case AfreshPage::Overall:
        return { 16, 0 };
    case AfreshPage::Matrices:
        return { 45, accessory };
    case AfreshPage::MatchCorrections:
        return { 49, 0 };
    case AfreshPage::SpectralMatchCorrections:
        break;
    }
    return { 45, accessory };
}

// What the meter's flash holds of what a page shows: the overall factor, or
// the names of the accessory's matrices or of the match corrections.
QStringList afreshShownInFlash(KVSimulator const &simulator, AfreshPage page, short accessory)
{
    QStringList names;
    switch (page) {
    case AfreshPage::Overall:
        return { QString::number(
            double(Tovani::KVSystemCorrection(simulator.flashImage(16, 0)).overallFactor())) };
    case AfreshPage::Matrices:
        for (auto const &matrix :
             Tovani::KVAccessoryRadiometricCorrection(simulator.flashImage(45, accessory))
                 .matrices())
            names << (matrix ? matrix->name() : QStringLiteral("<null>"));
        break;
    case AfreshPage::MatchCorrections:
        for (auto const &entry :
             Tovani::KVReferenceData(simulator.flashImage(49, 0)).userMatchCorrections())
            names << (entry ? entry->name() : QStringLiteral("<null>"));
        break;
    case AfreshPage::SpectralMatchCorrections:
        for (short slot : { short(19), short(18), short(17) }) {
            Tovani::KVAccessoryRadiometricCorrection const record(simulator.flashImage(45, slot));
            if (!record.isEmpty() && !record.name().isEmpty())
                names << record.name();
        }
        break;
    }
    return names;
}

// A value of the image the page does not show: the head's first range
// factor, the accessory's photometric factor, the first stored slot's X.
double afreshUnshownInFlash(KVSimulator const &simulator, AfreshPage page, short accessory)
{
    switch (page) {
    case AfreshPage::Overall:
        return double(Tovani::KVSystemCorrection(simulator.flashImage(16, 0))
                          .rangeFactor(0, Colorimeter::FilterType(0), 0));
    case AfreshPage::Matrices:
        return Tovani::KVAccessoryRadiometricCorrection(simulator.flashImage(45, accessory))
            .absolutePhotometricIntensityFactor(Colorimeter::FactorMode0);
    case AfreshPage::SpectralMatchCorrections:
        return Tovani::KVAccessoryRadiometricCorrection(simulator.flashImage(45, accessory))
            .spectrum()
            .data()
            .value(0);
    case AfreshPage::MatchCorrections:
        break;
    }
    auto const list = Tovani::KVReferenceData(simulator.flashImage(49, 0)).userMatchCorrections();
    return list.isEmpty() || !list.first() ? 0.0 : double(float(list.first()->X()));
}

// What the list of a list page shows, by name.
QStringList afreshListed(QWidget *page)
{
    QStringList names;
    QAbstractItemModel *model = page->findChild<QListView *>()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 0).data(Qt::UserRole + 100).toString();
    return names;
}

} // namespace

class TestCorrectionAfresh : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SimulatedKV> m_kv;
    // The other program's connection to the same meter.
    std::unique_ptr<Tovani::KVColorimeter> m_other;

    // The other program writes the image the page shows: the overall factor
    // 1.5 with a range factor of 3, a matrix "Other" with the photometric
    // factor 2, a match correction "Other" of X 1.5, or "Other" into the
    // spectral-match slot of `accessory`.
    void otherWrites(AfreshPage page, short accessory)
    {
        Tovani::KVCommandLayer *layer = m_other->commandLayer();
        switch (page) {
        case AfreshPage::Overall: {
            Tovani::KVSystemCorrection head(m_kv->simulator->flashImage(16, 0));
            head.setOverallFactor(1.5f);
            head.setRangeFactor(0, Colorimeter::FilterType(0), 0, 3.f);
            QVERIFY(layer->uploadHeadCorrection(&head));
            break;
        }
        case AfreshPage::Matrices: {
            Tovani::KVAccessoryRadiometricCorrection image(
                m_kv->simulator->flashImage(45, accessory));
            QList<Spectrane::RMatrixPtr> matrices = image.matrices();
            matrices << Spectrane::RMatrixPtr(
                new Spectrane::RMatrix(QStringLiteral("Other"), 0, 1, 0, 0, 0, 1, 0, 0, 0, 1));
            image.setMatrices(matrices);
            image.setAbsolutePhotometricIntensityFactor(Colorimeter::FactorMode0, 2.0);
            QVERIFY(layer->uploadAccessoryCorrection(accessory, &image));
            break;
        }
        case AfreshPage::SpectralMatchCorrections: {
            Tovani::KVAccessoryRadiometricCorrection const slot(
                afreshSpectralSlot(QStringLiteral("Other"), 1.5));
            QVERIFY(layer->uploadAccessoryCorrection(accessory, &slot));
            break;
        }
        case AfreshPage::MatchCorrections: {
            Tovani::KVReferenceData image(m_kv->simulator->flashImage(49, 0));
            QList<Spectrane::MatchCorrectionPtr> list = image.userMatchCorrections();
            list.prepend(Spectrane::MatchCorrectionPtr(
                new Spectrane::MatchCorrection("Other", 1.5, 1.0, 1.0)));
            image.setUserMatchCorrections(list);
            QVERIFY(layer->uploadReferenceData(&image));
            break;
        }
        }
    }

    // The user's change on the page, as a user makes it: the overall factor
    // typed, or a matrix or a match correction typed into its dialog and
    // added.
    void userChanges(AfreshPage kind, QWidget *page)
    {
        switch (kind) {
        case AfreshPage::Overall:
            SondrelTesting::typeInto(child<QLineEdit>(page, "lineEditOverall"),
                                     QStringLiteral("1.25"));
            break;
        case AfreshPage::Matrices:
            SondrelTesting::actOnNextDialog([](QWidget *modal) {
                auto *editor = modal->findChild<Sondrel::RMatrixEditorWidget *>();
                if (!editor)
                    return;
                SondrelTesting::typeInto(child<QLineEdit>(editor, "lineEditName"),
                                         QStringLiteral("Typed"));
                SondrelTesting::typeInto(child<QLineEdit>(editor, "lineEditMatrix0"),
                                         QLocale::system().toString(1.25));
                child<QDialogButtonBox>(editor, "buttonBox")->button(QDialogButtonBox::Ok)->click();
            });
            QTest::mouseClick(child<QPushButton>(page, "pushButtonRMatrix"), Qt::LeftButton);
            break;
        case AfreshPage::MatchCorrections:
            SondrelTesting::actOnNextDialog([](QWidget *modal) {
                auto *editor = modal->findChild<Sondrel::MatchCorrectionEditorWidget *>();
                if (!editor)
                    return;
                SondrelTesting::typeInto(child<QLineEdit>(editor, "lineEditName"),
                                         QStringLiteral("Typed"));
                for (int i = 1; i <= 3; ++i)
                    SondrelTesting::typeInto(
                        child<QLineEdit>(editor, qPrintable(QStringLiteral("lineEdit%1").arg(i))),
                        QStringLiteral("1"));
                child<QDialogButtonBox>(editor, "buttonBox")->button(QDialogButtonBox::Ok)->click();
            });
            QTest::mouseClick(child<QPushButton>(page, "pushButtonMatch"), Qt::LeftButton);
            break;
        case AfreshPage::SpectralMatchCorrections: {
            // The first correction renamed in its editor.
            auto *list = page->findChild<QListView *>();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualRect(list->model()->index(0, 0)).center());
            QVERIFY(SondrelTesting::settled());
            SondrelTesting::actOnNextDialog([](QWidget *modal) {
                SondrelTesting::typeInto(child<QLineEdit>(modal, "lineEditName"),
                                         QStringLiteral("Typed"));
                child<QDialogButtonBox>(modal, "buttonBox")->button(QDialogButtonBox::Ok)->click();
            });
            QTest::mouseClick(
                child<QDialogButtonBox>(page, "buttonBox")->findChildren<QPushButton *>().last(),
                Qt::LeftButton);
            break;
        }
        }
        QVERIFY(SondrelTesting::settled());
    }

    // What the page shows of what it edits: the overall factor's text, or
    // the list's names.
    static QStringList shown(AfreshPage kind, QWidget *page)
    {
        if (kind == AfreshPage::Overall)
            return { child<QLineEdit>(page, "lineEditOverall")->text() };
        return afreshListed(page);
    }

private slots:
    void initTestCase() { SondrelTesting::initialize(); }
    void init() { SondrelTesting::answerDialogs(); }
    void cleanup()
    {
        SondrelTesting::stopAnsweringDialogs();
        m_other.reset();
        m_kv.reset();
    }

    void pagesFollowTheMeter_data()
    {
        QTest::addColumn<int>("kind");
        // Whether the page is shown again after the other program wrote (it
        // was on another pane meanwhile) or stays on show.
        QTest::addColumn<bool>("shownAgain");
        // The image a refusal names.
        QTest::addColumn<QString>("image");
        QTest::newRow("overall factor, shown again")
            << int(AfreshPage::Overall) << true << QString();
        QTest::newRow("overall factor, on show")
            << int(AfreshPage::Overall) << false << QStringLiteral("head correction");
        QTest::newRow("matrices, shown again") << int(AfreshPage::Matrices) << true << QString();
        QTest::newRow("matrices, on show")
            << int(AfreshPage::Matrices) << false << QStringLiteral("accessory correction %1");
        QTest::newRow("match corrections, shown again")
            << int(AfreshPage::MatchCorrections) << true << QString();
        QTest::newRow("match corrections, on show")
            << int(AfreshPage::MatchCorrections) << false << QStringLiteral("reference data");
        QTest::newRow("spectral match corrections, shown again")
            << int(AfreshPage::SpectralMatchCorrections) << true << QString();
        QTest::newRow("spectral match corrections, on show")
            << int(AfreshPage::SpectralMatchCorrections) << false
            << QStringLiteral("spectral match correction 1");
    }

    void pagesFollowTheMeter()
    {
        QFETCH(int, kind);
        QFETCH(bool, shownAgain);
        QFETCH(QString, image);
        auto const pageKind = AfreshPage(kind);
        bool const spectral = pageKind == AfreshPage::SpectralMatchCorrections;
        // The spectral-match slots of a KV-610 of firmware 1.40, the first
        // one holding "First".
        KVImages::Meter description = SondrelTesting::kv410();
        if (spectral) {
            description.model = "KV-610";
            description.meterTypeCode = 2;
            description.minorVersion = 40;
        }
        m_kv.reset(new SimulatedKV(description, description.model));
        if (spectral)
            m_kv->simulator->setImage(45, 19, afreshSpectralSlot(QStringLiteral("First"), 1.25));
        QVERIFY(m_kv->isListening());
        QVERIFY(m_kv->meter->open());
        auto *meter = qobject_cast<Colorimeter::IColorimeter *>(m_kv->meter.data());
        // For the spectral page the slot the other program writes: the
        // second (a new correction) while the page is away, the first (the
        // one the user renames) while it shows.
        short const accessory
            = spectral ? short(shownAgain ? 18 : 19) : meter->currentPrimaryAccessory();
        QVERIFY(accessory >= 0);
        if (image.contains(QLatin1String("%1")))
            image = image.arg(accessory + 1);
        m_other.reset(new Tovani::KVColorimeter(description.model));
        Meter::IChannel::ChannelPtr channel = Meter::TcpChannel::create(m_kv->address());
        m_other->setChannel(channel);
        QVERIFY(m_other->open());

        std::unique_ptr<QWidget> page;
        switch (pageKind) {
        case AfreshPage::Overall:
            page.reset(new Sondrel::OverallCorrectionSetup);
            static_cast<Sondrel::OverallCorrectionSetup *>(page.get())->setMeter(m_kv->meter);
            break;
        case AfreshPage::Matrices:
            page.reset(new Sondrel::MatrixCorrectionSetup(nullptr));
            static_cast<Sondrel::MatrixCorrectionSetup *>(page.get())->setMeter(m_kv->meter);
            break;
        case AfreshPage::MatchCorrections:
            page.reset(new Sondrel::MatchCorrrectionSetup(nullptr));
            static_cast<Sondrel::MatchCorrrectionSetup *>(page.get())->setMeter(m_kv->meter);
            break;
        case AfreshPage::SpectralMatchCorrections:
            page.reset(new Sondrel::SpectralMatchCorrrectionSetup(nullptr));
            static_cast<Sondrel::SpectralMatchCorrrectionSetup *>(page.get())
                ->setMeter(m_kv->meter);
            break;
        }
        page->show();
        QVERIFY(SondrelTesting::settled());
        QVERIFY(page->isEnabled());
        QStringList const before = shown(pageKind, page.get());

        if (shownAgain)
            page->hide();
        otherWrites(pageKind, accessory);
        if (QTest::currentTestFailed())
            return;
        QStringList const written = afreshShownInFlash(*m_kv->simulator, pageKind, accessory);
        double const unshown = afreshUnshownInFlash(*m_kv->simulator, pageKind, accessory);
        QPair<short, short> const reached = afreshImage(pageKind, accessory);
        QByteArray const other = m_kv->simulator->flashImage(reached.first, reached.second);

        TestSupport::MessageBoxAnswers boxes;
        QStringList asked;
        SondrelTesting::recordBoxes(boxes, asked);
        if (shownAgain) {
            page->show();
            QVERIFY(SondrelTesting::settled());
            // Shown again, the page shows what the meter holds.
            if (pageKind == AfreshPage::Overall)
                QCOMPARE(shown(pageKind, page.get()), QStringList { QStringLiteral("1.5") });
            else
                QCOMPARE(shown(pageKind, page.get()), written);
            if (pageKind == AfreshPage::Overall)
                boxes.answerNext(QMessageBox::Yes);
            userChanges(pageKind, page.get());
            if (QTest::currentTestFailed())
                return;
            // The change reaches the meter; what the other program wrote
            // that the page does not show stays.
            QStringList const now = afreshShownInFlash(*m_kv->simulator, pageKind, accessory);
            if (pageKind == AfreshPage::Overall)
                QCOMPARE(now, QStringList { QStringLiteral("1.25") });
            else if (spectral)
                QCOMPARE(now, (QStringList { QStringLiteral("Typed"), QStringLiteral("Other") }));
            else
                QCOMPARE(now, written + QStringList { QStringLiteral("Typed") });
            QCOMPARE(afreshUnshownInFlash(*m_kv->simulator, pageKind, accessory), unshown);
            if (pageKind == AfreshPage::Overall)
                QCOMPARE(asked.first(),
                         QStringLiteral("Overall Correction|Are you sure you want to write the "
                                        "overall factor <b>1.25</b> to the instrument, in place "
                                        "of 1.5?"));
            return;
        }

        // Still on show: the change is refused naming the image, nothing is
        // written, and reading afresh shows what the meter holds.
        if (pageKind == AfreshPage::Overall)
            boxes.answerNext(QMessageBox::Yes);
        boxes.answerNext(QMessageBox::Yes);
        userChanges(pageKind, page.get());
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(m_kv->simulator->flashImage(reached.first, reached.second), other);
        QVERIFY(!asked.isEmpty());
        QVERIFY2(asked.last().contains(
                     QStringLiteral("not written: the %1 in the meter changed since this page "
                                    "read it")
                         .arg(image)),
                 qPrintable(asked.join(QLatin1Char('\n'))));
        QVERIFY(SondrelTesting::settled());
        if (pageKind == AfreshPage::Overall)
            QCOMPARE(shown(pageKind, page.get()), QStringList { QStringLiteral("1.5") });
        else
            QCOMPARE(shown(pageKind, page.get()), written);
        QVERIFY(shown(pageKind, page.get()) != before);
    }
};

VISTREL_TEST(TestCorrectionAfresh)
#include "tst_correctionafresh.moc"

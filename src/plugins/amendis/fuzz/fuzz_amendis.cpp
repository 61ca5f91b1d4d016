// Opens outside bytes as a packed meter archive, in memory, and takes what
// was accepted through the correction-factors plug-in: the INI text of its
// configuration and reference data, the correction navigator's tree, the
// factor navigator's list, every factor table's load, edit, reset and save,
// the correction-factors workspace's two modes, and every correction page's
// load, edit, save and reset, where a save without edits leaves every image
// as it was and an edit changes one field of its own image and nothing
// else. The archive is detached:
// a save writes into its images only, succeeds and leaves no file; the INI
// text holds only sections and keys, whatever the names in the images.

#include <amendis/correctionfactorsapplication.h>
#include <amendis/correctionworkspace/correctionnavigatorwidget.h>
#include <amendis/editors/accessoryradiometriccorrectioneditor.h>
#include <amendis/editors/apertureradiometriccorrectioneditor.h>
#include <amendis/editors/chromaticitycorrectioneditor.h>
#include <amendis/editors/meteremulationcorrectioneditor.h>
#include <amendis/editors/systemcorrectioneditor.h>
#include <amendis/factorsworkspace/configurationmode.h>
#include <amendis/factorsworkspace/correctionfactorsflow.h>
#include <amendis/factorsworkspace/correctionfactorsnavigatorwidget.h>
#include <amendis/factorsworkspace/correctionfactorsworkspace.h>
#include <amendis/factortables/correctionfactorsmodel.h>

#include <tovani/archive/kvarchive.h>

#include <colorimeter/ichromaticitycorrection.h>
#include <colorimeter/icolorimeterconfiguration.h>
#include <colorimeter/iradiometriccorrection.h>
#include <colorimeter/isystemcorrection.h>
#include <meter/imetercorrectionfactors.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QLineEdit>
#include <QMap>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTreeView>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace FuzzAmendis {

struct Setup
{
    Setup()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // A zone named once: else the C library reads the zone again at
        // every time conversion of a settings sync and keeps its name.
        qputenv("TZ", "UTC");
        static int argc = 1;
        static char name[] = "fuzz_amendis";
        static char *argv[] = { name, nullptr };
        application.reset(new QApplication(argc, argv));
        // Damaged zips make QuaZip's device warn at every seek: quiet.
        qInstallMessageHandler([](QtMsgType, QMessageLogContext const &, QString const &) {});
        services.reset(new Amendis::CorrectionFactorsApplication);
        workspace.reset(new Amendis::CorrectionFactorsWorkspace(services.get()));
        corrections.reset(new Amendis::CorrectionNavigatorWidget);
        factors.reset(new Amendis::CorrectionFactorsNavigatorWidget);
        system.reset(new Amendis::SystemCorrectionEditor);
        chromaticity.reset(new Amendis::ChromaticityCorrectionEditor);
        emulation.reset(new Amendis::MeterEmulationCorrectionEditor);
        accessory.reset(new Amendis::AccessoryRadiometricCorrectionEditor);
        aperture.reset(new Amendis::ApertureRadiometricCorrectionEditor);
    }

    std::unique_ptr<QApplication> application;
    // The services a correction-factors program would hand its workspace.
    std::unique_ptr<Amendis::CorrectionFactorsApplication> services;
    std::unique_ptr<Amendis::CorrectionFactorsWorkspace> workspace;
    std::unique_ptr<Amendis::CorrectionNavigatorWidget> corrections;
    std::unique_ptr<Amendis::CorrectionFactorsNavigatorWidget> factors;
    std::unique_ptr<Amendis::SystemCorrectionEditor> system;
    std::unique_ptr<Amendis::ChromaticityCorrectionEditor> chromaticity;
    std::unique_ptr<Amendis::MeterEmulationCorrectionEditor> emulation;
    std::unique_ptr<Amendis::AccessoryRadiometricCorrectionEditor> accessory;
    std::unique_ptr<Amendis::ApertureRadiometricCorrectionEditor> aperture;
};

// A folder no set may write into: saves on a detached archive write no file.
QDir const nowhere(QStringLiteral("/nonexistent/fuzz-amendis-sets"));

// Every line of the text is a section head or a key with its value.
void checkText(QString const &text)
{
    static QRegularExpression const section(QStringLiteral("^\\[[A-Za-z0-9_]+\\]$"));
    static QRegularExpression const key(QStringLiteral("^[A-Za-z0-9_-]+=.*$"));
    for (QString const &line : text.split(QLatin1Char('\n'))) {
        if (line.isEmpty() || section.match(line).hasMatch() || key.match(line).hasMatch())
            continue;
        std::abort();
    }
}

void exerciseTables(QSharedPointer<Colorimeter::IColorimeterArchive> const &archive,
                    Amendis::CorrectionFactorsNavigatorWidget &navigator, int seed)
{
    QStandardItemModel *rows = navigator.model();
    for (int row = 0; row < rows->rowCount(); ++row) {
        navigator.view()->setCurrentIndex(rows->index(row, 0));
        int const type = navigator.correctionType();
        std::unique_ptr<Amendis::CorrectionFactorsModel> model(
            Amendis::CorrectionFactorsFlow::createModel(type, nullptr));
        if (!model)
            std::abort(); // the navigator lists only the six kinds
        model->setFactors(archive->correctionFactors(type));
        for (int r = 0; r < model->rowCount() && r < 64; ++r) {
            (void)model->headerData(r, Qt::Vertical);
            for (int c = 0; c < model->columnCount() && c < 64; ++c) {
                (void)model->headerData(c, Qt::Horizontal);
                QModelIndex const cell = model->index(r, c);
                double const shown = model->data(cell).toDouble();
                model->setData(cell, QString::number(shown * (1 + seed % 3) + seed % 2));
            }
        }
        if (!model->saveFactors(nowhere) || model->factors()->isModified() || nowhere.exists())
            std::abort();
        model->loadFactors();
        model->resetFactors();
        model->loadFactors();
    }
}

// Every correction image of the archive by a name of its own.
QMap<QString, QByteArray> images(Colorimeter::IColorimeterArchive const &archive)
{
    QMap<QString, QByteArray> found;
    if (auto const system = archive.systemCorrection())
        found.insert(QStringLiteral("system"), system->data());
    if (auto const chromaticity = archive.chromaticityCorrection())
        found.insert(QStringLiteral("chromaticity"), chromaticity->data());
    auto const configuration = archive.configuration();
    int const accessories = configuration ? qMin(configuration->accessories().size(), 64) : 0;
    for (int i = 0; i < accessories; ++i) {
        if (auto const correction = archive.accessoryRadiometricCorrection(short(i)))
            found.insert(QStringLiteral("accessory%1").arg(i), correction->data());
    }
    int const apertures = configuration ? qMin(configuration->apertures().size(), 64) : 0;
    for (int i = 0; i < apertures; ++i) {
        if (auto const correction = archive.apertureRadiometricCorrection(short(i)))
            found.insert(QStringLiteral("aperture%1").arg(i), correction->data());
    }
    return found;
}

// After an edit of one field: the named image differs from before in one
// word at most, every other image not at all.
void checkOneField(QMap<QString, QByteArray> const &before, QMap<QString, QByteArray> const &after,
                   QString const &edited)
{
    if (before.keys() != after.keys())
        std::abort();
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        QByteArray const &now = after.value(it.key());
        if (it.key() != edited) {
            if (now != it.value())
                std::abort();
            continue;
        }
        if (now.size() != it.value().size())
            std::abort();
        int first = -1;
        int last = -1;
        for (int i = 0; i < now.size(); ++i) {
            if (now.at(i) != it.value().at(i)) {
                if (first < 0)
                    first = i;
                last = i;
            }
        }
        if (first >= 0 && last - first >= 4)
            std::abort();
    }
}

// A page loads, saves without edits (nothing changes), takes an edit of one
// field and saves it (one field of its image changes), resets (nothing
// changes), and lets go of the archive.
void exercisePage(Amendis::ICorrectionEditor &page, char const *field, QString const &image,
                  QSharedPointer<Colorimeter::IColorimeterArchive> const &archive, int seed)
{
    QMap<QString, QByteArray> const before = images(*archive);
    page.setArchive(archive);
    page.save();
    if (images(*archive) != before || page.isModified())
        std::abort();
    auto *edit = page.findChild<QLineEdit *>(QLatin1String(field));
    if (!edit)
        std::abort();
    if (page.isEnabled() && !edit->isReadOnly()) {
        QString const value = QString::number(0.5 + seed * 0.25);
        edit->setText(edit->text() == value ? QStringLiteral("3.75") : value);
        emit edit->editingFinished();
        page.save();
        if (page.isModified())
            std::abort();
        checkOneField(before, images(*archive), image);
    }
    QMap<QString, QByteArray> const saved = images(*archive);
    page.reset();
    if (images(*archive) != saved || page.isModified())
        std::abort();
    page.setArchive({});
    // A page without an archive keeps the texts it last showed; they go
    // now, not during the next input.
    for (QLineEdit *shown : page.findChildren<QLineEdit *>())
        shown->setText(QString());
}

void exercisePages(Setup &setup, QSharedPointer<Colorimeter::IColorimeterArchive> const &archive,
                   int seed)
{
    exercisePage(*setup.system, "lineEditOverall", QStringLiteral("system"), archive, seed);
    exercisePage(*setup.chromaticity, "lineEditX", QStringLiteral("chromaticity"), archive, seed);
    setup.emulation->setElementIndex(seed % 8);
    exercisePage(*setup.emulation, "lineEditOverall", QStringLiteral("system"), archive, seed);
    setup.accessory->setElementIndex(seed % 3);
    exercisePage(*setup.accessory, "lineEditY", QStringLiteral("accessory%1").arg(seed % 3),
                 archive, seed);
    setup.aperture->setElementIndex(seed % 2);
    exercisePage(*setup.aperture, "lineEditPhotometric", QStringLiteral("aperture%1").arg(seed % 2),
                 archive, seed);
}

void exercise(Setup &setup, uint8_t const *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<char const *>(data), int(size));
    QBuffer input(&bytes);
    input.open(QIODevice::ReadOnly);
    QSharedPointer<Tovani::KVArchive> const driver
        = (new Tovani::KVArchive)->sharedSelf().dynamicCast<Tovani::KVArchive>();
    if (!driver->openPacked(&input, QStringLiteral("610SN42.archive")))
        return;
    auto const archive = driver.dynamicCast<Colorimeter::IColorimeterArchive>();

    QString error;
    QString const text = Amendis::ConfigurationMode::configurationText(
        archive->configuration(), archive->referenceData(), &error);
    if (!error.isEmpty() || (archive->configuration() && text.isEmpty()))
        std::abort();
    checkText(text);

    setup.corrections->setArchive(archive);
    QStandardItemModel *tree = setup.corrections->model();
    for (int row = 0; row < tree->rowCount(); ++row) {
        QModelIndex const category = tree->index(row, 0);
        setup.corrections->view()->setCurrentIndex(category);
        for (int child = 0; child < tree->rowCount(category); ++child)
            setup.corrections->view()->setCurrentIndex(tree->index(child, 0, category));
    }
    setup.corrections->setArchive({});

    setup.factors->setArchive(archive);
    exerciseTables(archive, *setup.factors, int(size % 7));
    setup.factors->setArchive({});

    setup.workspace->setArchive(archive);
    setup.workspace->switchMode(1);
    setup.workspace->switchMode(0);
    setup.workspace->setArchive({});

    exercisePages(setup, archive, int(size % 7));
}

} // namespace FuzzAmendis

// Kept for the life of the process (never destroyed: reachable, so the
// leak check does not count Qt's platform objects). Made before the first
// input: the application and its widgets took seconds, which counted
// against the first input's time limit on a busy machine.
namespace FuzzAmendis {
Setup &keptSetup()
{
    static Setup &kept = *new Setup;
    return kept;
}
} // namespace FuzzAmendis

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzAmendis::keptSetup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzAmendis;
    Setup &setup = keptSetup();
    exercise(setup, data, size);
    // Everything an input leaves is freed before it ends, else the next
    // input frees it, and libFuzzer runs nearly every input again to look
    // for a leak: the navigators (the workspace's own among them) forget
    // the archive's sets once the archive is gone, and what the widgets
    // posted (layouts, updates, deletions) is done.
    setup.factors->setArchive({});
    for (auto *navigator :
         setup.workspace->findChildren<Amendis::CorrectionFactorsNavigatorWidget *>())
        navigator->setArchive({});
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}

// Opens outside bytes as a packed meter archive, in memory, and takes what
// was accepted through the correction-factors plug-in: the INI text of its
// configuration and reference data, the correction navigator's tree, the
// factor navigator's list, every factor table's load, edit, reset and save,
// and the correction-factors workspace's two modes. The archive is detached:
// a save writes into its images only, succeeds and leaves no file; the INI
// text holds only sections and keys, whatever the names in the images.

#include <amendis/configurationmode.h>
#include <amendis/correctionfactorsapplication.h>
#include <amendis/correctionfactorsflow.h>
#include <amendis/correctionfactorsmodel.h>
#include <amendis/correctionfactorsnavigatorwidget.h>
#include <amendis/correctionfactorsworkspace.h>
#include <amendis/correctionnavigatorwidget.h>

#include <tovani/kvarchive.h>

#include <colorimeter/icolorimeterconfiguration.h>
#include <meter/imetercorrectionfactors.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTreeView>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

struct Setup
{
    Setup()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_amendis";
        static char *argv[] = { name, nullptr };
        application.reset(new QApplication(argc, argv));
        // Damaged zips make QuaZip's device warn at every seek: quiet.
        qInstallMessageHandler([](QtMsgType, QMessageLogContext const &, QString const &) {});
        workspace.reset(new Amendis::CorrectionFactorsWorkspace(
            Amendis::CorrectionFactorsApplication::instance()));
        corrections.reset(new Amendis::CorrectionNavigatorWidget);
        factors.reset(new Amendis::CorrectionFactorsNavigatorWidget);
    }

    std::unique_ptr<QApplication> application;
    std::unique_ptr<Amendis::CorrectionFactorsWorkspace> workspace;
    std::unique_ptr<Amendis::CorrectionNavigatorWidget> corrections;
    std::unique_ptr<Amendis::CorrectionFactorsNavigatorWidget> factors;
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    // Kept for the life of the process (never destroyed: reachable, so the
    // leak check does not count Qt's platform objects).
    static Setup &setup = *new Setup;
    QByteArray bytes(reinterpret_cast<char const *>(data), int(size));
    QBuffer input(&bytes);
    input.open(QIODevice::ReadOnly);
    QSharedPointer<Tovani::KVArchive> const driver
        = (new Tovani::KVArchive)->sharedSelf().dynamicCast<Tovani::KVArchive>();
    if (!driver->openPacked(&input, QStringLiteral("610SN42.archive")))
        return 0;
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
    return 0;
}

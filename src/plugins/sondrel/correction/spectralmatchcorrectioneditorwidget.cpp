#include "spectralmatchcorrectioneditorwidget.h"

#include <corvane/activities/devicejobs.h>

#include "ui_spectralmatchcorrectioneditorwidget.h"

#include <colorimeter/icolorimeter.h>
#include <colorimeter/ireadings.h>
#include <sondrel/internal/meternames.h>
#include <spectrane/spectra/interpolation.h>
#include <utils/fields/typedfield.h>

#include <utils/dialogs/dialogseam.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QToolButton>
#include <QUrl>

#include <cmath>

namespace Sondrel {

namespace {

QString const spectralMatchPathKey = QStringLiteral("SpectralMatchDefaultPath");

bool spectralEditorAllFinite(Spectrane::Spectrum const &spectrum)
{
    for (double value : spectrum.data()) {
        if (!std::isfinite(value))
            return false;
    }
    return true;
}

bool spectralEditorAnyPositive(Spectrane::Spectrum const &spectrum)
{
    for (double value : spectrum.data()) {
        if (value > 0.0)
            return true;
    }
    return false;
}

// The single local file a drag carries when it is a spectrum text file.
QString spectralEditorDraggedFile(QMimeData const *data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1)
        return QString();
    QString const path = data->urls().first().toLocalFile();
    QString const suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("csv") || suffix == QLatin1String("txt") ? path : QString();
}

// uic puts the first page into the stack, which lays it out, before it
// gives the widgets their texts; a page not in front keeps the sizes of
// that layout. The page is laid out again with its texts, so that it asks
// for the room of what it shows.
void spectralEditorLayOutAgain(QWidget *page)
{
    for (QWidget *widget : page->findChildren<QWidget *>())
        widget->updateGeometry();
    for (QLayout *layout : page->findChildren<QLayout *>())
        layout->invalidate();
    page->layout()->activate();
}

} // namespace

SpectralMatchCorrectionEditorWidget::SpectralMatchCorrectionEditorWidget(bool editable,
                                                                         QWidget *parent)
    : QWidget(parent)
    , form(new Ui_SpectralMatchCorrectionEditorWidget)
    , editable(editable)
{
    jobs = new Application::DeviceJobs(this);
    setEnabled(false);
    form->setupUi(this);
    spectralEditorLayOutAgain(form->pageEdit);
    setObjectName(QStringLiteral("Sondrel__SpectralMatchCorrectionEditorWidget"));
    form->buttonBox->setVisible(editable);
    form->lineEditName->setReadOnly(!editable);
    // The meter's record keeps 17 characters of the name: a longer one is
    // refused with the limit instead of being cut silently.
    Internal::checkMeterName(form->lineEditName, Internal::SpectralMatchNameLength, false);
    form->toolButtonAbort->hide();
    form->toolButtonMeasurement->setEnabled(false);
    if (editable) {
        connect(form->lineEditName, &QLineEdit::textChanged, this,
                &SpectralMatchCorrectionEditorWidget::onNameChanged);
        connect(form->buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
                &SpectralMatchCorrectionEditorWidget::onOk);
        connect(form->buttonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
                &SpectralMatchCorrectionEditorWidget::onCancel);
        connect(form->pushButtonModifyFile, &QPushButton::clicked, this,
                &SpectralMatchCorrectionEditorWidget::selectSpectralFile);
        connect(form->toolButtonMeasurement, &QToolButton::clicked, this,
                &SpectralMatchCorrectionEditorWidget::captureMeasurement);
    }
    displaySpectralMatch();
    validate();
}

SpectralMatchCorrectionEditorWidget::~SpectralMatchCorrectionEditorWidget()
{
    delete form;
}

void SpectralMatchCorrectionEditorWidget::setMeasurementMeter(
    QSharedPointer<Colorimeter::IColorimeter> &meter)
{
    measuring = meter;
    form->toolButtonMeasurement->setEnabled(meter && meter->isOpen());
}

QSharedPointer<Colorimeter::IColorimeter>
SpectralMatchCorrectionEditorWidget::measurementMeter() const
{
    return measuring;
}

void SpectralMatchCorrectionEditorWidget::setReferenceMeter(
    QSharedPointer<Colorimeter::IColorimeter> &meter)
{
    reference = meter;
}

QSharedPointer<Colorimeter::IColorimeter>
SpectralMatchCorrectionEditorWidget::referenceMeter() const
{
    return reference;
}

void SpectralMatchCorrectionEditorWidget::setMeterType(short value)
{
    type = value;
}

short SpectralMatchCorrectionEditorWidget::meterType() const
{
    return type;
}

void SpectralMatchCorrectionEditorWidget::matchChanged(bool hasCorrection)
{
    if (hasCorrection) {
        Spectrane::SpectralMatchCorrectionPtr const held = spectralMatchCorrection();
        name = held->name();
        matchSpectrum = held->spectrum();
        form->stackedWidget->setCurrentWidget(
            editable && !matchSpectrum.isValid() ? form->pageEdit : form->pageMatch);
        displaySpectralMatch();
        validate();
    }
    setEnabled(hasCorrection);
}

void SpectralMatchCorrectionEditorWidget::displaySpectralMatch()
{
    // Setting the text the line already holds announces nothing.
    if (form->lineEditName->text() != name)
        form->lineEditName->setText(name);
    form->labelMatchSpectrum->setText(spectralDescription(matchSpectrum));
    if (editable) {
        form->labelReferenceSpectrum->setText(spectralDescription(referenceSpectrum));
        form->labelMeasurementSpectrum->setText(spectralDescription(measurementSpectrum));
    }
}

QString
SpectralMatchCorrectionEditorWidget::spectralDescription(Spectrane::Spectrum const &spectrum)
{
    if (!spectrum.isValid())
        return QStringLiteral("None");
    return QStringLiteral("%1 nm. to %2 nm. every %3 nm.")
        .arg(QString::number(spectrum.start(), 'g', 6), QString::number(spectrum.end(), 'g', 6),
             QString::number(spectrum.delta(), 'g', 6));
}

void SpectralMatchCorrectionEditorWidget::updateMatchSpectrum()
{
    matchSpectrum = Spectrane::Spectrum();
    // A point that is no number in either spectrum gives no correction.
    if (!referenceSpectrum.isValid() || !measurementSpectrum.isValid()
        || !spectralEditorAllFinite(referenceSpectrum)
        || !spectralEditorAllFinite(measurementSpectrum))
        return;
    Spectrane::Spectrum const resampled
        = referenceSpectrum.interpolate(measurementSpectrum, Spectrane::Interpolation::linear);
    Spectrane::Spectrum const factors = resampled / measurementSpectrum;
    // Factors that overflow, or none above 0 (a reference that does not
    // reach the measurement's grid), would ruin every reading.
    if (!factors.isValid() || !spectralEditorAllFinite(factors)
        || !spectralEditorAnyPositive(factors))
        return;
    matchSpectrum = factors;
}

void SpectralMatchCorrectionEditorWidget::selectSpectralFile()
{
    QString const documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString start = QSettings().value(spectralMatchPathKey, documents).toString();
    // A remembered file or folder that is gone would be offered as the
    // file name to open: the dialog starts in the documents folder instead.
    if (!QFileInfo::exists(start))
        start = documents;
    QString const path = Utils::openFileName(
        this, tr("Open Spectral File"), start, tr("Comma Separated Values (*.csv *.txt)"), nullptr,
        QFileDialog::DontResolveSymlinks | QFileDialog::DontUseNativeDialog);
    // A cancelled dialog keeps the reference loaded before.
    if (path.isEmpty())
        return;
    loadChosenFile(path);
}

void SpectralMatchCorrectionEditorWidget::loadChosenFile(QString const &path)
{
    bool const loaded = loadReferenceSpectrumFromFile(path);
    displaySpectralMatch();
    validate();
    if (!loaded) {
        Utils::tell(this, QMessageBox::Warning, tr("Open Spectral File"), referenceProblem);
    }
}

bool SpectralMatchCorrectionEditorWidget::loadReferenceSpectrumFromFile(QString const &path)
{
    QFileInfo const info(path);
    QString title;
    referenceProblem.clear();
    QString reason;
    referenceSpectrum = Spectrane::Spectrum::fromFile(path, title, &reason);
    if (!reason.isEmpty())
        referenceProblem
            = tr("The file %1 could not be read: %2").arg(QDir::toNativeSeparators(path), reason);
    else if (!referenceSpectrum.isValid())
        referenceProblem = tr("The file %1 holds no spectrum that can be read.")
                               .arg(QDir::toNativeSeparators(path));
    if (title.isEmpty())
        title = info.fileName();
    form->labelReferenceTitle->setText(title);
    bool const valid = referenceSpectrum.isValid();
    if (valid)
        QSettings().setValue(spectralMatchPathKey, path);
    updateMatchSpectrum();
    return valid;
}

void SpectralMatchCorrectionEditorWidget::validate()
{
    QPushButton *ok = form->buttonBox->button(QDialogButtonBox::Ok);
    if (!editable) {
        ok->setEnabled(false);
        return;
    }
    // A reference and a measurement that give no usable correction (values
    // that are no numbers, a reference beside the measurement's range)
    // leave the match spectrum empty: nothing to accept.
    ok->setEnabled(!name.isEmpty() && Utils::TypedField::allAccepted(this)
                   && matchSpectrum.isValid());
}

void SpectralMatchCorrectionEditorWidget::captureMeasurement()
{
    // The meter is held for the length of the measurement, whatever the
    // editor is handed meanwhile.
    QSharedPointer<Colorimeter::IColorimeter> const meter = measuring;
    if (!meter) {
        validate();
        return;
    }
    setEnabled(false);
    form->toolButtonMeasurement->setEnabled(false);
    // Measured off the window's thread: the window answers meanwhile.
    Meter::MeterPtr const held = meter;
    jobs->run(
        held, [meter] { return meter->measure(); },
        [this, meter](bool measured) { showMeasurement(*meter, measured); });
}

void SpectralMatchCorrectionEditorWidget::showMeasurement(Colorimeter::IColorimeter &meter,
                                                          bool measured)
{
    QPointer<SpectralMatchCorrectionEditorWidget> self(this);
    if (!measured) {
        // A failed measurement changes nothing, and says why.
        QString text = meter.lastStatus().toString();
        if (text.isEmpty())
            text = tr("The meter did not measure.");
        Utils::tell(this, QMessageBox::Critical, tr("Error"), text);
        if (!self)
            return;
    } else {
        Meter::IReadingPtr const reading = meter.reading();
        auto const *spectral = dynamic_cast<Colorimeter::ISpectralReading const *>(reading.data());
        if (spectral && spectral->spectrum()) {
            measurementSpectrum = *spectral->spectrum();
            updateMatchSpectrum();
        }
    }
    displaySpectralMatch();
    setEnabled(bool(spectralMatchCorrection()));
    form->toolButtonMeasurement->setEnabled(measuring && measuring->isOpen());
    validate();
}

void SpectralMatchCorrectionEditorWidget::onNameChanged()
{
    name = form->lineEditName->text();
    emit nameChanged();
    validate();
}

void SpectralMatchCorrectionEditorWidget::onOk()
{
    Spectrane::SpectralMatchCorrectionPtr const held = spectralMatchCorrection();
    if (held) {
        held->setName(name);
        held->setSpectrum(matchSpectrum);
    }
    emit apply();
}

void SpectralMatchCorrectionEditorWidget::onCancel()
{
    emit reset();
}

void SpectralMatchCorrectionEditorWidget::dragEnterEvent(QDragEnterEvent *event)
{
    if (!spectralEditorDraggedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void SpectralMatchCorrectionEditorWidget::dragMoveEvent(QDragMoveEvent *event)
{
    if (!spectralEditorDraggedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void SpectralMatchCorrectionEditorWidget::dragLeaveEvent(QDragLeaveEvent *event)
{
    event->ignore();
}

void SpectralMatchCorrectionEditorWidget::dropEvent(QDropEvent *event)
{
    QString const path = spectralEditorDraggedFile(event->mimeData());
    if (!path.isEmpty())
        loadChosenFile(path);
    event->acceptProposedAction();
}

} // namespace Sondrel

#include "inspectmode.h"

#include "colorimeterinspecteditor.h"

#include "ui_inspectmode.h"

#include <mendora/base/calibrationmodes.h>
#include <mendora/base/calibrationtitle.h>
#include <mendora/base/metersetupguard.h>

#include <corvane/activities/activitymanager.h>
#include <corvane/capture/captureactivity.h>
#include <corvane/devices/metermanager.h>
#include <corvane/shell/iapplication.h>

#include <meter/imeter.h>

#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace Calibrator {

namespace Internal {

class InspectModePrivate
{
public:
    explicit InspectModePrivate(Application::IApplication *application)
        : application(application)
        , setup(application)
    { }

    Ui_InspectMode ui;
    Application::IApplication *application = nullptr;
    Application::MeterManager *meterManager = nullptr;
    Application::ActivityManager *activityManager = nullptr;
    QVBoxLayout *mainLayout = nullptr;
    CalibrationTitle *title = nullptr;
    QLabel *emptyLabel = nullptr;
    QStackedLayout *pages = nullptr;
    ColorimeterInspectEditor *editor = nullptr;
    // The meter's setup as a capture found it.
    MeterSetupGuard setup;
    // The meter the last capture measured: its readings reach the editor
    // only while that meter is still the page's.
    QWeakPointer<Meter::IMeter> measured;
    // The job of inspections under way, and the one the last capture was
    // made for: a reading of an earlier job reaches the editor no more.
    int job = 0;
    int capturedJob = -1;
    // The page was put aside (another mode shown), not only its window.
    bool setAside = false;
};

} // namespace Internal

namespace {

QString inspectModeMeterText(QByteArray const &bytes)
{
    int const end = bytes.indexOf('\0');
    return QString::fromLatin1(end < 0 ? bytes : bytes.left(end));
}

} // namespace

InspectMode::InspectMode(Application::IApplication *application, QWidget *parent)
    : Application::IModeWidget(application, parent)
    , d(new Internal::InspectModePrivate(application))
{
    setNumber(CalibrationModeInspect);
    if (application) {
        d->meterManager = application->meterManager();
        d->activityManager = application->activityManager();
    }

    d->ui.setupUi(this);
    // The mode has never had a name of its own; its layout keeps its.
    setObjectName(QString());
    d->ui.mainLayout->setObjectName(QStringLiteral("Calibration Tools Main Layout"));
    d->mainLayout = d->ui.mainLayout;
    d->title = d->ui.title;
    d->emptyLabel = d->ui.emptyLabel;
    d->pages = d->ui.pages;
    d->title->action()->hide();
    QFont font = d->emptyLabel->font();
    font.setPixelSize(22);
    font.setWeight(75);
    d->emptyLabel->setFont(font);
    QPalette palette = d->emptyLabel->palette();
    palette.setColor(QPalette::All, QPalette::WindowText, QColor(QStringLiteral("#797c7c")));
    d->emptyLabel->setPalette(palette);
    d->editor = new ColorimeterInspectEditor(application, this);
    d->pages->addWidget(d->editor);

    if (d->meterManager)
        connect(d->meterManager, &Application::MeterManager::selectedMeterChanged, this,
                &InspectMode::onSelectedMeterChanged);
    onSelectedMeterChanged();
    updateMeter();
}

InspectMode::~InspectMode()
{
    // The meter is let go while the mode is whole, its signals with it:
    // letting go of a meter may close it. (What a capture still has on its
    // way to the mode reaches nothing: it comes through the mode's own
    // thread, where the mode is going.)
    if (d->meterManager)
        disconnect(d->meterManager, nullptr, this, nullptr);
    ContainsMeter::setMeter(QSharedPointer<Meter::IMeter>());
    delete d->editor;
    d->editor = nullptr;
}

bool InspectMode::canCapture() const
{
    QSharedPointer<Meter::IMeter> const held = meter();
    return held && held->isOpen();
}

QSharedPointer<Meter::IMeter> InspectMode::meter() const
{
    return ContainsMeter::meter();
}

ColorimeterInspectEditor *InspectMode::editor() const
{
    return d->editor;
}

CalibrationTitle *InspectMode::title() const
{
    return d->title;
}

int InspectMode::currentPage() const
{
    return d->pages->currentIndex();
}

void InspectMode::capture()
{
    QSharedPointer<Meter::IMeter> const held = meter();
    if (!held || !d->activityManager || !d->editor)
        return;
    QList<QSharedPointer<Meter::IMeter>> meters { held };
    d->measured = held;
    d->capturedJob = d->job;
    d->setup.hold(held);
    // A refused activity is deleted by the manager; nothing more to do.
    if (!d->activityManager->addActivity(new Application::CaptureActivity(
            meters, *this, short(d->editor->inspectType()), 0.0, 1)))
        d->setup.restore();
}

void InspectMode::onCaptureCompeted()
{
    d->setup.restore();
}

void InspectMode::meterSetup() { }

// Readings come in the order they were taken; one of an earlier job or of
// another meter than the page's reaches the editor no more.
void InspectMode::addReading(QSharedPointer<Meter::IReading> reading, short captureHint)
{
    if (d->editor && reading && d->measured.toStrongRef() == meter() && d->capturedJob == d->job)
        d->editor->setReading(InspectType(captureHint), reading);
}

void InspectMode::hideEvent(QHideEvent *event)
{
    Application::IModeWidget::hideEvent(event);
    // Hidden itself (the workspace shows another mode), not with its window.
    if (isHidden())
        d->setAside = true;
}

void InspectMode::showEvent(QShowEvent *event)
{
    Application::IModeWidget::showEvent(event);
    if (event->spontaneous() || !d->setAside)
        return;
    d->setAside = false;
    ++d->job;
    if (d->editor)
        d->editor->startJob();
}

void InspectMode::onSelectedMeterChanged()
{
    ContainsMeter::setMeter(d->meterManager ? d->meterManager->selectedMeter()
                                            : QSharedPointer<Meter::IMeter>());
}

void InspectMode::meterChanged(bool valid)
{
    QSharedPointer<Meter::IMeter> const held = meter();
    if (valid && held) {
        connect(held.data(), &Meter::IMeter::opened, this, &InspectMode::updateMeter);
        connect(held.data(), &Meter::IMeter::closed, this, &InspectMode::updateMeter);
        d->editor->setMeter(held);
        d->pages->setCurrentIndex(1);
    } else {
        d->setup.restore();
        if (held)
            disconnect(held.data(), nullptr, this, nullptr);
        d->editor->setMeter(QSharedPointer<Meter::IMeter>());
        d->pages->setCurrentIndex(0);
    }
    updateMeter();
}

void InspectMode::updateMeter()
{
    QString text = tr("Inspect Calibration");
    QPalette palette = d->title->palette();
    palette.setBrush(QPalette::All, d->title->backgroundRole(),
                     QBrush(QColor(QStringLiteral("#808080"))));
    d->title->setPalette(palette);
    d->title->setAutoFillBackground(true);
    // While the outgoing meter is released it is still held: the title
    // names a meter only while the editor page shows it.
    QSharedPointer<Meter::IMeter> const held = meter();
    if (held && d->pages->currentIndex() == 1) {
        text += QStringLiteral(" : %1 - %2")
                    .arg(inspectModeMeterText(held->model()),
                         inspectModeMeterText(held->serialNumber()));
    }
    d->title->setTitle(text);
}

} // namespace Calibrator

namespace Mendora {

SpectroradiometerInspectEditor::SpectroradiometerInspectEditor(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Mendora__SpectroradiometerInspectEditor"));
    resize(400, 300);
    setWindowTitle(QCoreApplication::translate("Mendora::SpectroradiometerInspectEditor", "Form"));
}

} // namespace Mendora

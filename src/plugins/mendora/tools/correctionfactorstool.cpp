#include "correctionfactorstool.h"
#include "ui_correctionfactorstooleditor.h"
#include "ui_correctionfactorstoolstatus.h"

#include <amendis/factorsworkspace/correctionfactorsflow.h>
#include <amendis/factorsworkspace/correctionfactorsnavigatorwidget.h>
#include <amendis/factortables/correctionfactorsmodel.h>
#include <amendis/factortables/factorcelldelegate.h>
#include <mendora/base/calibrationapplication.h>
#include <mendora/base/icalibrationeditor.h>

#include <colorimeter/icalibrationprocess.h>
#include <colorimeter/icolorimeter.h>
#include <corvane/activities/devicejobs.h>
#include <corvane/devices/metermanager.h>
#include <corvane/shell/iapplication.h>
#include <meter/correctionsaveoutcome.h>
#include <meter/imeter.h>
#include <meter/imetercorrectionfactors.h>
#include <utils/dialogs/dialogseam.h>
#include <utils/models/itemviewmodels.h>
#include <utils/widgets/elidedlabel.h>

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace Calibrator {

CorrectionFactorsTool::CorrectionFactorsTool(Application::IApplication *application)
    : Application::IMeterTool(application)
    , m_application(application)
{ }

CorrectionFactorsTool::~CorrectionFactorsTool()
{
    if (m_status)
        m_status->setMeter(Meter::MeterPtr());
    if (m_editor)
        m_editor->setMeter(Meter::MeterPtr());
}

Application::IApplication *CorrectionFactorsTool::application()
{
    return m_application;
}

bool CorrectionFactorsTool::isSupported() const
{
    Meter::MeterPtr const current = meter();
    return current && dynamic_cast<Colorimeter::IColorimeterCalibrationBundle *>(current.data());
}

bool CorrectionFactorsTool::isAvailable() const
{
    Meter::MeterPtr const current = meter();
    return current && current->isOpen() && isSupported();
}

QString CorrectionFactorsTool::id() const
{
    return QString();
}

QString CorrectionFactorsTool::displayName() const
{
    return QString();
}

QString CorrectionFactorsTool::pendingWork() const
{
    if (!m_editor)
        return QString();
    if (m_editor->isWaiting())
        return tr("The correction factors tool is saving into the meter.");
    if (m_editor->hasUnsavedEdits())
        return tr("The correction factors tool holds changes that are not saved.");
    return QString();
}

void CorrectionFactorsTool::setDisplayName(QString const &) { }

bool CorrectionFactorsTool::supportsLogging() const
{
    return false;
}

QString CorrectionFactorsTool::logFileName() const
{
    return QString();
}

QString CorrectionFactorsTool::storageLocation() const
{
    return QString();
}

bool CorrectionFactorsTool::canCapture() const
{
    return false;
}

void CorrectionFactorsTool::capture() { }

void CorrectionFactorsTool::abort() { }

bool CorrectionFactorsTool::canAbort() const
{
    return false;
}

bool CorrectionFactorsTool::process(bool &)
{
    return false;
}

QString CorrectionFactorsTool::meterFolder() const
{
    return meterFileName();
}

QWidget *CorrectionFactorsTool::createStatus(QWidget *parent)
{
    if (!m_status) {
        m_status = new CorrectionFactorsToolStatus(this, parent);
        m_status->setMeter(meter());
    }
    return m_status;
}

void CorrectionFactorsTool::destroyStatus(int)
{
    if (!m_status)
        return;
    CorrectionFactorsToolStatus *status = m_status;
    m_status = nullptr;
    status->setParent(nullptr);
    status->setMeter(Meter::MeterPtr());
    delete status;
}

QWidget *CorrectionFactorsTool::createEditor(int, QWidget *parent)
{
    if (!m_editor) {
        m_editor = new CorrectionFactorsToolEditor(m_application, this, parent);
        m_editor->setMeter(meter());
    }
    return m_editor;
}

void CorrectionFactorsTool::destroyEditor(int)
{
    if (m_editor)
        m_editor->setMeter(Meter::MeterPtr());
}

void CorrectionFactorsTool::meterChanged(bool taken)
{
    if (!taken)
        return;
    if (m_editor)
        m_editor->setMeter(meter());
    if (m_status)
        m_status->setMeter(meter());
}

CorrectionFactorsToolStatus *CorrectionFactorsTool::status() const
{
    return m_status;
}

CorrectionFactorsToolEditor *CorrectionFactorsTool::editor() const
{
    return m_editor;
}

CorrectionFactorsToolStatus::CorrectionFactorsToolStatus(CorrectionFactorsTool *tool,
                                                         QWidget *parent)
    : QWidget(parent)
    , m_tool(tool)
{
    ::Ui::CorrectionFactorsToolStatus form;
    form.setupUi(this);
    m_edit = form.pushButtonEdit;
    connect(m_edit, &QPushButton::clicked, this, &CorrectionFactorsToolStatus::onEditFactors);
}

CorrectionFactorsToolStatus::~CorrectionFactorsToolStatus() = default;

void CorrectionFactorsToolStatus::onSelectedMeterChanged() { }

void CorrectionFactorsToolStatus::updateMeter() { }

void CorrectionFactorsToolStatus::onEditFactors()
{
    if (m_tool)
        emit m_tool->launchTool(0);
}

void CorrectionFactorsToolStatus::meterChanged(bool taken)
{
    if (!taken && meter())
        disconnect(meter().data(), nullptr, this, nullptr);
}

QPushButton *CorrectionFactorsToolStatus::editButton() const
{
    return m_edit;
}

CorrectionFactorsToolEditor::CorrectionFactorsToolEditor(Application::IApplication *application,
                                                         CorrectionFactorsTool *tool,
                                                         QWidget *parent)
    : QWidget(parent)
    , m_application(application)
    , m_tool(tool)
{
    m_jobs = new Application::DeviceJobs(this);
    ::Ui::CorrectionFactorsToolEditor form;
    form.setupUi(this);
    m_navigator = form.widgetCorrectionFacatorsList;
    m_titleBar = form.widgetTitle;
    // Beside the fixed-width list a set's name may not fit a small window:
    // shortened, it is whole in the tool tip. The title names a set of the
    // meter: plain text, never markup; white on the bar, not in the tool
    // tip (see CalibrationTitle).
    m_title = form.labelTitle;
    m_table = form.tableView;
    m_cancel = form.pushButtonCancel;
    m_reset = form.pushButtonReset;
    m_load = form.pushButtonLoad;
    m_save = form.pushButtonSave;
    // A typed factor keeps its text, with the reason beside it while refused,
    // and Save stays off meanwhile: it would save the set without it. The
    // button is the receiver: a cell editor closed as the editor is taken
    // down still says its refusal ended, after this object's part is gone.
    auto *cells = new Amendis::FactorCellDelegate(m_table);
    m_table->setItemDelegate(cells);
    QPushButton *const save = m_save;
    connect(cells, &Amendis::FactorCellDelegate::refusalChanged, save,
            [save](bool refused) { save->setEnabled(!refused); });

    QPalette palette = m_titleBar->palette();
    for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        palette.setBrush(group, m_titleBar->backgroundRole(),
                         QBrush(QColor(QStringLiteral("#808080"))));
    m_titleBar->setPalette(palette);
    m_titleBar->setAutoFillBackground(true);
    QFont font = m_title->font();
    font.setBold(true);
    font.setPixelSize(16);
    m_title->setFont(font);
    // Shortened again with the bold font's widths.
    m_title->setText(m_title->fullText());

    connect(m_cancel, &QPushButton::clicked, this, &CorrectionFactorsToolEditor::closeEditor);
    connect(m_load, &QPushButton::clicked, this, &CorrectionFactorsToolEditor::loadEditor);
    connect(m_save, &QPushButton::clicked, this, &CorrectionFactorsToolEditor::saveEditor);
    connect(m_reset, &QPushButton::clicked, this, &CorrectionFactorsToolEditor::resetEditor);
    connect(m_navigator, &Amendis::CorrectionFactorsNavigatorWidget::correctionTypeChanged, this,
            &CorrectionFactorsToolEditor::correctionTypeChanged);
}

CorrectionFactorsToolEditor::~CorrectionFactorsToolEditor() = default;

void CorrectionFactorsToolEditor::closeEditor()
{
    // An edit is in the meter's memory only until the instrument is saved:
    // leaving without a word would lose it at the next start.
    if (m_edited
        && Utils::ask(
               window(),
               Utils::yesNoQuestion(
                   QMessageBox::Warning, tr("Correction Factors"),
                   tr("The correction factors were edited and not saved to the instrument. Leave "
                      "the editor without saving them?")))
            != QMessageBox::Yes)
        return;
    m_edited = false;
    if (m_tool)
        emit m_tool->closed();
}

void CorrectionFactorsToolEditor::meterChanged(bool taken)
{
    Meter::MeterPtr const held = meter();
    if (taken && held) {
        connect(held.data(), &Meter::IMeter::opened, this,
                &CorrectionFactorsToolEditor::updateMeter);
        connect(held.data(), &Meter::IMeter::closed, this,
                &CorrectionFactorsToolEditor::updateMeter);
        updateMeter();
        return;
    }
    if (held)
        disconnect(held.data(), nullptr, this, nullptr);
    // The outgoing meter is still held here: listing it again would leave its
    // sets on show after Cancel. Detaching empties the list and the table.
    m_navigator->loadFactors(Meter::MeterPtr());
    correctionTypeChanged(Colorimeter::CorrectionFactorsType(0));
}

void CorrectionFactorsToolEditor::updateMeter()
{
    // Listing the meter's sets again reloads them, the one being saved
    // among them: that waits for the save's end.
    if (m_jobs->isRunning()) {
        m_relistAfterSave = true;
        return;
    }
    m_navigator->loadFactors(meter());
}

void CorrectionFactorsToolEditor::correctionTypeChanged(Colorimeter::CorrectionFactorsType type)
{
    QSharedPointer<Meter::IMeterCorrectionFactors> set;
    Meter::MeterPtr const held = meter();
    if (held && dynamic_cast<Colorimeter::IColorimeter *>(held.data()))
        if (auto *bundle = dynamic_cast<Colorimeter::IColorimeterCalibrationBundle *>(held.data()))
            set = bundle->correctionFactors(int(type));
    QString const title = Amendis::CorrectionFactorsFlow::title(int(type));
    Amendis::CorrectionFactorsModel *model
        = Amendis::CorrectionFactorsFlow::createModel(int(type), this);
    QAbstractItemModel *previous = m_table->model();
    // The table's selection models of the model before go with it.
    Utils::ItemViewModels::setModel(m_table, model);
    // The replaced table model goes at once; only the newest is shown.
    if (previous && previous != model && previous->parent() == this)
        previous->deleteLater();
    m_title->setText(QStringLiteral("Correction Factors: %1").arg(title));
    if (model) {
        model->setTitle(title);
        model->setFactors(set);
        // A value taken into the set (a refused one changes nothing).
        connect(model, &QAbstractItemModel::dataChanged, this, [this] { m_edited = true; });
        // The table shows what the meter holds now.
        readAfresh();
    }
}

void CorrectionFactorsToolEditor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    readAfresh();
}

void CorrectionFactorsToolEditor::readAfresh()
{
    auto *model = qobject_cast<Amendis::CorrectionFactorsModel *>(m_table->model());
    Meter::MeterPtr const held = meter();
    QSharedPointer<Meter::IMeterCorrectionFactors> const set
        = model ? model->factors() : QSharedPointer<Meter::IMeterCorrectionFactors>();
    if (!set || !held || !held->isOpen() || !isVisible())
        return;
    if (m_jobs->isRunning()) {
        m_readAfterJob = true;
        return;
    }
    QPointer<Amendis::CorrectionFactorsModel> const shown = model;
    QString const title = model->title();
    setWaiting(true,
               tr("reading, waiting for %1 to answer...")
                   .arg(Application::MeterManager::meterLabel(*held)));
    m_jobs->run(
        held, [set] { return set->readAfresh(); },
        [this, shown, title](bool read) {
            setWaiting(false);
            // Another table, or none, by now: it reads its own set.
            if (shown && shown == m_table->model()) {
                QStringList const dropped = shown->takeReadAfresh();
                m_edited = !shown->saveChanges().isEmpty();
                if (!dropped.isEmpty())
                    Amendis::CorrectionFactorsFlow::reportDroppedEdits(window(), title, dropped);
                if (!read)
                    m_title->setText(
                        tr("%1 - the meter did not hand out every value: shown as read before")
                            .arg(m_title->fullText()));
            }
            afterJob();
        });
}

void CorrectionFactorsToolEditor::afterJob()
{
    // The meter opened or closed meanwhile: its sets are listed now.
    if (std::exchange(m_relistAfterSave, false))
        updateMeter();
    if (std::exchange(m_readAfterJob, false))
        readAfresh();
}

void CorrectionFactorsToolEditor::loadEditor()
{
    auto *model = qobject_cast<Amendis::CorrectionFactorsModel *>(m_table->model());
    if (!model)
        return;
    using namespace Amendis::CorrectionFactorsFlow;
    if (!confirm(window(), Load, model->title()))
        return;
    if (model->loadFactors())
        m_edited = false;
    else
        reportFailure(window(), Load, model->title());
}

void CorrectionFactorsToolEditor::resetEditor()
{
    auto *model = qobject_cast<Amendis::CorrectionFactorsModel *>(m_table->model());
    if (!model)
        return;
    using namespace Amendis::CorrectionFactorsFlow;
    if (!confirmReset(window(), model->title(), model->resetChanges()))
        return;
    if (model->resetFactors())
        m_edited = true;
    else
        reportFailure(window(), Reset, model->title());
}

void CorrectionFactorsToolEditor::saveEditor()
{
    auto *model = qobject_cast<Amendis::CorrectionFactorsModel *>(m_table->model());
    if (!model || !m_tool)
        return;
    QString const folderName = m_tool->meterFolder();
    if (folderName.isEmpty())
        return;
    using namespace Amendis::CorrectionFactorsFlow;
    if (!confirmSave(window(), model->title(), model->saveChanges()))
        return;
    QString const storage = m_application
        ? m_application->namedPath(CalibrationApplication::storageName())
        : QString();
    // Without a storage folder the save would land in the working folder.
    if (storage.isEmpty()) {
        reportFailure(window(), Save, model->title(), tr("No calibration storage folder is set."));
        return;
    }
    QDir const folder(QDir::cleanPath(storage + QDir::separator() + folderName));
    QSharedPointer<Meter::IMeterCorrectionFactors> const set = model->factors();
    Meter::MeterPtr const held = meter();
    if (!set || !held) {
        showSaveOutcome(Meter::CorrectionSaveOutcome::failed(), model->title(), folder);
        return;
    }
    // The set writes its files and then the meter, which may hang: off the
    // window's thread. Meanwhile the editor's controls are off (nothing the
    // user does reaches the set while it is written) and its title names
    // the meter it waits for.
    QString const title = model->title();
    QPointer<Amendis::CorrectionFactorsModel> const shown = model;
    setWaiting(true,
               tr("saving, waiting for %1 to answer...")
                   .arg(Application::MeterManager::meterLabel(*held)));
    m_jobs->run(
        held,
        [set, folder] { return std::optional<Meter::CorrectionSaveOutcome>(set->save(folder)); },
        [this, shown, title, folder](std::optional<Meter::CorrectionSaveOutcome> const &outcome) {
            setWaiting(false);
            // Every view reads the table again: the set may hold what the
            // meter kept.
            if (shown) {
                shown->refresh();
                // What was written is what the set was read as from now on.
                if (*outcome)
                    shown->takeShownAsRead();
            }
            afterJob();
            showSaveOutcome(*outcome, title, folder);
        });
}

void CorrectionFactorsToolEditor::setWaiting(bool waiting, QString const &doing)
{
    for (QWidget *control : std::initializer_list<QWidget *> { m_navigator, m_table, m_cancel,
                                                               m_reset, m_load, m_save })
        control->setEnabled(!waiting);
    if (waiting) {
        m_shownTitle = m_title->fullText();
        m_title->setText(QStringLiteral("%1 - %2").arg(m_shownTitle, doing));
    } else {
        m_title->setText(m_shownTitle);
    }
}

bool CorrectionFactorsToolEditor::isWaiting() const
{
    return m_jobs->isRunning();
}

void CorrectionFactorsToolEditor::showSaveOutcome(Meter::CorrectionSaveOutcome const &outcome,
                                                  QString const &title, QDir const &folder)
{
    using namespace Amendis::CorrectionFactorsFlow;
    if (outcome) {
        m_edited = false;
        if (outcome.changedNothing())
            reportUnchanged(window(), title);
        else
            reportSaved(window(), title);
        return;
    }
    // The meter's image changed since the set was read: nothing was
    // written, and the set may be read afresh.
    if (!outcome.changedImage().isEmpty()) {
        if (offerReadAfresh(window(), title, outcome.failure()))
            readAfresh();
        return;
    }
    // Told as a calibration's failed finish is: the cause, and what the
    // meter holds now. The set writes its copies before the meter, so a
    // folder or disk that fails leaves the meter as it was.
    Colorimeter::CalibrationFinish failed;
    failed.cause = !outcome.failure().isEmpty() ? outcome.failure()
                                                : QDir::toNativeSeparators(folder.path());
    failed.changedSteps = outcome.changedBeforeFailure();
    reportFailure(window(), Save, title, ICalibrationEditor::finishFailureDetails(failed));
}

Amendis::CorrectionFactorsNavigatorWidget *CorrectionFactorsToolEditor::navigator() const
{
    return m_navigator;
}

QTableView *CorrectionFactorsToolEditor::tableView() const
{
    return m_table;
}

Utils::ElidedLabel *CorrectionFactorsToolEditor::titleLabel() const
{
    return m_title;
}

QPushButton *CorrectionFactorsToolEditor::cancelButton() const
{
    return m_cancel;
}

QPushButton *CorrectionFactorsToolEditor::resetButton() const
{
    return m_reset;
}

QPushButton *CorrectionFactorsToolEditor::loadButton() const
{
    return m_load;
}

QPushButton *CorrectionFactorsToolEditor::saveButton() const
{
    return m_save;
}

} // namespace Calibrator

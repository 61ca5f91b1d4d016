/*
 * Shows the colour-matching functions stored in a colorimeter's user slots and lets the user load,
 * rename or clear them. A meter change, opening or closing leads to updateMeter(), which reads the
 * slots in the background and hands them to showSlots(). From then on m_slots is the pane's
 * working copy: choosing a slot displays from it without asking the meter, and edits change it
 * first and then pass through writeSlot(). Picked and dropped files both end in loadCMF(). The
 * table model just mirrors the function on display.
 */
#include "colormatchingfunctionpane.h"

#include "../internal/meternames.h"
#include "../internal/meterwait.h"
#include "ui_colormatchingfunctionpane.h"

#include <colorimeter/icolorimeter.h>

#include <meter/imeter.h>

#include <utils/dialogs/dialogseam.h>

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

namespace Sondrel {

namespace {

QString textOf(QByteArray const &bytes)
{
    // Text from the meter may be padded with zero bytes, so it ends at the first one: the four
    // bytes 'A', 'B', 0, 0 give end = 2 and the text "AB". Without a zero byte the whole array is
    // used.
    int const end = bytes.indexOf('\0');
    return QString::fromLatin1(end < 0 ? bytes : bytes.left(end));
}

} // namespace

ColorMatchingFunctionModel::ColorMatchingFunctionModel(QObject *parent)
    : QAbstractTableModel(parent)
{ }

int ColorMatchingFunctionModel::rowCount(QModelIndex const &) const
{
    // The Y curve sets the number of rows for the three columns; an invalid function gives an
    // empty table.
    return m_function.isValid() ? m_function.Y().length() : 0;
}

int ColorMatchingFunctionModel::columnCount(QModelIndex const &) const
{
    return 3;
}

QVariant ColorMatchingFunctionModel::data(QModelIndex const &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || !m_function.isValid())
        return QVariant();
    Spectrane::Spectrum curve;
    switch (index.column()) {
    case 0:
        curve = m_function.X();
        break;
    case 1:
        curve = m_function.Y();
        break;
    case 2:
        curve = m_function.Z();
        break;
    default:
        return QVariant();
    }
    QVector<double> const values = curve.data();
    // Rows are counted on Y, so the row is checked again against the curve of this column: a
    // shorter X or Z leaves blank cells instead of reading past its end.
    if (index.row() < 0 || index.row() >= values.size())
        return QVariant();
    return values.at(index.row());
}

QVariant ColorMatchingFunctionModel::headerData(int section, Qt::Orientation orientation,
                                                int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        if (role == Qt::DisplayRole && section >= 0 && section < 3)
            return QStringList({ QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z") })
                .at(section);
        return QVariant();
    }
    // Row headers are wavelengths worked out from the Y curve: with a start of 380 and a delta of
    // 5, section 2 reads 380 + 5 * 2 = 390.
    if (role == Qt::DisplayRole && m_function.isValid())
        return m_function.Y().start() + m_function.Y().delta() * section;
    return QVariant();
}

void ColorMatchingFunctionModel::setColorMatchingFunction(
    Spectrane::ColorMatchingFunction const &function)
{
    // A full reset, because a new function may change the row count and the wavelengths in the
    // headers together with the values.
    beginResetModel();
    m_function = function;
    endResetModel();
}

Spectrane::ColorMatchingFunction ColorMatchingFunctionModel::colorMatchingFunction() const
{
    return m_function;
}

ColorMatchingFunctionPane::ColorMatchingFunctionPane(Application::IApplication *, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_ColorMatchingFunctionPane)
    , m_model(new ColorMatchingFunctionModel(this))
{
    ui->setupUi(this);
    // Set before drops are accepted below, since canAcceptDrop() dereferences this pointer and it
    // has no default value.
    m_wait = new Internal::MeterWait(this);
    setEnabled(false);
    setAcceptDrops(true);
    ui->tableView->setModel(m_model);
    ui->pushButtonExportCMF->hide();
    connect(ui->comboBoxCMF, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ColorMatchingFunctionPane::currentCMFChanged);
    connect(ui->lineEditCMFName, &QLineEdit::editingFinished, this,
            &ColorMatchingFunctionPane::nameChanged);
    // The meter keeps 32 Latin-1 characters of the name: a longer one, or
    // one it cannot store, is refused under the field and never written.
    Internal::checkMeterName(ui->lineEditCMFName, Internal::ColorMatchingFunctionNameLength, true);
    connect(ui->pushButtonSelectCMFDropZone, &QPushButton::clicked, this,
            &ColorMatchingFunctionPane::selectFile);
    connect(ui->pushButtonSelectCMF, &QPushButton::clicked, this,
            &ColorMatchingFunctionPane::selectFile);
    connect(ui->pushButtonClearCMF, &QPushButton::clicked, this,
            &ColorMatchingFunctionPane::onClearFile);
    connect(ui->pushButtonExportCMF, &QPushButton::clicked, this,
            &ColorMatchingFunctionPane::onExportFile);
}

ColorMatchingFunctionPane::~ColorMatchingFunctionPane()
{
    // The form object has no Qt parent and is deleted by hand; the model is a child of the pane
    // and goes with it.
    delete ui;
}

void ColorMatchingFunctionPane::meterChanged(bool taken)
{
    Meter::MeterPtr const held = meter();
    if (taken && held) {
        connect(held.data(), &Meter::IMeter::opened, this, &ColorMatchingFunctionPane::updateMeter);
        connect(held.data(), &Meter::IMeter::closed, this, &ColorMatchingFunctionPane::updateMeter);
        updateMeter();
        return;
    }
    // Otherwise the released meter's opened and closed signals would still run updateMeter().
    if (held)
        disconnect(held.data(), nullptr, this, nullptr);
    // The outgoing meter is no longer this pane's: nothing may reach it from
    // here any more, whether or not another meter follows.
    m_colorimeter = nullptr;
    setEnabled(false);
}

void ColorMatchingFunctionPane::updateMeter()
{
    // Off first, so that the early returns below leave the pane disabled.
    setEnabled(false);
    // Counted before the early returns, so a reading still under way becomes stale even when no
    // new one starts: if reading 4 is running and the meter closes, the count turns 5 and the
    // result of 4 is dropped.
    ++m_readings;
    Meter::MeterPtr const held = meter();
    if (!held) {
        m_colorimeter = nullptr;
        return;
    }
    // Null when the meter is not a colorimeter; the editing methods test this pointer. It stays
    // set for a closed colorimeter, so a non-null value does not mean the meter is open.
    m_colorimeter = qobject_cast<Colorimeter::IColorimeter *>(held.data());
    bool const open = held->isOpen();
    ui->labelModel->setText(textOf(held->model()));
    ui->labelId->setText(textOf(held->serialNumber()));
    if (!m_colorimeter || !open)
        return;
    setEnabled(true);
    int const reading = m_readings;
    m_wait->run(
        held,
        [held] {
            QList<Spectrane::ColorMatchingFunction> functions;
            // Works from the captured meter, not from m_colorimeter, which the window's thread may
            // change meanwhile. The cast was already checked before the run started.
            auto *colorimeter = qobject_cast<Colorimeter::IColorimeter *>(held.data());
            short const count = colorimeter->maximumUserColorMatchingFunctions();
            // Appending in slot order makes the list index equal the meter's slot number; m_slots
            // and the combo box rely on that later.
            for (short i = 0; i < count; ++i)
                functions.append(colorimeter->userColorMatchingFunction(i));
            return functions;
        },
        [this, reading](QList<Spectrane::ColorMatchingFunction> const &functions) {
            // A later reading, or another meter, has taken its place.
            if (reading == m_readings)
                showSlots(functions);
        });
}

void ColorMatchingFunctionPane::showSlots(QList<Spectrane::ColorMatchingFunction> const &functions)
{
    // Clearing and filling the combo box moves its current index, which would call
    // currentCMFChanged() on a half-filled list. Signals are held back and the display is
    // refreshed once at the end.
    QSignalBlocker blocker(ui->comboBoxCMF);
    ui->comboBoxCMF->clear();
    m_slots = functions;
    for (int i = 0; i < functions.size(); ++i)
        ui->comboBoxCMF->addItem(QStringLiteral("User C.M.F. %1").arg(i + 1));
    // After a refill the first slot is current; with no slots the index is -1 and an empty
    // function is shown.
    currentCMFChanged(ui->comboBoxCMF->currentIndex());
}

void ColorMatchingFunctionPane::writeSlot(int slot, bool withName)
{
    Meter::MeterPtr const held = meter();
    // The pane may have changed meters since the slot was edited: the write goes ahead only if the
    // held meter is the one m_colorimeter points to.
    if (!held || held.data() != m_colorimeter)
        return;
    // Copied here on the window's thread, so the background write does not touch m_slots. The slot
    // must be a valid index, as currentSlot() returns it.
    Spectrane::ColorMatchingFunction const function = m_slots.at(slot);
    m_wait->run(
        held,
        [held, slot, function, withName] {
            auto *colorimeter = qobject_cast<Colorimeter::IColorimeter *>(held.data());
            colorimeter->setUserColorMatchingFunction(short(slot), function);
            if (withName)
                colorimeter->setUserColorMatchingFunctionName(short(slot), function.name());
        },
        [] {});
}

int ColorMatchingFunctionPane::currentSlot() const
{
    int const index = ui->comboBoxCMF->currentIndex();
    // The combo index counts as a slot only if m_slots has an entry for it; callers treat -1 as
    // nothing to edit.
    return index >= 0 && index < m_slots.size() ? index : -1;
}

void ColorMatchingFunctionPane::currentCMFChanged(int index)
{
    if (!m_colorimeter)
        return;
    if (index < 0 || index >= m_slots.size())
        displayCMF(Spectrane::ColorMatchingFunction());
    else
        displayCMF(m_slots.at(index));
}

void ColorMatchingFunctionPane::displayCMF(Spectrane::ColorMatchingFunction const &function)
{
    m_model->setColorMatchingFunction(function);
    // Setting the text from code does not emit editingFinished, so displaying a slot never
    // triggers nameChanged() and a write to the meter.
    ui->lineEditCMFName->setText(function.name());
    bool const empty = function.isEmpty();
    ui->stackedWidgetCMF->setCurrentWidget(empty ? ui->pageDropZone : ui->pageCMF);
    ui->pushButtonClearCMF->setEnabled(!empty);
    ui->pushButtonExportCMF->setEnabled(!empty);
}

void ColorMatchingFunctionPane::nameChanged()
{
    int const slot = currentSlot();
    if (slot < 0 || !m_colorimeter)
        return;
    m_slots[slot].setName(ui->lineEditCMFName->text());
    writeSlot(slot, false);
}

void ColorMatchingFunctionPane::selectFile()
{
    QSettings settings;
    QString const folder
        = settings
              .value(QStringLiteral("CMFDefaultPath"),
                     QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
              .toString();
    Utils::FileChooserRequest files;
    files.kind = Utils::FileChooserRequest::OpenFile;
    files.options = QFileDialog::DontUseNativeDialog;
    files.filter = tr("Comma Separated Values (*.csv *.txt)");
    files.folder = folder;
    // The choice arrives through the callback; an empty list loads nothing.
    Utils::dialogSeam().openFileChooser(this, files, [this](QStringList const &chosen) {
        if (!chosen.isEmpty())
            loadCMF(chosen.first());
    });
}

void ColorMatchingFunctionPane::onClearFile()
{
    Utils::showBox(this,
                   Utils::okCancelQuestion(QMessageBox::Critical,
                                           tr("Clear Color Matching Function"),
                                           tr("Are you sure you want to clear the current CMF?"))
                       .withModality(Qt::WindowModal),
                   [this](QMessageBox::StandardButton answer) { clearCMF(answer); });
}

void ColorMatchingFunctionPane::clearCMF(int result)
{
    // Looked up when the answer arrives, not when the question was asked, so the slot current at
    // that moment is the one cleared.
    int const slot = currentSlot();
    if (result != QMessageBox::Ok || slot < 0 || !m_colorimeter)
        return;
    // The working copy is replaced first, because writeSlot() takes the function and its name from
    // there.
    m_slots[slot] = Spectrane::ColorMatchingFunction();
    writeSlot(slot, true);
    displayCMF(m_slots.at(slot));
}

void ColorMatchingFunctionPane::onExportFile() { }

bool ColorMatchingFunctionPane::loadCMF(QString path)
{
    if (path.isEmpty())
        return false;
    bool ok = false;
    QString reason;
    Spectrane::ColorMatchingFunction const function
        = Spectrane::ColorMatchingFunction::fromFile(path, QLatin1Char(','), &ok, &reason);
    // A rejected file would erase the slot: nothing is written, the user is
    // told.
    if (!ok) {
        QString const shown = QDir::toNativeSeparators(path);
        Utils::tell(this, QMessageBox::Warning, tr("Load Color Matching Function"),
                    reason.isEmpty()
                        ? tr("The file \"%1\" holds no color matching function.").arg(shown)
                        : tr("The file \"%1\" could not be read: %2").arg(shown, reason));
        return false;
    }
    // Checked after parsing, so an unreadable file is reported even when there is no slot to load
    // it into. A good file without a slot returns false with no message.
    int const slot = currentSlot();
    if (slot < 0 || !m_colorimeter)
        return false;
    m_slots[slot] = function;
    writeSlot(slot, true);
    // Shown at once from m_slots, without waiting for the background write to finish.
    displayCMF(m_slots.at(slot));
    return true;
}

bool ColorMatchingFunctionPane::canAcceptDrop(QMimeData const *data) const
{
    // While the meter is read or written the pane's controls are off, and a
    // drop waits as they do.
    return data && data->hasUrls() && !m_wait->isRunning();
}

void ColorMatchingFunctionPane::dragEnterEvent(QDragEnterEvent *event)
{
    if (!canAcceptDrop(event->mimeData()))
        return;
    event->acceptProposedAction();
    // The drop zone also covers a filled slot during the drag, so leaving or a failed drop has to
    // bring the slot's own page back through showSlotPage().
    ui->stackedWidgetCMF->setCurrentWidget(ui->pageDropZone);
}

void ColorMatchingFunctionPane::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->answerRect().intersects(geometry()) && canAcceptDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ColorMatchingFunctionPane::dragLeaveEvent(QDragLeaveEvent *event)
{
    event->ignore();
    showSlotPage();
}

void ColorMatchingFunctionPane::showSlotPage()
{
    int const slot = currentSlot();
    // Without a valid slot the page on show is left as it is.
    if (slot >= 0)
        ui->stackedWidgetCMF->setCurrentWidget(m_slots.at(slot).isEmpty() ? ui->pageDropZone
                                                                          : ui->pageCMF);
}

void ColorMatchingFunctionPane::dropEvent(QDropEvent *event)
{
    QMimeData const *data = event->mimeData();
    if (!canAcceptDrop(data))
        return;
    QList<QUrl> const urls = data->urls();
    if (urls.isEmpty())
        return;
    // Only the first link counts: of three files dropped together, the first is loaded. A web link
    // gives an empty path here.
    QString const path = urls.first().toLocalFile();
    // A link that is no local file cannot be read: say so rather than
    // ignoring the drop.
    if (path.isEmpty()) {
        showSlotPage();
        Utils::tell(this, QMessageBox::Warning, tr("Load Color Matching Function"),
                    tr("Only files on this computer can be loaded."));
        return;
    }
    // The drop is accepted only once the file is loaded; on success displayCMF() has already
    // chosen the page.
    if (loadCMF(path))
        event->acceptProposedAction();
    else
        showSlotPage(); // the drop zone the drag showed goes again
}

} // namespace Sondrel

/*
 * Shows the lamp manager's lamps as rows of a one-column list and asks before one is removed. Any
 * lamp being added, removed, opened or closed leads to the same full rebuild: updateLamps()
 * remembers the selected lamp, clears the model, appends a row per lamp, selects the remembered
 * lamp again and emits canDelete. Each row carries its lamp pointer under LampRole, so finding,
 * reselecting and removing a lamp work from that pointer and never from a row number, which a
 * rebuild may change.
 */
#include "lamplistwidget.h"

#include "lampdatalistwidget.h"
#include "lamplistdelegate.h"
#include "lampreadingstandardmodel.h"

#include <utils/dialogs/dialogseam.h>
#include <utils/style/sidebarliststyle.h>

#include <corvane/devices/lampmanager.h>

#include <QIcon>
#include <QMessageBox>
#include <QPointer>
#include <QStandardItem>
#include <QVBoxLayout>

namespace Calibrator {

namespace Internal {

namespace {

// Cuts at the first zero byte, so a padded "AB\0\0" becomes "AB"; without a zero byte the whole
// array is used. Latin-1 gives one character for every byte, so no byte value can fail to decode.
QString lampsTextUpToZero(QByteArray const &bytes)
{
    int const zero = bytes.indexOf('\0');
    return QString::fromLatin1(zero < 0 ? bytes : bytes.left(zero));
}

} // namespace

class LampListWidgetPrivate
{
public:
    // Turns null by itself when the manager is destroyed; updateLamps() then leaves the list empty
    // and removeLamp() does nothing.
    QPointer<Application::LampManager> manager;
    LampReadingStandardModel *model = nullptr;
    LampListDelegate *delegate = nullptr;
    LampDataList *view = nullptr;
    QVBoxLayout *layout = nullptr;
};

} // namespace Internal

LampListWidget::LampListWidget(Application::LampManager *manager, QWidget *parent)
    : QWidget(parent)
    , d(new Internal::LampListWidgetPrivate)
{
    d->manager = manager;
    d->delegate = new Internal::LampListDelegate(this);
    d->delegate->setShowIcon(true);
    d->view = new Internal::LampDataList(this);
    d->view->setObjectName(QStringLiteral("LampListView"));
    d->view->setWindowTitle(tr("Lamps"));
    d->view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    d->view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->view->setFrameShape(QFrame::NoFrame);
    d->view->setUniformItemSizes(true);
    d->view->setSelectionMode(QAbstractItemView::SingleSelection);
    Utils::applySidebarListStyle(d->view);
    d->view->setItemDelegate(d->delegate);
    d->view->setDragEnabled(true);
    d->view->setDragDropMode(QAbstractItemView::DragDrop);
    d->model = new Internal::LampReadingStandardModel(this);
    d->view->setModel(d->model);
    d->layout = new QVBoxLayout(this);
    d->layout->setContentsMargins(0, 0, 0, 0);
    d->layout->addWidget(d->view);
    // Must stay after setModel(): the view gets a new selection model with each model, so a
    // connection made earlier would listen to the wrong object.
    connect(d->view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &LampListWidget::lampsSelectionChanged);
    connect(d->view, &QListView::doubleClicked, this, &LampListWidget::lampItemClicked);
    if (manager) {
        connect(manager, &Application::LampManager::lampAdded, this, &LampListWidget::onLampAdded);
        connect(manager, &Application::LampManager::lampRemoved, this,
                &LampListWidget::onLampRemoved);
        // The slot has two overloads; qOverload<>() picks the one without arguments, and the
        // signal's own arguments are dropped.
        connect(manager, &Application::LampManager::lampOpened, this,
                qOverload<>(&LampListWidget::updateLamps));
        connect(manager, &Application::LampManager::lampClosed, this,
                qOverload<>(&LampListWidget::updateLamps));
    }
    // Lamps that are already known send no lampAdded signal to this new widget, so the first fill
    // is done by hand.
    updateLamps();
}

// Defined here because unique_ptr needs the complete LampListWidgetPrivate to delete it, and the
// header only declares that class.
LampListWidget::~LampListWidget() = default;

QString LampListWidget::lampName(Lamp::LampPtr const &lamp)
{
    if (!lamp)
        return QString();
    QString const model = Internal::lampsTextUpToZero(lamp->model());
    QString const serial = Internal::lampsTextUpToZero(lamp->serialNumber());
    // Model "L7" with serial "0042" gives "L7 - 0042", with an empty serial just "L7". The
    // two-argument arg() fills both places in one pass, so a "%2" inside the model text is not
    // taken for a placeholder.
    return serial.isEmpty() ? model : QStringLiteral("%1 - %2").arg(model, serial);
}

Lamp::LampPtr LampListWidget::selectedLamp() const
{
    QModelIndexList const selected = d->view->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return Lamp::LampPtr();
    return selected.first().data(LampRole).value<Lamp::LampPtr>();
}

// Searches the rows for the same lamp pointer. A null lamp or one without a row leaves the present
// selection as it is; this method can't be used to clear it.
void LampListWidget::setSelectedLamp(Lamp::LampPtr const &lamp)
{
    if (!lamp)
        return;
    for (int row = 0; row < d->model->rowCount(); ++row) {
        QModelIndex const index = d->model->index(row, 0);
        if (index.data(LampRole).value<Lamp::LampPtr>() == lamp) {
            d->view->selectionModel()->setCurrentIndex(
                index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            return;
        }
    }
}

void LampListWidget::updateLamps()
{
    // Has to be read before clear(), because the selection goes with the rows.
    Lamp::LampPtr const selected = selectedLamp();
    d->model->clear();
    if (d->manager)
        updateLamps(d->manager->lamps());
    setSelectedLamp(selected);
    // A model reset drops the current index without sending currentRowChanged. This direct call
    // makes sure that canDelete also goes out when no row could be selected again, for example
    // after the last lamp has gone.
    lampsSelectionChanged(d->view->currentIndex(), QModelIndex());
}

// Appends a row for each non-null lamp and does not clear the model first. Called directly on a
// filled list it would show lamps twice; updateLamps() without arguments does the clearing.
void LampListWidget::updateLamps(QList<Lamp::LampPtr> const &lamps)
{
    for (Lamp::LampPtr const &lamp : lamps) {
        if (!lamp)
            continue;
        // The registry reports only lamps that come open; a row follows its
        // lamp's own connection (its serial number is known once open).
        connect(lamp.data(), &Lamp::ILamp::opened, this, qOverload<>(&LampListWidget::updateLamps),
                Qt::UniqueConnection);
        // Each rebuild passes here again with the same lamps. Without Qt::UniqueConnection the
        // connections would pile up, and after three rebuilds one signal would start three more.
        connect(lamp.data(), &Lamp::ILamp::closed, this, qOverload<>(&LampListWidget::updateLamps),
                Qt::UniqueConnection);
        auto *item = new QStandardItem;
        item->setEditable(false);
        item->setData(QVariant::fromValue(lamp), LampRole);
        item->setData(lampName(lamp), TitleRole);
        // Icon and description are a snapshot of isOpen() taken now; they change only because
        // opened and closed trigger a rebuild that makes a new item.
        item->setData(QIcon(lamp->isOpen() ? QStringLiteral(":/colorimeter/icons/Connected")
                                           : QStringLiteral(":/colorimeter/icons/Disconnected")),
                      IconRole);
        // The description is markup: the lamp's own texts go in escaped.
        QString const provider = lamp->provider().toHtmlEscaped();
        item->setData(lamp->isOpen() ? tr("Connected %1").arg(provider)
                                     : tr("Not connected %1").arg(provider),
                      DescriptionRole);
        item->setData(false, DisabledRole);
        d->model->appendRow(item);
    }
}

void LampListWidget::onLampAdded(Lamp::LampPtr const &)
{
    updateLamps();
}

void LampListWidget::onLampRemoved(Lamp::LampPtr const &)
{
    updateLamps();
}

// Judges the current row, not the selection: an invalid index, as in an empty list, gives
// canDelete(false).
void LampListWidget::lampsSelectionChanged(QModelIndex const &current, QModelIndex const &)
{
    emit canDelete(current.isValid() && !current.data(DisabledRole).toBool());
}

void LampListWidget::lampItemClicked(QModelIndex const &) { }

void LampListWidget::addReading(Meter::IReadingPtr) { }

// Only asks. The answer arrives in removeLamp() through the callback, which carries the result but
// not the lamp.
void LampListWidget::maybeRemoveLamp()
{
    Lamp::LampPtr const lamp = selectedLamp();
    if (!lamp)
        return;
    Utils::showBox(this,
                   Utils::removalQuestion(
                       tr("Remove lamp"),
                       tr("Are you sure you want to remove the lamp %1?").arg(lampName(lamp))),
                   [this](int result) { removeLamp(result); });
}

void LampListWidget::removeLamp(int result)
{
    // Anything but Ok leaves the manager alone. The manager is tested here, not when asking,
    // because it may be destroyed before the answer comes. The row is not taken out here either;
    // it goes with the rebuild that lampRemoved starts.
    if (result != QMessageBox::Ok || !d->manager)
        return;
    // The lamp the question named: the selected row.
    if (Lamp::LampPtr const lamp = selectedLamp())
        d->manager->removeLamp(lamp);
}

} // namespace Calibrator

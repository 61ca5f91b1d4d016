/*
 * Shows one row for each recent meter of the registry and passes the record behind a chosen row to
 * whoever listens. Each row carries its whole MeterInfo under Qt::UserRole, and both choosing and
 * removing read it from there, never from the text. Changes go the long way round: a key press or
 * Clear asks the registry, and its recentMetersChanged signal has updateRecentMeters() rebuild the
 * rows. The tool bar class only frames this list and gives access to it.
 */
#include "recentmeterswidget.h"

#include "ui_recentmeterlistwidget.h"

#include <corvane/devices/metermanager.h>
#include <corvane/shell/iapplication.h>

#include <utils/dialogs/dialogseam.h>

#include <QKeyEvent>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QStyle>
#include <QVBoxLayout>

namespace Sondrel {

// Holds plain pointers and frees none of them: the list is a child of the tool bar, and the
// application and the registry are only borrowed.
class RecentMetersWidgetPrivate
{
public:
    Application::MeterManager *meterManager = nullptr;
    Application::IApplication *application = nullptr;
    QVBoxLayout *layout = nullptr;
    RecentMeterListWidget *list = nullptr;
};

// A null application is allowed: there is then no registry, and the list stays empty. The model is
// a child of this widget and goes with it, while the form is deleted in the destructor.
RecentMeterListWidget::RecentMeterListWidget(Application::IApplication *application,
                                             QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_RecentMeterListWidget)
    , m_meterManager(application ? application->meterManager() : nullptr)
    , m_model(new QStandardItemModel(this))
{
    ui->setupUi(this);
    // The buttons keep a margin from the pop-up's edges, as a dialog's do
    // (Select sat flush against the right edge).
    int const margin = style()->pixelMetric(QStyle::PM_LayoutRightMargin);
    ui->horizontalLayout->setContentsMargins(margin, margin, margin, margin);
    QListView *view = ui->listView;
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setFrameShape(QFrame::NoFrame);
    // Lets the view measure one row for all, which holds as long as the rows are plain texts built
    // alike.
    view->setUniformItemSizes(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setAttribute(Qt::WA_MacShowFocusRect, false);
    view->setFocusPolicy(Qt::WheelFocus);
    view->setAlternatingRowColors(true);
    view->setModel(m_model);

    if (m_meterManager)
        connect(m_meterManager, &Application::MeterManager::recentMetersChanged, this,
                &RecentMeterListWidget::updateRecentMeters);
    connect(view, &QListView::doubleClicked, this, &RecentMeterListWidget::meterListClicked);
    connect(ui->pushButtonSelect, &QPushButton::clicked, this,
            &RecentMeterListWidget::meterInfoSelected);
    connect(ui->pushButtonClear, &QPushButton::clicked, this,
            &RecentMeterListWidget::meterInfoCleared);
    // The signal tells only of later changes, so the first filling is done here.
    updateRecentMeters();
}

RecentMeterListWidget::~RecentMeterListWidget()
{
    delete ui;
}

// With model M1, serial 123 and connection COM3, an unnamed meter reads "M1 - 123 -- COM3". One
// named Lab reads "Lab (M1 - 123)-- COM3", or "Lab (M1) -- COM3" without a serial. The values go
// into one arg() call, so a "%2" inside a name stays as it is and is not taken for a place to
// fill.
QString RecentMeterListWidget::entryText(Application::MeterInfo const &info)
{
    QString const model = QString::fromLatin1(info.model());
    QString const serial = QString::fromLatin1(info.serialNumber());
    if (info.name().isEmpty())
        return QStringLiteral("%1 - %2 -- %3").arg(model, serial, info.connection());
    if (serial.isEmpty())
        return QStringLiteral("%1 (%2) -- %3").arg(info.name(), model, info.connection());
    return QStringLiteral("%1 (%2 - %3)-- %4").arg(info.name(), model, serial, info.connection());
}

void RecentMeterListWidget::updateRecentMeters()
{
    m_model->clear();
    if (m_meterManager) {
        for (Application::MeterInfo const &info : m_meterManager->recentMeters()) {
            auto *item = new QStandardItem(entryText(info));
            item->setCheckable(false);
            item->setEditable(false);
            item->setData(QVariant::fromValue(info), Qt::UserRole);
            m_model->appendRow(item);
        }
    }
    // After each rebuild the first row is current, whichever was before, so that Select and Delete
    // have a row to act on. In an empty list the index is invalid and both leave the registry
    // alone.
    ui->listView->setCurrentIndex(m_model->index(0, 0));
}

void RecentMeterListWidget::meterListClicked(QModelIndex const &index)
{
    if (!index.isValid())
        return;
    QVariant const data = m_model->data(m_model->index(index.row(), index.column()), Qt::UserRole);
    emit meterInfoSelectionChanged(data.value<Application::MeterInfo>());
}

void RecentMeterListWidget::meterInfoSelected()
{
    // Select acts on the current row and shares the double click's path, so both send the same
    // record.
    QModelIndex const current = ui->listView->currentIndex();
    if (current.isValid())
        meterListClicked(current);
}

void RecentMeterListWidget::meterInfoCleared()
{
    // Only Yes clears; every other answer leaves the list as it was.
    if (Utils::ask(this,
                   Utils::question(QMessageBox::Warning, tr("Clear recent meters"),
                                   tr("Do you want to clear all the recent meters?"),
                                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                   QMessageBox::No, QMessageBox::No))
            == QMessageBox::Yes
        && m_meterManager)
        m_meterManager->clearRecentMeters();
}

void RecentMeterListWidget::keyPressEvent(QKeyEvent *event)
{
    QModelIndex const current = ui->listView->currentIndex();
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Minus) && current.isValid()
        && m_meterManager) {
        // Taken as a copy before the removal, because a rebuild set off by it deletes the item
        // that holds the record.
        Application::MeterInfo const info
            = m_model->data(current, Qt::UserRole).value<Application::MeterInfo>();
        m_meterManager->removeFromRecentMeters(info);
        return;
    }
    // Other keys, and Delete or Minus without a current row, take Qt's usual way, so the window
    // around the list can still react to them.
    QWidget::keyPressEvent(event);
}

RecentMetersWidget::RecentMetersWidget(Application::IApplication *application, QWidget *parent)
    : Utils::ToolBarWidget(parent, tr("RECENT METERS"), 24, false)
    , d(new RecentMetersWidgetPrivate)
{
    d->application = application;
    d->meterManager = application ? application->meterManager() : nullptr;
    d->layout = new QVBoxLayout;
    d->layout->setContentsMargins(0, 0, 0, 0);
    d->list = new RecentMeterListWidget(application, this);
    d->layout->addWidget(d->list);
    setWidgetLayout(d->layout);
}

RecentMetersWidget::~RecentMetersWidget()
{
    delete d;
}

// The tool bar has no signal for a choice, so a host connects to the list it gets here. The list
// stays owned by the tool bar.
RecentMeterListWidget *RecentMetersWidget::widget() const
{
    return d->list;
}

} // namespace Sondrel

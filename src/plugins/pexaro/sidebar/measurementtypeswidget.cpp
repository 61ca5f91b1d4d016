/*
 * Shows the slots of a measurement type as list rows and turns row changes, drops and toolbar
 * commands into calls on that type. Commands do not edit the rows: they change the type, and its
 * queued signals come back to refill one row or rebuild the list. The type is held through a
 * QPointer, so it reads as null once destroyed, and the handlers test it before use. Filling a row
 * stores the title, value and icon in item roles, which the delegate later paints without asking
 * the type.
 */
#include "measurementtypeswidget.h"

#include "internal/measurementtypeswidgetprivate.h"
#include "sidebarstyle.h"

#include <colorimeter/ireadings.h>
#include <corvane/devices/metermanager.h>
#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/measurementtypes/measurementtype.h>
#include <corvane/shell/actionmanager.h>
#include <corvane/shell/iapplication.h>
#include <corvane/workspace/iworkspace.h>
#include <corvane/workspace/workspacemanager.h>
#include <numbers/typednumber.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/spectrum.h>
#include <utils/dialogs/dialogseam.h>
#include <utils/widgets/toolbarspacer.h>

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QStandardItem>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace Pexaro {
namespace Internal {

// The pointer to the private object is borrowed. The widget owns both, but its members are
// destroyed before QObject deletes its children, so the model must not use the pointer while being
// destroyed.
MeasurementTypeReadingStandardModel::MeasurementTypeReadingStandardModel(
    MeasurementTypesWidgetPrivate *d, QObject *parent)
    : Application::ReadingStandardModel(parent)
    , d(d)
{ }

// Hands the dropped reading to the type and leaves the row alone; the row is refilled when the
// type emits readingChanged.
void MeasurementTypeReadingStandardModel::updateDropItem(int row, QVariant const &reading)
{
    Meter::IReadingPtr const value = reading.value<Meter::IReadingPtr>();
    // A variant holding something other than a reading converts to a null pointer, so such a drop
    // is ignored.
    if (!value || !d->type)
        return;
    // The type refuses slots it does not have and readings it cannot use.
    d->type->setReading(row, value);
}

MeasurementsListDelegate::MeasurementsListDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{ }

// Paints in two stages: the style draws the background and icon, then the title and the rich-text
// value go on top at fixed offsets, because the style's own item text is a single plain string.
void MeasurementsListDelegate::paint(QPainter *painter, QStyleOptionViewItem const &option,
                                     QModelIndex const &index) const
{
    QStyleOptionViewItem plain(option);
    initStyleOption(&plain, index);
    // Clearing the selected flag keeps the style from painting a selection highlight, and clearing
    // the text leaves the text area free for the drawing below.
    plain.state &= ~QStyle::State_Selected;
    plain.text.clear();
    QStyle *style = plain.widget ? plain.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, plain.widget);

    // The flag only moves the text, to 43 pixels from the left or 6 without an icon; the icon
    // itself is drawn by the style from the item's DecorationRole.
    int const x = showIcon ? 43 : 6;
    QFont bold = option.font;
    bold.setWeight(75);
    QFontMetrics const boldMetrics(bold);
    QFont lighter = option.font;
    // A normal weight of 50 gives 48 here, and the lower bound keeps very thin fonts from going
    // below 0.
    lighter.setWeight(qMax(0, option.font.weight() - 2));
    QFontMetrics const lighterMetrics(lighter);

    painter->save();
    painter->setFont(bold);
    painter->setPen(option.palette.color(QPalette::Text));
    // The y given to drawText is the baseline, so adding the ascent puts the top of the title 2
    // pixels below the top of the row.
    painter->drawText(option.rect.left() + x, option.rect.top() + boldMetrics.ascent() + 2,
                      index.data(SlotTitleRole).toString());
    painter->restore();

    QRect const textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &plain, plain.widget);
    QTextDocument document;
    document.setDefaultFont(lighter);
    document.setDocumentMargin(0);
    document.setHtml(index.data(SlotValueRole).toString().trimmed());
    // With a bold ascent of 12 and a value line height of 16, the document starts 16 pixels below
    // the row's top, while the title's baseline is at 14. The document adds its own ascent below
    // that, so the value lands under the title.
    QPoint const origin(option.rect.left() + x,
                        option.rect.top() + boldMetrics.ascent() + lighterMetrics.height() - 12);
    QRect clip(origin, QPoint(qMax(textRect.right(), option.rect.right()), option.rect.bottom()));
    painter->save();
    painter->translate(origin);
    // The clip was built in the view's coordinates, but the painter has already moved to the
    // origin. Without moving the clip back, the offset would count twice and cut the value away.
    clip.translate(-origin);
    painter->setClipRect(clip);
    QAbstractTextDocumentLayout::PaintContext context;
    // The document layout takes its default text colour from this palette and not from the
    // painter's pen.
    context.palette.setColor(QPalette::Text, Qt::lightGray);
    context.clip = clip;
    document.documentLayout()->draw(painter, context);
    painter->restore();
}

// Two text lines, at least 32 pixels, plus 10: a line spacing of 14 gives 42 and one of 18 gives
// 46. The index is ignored, so rows share one height, as setUniformItemSizes requires.
QSize MeasurementsListDelegate::sizeHint(QStyleOptionViewItem const &option,
                                         QModelIndex const &) const
{
    return QSize(option.rect.width(), qMax(2 * option.fontMetrics.lineSpacing(), 32) + 10);
}

MeasurementTypesWidgetPrivate::MeasurementTypesWidgetPrivate(MeasurementTypesWidget *q,
                                                             Application::IApplication *application)
    : q(q)
    , application(application)
    , measurementManager(application ? application->measurementManager() : nullptr)
    , spectrumIcon(QStringLiteral(":/pexaro/images/bullet_spectrum_22x22.png"))
    , tristimulusIcon(QStringLiteral(":/pexaro/images/bullet_tristimulus_22x22.png"))
    , photopicIcon(QStringLiteral(":/pexaro/images/bullet_photopic_22x22.png"))
{ }

// Needs a current type, which callers check first. All roles are written each time, so a row being
// refilled keeps nothing of its former reading.
void MeasurementTypesWidgetPrivate::setItem(QStandardItem *item, int slot)
{
    Meter::IReadingPtr const reading = type->reading(slot);
    QString value = MeasurementTypesWidget::tr("Empty");
    QIcon icon;
    // Casting a null reading gives null, so an unfilled slot keeps the "Empty" text and no icon. A
    // reading without tristimulus data also shows as "Empty", though it is still stored in the
    // reading role.
    if (auto tristimulusReading = reading.dynamicCast<Colorimeter::ITristimulusReading>()) {
        Spectrane::Tristimulus const t
            = tristimulusReading->tristimulus(Spectrane::ColorMatchingFunctionType(0));
        if (t.isTristimulus()) {
            // The spectrum icon needs an actual spectrum; a spectral reading whose spectrum is
            // null gets the tristimulus icon.
            auto spectral = reading.dynamicCast<Colorimeter::ISpectralReading>();
            icon = spectral && spectral->spectrum() ? spectrumIcon : tristimulusIcon;
            QPointF const xy = t.CIExy();
            value = QStringLiteral("<b>Y:</b> %1 <b>x:</b> %2 <b>y:</b> %3")
                        .arg(t.Y())
                        .arg(Numbers::TypedNumber::numberText(xy.x(), 'f', 4))
                        .arg(Numbers::TypedNumber::numberText(xy.y(), 'f', 4));
        } else {
            icon = photopicIcon;
            value = QStringLiteral("<b>Y: </b>%1").arg(t.Y());
        }
    }
    // Slots count from 0 and titles from 1, so slot 0 is shown as "1." and its name; a type with a
    // fixed set of slots shows the name alone.
    QString const title = type->supportsMultipleMeasurements()
        ? QStringLiteral("%1. %2").arg(slot + 1).arg(type->measurementName(slot))
        : type->measurementName(slot);
    item->setData(QVariant::fromValue(reading), SlotReadingRole);
    item->setData(title, SlotTitleRole);
    item->setData(value, SlotValueRole);
    item->setData(icon, Qt::DecorationRole);
    // Leaves out the editable flag a QStandardItem has by default, so a double-click opens no
    // editor over the row.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled
                   | Qt::ItemIsDropEnabled);
}

} // namespace Internal

using namespace Internal;

// The model, toolbar actions and list must all exist before the type is set, because the refresh
// that follows uses them without checks.
MeasurementTypesWidget::MeasurementTypesWidget(Application::IApplication *application,
                                               QWidget *parent)
    : Utils::ToolBarWidget(parent, tr("MEASUREMENTS"), 24, false)
    , d(new MeasurementTypesWidgetPrivate(this, application))
{
    d->model = new MeasurementTypeReadingStandardModel(d.get(), this);
    d->delegate = new MeasurementsListDelegate(this);

    createToolBar();

    d->list = new MeasurementTypeReadingListWidget(this);
    d->list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    d->list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->list->setFrameShape(QFrame::NoFrame);
    d->list->setUniformItemSizes(true);
    d->list->setSelectionMode(QAbstractItemView::SingleSelection);
    d->list->setDragEnabled(true);
    d->list->setDragDropMode(QAbstractItemView::DragDrop);
    d->list->setItemDelegate(d->delegate);
    applySidebarListStyle(d->list);
    d->list->setModel(d->model);
    d->layout = new QVBoxLayout;
    d->layout->setSpacing(0);
    d->layout->setContentsMargins(0, 0, 0, 0);
    d->layout->addWidget(d->list);
    setWidgetLayout(d->layout);

    // The selection model is created by setModel, so this connection has to come after it, and
    // giving the list another model would need a new connection.
    connect(d->list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &MeasurementTypesWidget::setCurrentIndex);
    if (d->measurementManager) {
        connect(d->measurementManager, &Application::MeasurementManager::measurementTypeChanged,
                this, &MeasurementTypesWidget::setMeasurementType);
        setMeasurementType(d->measurementManager->measurementType());
    }
    // Setting a null type returns early, since null is already the stored value, so the empty
    // state has to be applied here.
    if (!d->type)
        measurementTypeChanged();
    if (application && application->actionManager())
        if (QAction *read = application->actionManager()->action("Varnelle.Meter.Read"))
            connect(read, &QAction::changed, this, &MeasurementTypesWidget::meterReadChanged);
}

void MeasurementTypesWidget::createToolBar()
{
    QString const images = QStringLiteral(":/pexaro/images/");
    d->illuminatedAction = new QAction(QIcon(images + QStringLiteral("illuminated_dark_12x12.png")),
                                       tr("Illuminated"), this);
    d->illuminatedAction->setCheckable(true);
    // Uses triggered and not toggled: setChecked during a refresh emits only toggled, so showing
    // the type's state does not write it back to the type.
    connect(d->illuminatedAction, &QAction::triggered, this,
            &MeasurementTypesWidget::setIlluminated);
    d->increaseAction
        = new QAction(QIcon(images + QStringLiteral("plus_dark_12x12.png")), tr("Increase"), this);
    connect(d->increaseAction, &QAction::triggered, this,
            &MeasurementTypesWidget::increaseMeasurements);
    d->decreaseAction
        = new QAction(QIcon(images + QStringLiteral("minus_dark_12x12.png")), tr("Decrease"), this);
    connect(d->decreaseAction, &QAction::triggered, this,
            &MeasurementTypesWidget::maybeDecreaseMeasurements);
    d->dispatchAction = new QAction(QIcon(images + QStringLiteral("add_to_right_arrow_12x12.png")),
                                    tr("Dispatch measurement"), this);
    connect(d->dispatchAction, &QAction::triggered, this,
            &MeasurementTypesWidget::dispatchMeasurement);
    d->clearAction = new QAction(tr("Clear measurements"), this);
    d->clearAction->setEnabled(false);
    connect(d->clearAction, &QAction::triggered, this, &MeasurementTypesWidget::maybeClearReadings);

    d->optionsButton = new QToolButton(this);
    d->optionsButton->setObjectName(QStringLiteral("measurementOptions"));
    d->optionsButton->setIcon(QIcon(images + QStringLiteral("gear_arrow_18x10.png")));
    d->optionsButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    d->optionsButton->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(d->optionsButton);
    menu->addAction(d->clearAction);
    d->optionsButton->setMenu(menu);
    connect(menu, &QMenu::aboutToShow, this, &MeasurementTypesWidget::aboutToShowOptionsMenu);
    connect(d->optionsButton, &QToolButton::clicked, this, &MeasurementTypesWidget::showOptions);

    addWidget(new Utils::ToolBarSpacer(this));
    addAction(d->illuminatedAction);
    addAction(d->increaseAction);
    addAction(d->decreaseAction);
    addAction(d->dispatchAction);
    addWidget(d->optionsButton);
}

// Defined here, where the private class is complete, because unique_ptr needs the full type to
// delete it.
MeasurementTypesWidget::~MeasurementTypesWidget() = default;

Application::MeasurementType *MeasurementTypesWidget::measurementType() const
{
    return d->type.data();
}

// Moves the panel's connections from the old type to the new one and rebuilds the rows. A call
// already queued by the old type can still arrive afterwards, so the refresh methods read the
// stored type and not the sender.
void MeasurementTypesWidget::setMeasurementType(Application::MeasurementType *type)
{
    // Going on with the same type would rebuild the list for nothing.
    if (type == d->type.data())
        return;
    if (d->type)
        disconnect(d->type.data(), nullptr, this, nullptr);
    d->type = type;
    if (type) {
        // The type may change on the capture activity's thread; queued
        // signals bring the refresh to this thread.
        connect(type, &Application::MeasurementType::changed, this,
                &MeasurementTypesWidget::measurementTypeChanged, Qt::QueuedConnection);
        connect(type, &Application::MeasurementType::indexChanged, this,
                &MeasurementTypesWidget::currentIndexChanged, Qt::QueuedConnection);
        connect(type, &Application::MeasurementType::readingChanged, this,
                &MeasurementTypesWidget::measurementTypeReadingChanged, Qt::QueuedConnection);
    }
    measurementTypeChanged();
}

// Rebuilds the title, rows and actions from the type. Row i always stands for slot i, which the
// index conversions, drops and single-row refreshes rely on, so hidden slots keep their row.
void MeasurementTypesWidget::measurementTypeChanged()
{
    d->model->clear();
    Application::MeasurementType *type = d->type.data();
    if (!type) {
        setTitle(tr("MEASUREMENTS"));
        d->illuminatedAction->setVisible(false);
        d->increaseAction->setVisible(false);
        d->decreaseAction->setVisible(false);
        d->dispatchAction->setEnabled(false);
        return;
    }
    int const count = type->measurementCount();
    // A type with exactly one slot hides the whole panel; any other count shows it.
    setVisible(count != 1);
    // The action's text may carry a mnemonic marker.
    setTitle(type->name().remove(QLatin1Char('&')).toUpper());
    for (int i = 0; i < count; ++i) {
        auto *item = new QStandardItem;
        d->setItem(item, i);
        d->model->appendRow(item);
        // The row must already be in the model, since the view hides it by its index.
        d->list->setRowHidden(i, !type->isVisible(i));
    }
    d->list->setCurrentIndex(d->model->index(type->currentIndex(), 0));
    // With limits of 1 and 5, a count of 5 turns Increase off and leaves Decrease on. Other types
    // skip this, as both actions are hidden for them below.
    if (type->supportsMultipleMeasurements()) {
        d->increaseAction->setEnabled(count < type->maximumMeasurementCount());
        d->decreaseAction->setEnabled(count > type->minimumMeasurementCount());
    }
    if (type->supportsIllumination())
        d->illuminatedAction->setChecked(type->isIlluminated());
    d->illuminatedAction->setVisible(type->supportsIllumination());
    d->increaseAction->setVisible(type->supportsMultipleMeasurements());
    d->decreaseAction->setVisible(type->supportsMultipleMeasurements());
    d->dispatchAction->setEnabled(type->containsMeasurement());
}

void MeasurementTypesWidget::measurementTypeReadingChanged(int slot)
{
    if (!d->type)
        return;
    // A queued slot number may lie outside the present rows, for example after a switch to a type
    // with fewer slots; item() then returns null and no row is touched.
    if (QStandardItem *item = d->model->item(slot, 0))
        d->setItem(item, slot);
    d->dispatchAction->setEnabled(d->type->containsMeasurement());
}

void MeasurementTypesWidget::currentIndexChanged()
{
    if (d->type)
        d->list->setCurrentIndex(d->model->index(d->type->currentIndex(), 0));
}

// Passes a row change in the list on to the type. The comparison ends the loop: selecting the
// type's current row from code comes back here with an equal index and changes nothing.
void MeasurementTypesWidget::setCurrentIndex(QModelIndex const &index)
{
    if (d->type && index.isValid() && index.row() != d->type->currentIndex())
        d->type->setCurrentIndex(index.row());
}

// The maximum is not checked here; the action is disabled once a refresh finds the count at the
// limit.
void MeasurementTypesWidget::increaseMeasurements()
{
    if (d->type)
        d->type->setMeasurementCount(d->type->measurementCount() + 1);
}

// Removes the last slot, at once if it is empty and only after a question if it holds a reading.
void MeasurementTypesWidget::maybeDecreaseMeasurements()
{
    if (!d->type)
        return;
    // This is both the last slot's index and the count left without it: with 3 slots, slot 2 is
    // tested and 2 becomes the new count.
    int const last = d->type->measurementCount() - 1;
    if (!d->type->reading(last)) {
        d->type->setMeasurementCount(last);
        return;
    }
    Utils::showBox(this,
                   Utils::removalQuestion(tr("Remove measurement"),
                                          tr("Are you sure you want to reduce the number of "
                                             "measurements?")),
                   [this](int result) { decreaseReadings(result); });
}

// The type and its count are read when the answer arrives, not when the question was asked; any
// answer but Ok leaves the slots as they are.
void MeasurementTypesWidget::decreaseReadings(int result)
{
    if (d->type && result == QMessageBox::Ok)
        d->type->setMeasurementCount(d->type->measurementCount() - 1);
}

// Builds a measurement from the slots and adds it to the active workspace. The slots are not
// cleared here, so they stay available after the dispatch.
void MeasurementTypesWidget::dispatchMeasurement()
{
    if (!d->type || !d->application)
        return;
    Application::IMeasurementPtr const measurement = d->type->createMeasurement();
    Application::WorkspaceManager *workspaces = d->application->workspaceManager();
    Application::IWorkspace *workspace = workspaces ? workspaces->activeWorkspace() : nullptr;
    if (!workspace || !measurement)
        return;
    // The manager comes from the workspace's own application, which need not be the panel's. If
    // there is none, the naming step is skipped and the measurement is still added.
    Application::IApplication *owner = workspace->application();
    if (owner && owner->measurementManager())
        owner->measurementManager()->christenMeasurement(*measurement, QString());
    workspace->addMeasurement(measurement);
}

void MeasurementTypesWidget::maybeClearReadings()
{
    if (!d->type || !d->type->hasReadings())
        return;
    Utils::showBox(
        this,
        Utils::removalQuestion(tr("Clear measurement"),
                               tr("Are you sure you want to clear all the measurements?")),
        [this](int result) { clearReadings(result); });
}

// Going back to slot 0 makes the next round of captures start at the first slot.
void MeasurementTypesWidget::clearReadings(int result)
{
    if (!d->type || result != QMessageBox::Ok)
        return;
    d->type->clearReadings();
    d->type->setCurrentIndex(0);
}

// The clear action's state is worked out only as the menu opens, so reading changes need not
// update it.
void MeasurementTypesWidget::aboutToShowOptionsMenu()
{
    d->clearAction->setEnabled(d->type && d->type->hasReadings());
}

void MeasurementTypesWidget::setIlluminated(bool illuminated)
{
    if (d->type)
        d->type->setIlluminated(illuminated);
}

// Finds the action through sender(), so it works only when called by a signal; a direct call finds
// no sender and returns.
void MeasurementTypesWidget::meterReadChanged()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action || !d->application || !d->application->meterManager())
        return;
    // The panel follows the read action only while a meter is open. With none open it keeps its
    // present state, so a disabled read action does not lock the slots.
    if (!d->application->meterManager()->openMeters().isEmpty())
        setEnabled(action->isEnabled());
}

void MeasurementTypesWidget::showOptions() { }

} // namespace Pexaro

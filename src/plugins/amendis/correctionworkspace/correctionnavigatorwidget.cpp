/*
 * Builds a tree of the corrections an archive holds and turns the current row into a correction
 * type and an element position. A rebuild reads the archive and its configuration into item roles,
 * then makes the first row current. That change passes through the view's selection model to
 * correctionSelected(), which stores type and position before it emits correctionTypeChanged().
 * The signal carries only the type, so a receiver asks elementIndex() for the position.
 */
#include "correctionnavigatorwidget.h"

#include "../internal/navigatorview.h"
#include "../metatypes.h"
#include "../opticalelementtype.h"

#include <colorimeter/icolorimeterarchive.h>
#include <colorimeter/icolorimeterconfiguration.h>

#include <QStandardItemModel>
#include <QTreeView>

namespace Amendis {

namespace Internal {

class CorrectionNavigatorWidgetPrivate
{
public:
    QStandardItemModel *model = nullptr;
    QTreeView *view = nullptr;
    QSharedPointer<Colorimeter::IColorimeterArchive> archive;
    CorrectionType correctionType = UndefinedCorrection;
    int elementIndex = 0;
};

namespace {

// Makes a top-level row. A row that is not selectable heads a group: it loses its item flags, so a
// click cannot select it, but keeps the type its child rows are checked against.
QStandardItem *categoryItem(QString const &text, CorrectionType type, bool selectable)
{
    auto *item = new QStandardItem(text);
    item->setData(QVariant::fromValue(NoOpticalElement), ElementTypeRole);
    item->setData(QVariant::fromValue(type), CorrectionTypeRole);
    if (!selectable)
        item->setFlags(Qt::NoItemFlags);
    return item;
}

// The index is the element's position in the configuration's list; correctionSelected() hands it
// on as elementIndex().
QStandardItem *elementItem(QString const &text, CorrectionType type, OpticalElementType kind,
                           int index)
{
    auto *item = new QStandardItem(text);
    item->setData(QVariant::fromValue(kind), ElementTypeRole);
    item->setData(QVariant::fromValue(type), CorrectionTypeRole);
    item->setData(index, ElementIndexRole);
    return item;
}

// The correction type a row carries; 0 when it has none.
CorrectionType typeOf(QModelIndex const &index)
{
    QVariant const value = index.data(CorrectionTypeRole);
    bool converted = false;
    // The conversion fails both for a row without the role and for an invalid index, so both count
    // as UndefinedCorrection.
    int const type = value.toInt(&converted);
    return converted ? CorrectionType(type) : UndefinedCorrection;
}

} // namespace

} // namespace Internal

CorrectionNavigatorWidget::CorrectionNavigatorWidget(QWidget *parent)
    : Utils::ToolBarWidget(parent, tr("CORRECTION"), 24, false)
    , d(new Internal::CorrectionNavigatorWidgetPrivate)
{
    registerMetaTypes();
    d->model = new QStandardItemModel(this);
    d->view = Internal::installNavigatorView(this, d->model, tr("Meters"));
    // Setting another model on the view would replace its selection model and leave this
    // connection behind, so loadModel() refills the same model.
    connect(d->view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &CorrectionNavigatorWidget::correctionSelected);
    loadModel();
}

CorrectionNavigatorWidget::~CorrectionNavigatorWidget() = default;

QSharedPointer<Colorimeter::IColorimeterArchive> CorrectionNavigatorWidget::archive() const
{
    return d->archive;
}

void CorrectionNavigatorWidget::setArchive(QSharedPointer<Colorimeter::IColorimeterArchive> archive)
{
    d->archive = archive;
    loadModel();
}

void CorrectionNavigatorWidget::loadModel()
{
    // The reset drops the current index without a signal. Making the first row current at the end
    // is therefore a change again and is announced even if the new tree looks the same.
    d->model->clear();
    auto const configuration = d->archive
        ? d->archive->configuration()
        : QSharedPointer<Colorimeter::IColorimeterConfiguration>();
    if (configuration) {
        // The order of these blocks decides which row comes first, and so which correction is
        // selected after a load.
        if (d->archive->systemCorrection())
            d->model->appendRow(Internal::categoryItem(tr("System"), SystemCorrection, true));
        // Needs both a stored correction and meter type 102; other meter types get no such row.
        if (d->archive->wavelengthCorrection(0) && configuration->meterType() == 102)
            d->model->appendRow(
                Internal::categoryItem(tr("Wavelength"), WavelengthCorrection, true));
        if (d->archive->chromaticityCorrection())
            d->model->appendRow(
                Internal::categoryItem(tr("Chromaticity"), ChromaticityCorrection, true));
        if (configuration->accessoryCount() >= 1) {
            QStandardItem *group
                = Internal::categoryItem(tr("Accessories"), AccessoryCorrection, false);
            d->model->appendRow(group);
            auto const accessories = configuration->accessories();
            for (int i = 0; i < accessories.size(); ++i) {
                // A null entry still gets a row, without a name and with photometric type -1, so
                // that row i stays element i.
                auto const &accessory = accessories.at(i);
                QStandardItem *row
                    = Internal::elementItem(accessory ? accessory->name() : QString(),
                                            AccessoryCorrection, AccessoryElement, i);
                row->setData(accessory ? int(accessory->photometricType()) : -1,
                             PhotometricTypeRole);
                group->appendRow(row);
            }
        }
        if (configuration->apertureCount() >= 1) {
            QStandardItem *group
                = Internal::categoryItem(tr("Apertures"), ApertureCorrection, false);
            d->model->appendRow(group);
            auto const apertures = configuration->apertures();
            for (int i = 0; i < apertures.size(); ++i) {
                auto const &aperture = apertures.at(i);
                group->appendRow(Internal::elementItem(aperture ? aperture->name() : QString(),
                                                       ApertureCorrection, ApertureElement, i));
            }
        }
    }
    for (int row = 0; row < d->model->rowCount(); ++row)
        d->view->expand(d->model->index(row, 0));
    // In an empty tree this index is invalid, like the current one after the reset, so nothing is
    // emitted and the last type and position remain.
    d->view->selectionModel()->setCurrentIndex(
        d->model->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Current);
}

CorrectionType CorrectionNavigatorWidget::correctionType() const
{
    return d->correctionType;
}

int CorrectionNavigatorWidget::elementIndex() const
{
    return d->elementIndex;
}

QStandardItemModel *CorrectionNavigatorWidget::model() const
{
    return d->model;
}

QTreeView *CorrectionNavigatorWidget::view() const
{
    return d->view;
}

void CorrectionNavigatorWidget::correctionSelected(QModelIndex const &index, QModelIndex const &)
{
    d->elementIndex = -1;
    d->correctionType = Internal::typeOf(index);
    // An element counts only under a group of its own type. The second aperture has parent type 4
    // and index 1, so it gives type 4 and position 1. A group heading has no valid parent: its
    // type is stored with position -1 and no signal follows.
    if (isIndexedCorrection(d->correctionType)) {
        QModelIndex const parent = index.parent();
        if (!parent.isValid() || Internal::typeOf(parent) != d->correctionType)
            return;
        bool converted = false;
        int const element = index.data(ElementIndexRole).toInt(&converted);
        d->elementIndex = converted ? element : 0;
    }
    // Sent even if the type is the same as before: going from accessory 0 to accessory 2 repeats
    // AccessoryCorrection, and the receiver then fetches the new position.
    emit correctionTypeChanged(d->correctionType);
}

} // namespace Amendis

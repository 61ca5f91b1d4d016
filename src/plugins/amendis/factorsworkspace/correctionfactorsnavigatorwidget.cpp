/*
 * Shows correction-factor sets as rows of a tree and turns the choice of a row into a set type.
 * Both loadFactors overloads hand their sets to list, which rebuilds the rows, loads the sets that
 * are new or unedited and makes the first row current. A change of the current row runs
 * correctionSelected, which stores the type and emits correctionTypeChanged, so listing already
 * announces a type when there is a row. The rows carry the type but not the set, so a receiver has
 * to find the set itself.
 */
#include "correctionfactorsnavigatorwidget.h"

#include "../internal/navigatorview.h"
#include "../opticalelementtype.h"

#include <colorimeter/icalibrationprocess.h>
#include <colorimeter/icolorimeter.h>
#include <colorimeter/icolorimeterarchive.h>
#include <meter/imetercorrectionfactors.h>

#include <QStandardItemModel>
#include <QTreeView>
#include <QWeakPointer>

#include <algorithm>

namespace Amendis {

namespace Internal {

class CorrectionFactorsNavigatorWidgetPrivate
{
public:
    QStandardItemModel *model = nullptr;
    QTreeView *view = nullptr;
    // Only the loadFactors without a meter lists from it, so the rows can show a meter's sets
    // while an archive is held.
    QSharedPointer<Colorimeter::IColorimeterArchive> archive;
    // Stays -1 until correctionSelected first runs; from then on it holds the type of the current
    // row, or 0 for an index that carries none.
    int correctionType = -1;
    int elementIndex = 0;
    // The sets listed before, as long as they live: a set that comes again
    // with edits keeps them.
    QList<QWeakPointer<Meter::IMeterCorrectionFactors>> listed;

    // Forgets the sets that are gone: a weak reference would keep a gone
    // set's memory until the next listing.
    void forgetGoneSets()
    {
        listed.erase(std::remove_if(listed.begin(), listed.end(),
                                    [](QWeakPointer<Meter::IMeterCorrectionFactors> const &known) {
                                        return known.isNull();
                                    }),
                     listed.end());
    }

    bool wasListed(QSharedPointer<Meter::IMeterCorrectionFactors> const &set) const
    {
        for (QWeakPointer<Meter::IMeterCorrectionFactors> const &known : listed) {
            // Compares objects, not types or contents. The weak reference matters: a gone set
            // yields null here, so a new set placed at the same address is not taken for the old
            // one. Null itself cannot match, because list skips null sets before asking.
            if (known.toStrongRef() == set)
                return true;
        }
        return false;
    }
};

} // namespace Internal

CorrectionFactorsNavigatorWidget::CorrectionFactorsNavigatorWidget(QWidget *parent)
    : Utils::ToolBarWidget(parent, tr("CORRECTION"), 24, false)
    , d(new Internal::CorrectionFactorsNavigatorWidgetPrivate)
{
    registerMetaTypes();
    d->model = new QStandardItemModel(this);
    d->view = Internal::installNavigatorView(this, d->model, tr("Meters"));
    // The connection hangs on the view's present selection model, which Qt replaces when the view
    // is given another model. The listing therefore empties d->model and keeps the object.
    connect(d->view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &CorrectionFactorsNavigatorWidget::correctionSelected);
}

CorrectionFactorsNavigatorWidget::~CorrectionFactorsNavigatorWidget() = default;

// registerFactor takes the empty name as "no row", so a further set type appears in the list only
// once it has a case here.
QString CorrectionFactorsNavigatorWidget::displayName(int type)
{
    switch (type) {
    case Colorimeter::PhotometricCorrectionFactors:
        return tr("Photometric");
    case Colorimeter::ChromaticityCorrectionFactors:
        return tr("Chromaticity");
    case Colorimeter::RangeCorrectionFactors:
        return tr("Range");
    case Colorimeter::DarkCorrectionFactors:
        return tr("Dark Offsets");
    case Colorimeter::ExposureLinearityCorrectionFactors:
        return tr("Exposure Linearity");
    case Colorimeter::TemperatureLinearityCorrectionFactors:
        return tr("Temperature Linearity");
    default:
        return QString();
    }
}

QSharedPointer<Colorimeter::IColorimeterArchive> CorrectionFactorsNavigatorWidget::archive() const
{
    return d->archive;
}

void CorrectionFactorsNavigatorWidget::setArchive(
    QSharedPointer<Colorimeter::IColorimeterArchive> archive)
{
    // Setting the same archive again still lists anew, which reloads those of its sets that hold
    // no edits.
    d->archive = archive;
    loadFactors();
}

int CorrectionFactorsNavigatorWidget::correctionType() const
{
    return d->correctionType;
}

int CorrectionFactorsNavigatorWidget::elementIndex() const
{
    return d->elementIndex;
}

QStandardItemModel *CorrectionFactorsNavigatorWidget::model() const
{
    return d->model;
}

QTreeView *CorrectionFactorsNavigatorWidget::view() const
{
    return d->view;
}

void CorrectionFactorsNavigatorWidget::loadFactors(QSharedPointer<Meter::IMeter> meter)
{
    QList<QSharedPointer<Meter::IMeterCorrectionFactors>> sets;
    // dynamic_cast passes null on, so no meter, a meter that is no colorimeter and a colorimeter
    // without a bundle all end with an empty list, which removes the rows.
    auto *colorimeter = dynamic_cast<Colorimeter::IColorimeter *>(meter.data());
    if (auto *bundle = dynamic_cast<Colorimeter::IColorimeterCalibrationBundle *>(colorimeter))
        sets = bundle->correctionFactorsList();
    list(sets);
}

void CorrectionFactorsNavigatorWidget::loadFactors()
{
    list(d->archive ? d->archive->correctionFactorsList()
                    : QList<QSharedPointer<Meter::IMeterCorrectionFactors>>());
}

void CorrectionFactorsNavigatorWidget::clearFactors()
{
    // Only the rows go. The reset also drops the current index without a signal, so correctionType
    // keeps its last value and the held archive stays.
    d->model->clear();
}

void CorrectionFactorsNavigatorWidget::list(
    QList<QSharedPointer<Meter::IMeterCorrectionFactors>> const &sets)
{
    d->model->clear();
    d->forgetGoneSets();
    for (auto const &set : sets) {
        if (!set)
            continue;
        // A set met for the first time is loaded whatever isModified says. A known set with edits
        // matches neither branch and gets its row with the edits intact.
        if (!d->wasListed(set)) {
            d->listed.append(set);
            set->load();
        } else if (!set->isModified()) {
            set->load();
        }
        registerFactor(set);
    }
    for (int row = 0; row < d->model->rowCount(); ++row)
        d->view->expand(d->model->index(row, 0));
    // Clearing the model left no current index, so choosing row 0 counts as a change and is
    // announced even if row 0 was current before. With no rows the index is invalid, equals the
    // current one, and nothing is emitted.
    d->view->selectionModel()->setCurrentIndex(
        d->model->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Current);
}

void CorrectionFactorsNavigatorWidget::registerFactor(
    QSharedPointer<Meter::IMeterCorrectionFactors> factors)
{
    if (!factors)
        return;
    QString const name = displayName(factors->type());
    if (name.isEmpty())
        return;
    auto *item = new QStandardItem(name);
    item->setData(QVariant::fromValue(Colorimeter::CorrectionFactorsType(factors->type())),
                  CorrectionTypeRole);
    item->setData(QVariant::fromValue(AccessoryElement), ElementTypeRole);
    d->model->appendRow(item);
}

void CorrectionFactorsNavigatorWidget::correctionSelected(QModelIndex const &current,
                                                          QModelIndex const &)
{
    d->elementIndex = -1;
    bool converted = false;
    // The role holds an enum value, which QVariant converts to int. An invalid index has no data,
    // so the conversion fails and type 0 is announced.
    int const type = current.data(CorrectionTypeRole).toInt(&converted);
    d->correctionType = converted ? type : 0;
    // Emitted after the fields are set, so a slot that asks correctionType() gets the new type.
    emit correctionTypeChanged(Colorimeter::CorrectionFactorsType(d->correctionType));
}

} // namespace Amendis

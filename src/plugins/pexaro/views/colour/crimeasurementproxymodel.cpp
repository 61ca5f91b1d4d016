/*
 * Presents a tree of measurements as a table of colour rendering indices, one column per index and
 * the average in the last. An index leads through its internal pointer to a measurement node, the
 * node to its measurement, and the measurement computes the indices against the reference held
 * here. Cells, tints and headers are produced on request from that chain, and no result is kept in
 * the model. Row structure and change signals come from the identity proxy base, while the column
 * count is fixed here. The source model must therefore store measurement nodes in its indexes.
 */
#include "crimeasurementproxymodel.h"

#include <colorimeter/ireadings.h>
#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurement.h>
#include <corvane/model/measurementcolormap.h>
#include <spectrane/indices/cri.h>
#include <spectrane/spectra/spectrum.h>

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QStyle>

namespace PEXARO_VIEWS_NAMESPACE {

namespace {

// Columns 0 to 13 are single indices and column 14 is the average. The literal 14 in indexTitle()
// has to move with this number.
int const indexColumns = 15;

// Sections count from 0 and titles from 1, so section 0 gives 1 as the subscript and section 13
// gives 14. The result is markup, so whatever paints the header has to render rich text.
QString indexTitle(int section)
{
    if (section == 14)
        return QStringLiteral("R<sub>a</sub>");
    return QStringLiteral("R<sub>%1</sub>").arg(section + 1);
}

} // namespace

CRIMeasurementProxyModel::CRIMeasurementProxyModel(QObject *parent)
    : QIdentityProxyModel(parent)
{ }

CRIMeasurementProxyModel::~CRIMeasurementProxyModel() = default;

// The map is not taken over, so it has to stay alive while it is set here. Null is accepted and
// leaves the row headers without icons.
void CRIMeasurementProxyModel::setColorMap(Application::MeasurementColorMap const *map)
{
    m_colorMap = map;
}

QSharedPointer<Spectrane::Spectrum> CRIMeasurementProxyModel::reference() const
{
    return m_reference;
}

void CRIMeasurementProxyModel::setReference(QSharedPointer<Spectrane::Spectrum> reference)
{
    // This compares pointers, not spectra: handing in the same object again after changing its
    // contents causes no reset.
    if (reference == m_reference)
        return;
    // Every value and tint depends on the reference, so the whole model is reset. Attached views
    // lose their selection and current index as a result.
    beginResetModel();
    m_reference = reference;
    endResetModel();
}

QSharedPointer<Spectrane::Spectrum>
CRIMeasurementProxyModel::spectrum(QSharedPointer<Application::Measurement> m) const
{
    if (!m)
        return {};
    Meter::IReadingPtr const reading = m->reading();
    // A missing reading and a reading of a non-spectral kind both end as null here, since a
    // dynamic_cast of null yields null. The local shared pointer keeps the reading alive while the
    // cast pointer is used.
    auto const *spectral = dynamic_cast<Colorimeter::ISpectralReading *>(reading.data());
    if (!spectral)
        return {};
    return spectral->spectrum();
}

QSharedPointer<Application::Measurement>
CRIMeasurementProxyModel::measurementAt(QModelIndex const &index) const
{
    if (!index.isValid() || !index.internalPointer())
        return {};
    // The cast is unchecked: it relies on the source putting a MeasurementNode in each index,
    // which the identity proxy passes on unchanged.
    auto *node = static_cast<Application::MeasurementNode *>(index.internalPointer());
    // An object of another type gives null, which callers treat as a row without a measurement.
    return qSharedPointerObjectCast<Application::Measurement>(node->measurement());
}

int CRIMeasurementProxyModel::rowCount(QModelIndex const &parent) const
{
    // Only the first column has children, as item views expect.
    if (parent.column() > 0)
        return 0;
    return QIdentityProxyModel::rowCount(parent);
}

// Answered through rowCount() so that both agree that columns after the first have no children.
bool CRIMeasurementProxyModel::hasChildren(QModelIndex const &parent) const
{
    return rowCount(parent) > 0;
}

int CRIMeasurementProxyModel::columnCount(QModelIndex const &) const
{
    return indexColumns;
}

QVariant CRIMeasurementProxyModel::data(QModelIndex const &index, int role) const
{
    QSharedPointer<Application::Measurement> const m = measurementAt(index);
    if (!m)
        return QVariant();
    int const column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
    case Qt::UserRole: {
        // Measurements without a usable spectrum show empty cells, and the index computation is
        // not started for them.
        QSharedPointer<Spectrane::Spectrum> const s = spectrum(m);
        if (!s || !s->isValid())
            return QVariant();
        Spectrane::CRI const cri
            = m->cri(m_reference, Spectrane::CRI::defaultReferenceColorTemperature());
        if (!cri.isValid())
            return QVariant();
        double value = 0.0;
        // Both limits guard the element access. With a result of length 8, columns 0 to 7 show
        // single indices, 8 to 13 stay empty and 14 falls through to the average. The average is
        // reached only while column 14 fails this first test.
        if (column < cri.length() && column < Spectrane::CRI::maximumIndices())
            value = cri[column];
        else if (column == indexColumns - 1)
            value = cri.average();
        else
            return QVariant();
        // UserRole carries the unrounded number; the other three roles give text without decimals,
        // so 97.6 reads as 98.
        if (role == Qt::UserRole)
            return value;
        return QString::number(value, 'f', 0);
    }
    case Qt::UserRole + 1:
        return m->markForExport();
    case Qt::BackgroundRole: {
        Spectrane::CRI const cri
            = m->cri(m_reference, Spectrane::CRI::defaultReferenceColorTemperature());
        // Without a valid result the entire row gets the half-transparent disabled window colour,
        // whatever the column.
        if (!cri.isValid()) {
            QColor grey = QApplication::style()
                              ->standardPalette()
                              .brush(QPalette::Disabled, QPalette::Window)
                              .color();
            grey.setAlpha(128);
            return grey;
        }
        // The columns below averageIndices() get a pale green and the average column a stronger
        // one; the columns between keep the view's own background.
        if (column < Spectrane::CRI::averageIndices())
            return QColor(239, 255, 239, 128);
        if (column == indexColumns - 1)
            return QColor(207, 255, 207, 128);
        return QVariant();
    }
    default:
        return QVariant();
    }
}

QVariant CRIMeasurementProxyModel::headerData(int section, Qt::Orientation orientation,
                                              int role) const
{
    // Horizontal requests end in this block, so roles other than alignment and title get nothing
    // and do not reach the base.
    if (orientation == Qt::Horizontal) {
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignHCenter | Qt::AlignVCenter);
        if (role == Qt::DisplayRole && section >= 0 && section < indexColumns)
            return indexTitle(section);
        return QVariant();
    }
    // The section is taken as a top-level row. Where no measurement is found the label falls back
    // to a number counted from 1, so section 2 reads #3.
    QSharedPointer<Application::Measurement> const m = measurementAt(index(section, 0));
    if (role == Qt::DisplayRole)
        return m ? QVariant(m->name()) : QVariant(QStringLiteral("#%1").arg(section + 1));
    if (role == Qt::DecorationRole && m && m_colorMap)
        return m_colorMap->pixmap(m->color().rgb(), Application::MeasurementColorMap::SquareIcon);
    return QVariant();
}

void CRIMeasurementProxyModel::setSourceModel(QAbstractItemModel *model)
{
    // This has to come before the base call, after which sourceModel() no longer returns the old
    // model. It drops all connections from that model to this one, so setting the same model twice
    // does not double them.
    if (QAbstractItemModel *previous = sourceModel())
        disconnect(previous, nullptr, this, nullptr);
    QIdentityProxyModel::setSourceModel(model);
    if (!model)
        return;
    // Connected after the base has made its own connections, so these slots run once the base has
    // handled the same signal.
    connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this,
            &CRIMeasurementProxyModel::sourceRowsAboutToBeInserted);
    connect(model, &QAbstractItemModel::rowsInserted, this,
            &CRIMeasurementProxyModel::sourceRowsInserted);
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            &CRIMeasurementProxyModel::sourceRowsAboutToBeRemoved);
    connect(model, &QAbstractItemModel::rowsRemoved, this,
            &CRIMeasurementProxyModel::sourceRowsRemoved);
    connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this,
            &CRIMeasurementProxyModel::sourceRowsAboutToBeMoved);
    connect(model, &QAbstractItemModel::rowsMoved, this,
            &CRIMeasurementProxyModel::sourceRowsMoved);
    connect(model, &QAbstractItemModel::columnsAboutToBeInserted, this,
            &CRIMeasurementProxyModel::sourceColumnsAboutToBeInserted);
    connect(model, &QAbstractItemModel::columnsInserted, this,
            &CRIMeasurementProxyModel::sourceColumnsInserted);
    connect(model, &QAbstractItemModel::columnsAboutToBeRemoved, this,
            &CRIMeasurementProxyModel::sourceColumnsAboutToBeRemoved);
    connect(model, &QAbstractItemModel::columnsRemoved, this,
            &CRIMeasurementProxyModel::sourceColumnsRemoved);
    connect(model, &QAbstractItemModel::columnsAboutToBeMoved, this,
            &CRIMeasurementProxyModel::sourceColumnsAboutToBeMoved);
    connect(model, &QAbstractItemModel::columnsMoved, this,
            &CRIMeasurementProxyModel::sourceColumnsMoved);
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this,
            &CRIMeasurementProxyModel::sourceModelAboutToBeReset);
    connect(model, &QAbstractItemModel::modelReset, this,
            &CRIMeasurementProxyModel::sourceModelReset);
    connect(model, &QAbstractItemModel::dataChanged, this,
            &CRIMeasurementProxyModel::sourceDataChanged);
    connect(model, &QAbstractItemModel::headerDataChanged, this,
            &CRIMeasurementProxyModel::sourceHeaderDataChanged);
    connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this,
            &CRIMeasurementProxyModel::sourceLayoutAboutToBeChanged);
    connect(model, &QAbstractItemModel::layoutChanged, this,
            &CRIMeasurementProxyModel::sourceLayoutChanged);
}

// The base forwards every change; these only mark the connection.
void CRIMeasurementProxyModel::sourceRowsAboutToBeInserted(QModelIndex const &, int, int) { }
void CRIMeasurementProxyModel::sourceRowsInserted(QModelIndex const &, int, int) { }
void CRIMeasurementProxyModel::sourceRowsAboutToBeRemoved(QModelIndex const &, int, int) { }
void CRIMeasurementProxyModel::sourceRowsRemoved(QModelIndex const &, int, int) { }
void CRIMeasurementProxyModel::sourceRowsAboutToBeMoved(QModelIndex const &, int, int,
                                                        QModelIndex const &, int)
{ }
void CRIMeasurementProxyModel::sourceRowsMoved(QModelIndex const &, int, int, QModelIndex const &,
                                               int)
{ }
void CRIMeasurementProxyModel::sourceColumnsAboutToBeInserted(QModelIndex const &, int, int) { }
void CRIMeasurementProxyModel::sourceColumnsInserted(QModelIndex const &, int, int) { }
void CRIMeasurementProxyModel::sourceColumnsAboutToBeRemoved(QModelIndex const &, int, int) { }
void CRIMeasurementProxyModel::sourceColumnsRemoved(QModelIndex const &, int, int) { }
void CRIMeasurementProxyModel::sourceColumnsAboutToBeMoved(QModelIndex const &, int, int,
                                                           QModelIndex const &, int)
{ }
void CRIMeasurementProxyModel::sourceColumnsMoved(QModelIndex const &, int, int,
                                                  QModelIndex const &, int)
{ }
void CRIMeasurementProxyModel::sourceModelAboutToBeReset() { }
void CRIMeasurementProxyModel::sourceModelReset() { }
void CRIMeasurementProxyModel::sourceDataChanged(QModelIndex const &, QModelIndex const &) { }
void CRIMeasurementProxyModel::sourceHeaderDataChanged(Qt::Orientation, int, int) { }
void CRIMeasurementProxyModel::sourceLayoutAboutToBeChanged() { }
void CRIMeasurementProxyModel::sourceLayoutChanged() { }

} // namespace PEXARO_VIEWS_NAMESPACE

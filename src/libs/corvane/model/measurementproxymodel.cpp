/*
 * Shows the measurements of the hierarchical source model as rows of cells, with one column for
 * each data field in the list. An index leads to the source's node, the node to its measurement,
 * and the column's field turns that into a bare value or formatted text. Without a
 * HierarchicalMeasurementsModel as direct source, data() gives nothing and row headers fall back
 * to numbers. A new field list changes the columns and so resets the model, while
 * invalidateField() announces new contents in one column.
 */
#include "measurementproxymodel.h"

#include "hierarchicalmeasurementsmodel.h"
#include "measurement.h"
#include "measurementcolormap.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QPixmap>
#include <QStyle>

namespace Application {
namespace Internal {

class MeasurementProxyModelPrivate
{
public:
    QList<MeasurementDataFieldPtr> fields;
    // Borrowed and not deleted here, so it must outlive its use by the model. While it is null,
    // the first column has no icons.
    MeasurementColorMap const *colorMap = nullptr;
};

} // namespace Internal

namespace {

QColor measurementProxyModelDisabledWindowColor()
{
    QPalette palette;
    // Only a QApplication has a widget style to ask for its standard palette; under any other
    // application object the default palette stands.
    if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance()))
        palette = application->style()->standardPalette();
    QColor color = palette.color(QPalette::Disabled, QPalette::Window);
    color.setAlpha(128);
    return color;
}

QString const measurementProxyModelColorMatchingFunctionIcon
    = QStringLiteral(":/application/images/cmf_8x8.png");

// The cast is unchecked, so both callers first make sure that the source is a
// HierarchicalMeasurementsModel; another model's index could carry a pointer of another kind, or
// none. An invalid index gives null.
MeasurementNode *nodeOf(QModelIndex const &index)
{
    // Identity proxy indexes carry the source model's node.
    return index.isValid() ? static_cast<MeasurementNode *>(index.internalPointer()) : nullptr;
}

} // namespace

MeasurementProxyModel::MeasurementProxyModel(QObject *parent)
    : QIdentityProxyModel(parent)
    , d(new Internal::MeasurementProxyModelPrivate)
{ }

// Defined here, where MeasurementProxyModelPrivate is complete: the unique_ptr could not delete
// the type the header only declares.
MeasurementProxyModel::~MeasurementProxyModel() = default;

int MeasurementProxyModel::columnCount(QModelIndex const &) const
{
    return d->fields.size();
}

QVariant MeasurementProxyModel::data(QModelIndex const &index, int role) const
{
    MeasurementNode *node
        = qobject_cast<HierarchicalMeasurementsModel *>(sourceModel()) ? nodeOf(index) : nullptr;
    if (!node)
        return QVariant();
    IMeasurementPtr const measurement = node->measurement();
    auto *plain = qobject_cast<Measurement *>(measurement.data());
    MeasurementDataFieldPtr const field = index.column() < d->fields.size()
        ? d->fields.at(index.column())
        : MeasurementDataFieldPtr();

    switch (role) {
    case Qt::FontRole: {
        QFont font;
        // Needs only the node's type, so a row whose measurement is no plain Measurement gets a
        // font too, though the other roles leave it empty.
        if (node->type() != StandardMeasurementTypeId)
            font.setWeight(QFont::Bold);
        return font;
    }
    case Qt::DecorationRole:
        if (index.column() != 0 || !plain || !d->colorMap)
            return QVariant();
        return d->colorMap->pixmap(plain->color().rgb(),
                                   plain->hasVoiceMemo() ? MeasurementColorMap::AudioIcon
                                                         : MeasurementColorMap::SquareIcon);
    case Qt::ToolTipRole:
        if (index.column() == 0) {
            MeasurementDataFieldPtr const first = d->fields.value(0);
            if (!plain || !first)
                return QVariant();
            QString const text = first->data(measurement, true).toString();
            if (plain->description().isEmpty())
                return QStringLiteral("<b>%1</b>").arg(text);
            // The two-argument arg() fills both places in one pass, so a %2 within the field's
            // text is not taken for the description's place.
            return QStringLiteral("<b>%1</b><hr size=1><i>%2</i>").arg(text, plain->description());
        }
        return plain && field ? shownFieldText(*field, field->data(measurement, true)) : QVariant();
    case Qt::DisplayRole:
    case Qt::EditRole:
        return plain && field ? shownFieldText(*field, field->data(measurement, true)) : QVariant();
    case Qt::BackgroundRole:
        if (!plain || !field)
            return QVariant();
        return field->data(measurement, true).isNull()
            ? QVariant(measurementProxyModelDisabledWindowColor())
            : QVariant();
    case Qt::UserRole:
        return plain && field ? field->data(measurement, false) : QVariant();
    case WrittenTextRole:
        return plain && field ? field->data(measurement, true) : QVariant();
    default:
        return QVariant();
    }
}

QVariant MeasurementProxyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= d->fields.size() || !d->fields.at(section))
            return QVariant();
        MeasurementDataFieldPtr const &field = d->fields.at(section);
        switch (role) {
        case Qt::DisplayRole:
            return field->headerText();
        case Qt::DecorationRole:
            if (field->supportsColorMatchingFunction() && field->colorMatchingFunction())
                return QPixmap(measurementProxyModelColorMatchingFunctionIcon);
            return QVariant();
        case Qt::ToolTipRole:
            return field->tooltipText();
        case Qt::TextAlignmentRole:
            return int(Qt::AlignHCenter | Qt::AlignVCenter);
        default:
            return QVariant();
        }
    }

    MeasurementNode *node = qobject_cast<HierarchicalMeasurementsModel *>(sourceModel())
        ? nodeOf(index(section, 0))
        : nullptr;
    auto *plain = node ? qobject_cast<Measurement *>(node->measurement().data()) : nullptr;
    switch (role) {
    case Qt::DisplayRole:
        // Sections count from 0 and the fallback from 1, so section 0 reads #1.
        return plain ? plain->name() : QStringLiteral("#%1").arg(section + 1);
    case Qt::ToolTipRole:
        if (!plain)
            return QVariant();
        if (plain->description().isEmpty())
            return QStringLiteral("<b>%1</b>").arg(plain->name());
        return QStringLiteral("<b>%1</b><hr size=1><i>%2</i>")
            .arg(plain->name(), plain->description());
    default:
        return QVariant();
    }
}

QList<MeasurementDataFieldPtr> MeasurementProxyModel::fields() const
{
    return d->fields;
}

void MeasurementProxyModel::setFields(QList<QSharedPointer<MeasurementDataField>> fields)
{
    // columnCount() follows the list at once, so the swap must stand between begin and end, or
    // views would hold indexes for columns that are gone.
    beginResetModel();
    if (!fields.isSharedWith(d->fields))
        d->fields = fields;
    endResetModel();
}

MeasurementColorMap const *MeasurementProxyModel::colorMap() const
{
    return d->colorMap;
}

void MeasurementProxyModel::setColorMap(MeasurementColorMap const *colorMap)
{
    d->colorMap = colorMap;
}

void MeasurementProxyModel::invalidateField(int column)
{
    if (column < 0 || column >= columnCount())
        return;
    int const rows = rowCount();
    // Without the check, an empty model would be asked for row -1. The empty role list tells views
    // that any role may have changed.
    if (rows > 0)
        emit dataChanged(index(0, column), index(rows - 1, column), QVector<int>());
}

} // namespace Application

/*
 * Feeds item views with the data fields of measurements, evaluated over one spectral range that
 * holds for the entire list. data() takes the measurement from the node behind the index and the
 * field from the column, then asks that field for formatted text or for the raw value with the
 * current range. As any cell may depend on the range, setting a different one resets the model,
 * and attached views query everything again.
 */
#include "spectralmeasurementproxymodel.h"

#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurement.h>
#include <corvane/model/measurementcolormap.h>

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QPixmap>
#include <QStyle>

namespace PEXARO_VIEWS_NAMESPACE {

SpectralMeasurementProxyModel::SpectralMeasurementProxyModel(QObject *parent)
    : Application::MeasurementProxyModel(parent)
{ }

SpectralMeasurementProxyModel::~SpectralMeasurementProxyModel() = default;

void SpectralMeasurementProxyModel::setSpectralRange(Spectrane::SpectralRange const &range)
{
    // An equal range must not get through: a reset costs the views their selection and current
    // row.
    if (!(range != m_range))
        return;
    beginResetModel();
    m_range = range;
    endResetModel();
}

QVariant SpectralMeasurementProxyModel::data(QModelIndex const &index, int role) const
{
    // The internal pointer is cast to a node without a type check, so the index has to come from
    // this model's own tree.
    if (!index.isValid() || !index.internalPointer())
        return QVariant();
    auto *node = static_cast<Application::MeasurementNode *>(index.internalPointer());
    Application::IMeasurementPtr const measurement = node->measurement();
    auto *m = qobject_cast<Application::Measurement *>(measurement.data());
    QList<Application::MeasurementDataFieldPtr> const fieldList = fields();
    // value() gives a null field for a column past the end of the list; the roles below test for
    // it.
    Application::MeasurementDataFieldPtr const field = fieldList.value(index.column());

    switch (role) {
    case Qt::ToolTipRole:
        if (index.column() == 0) {
            if (!m || fieldList.isEmpty() || !fieldList.first())
                return QVariant();
            QString const text = fieldList.first()->data(measurement, m_range, true).toString();
            return m->description().isEmpty()
                ? QStringLiteral("<b>%1</b>").arg(text)
                : QStringLiteral("<b>%1</b><hr size=1><i>%2</i>").arg(text, m->description());
        }
        Q_FALLTHROUGH();
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m && field
            ? Application::shownFieldText(*field, field->data(measurement, m_range, true))
            : QVariant();
    case Qt::UserRole:
        return m && field ? field->data(measurement, m_range, false) : QVariant();
    case Qt::DecorationRole:
        if (index.column() == 0 && m && colorMap())
            return colorMap()->pixmap(m->color().rgb(),
                                      m->hasVoiceMemo()
                                          ? Application::MeasurementColorMap::AudioIcon
                                          : Application::MeasurementColorMap::SquareIcon);
        return QVariant();
    case Qt::FontRole: {
        QFont font;
        if (node->type() != 0)
            font.setWeight(75);
        return font;
    }
    case Qt::BackgroundRole:
        // A cell whose field has no value for this range is tinted with the disabled window colour
        // at about half opacity (alpha 128 of 255).
        if (m && field && field->data(measurement, m_range, true).isNull()) {
            QColor color = QApplication::style()->standardPalette().color(QPalette::Disabled,
                                                                          QPalette::Window);
            color.setAlpha(128);
            return color;
        }
        return QVariant();
    default:
        return QVariant();
    }
}

} // namespace PEXARO_VIEWS_NAMESPACE

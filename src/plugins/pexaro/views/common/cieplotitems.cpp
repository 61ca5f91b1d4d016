/*
 * Turns measurements into chromaticity points and paints the picture and shapes around them on a
 * Qwt plot. A measurement handed to the series data gets its position through rowChromaticity
 * once, and sample then only looks it up. The image and shape items keep plot coordinates and map
 * them at draw time. Their setters report a change to the plot, while the series data announces
 * nothing, so its caller has to ask for the redraw.
 */
#include "cieplotitems.h"

#include <colorimeter/ireadings.h>
#include <colorimeter/readings.h>
#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurement.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/spectrum.h>

#include <qwt_curve_fitter.h>
#include <qwt_painter.h>
#include <qwt_scale_map.h>

#include <QPainter>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

// Stands for "no chromaticity"; it lies outside the unit square that the series reports as its
// bounds.
QPointF const CIEPoint::NULLCIEPoint(-1.0, -1.0);

QPointF chromaticity(int space, Spectrane::Tristimulus const &value)
{
    switch (space) {
    case 1:
        return value.CIEuv();
    case 2:
        return value.CIEupvp();
    default:
        return value.CIExy();
    }
}

int observerOf(int space)
{
    return space == 3 ? 1 : 0;
}

// Both outputs are written only on success, so after false they hold what the caller put there. A
// spectral reading is computed from its spectrum even if it also offers tristimulus values,
// because that cast is tried first.
bool rowChromaticity(Application::IMeasurementPtr const &measurement, int space, QPointF *point,
                     QColor *color)
{
    auto const *m = qobject_cast<Application::Measurement *>(measurement.data());
    if (!m)
        return false;
    Meter::IReadingPtr const reading = m->reading();
    auto const type = Spectrane::ColorMatchingFunctionType(observerOf(space));
    Spectrane::Tristimulus value;
    if (auto const *spectral = dynamic_cast<Colorimeter::SpectralReading *>(reading.data())) {
        // What the reading's tristimulus gives, without the copy it would
        // keep of it: the chart keeps the point, and a long session keeps
        // every measurement.
        if (QSharedPointer<Spectrane::Spectrum> const spectrum = spectral->spectrum())
            value = spectrum->tristimulus(type);
    } else if (auto const *tristimulusReading
               = dynamic_cast<Colorimeter::ITristimulusReading *>(reading.data())) {
        value = tristimulusReading->tristimulus(type);
    } else {
        return false;
    }
    if (value.isEmpty() || !value.isTristimulus())
        return false;
    *point = chromaticity(space, value);
    if (color)
        *color = m->color();
    return true;
}

// The cast is unchecked: the index must come straight from the model whose internal pointers are
// measurement nodes, so a proxy's index has to be mapped to its source first.
Application::IMeasurementPtr rowMeasurement(QModelIndex const &index)
{
    if (!index.isValid() || !index.internalPointer())
        return {};
    auto *node = static_cast<Application::MeasurementNode *>(index.internalPointer());
    return node->measurement();
}

CIEImageItem::CIEImageItem()
    : QwtPlotItem(QwtText())
{ }

void CIEImageItem::setPixmap(QPixmap const &pixmap)
{
    // A loader still pending would replace this picture at the next pixmap() call.
    m_load = nullptr;
    m_pixmap = pixmap;
    itemChanged();
}

void CIEImageItem::setPixmapSource(std::function<QPixmap()> load)
{
    m_load = std::move(load);
    m_pixmap = QPixmap();
    itemChanged();
}

QPixmap const &CIEImageItem::pixmap() const
{
    if (m_load) {
        m_pixmap = m_load();
        // Dropping the loader makes it run once, even if it returned a null picture, and frees
        // whatever it captured.
        m_load = nullptr;
    }
    return m_pixmap;
}

void CIEImageItem::draw(QPainter *painter, QwtScaleMap const &xMap, QwtScaleMap const &yMap,
                        QRectF const &) const
{
    // This call also runs a pending loader, which is why m_pixmap can be read directly below.
    if (pixmap().isNull())
        return;
    QRectF const rect = QwtScaleMap::transform(xMap, yMap, QRectF(0, 0, 1, 1)).normalized();
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    QwtPainter::drawPixmap(painter, rect, m_pixmap);
    painter->restore();
}

CIEShapeItem::CIEShapeItem()
    : QwtPlotItem(QwtText())
    , m_boundingRect(QwtPlotItem::boundingRect())
{
    // The item takes part in autoscaling, but Qwt's default bounding rectangle is invalid, so an
    // item without a path does not affect the axes.
    setItemAttribute(QwtPlotItem::AutoScale, true);
    setItemAttribute(QwtPlotItem::Legend, false);
    setZ(8.0);
}

void CIEShapeItem::setPath(QPainterPath const &path)
{
    if (path == m_path)
        return;
    m_path = path;
    m_boundingRect = path.isEmpty() ? QwtPlotItem::boundingRect() : path.boundingRect();
    itemChanged();
}

void CIEShapeItem::setPolygon(QPolygonF const &polygon)
{
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    setPath(path);
}

void CIEShapeItem::setPen(QPen const &pen)
{
    if (pen == m_pen)
        return;
    m_pen = pen;
    itemChanged();
}

void CIEShapeItem::setBrush(QBrush const &brush)
{
    if (brush == m_brush)
        return;
    m_brush = brush;
    itemChanged();
}

void CIEShapeItem::setRenderTolerance(double tolerance)
{
    // Zero turns weeding off, and negative values count as zero. The tolerance is in paint device
    // units, since draw weeds points that are already mapped.
    tolerance = qMax(0.0, tolerance);
    if (tolerance == m_renderTolerance)
        return;
    m_renderTolerance = tolerance;
    itemChanged();
}

void CIEShapeItem::draw(QPainter *painter, QwtScaleMap const &xMap, QwtScaleMap const &yMap,
                        QRectF const &canvasRect) const
{
    if (m_path.isEmpty())
        return;
    if (m_pen.style() == Qt::NoPen && m_brush.style() == Qt::NoBrush)
        return;
    // The canvas goes back to plot coordinates to be compared with the cached bounds, so a shape
    // out of view costs no mapping of its points.
    QRectF const cRect = QwtScaleMap::invTransform(xMap, yMap, canvasRect.toRect()).normalized();
    if (!m_boundingRect.intersects(cRect) && !cRect.contains(m_boundingRect))
        return;
    bool const align = QwtPainter::roundingAlignment(painter);
    QPainterPath mapped;
    QPolygonF subPath;
    // Each subpath is weeded and added by itself, so separate lines are never joined. Two points
    // or fewer leave nothing to weed.
    auto const flush = [&] {
        if (subPath.isEmpty())
            return;
        if (m_renderTolerance > 0.0 && subPath.size() > 2) {
            QwtWeedingCurveFitter fitter(m_renderTolerance);
            subPath = fitter.fitCurve(subPath);
        }
        mapped.addPolygon(subPath);
        subPath.clear();
    };
    for (int i = 0; i < m_path.elementCount(); ++i) {
        QPainterPath::Element const element = m_path.elementAt(i);
        QPointF point(xMap.transform(element.x), yMap.transform(element.y));
        // Rounding comes before weeding, so the points that remain lie on whole pixels: (10.4,
        // 20.6) becomes (10, 21).
        if (align)
            point = QPointF(qRound(point.x()), qRound(point.y()));
        if (element.type == QPainterPath::MoveToElement)
            flush();
        subPath << point;
    }
    // No move follows the last subpath, so it has to be added here.
    flush();
    painter->setPen(m_pen);
    painter->setBrush(m_brush);
    painter->drawPath(mapped);
}

QPointF CIESeriesData::sample(size_t i) const
{
    return i < size_t(m_positions.size()) ? m_positions.at(int(i)) : CIEPoint::NULLCIEPoint;
}

QPointF CIESeriesData::position(CIEPoint const &point) const
{
    QPointF chromaticity;
    return rowChromaticity(point.measurement, m_space, &chromaticity) ? chromaticity
                                                                      : CIEPoint::NULLCIEPoint;
}

void CIESeriesData::setSpace(int space)
{
    // Has to be set before the loop, because position() reads it. The loop runs even for an
    // unchanged space and so picks up the current readings.
    m_space = space;
    for (int i = 0; i < m_rows.size(); ++i)
        m_positions[i] = position(m_points.value(m_rows.at(i)));
}

bool CIESeriesData::insert(Application::IMeasurementPtr const &measurement)
{
    if (!measurement)
        return true;
    Application::IMeasurement const *key = measurement.data();
    CIEPoint const point { measurement };
    // The hash answers for new measurements, and the linear search runs only for listed ones.
    // Inserting the second of three again gives 1: its position is replaced in place and the
    // result is false.
    int const at = m_points.contains(key) ? m_rows.indexOf(key) : -1;
    if (at < 0) {
        m_rows.append(key);
        // A row without a chromaticity still gets an entry, the null point, so that both vectors
        // keep the same indexes.
        m_positions.append(position(point));
    } else {
        m_positions[at] = position(point);
    }
    m_points.insert(key, point);
    return at < 0;
}

void CIESeriesData::remove(Application::IMeasurement const *measurement)
{
    if (!m_points.remove(measurement))
        return;
    // The hash may have held the last reference, so from here on the pointer is only compared and
    // must not be dereferenced.
    int const at = m_rows.indexOf(measurement);
    if (at >= 0) {
        m_rows.remove(at);
        m_positions.remove(at);
    }
}

void CIESeriesData::clear()
{
    m_rows.clear();
    m_points.clear();
    m_positions.clear();
}

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE

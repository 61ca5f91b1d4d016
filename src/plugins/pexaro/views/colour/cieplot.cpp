/*
 * Draws a chromaticity chart: a colour background, the spectral and Planckian loci, labels, a
 * gamut triangle and points for the tristimulus measurements of a model. The constructor's build()
 * makes the lasting plot items once, and buildSpace() fills in what depends on the colour space,
 * again whenever the space is set. Points live in seriesData, which pointsCurve draws. reload()
 * reads the whole model, while newly inserted rows wait in pendingRows for one queued flush.
 * Selection and setTristimulus() share a single marker, and a dragged colour profile is previewed
 * in its own outline until it is dropped.
 */
#include "cieplot.h"

#include "canvaslabelmarker.h"

#include "../viewbinding.h"

#include "../common/appendingscattercurve.h"
#include "../common/chartmodelsignals.h"
#include "../common/cieplotitems.h"
#include "../common/layeredplot.h"
#include "../common/pendingrows.h"
#include "../common/plottracker.h"

#include <pexaro/colorprofiledrop.h>

#include <colorimeter/ireadings.h>
#include <corvane/model/measurement.h>
#include <spectrane/colorimetry/cie.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/colourspaces/colorprofile.h>

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_marker.h>
#include <qwt_plot_renderer.h>
#include <qwt_plot_rescaler.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>
#include <qwt_symbol.h>
#include <qwt_text_label.h>

#include <QAbstractItemModel>
#include <QDragEnterEvent>
#include <QFontMetrics>
#include <QImage>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QPointer>
#include <QVBoxLayout>
#include <QtMath>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

// Holds the chart's state and plain pointers to its plot items. The items are attached to the
// plot, which deletes them with itself, so nothing here may delete one without detaching it, as
// the destructor of a Qwt item does.
class CIEPlotPrivate
{
public:
    // Kept as it was given, so that CIESpace() returns what was set. Code that switches on it or
    // indexes a table puts it through normalized() first.
    int space = 0;
    Spectrane::ColorProfile colorProfile;
    // Turns null by itself when the model is destroyed, which is why the slots below test it
    // before use.
    QPointer<QAbstractItemModel> model;
    QPointer<QItemSelectionModel> selectionModel;
    LayeredPlot *plot = nullptr;
    QwtPlotGrid *grid = nullptr;
    CIEShapeItem *locusItem = nullptr;
    CIEShapeItem *planckianLocusItem = nullptr;
    CIEShapeItem *gamutItem = nullptr;
    CIEShapeItem *dragGamutItem = nullptr;
    QwtPlotRescaler *rescaler = nullptr;
    PlotTracker *tracker = nullptr;
    AppendingScatterCurve *pointsCurve = nullptr;
    // Belongs to the marker it is set on. The pointer is kept so that the colour can be changed in
    // place.
    QwtSymbol *tristimulusSymbol = nullptr;
    QwtSymbol *whitePointSymbol = nullptr;
    CIEImageItem *imageItem = nullptr;
    CIEShapeItem *wavelengthTicksItem = nullptr;
    CIESeriesData *seriesData = nullptr;
    QwtPlotMarker *tristimulusMarker = nullptr;
    QwtPlotMarker *whitePointMarker = nullptr;
    // The closed outline as drawn, its last point repeating its first.
    QPolygonF locus;
    QPolygonF planckianLocus;
    QPen locusPen = QPen(QColor(Qt::darkGray));
    QPen planckianLocusPen = QPen(QColor(Qt::darkGray));
    QPen gamutPen = QPen(QColor(Qt::darkGray));
    bool whitePointVisible = false;
    bool showSelectedPoint = false;

    // Rows inserted and not yet given points.
    PendingRows pendingRows;
    // True from the first insertion after a flush until the next flush starts, so a burst of
    // insertions queues a single one.
    bool flushQueued = false;

    // The label markers of the current space.
    QList<QwtPlotMarker *> labelMarkers() const
    {
        QList<QwtPlotMarker *> markers;
        for (QwtPlotItem *item : plot->itemList(QwtPlotItem::Rtti_PlotMarker)) {
            auto *marker = static_cast<QwtPlotMarker *>(item);
            // Labels are told apart by exclusion. Another kind of marker attached to the plot
            // would count as a label too, and buildSpace() would delete it, unless it is excluded
            // here as well.
            if (marker != tristimulusMarker && marker != whitePointMarker)
                markers << marker;
        }
        return markers;
    }
};

namespace {

// The colour background of a space, none for space 3. The pictures are large
// (2560x2560) and slow to decode, so each is decoded once per process and
// shared by every chart and space switch; the pixmap made from it shares its
// pixels. Charts are widgets, so this only runs on the GUI thread.
QPixmap background(int space)
{
    // In the order of the space numbers, which index both this table and the decoded pictures.
    static char const *const images[]
        = { PEXARO_VIEWS_RESOURCE_PREFIX "images/cie1931_2560x2560.png",
            PEXARO_VIEWS_RESOURCE_PREFIX "images/cie1960_2560x2560.png",
            PEXARO_VIEWS_RESOURCE_PREFIX "images/cie1976_2560x2560.png" };
    static QImage decoded[3];
    if (space < 0 || space > 2)
        return QPixmap();
    if (decoded[space].isNull())
        decoded[space] = QPixmap(QString::fromLatin1(images[space])).toImage();
    return QPixmap::fromImage(decoded[space]);
}

QString const plotTitles[]
    = { QStringLiteral("CIE 1931 XYZ (xy)"), QStringLiteral("CIE 1960 UCS (uv)"),
        QStringLiteral("CIE 1976 (u'v')"), QString() };

// Brings a number outside 1 to 3 to 0, so 7 and -1 both become 0 and the result can index tables
// of four entries.
int normalized(int space)
{
    return (space >= 1 && space <= 3) ? space : 0;
}

// Space 3 takes the default branch: it is also an xy chart, and its difference lies in the colour
// matching data the caller passes in.
QPointF xyzChromaticity(int space, double X, double Y, double Z)
{
    switch (normalized(space)) {
    case 1:
        return Spectrane::CIE::XYZ_to_uv(X, Y, Z);
    case 2:
        return Spectrane::CIE::XYZ_to_upvp(X, Y, Z);
    default:
        return Spectrane::CIE::XYZ_to_xy(X, Y, Z);
    }
}

QPointF planckian(int space, double T)
{
    switch (normalized(space)) {
    case 1:
        return Spectrane::CIE::CCT_to_uv(T);
    case 2:
        return Spectrane::CIE::CCT_to_upvp(T);
    default:
        return Spectrane::CIE::CCT_to_xy(T);
    }
}

// A zero vector gives a zero vector back, not a division by zero.
QPointF unit(QPointF const &v)
{
    double const length = qSqrt(v.x() * v.x() + v.y() * v.y());
    return length > 0.0 ? v / length : QPointF();
}

// qFuzzyCompare is relative and does not work against zero. Adding 1 moves coordinates that lie
// near 0 to 1 into the range 1 to 2, where it amounts to an absolute tolerance of about 1e-12.
bool fuzzyEqual(QPointF const &a, QPointF const &b)
{
    return qFuzzyCompare(a.x() + 1.0, b.x() + 1.0) && qFuzzyCompare(a.y() + 1.0, b.y() + 1.0);
}

// Makes a new symbol for each call because the curve or marker it is set on takes ownership. Two
// of them sharing one symbol would delete it twice.
QwtSymbol *crossSymbol(QPen const &pen)
{
    return new QwtSymbol(QwtSymbol::XCross, QBrush(QColor(128, 128, 128)), pen, QSize(6, 6));
}

QPen markerPen(QColor const &color)
{
    return QPen(QBrush(color), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

} // namespace
} // namespace Internal

using namespace Internal;

CIEPlot::CIEPlot(QWidget *parent)
    : CIEPlot(Spectrane::CIExy2Degree, parent)
{ }

CIEPlot::CIEPlot(Spectrane::CIESpace space, QWidget *parent)
    : QWidget(parent)
    , d(new CIEPlotPrivate)
{
    // Set before build(), which reads it through buildSpace().
    d->space = int(space);
    build();
}

CIEPlot::~CIEPlot() = default;

// Runs once, from the constructor. The space itself is filled in at the end, by buildSpace().
void CIEPlot::build()
{
    setAcceptDrops(true);
    d->plot = new LayeredPlot;
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    policy.setWidthForHeight(true);
    d->plot->canvas()->setSizePolicy(policy);
    if (auto *canvas = qobject_cast<QwtPlotCanvas *>(d->plot->canvas()))
        canvas->setFrameStyle(0);

    d->grid = new QwtPlotGrid;
    d->grid->setPen(
        QPen(QBrush(QColor(200, 200, 255, 125)), 1.0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    d->grid->attach(d->plot);
    d->imageItem = new CIEImageItem;
    d->imageItem->setRenderHint(QwtPlotItem::RenderAntialiased, true);
    d->imageItem->attach(d->plot);
    auto const shape = [this](QPen const &pen) {
        auto *item = new CIEShapeItem;
        item->setRenderHint(QwtPlotItem::RenderAntialiased, true);
        item->setPen(pen);
        item->attach(d->plot);
        return item;
    };
    d->locusItem = shape(d->locusPen);
    d->planckianLocusItem = shape(d->planckianLocusPen);
    d->gamutItem = shape(d->gamutPen);
    d->gamutItem->hide();
    // Separate from the gamut of the set profile, so that a drag that leaves the chart only has to
    // hide this one and the other needs no redrawing.
    d->dragGamutItem
        = shape(QPen(QBrush(Qt::black), 1.0, Qt::DashDotLine, Qt::SquareCap, Qt::BevelJoin));
    d->dragGamutItem->hide();
    d->wavelengthTicksItem = new CIEShapeItem;
    d->wavelengthTicksItem->setPen(QPen(QColor(Qt::darkGray)));
    d->wavelengthTicksItem->attach(d->plot);

    // The curve takes ownership in setData. The pointer is kept because points are inserted and
    // removed through it directly.
    d->seriesData = new CIESeriesData;
    d->pointsCurve = new AppendingScatterCurve;
    d->pointsCurve->setRenderHint(QwtPlotItem::RenderAntialiased, true);
    d->pointsCurve->setSymbol(crossSymbol(QPen(QColor(0, 0, 0))));
    d->pointsCurve->attach(d->plot);
    d->pointsCurve->setData(d->seriesData);
    // The background, loci, grid and points are kept between paints; the
    // labels and markers above them are drawn on every paint.
    d->plot->setLayerTop(d->pointsCurve);

    // Reserves the width of "0.0000" for the tick labels, so that shorter ones such as "0.1" do
    // not narrow the axis and shift the canvas.
    QwtScaleWidget *left = d->plot->axisWidget(QwtPlot::yLeft);
    left->scaleDraw()->setMinimumExtent(
        QFontMetrics(left->font()).horizontalAdvance(QStringLiteral("0.0000")));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(d->plot);

    d->tracker = new PlotTracker(d->plot->canvas());
    // Keeps one unit of x as long on screen as one unit of y when the chart is resized, since a
    // stretched chart would distort distances. The ranges it has to fit come from
    // showSpaceScales().
    d->rescaler
        = new QwtPlotRescaler(d->plot->canvas(), QwtPlot::xBottom, QwtPlotRescaler::Expanding);
    d->rescaler->setAspectRatio(1.0);
    d->rescaler->setRescalePolicy(QwtPlotRescaler::Fitting);
    d->rescaler->setEnabled(true);

    d->tristimulusSymbol = crossSymbol(markerPen(QColor(0, 0, 0)));
    d->tristimulusMarker = new QwtPlotMarker(QStringLiteral("Tristimulus Marker"));
    d->tristimulusMarker->setLineStyle(QwtPlotMarker::NoLine);
    d->tristimulusMarker->setSymbol(d->tristimulusSymbol);
    d->tristimulusMarker->hide();
    d->tristimulusMarker->attach(d->plot);
    d->whitePointSymbol = crossSymbol(markerPen(QColor(0, 0, 0)));
    d->whitePointMarker = new QwtPlotMarker(QStringLiteral("WhitePoint Marker"));
    d->whitePointMarker->setLineStyle(QwtPlotMarker::NoLine);
    d->whitePointMarker->setSymbol(d->whitePointSymbol);
    d->whitePointMarker->hide();
    d->whitePointMarker->setValue(0.0, 0.0);
    d->whitePointMarker->attach(d->plot);

    // Has to come last: it uses the rescaler and the items made above, and labelMarkers() needs
    // both marker pointers set to tell those two from the labels.
    buildSpace();
}

// Redoes what depends on the colour space. It tells seriesData the new space but does not read the
// model, so setCIESpace() follows it with reload().
void CIEPlot::buildSpace()
{
    int const space = normalized(d->space);
    d->seriesData->setSpace(d->space);
    showSpaceScales(space);
    // Has to run before the calls below, which attach the new space's labels. Deleting a marker
    // detaches it from the plot, and the loop is not upset by that because it walks a separate
    // list.
    for (QwtPlotMarker *marker : d->labelMarkers())
        delete marker;
    d->wavelengthTicksItem->setPath(buildSpectralLocus(space));
    buildPlanckianLocus(space);
    // The item gets a function instead of a picture. It captures the number by value because it
    // outlives this call.
    d->imageItem->setPixmapSource([space] { return background(space); });
    addWhitePoints(space);
    // The triangle's corners are coordinates of the space, so the same profile has to be placed
    // anew. This also replots.
    drawGamut(d->colorProfile, false);
}

void CIEPlot::showSpaceScales(int space)
{
    struct Scale
    {
        double x0, x1, y0, y1;
    };
    Scale const scale = space == 1 ? Scale { -0.05, 0.7, 0.0, 0.4 }
        : space == 2               ? Scale { -0.05, 0.7, 0.0, 0.7 }
                                   : Scale { -0.05, 0.8, -0.05, 0.85 };
    // The axes get these ranges at once, and the rescaler gets the same ones as hints below.
    // Without the hints it would go on fitting the ranges of the former space.
    d->plot->setAxisScale(QwtPlot::xBottom, scale.x0, scale.x1, 0.1);
    d->plot->setAxisScale(QwtPlot::yLeft, scale.y0, scale.y1, 0.1);
    d->rescaler->setIntervalHint(QwtPlot::xBottom, QwtInterval(scale.x0, scale.x1));
    d->rescaler->setIntervalHint(QwtPlot::yLeft, QwtInterval(scale.y0, scale.y1));
    // The size of the range in chart units, for example 0.85 by 0.9 for the xy charts and 0.75 by
    // 0.4 for space 1.
    d->plot->setEqualUnits(QSizeF(scale.x1 - scale.x0, scale.y1 - scale.y0));
    // Comes after both hints, so that it works from a matching pair.
    d->rescaler->rescale();

    // This title is composed here because of its degree sign, U+00B0, which takes the place of %1.
    QString const title = space == 3
        ? QStringLiteral("CIE 1964 XYZ (xy) - 10%1 Observer").arg(QChar(0xB0))
        : plotTitles[space];
    d->plot->setTitle(title);
    static char const *const xTitles[] = { "x", "u", "u'", "x10" };
    static char const *const yTitles[] = { "y", "v", "v'", "y10" };
    d->plot->setAxisTitle(QwtPlot::xBottom, QString::fromLatin1(xTitles[space]));
    d->plot->setAxisTitle(QwtPlot::yLeft, QString::fromLatin1(yTitles[space]));
}

// Fills d->locus, sets it on locusItem and attaches the wavelength labels. The ticks are handed
// back for the caller to put on their own item, so that they can be hidden together with the
// labels.
QPainterPath CIEPlot::buildSpectralLocus(int space)
{
    auto const observer = Spectrane::ColorMatchingFunctionType(observerOf(space));
    QVector<double> const xBar = Spectrane::CIE::CIEXData(observer);
    QVector<double> const yBar = Spectrane::CIE::CIEYData(observer);
    QVector<double> const zBar = Spectrane::CIE::CIEZData(observer);

    // 360 to 780 nm, with its ticks and labels.
    QPainterPath ticks;
    ticks.setFillRule(Qt::WindingFill);
    d->locus.clear();
    // Entry j of the tables is taken as 360 + j nm, so 421 entries reach 780 nm. A shorter table
    // ends the locus earlier and is not read past its end.
    int const count = qMin(421, qMin(xBar.size(), qMin(yBar.size(), zBar.size())));
    for (int j = 0; j < count; ++j) {
        int const w = 360 + j;
        QPointF const p = xyzChromaticity(space, xBar[j], yBar[j], zBar[j]);
        d->locus << p;
        // Ticks stand at 380, at 700 and at every 5 nm from 460 to 640. The test for j below keeps
        // at(j - 1) from reaching before the first point.
        bool const ticked = w == 380 || w == 700 || (w >= 460 && w <= 640 && w % 5 == 0);
        if (ticked && j > 0) {
            // The direction back to the previous wavelength, turned clockwise by a right angle,
            // points away from the inside of the locus. A step down and to the right, for
            // instance, has the direction (-1, 1), which turns into (1, 1).
            QPointF const dir = d->locus.at(j - 1) - p;
            QPointF const turned(dir.y(), -dir.x());
            // As 360 is a multiple of 20, j divides as the wavelength does: 480 nm (j = 120) gets
            // 0.006, 470 nm 0.004 and 465 nm 0.002.
            double const length = j % 20 == 0 ? 0.006 : j % 10 == 0 ? 0.004 : 0.002;
            // Neighbours that practically coincide give no usable direction. The tick then shrinks
            // to nothing and is not stretched to full length along a rounding error.
            QPointF const end = fuzzyEqual(p, p + turned) ? p + turned : p + length * unit(turned);
            ticks.moveTo(p);
            ticks.lineTo(end);
        }
        static int const labelled[]
            = { 380, 460, 470, 480, 490, 500, 520, 540, 560, 580, 600, 620, 700 };
        if (std::find(std::begin(labelled), std::end(labelled), w) != std::end(labelled)) {
            // Puts the labels outside the curve, which climbs on the left up to about 520 nm and
            // comes down on the right.
            Qt::Alignment const alignment = w < 520 ? (Qt::AlignLeft | Qt::AlignBottom)
                : w == 520 ? (Qt::AlignHCenter | Qt::AlignVCenter | Qt::AlignTop)
                           : (Qt::AlignRight | Qt::AlignTop);
            addWavelengthMarker(p, QString::number(w), alignment);
        }
    }
    // Drops 360 to 368 nm from the outline of space 3. This waits until the loop is done, as the
    // loop finds the previous point by its index. Ticks and labels are not affected.
    if (space == 3)
        d->locus.remove(0, qMin(9, d->locus.size()));
    // Closes the outline after the removal above, so that it returns to the first point that is
    // left.
    if (!d->locus.isEmpty())
        d->locus << d->locus.first();
    d->locusItem->setPolygon(d->locus);
    return ticks;
}

void CIEPlot::buildPlanckianLocus(int space)
{
    // 1000 K to 15000 K, with temperature ticks.
    QPainterPath planck;
    planck.setFillRule(Qt::WindingFill);
    d->planckianLocus.clear();
    static int const tickedT[] = { 1000, 1500, 1900, 3600, 4800, 6500, 10000, 15000 };
    // Steps of 100 K give 141 points. A ticked temperature has to be a multiple of 100, or the
    // loop never meets it: 6500 gets a tick, 6550 would not.
    for (int T = 1000; T <= 15000; T += 100) {
        QPointF const p = planckian(space, T);
        d->planckianLocus << p;
        if (std::find(std::begin(tickedT), std::end(tickedT), T) == std::end(tickedT))
            continue;
        // The point one kelvin further on gives the direction of the curve here, much closer than
        // the next point 100 K away would.
        QPointF const q = planckian(space, T + 1);
        QPointF const dir = q - p;
        QPointF const turned(dir.y(), -dir.x());
        QPointF const e1 = fuzzyEqual(p, p + turned) ? p + turned : p + 0.006 * unit(turned);
        // Goes from e1 back through p and as far again beyond it. With e1 at 0.006 on one side,
        // 0.012 ends at 0.006 on the other, so the tick is centred on the curve.
        QPointF const e2 = fuzzyEqual(e1, p) ? p : e1 + 0.012 * unit(p - e1);
        planck.moveTo(e1);
        planck.lineTo(e2);
    }
    // addPolygon starts a subpath of its own, so the curve is not joined to the last tick.
    planck.addPolygon(d->planckianLocus);
    d->planckianLocusItem->setPath(planck);
}

void CIEPlot::addWhitePoints(int space)
{
    // Illuminant white points (2-degree values in every space).
    struct WhitePoint
    {
        char const *name;
        double X, Y, Z;
        Qt::Alignment alignment;
    };
    // Only the ratios of X, Y and Z matter to a chromaticity, so the scale of Y = 100 has no
    // effect: E lands at x = y = 1/3, and D65 at about (0.3127, 0.3290).
    WhitePoint const whitePoints[]
        = { { "A", 109.850, 100.0, 35.585, Qt::AlignRight | Qt::AlignBottom },
            { "B", 99.0927, 100.0, 85.313, Qt::AlignLeft | Qt::AlignTop },
            { "C", 98.074, 100.0, 118.232, Qt::AlignHCenter | Qt::AlignVCenter | Qt::AlignBottom },
            { "E", 100.0, 100.0, 100.0, Qt::AlignHCenter | Qt::AlignVCenter | Qt::AlignBottom },
            { "D<sub>65</sub>", 95.047, 100.0, 108.883,
              Qt::AlignHCenter | Qt::AlignVCenter | Qt::AlignTop } };
    for (WhitePoint const &white : whitePoints)
        addCCTMarker(xyzChromaticity(space, white.X, white.Y, white.Z),
                     QString::fromLatin1(white.name), white.alignment);
}

void CIEPlot::addWavelengthMarker(QPointF const &point, QString const &text,
                                  Qt::Alignment alignment)
{
    // Its label inside the canvas whatever the chart's size.
    auto *marker = new Internal::CanvasLabelMarker;
    // A font set on the text itself takes the place of the painter's, both when the label is
    // measured and when it is drawn.
    QwtText label(text);
    QFont font = label.font();
    font.setPointSize(8);
    label.setFont(font);
    marker->setLabel(label);
    marker->setLabelAlignment(alignment);
    marker->setSpacing(5);
    marker->setValue(point);
    marker->attach(d->plot);
}

// Unlike a wavelength label, this one has a symbol of its own, and its text is rich text because a
// name may carry markup, such as the subscript in D65.
void CIEPlot::addCCTMarker(QPointF const &point, QString const &text, Qt::Alignment alignment)
{
    auto *marker = new Internal::CanvasLabelMarker;
    marker->setRenderHint(QwtPlotItem::RenderAntialiased, true);
    marker->setSymbol(
        new QwtSymbol(QwtSymbol::Ellipse, QBrush(Qt::darkGray), QPen(Qt::darkGray), QSize(4, 4)));
    QwtText label(text, QwtText::RichText);
    QFont font = label.font();
    font.setPointSize(8);
    font.setWeight(75);
    label.setFont(font);
    marker->setLabel(label);
    marker->setLabelAlignment(alignment);
    marker->setSpacing(1);
    marker->setValue(point);
    marker->attach(d->plot);
}

// Draws the profile's triangle in the outline that dragged selects, leaving the other outline as
// it is. The outline is hidden first and comes back only for a valid gamut in a space other than
// 3.
void CIEPlot::drawGamut(Spectrane::ColorProfile const &profile, bool dragged)
{
    CIEShapeItem *item = dragged ? d->dragGamutItem : d->gamutItem;
    item->hide();
    int const space = normalized(d->space);
    if (profile.isGamutValid() && space != 3) {
        QPointF const white = chromaticity(space, profile.white());
        QPolygonF triangle;
        // Red comes twice so that the polygon is closed.
        triangle << chromaticity(space, profile.red()) << chromaticity(space, profile.green())
                 << chromaticity(space, profile.blue()) << chromaticity(space, profile.red());
        item->setPolygon(triangle);
        item->show();
        d->whitePointMarker->setValue(white);
        d->whitePointMarker->setVisible(d->whitePointVisible);
    } else {
        item->setPolygon(QPolygonF());
    }
    // setColorProfile(), setWhitePointVisible() and dragEnterEvent() rely on this replot and make
    // none themselves.
    d->plot->replot();
}

Spectrane::CIESpace CIEPlot::CIESpace() const
{
    return Spectrane::CIESpace(d->space);
}

// The order matters: buildSpace() passes the new space to seriesData before reload() enters the
// measurements again. Otherwise the new points would go in under the former space.
void CIEPlot::setCIESpace(Spectrane::CIESpace space)
{
    d->space = int(space);
    d->locus.clear();
    d->planckianLocus.clear();
    buildSpace();
    reload();
    d->plot->replot();
}

Spectrane::ColorProfile CIEPlot::colorProfile() const
{
    return d->colorProfile;
}

void CIEPlot::setColorProfile(Spectrane::ColorProfile const &profile)
{
    if (!(profile != d->colorProfile))
        return;
    d->colorProfile = profile;
    // Drawn before the signal, so a slot that asks for gamut() gets the new triangle.
    drawGamut(d->colorProfile, false);
    emit colorProfileChanged(d->colorProfile);
}

// Takes the usual way through setColorProfile(), so the signal is emitted here too, unless the
// profile was already equal to an empty one.
void CIEPlot::clearColorProfile()
{
    setColorProfile(Spectrane::ColorProfile());
}

void CIEPlot::setTristimulus(Spectrane::Tristimulus const &value)
{
    // Hidden first, so an empty value, one that is not a tristimulus, or space 3 leaves no marker
    // behind. A change of the selected row moves the same marker, and whichever call comes last
    // wins.
    d->tristimulusMarker->hide();
    int const space = normalized(d->space);
    if (space != 3 && !value.isEmpty() && value.isTristimulus()) {
        d->tristimulusMarker->setValue(chromaticity(space, value));
        d->tristimulusMarker->show();
    }
    d->plot->replot();
}

// Changes the symbol the marker already holds and does not replot, so the colour shows when the
// chart is next painted.
void CIEPlot::setTristimulusMarkerColor(QColor const &color)
{
    d->tristimulusSymbol->setBrush(QBrush(color));
    d->tristimulusSymbol->setPen(markerPen(color));
}

void CIEPlot::setWhitePointVisible(bool visible)
{
    if (visible == d->whitePointVisible)
        return;
    d->whitePointVisible = visible;
    // Without a profile the choice is just remembered. drawGamut() applies it once a profile with
    // a valid gamut is drawn.
    if (!d->colorProfile.isEmpty())
        drawGamut(d->colorProfile, false);
}

bool CIEPlot::isWhitePointVisible() const
{
    return d->whitePointVisible;
}

void CIEPlot::setShowSelectedPoint(bool show)
{
    if (show == d->showSelectedPoint)
        return;
    d->showSelectedPoint = show;
    d->plot->replot();
}

bool CIEPlot::isElementVisible(Element element) const
{
    switch (element) {
    case Color:
        return d->imageItem->isVisible();
    case Locus:
        return d->locusItem->isVisible();
    case Labels:
        // One visible label is enough for true, and a chart without labels gives false.
        for (QwtPlotMarker *marker : d->labelMarkers())
            if (marker->isVisible())
                return true;
        return false;
    case Gamut:
        return d->gamutItem->isVisible();
    case PlanckianLocus:
        return d->planckianLocusItem->isVisible();
    case Grid:
        return d->grid->isVisible();
    case Axes:
        return d->plot->axisEnabled(QwtPlot::xBottom) || d->plot->axisEnabled(QwtPlot::yLeft);
    case Title:
        // Asks whether the title would show if the plot did, so the answer is right even while the
        // chart itself is not on screen.
        return d->plot->titleLabel()->isVisibleTo(d->plot);
    case Tracker:
        return d->tracker->isEnabled();
    }
    return false;
}

void CIEPlot::setElementVisible(Element element, bool visible)
{
    switch (element) {
    case Color:
        d->imageItem->setVisible(visible);
        break;
    case Locus:
        d->locusItem->setVisible(visible);
        break;
    case Labels:
        for (QwtPlotMarker *marker : d->labelMarkers())
            marker->setVisible(visible);
        // The ticks belong to the labels and are switched with them, although isElementVisible()
        // looks at the markers alone.
        d->wavelengthTicksItem->setVisible(visible);
        break;
    case Gamut:
        d->gamutItem->setVisible(visible);
        break;
    case PlanckianLocus:
        d->planckianLocusItem->setVisible(visible);
        break;
    case Grid:
        d->grid->setVisible(visible);
        break;
    case Axes:
        d->plot->enableAxis(QwtPlot::xBottom, visible);
        d->plot->enableAxis(QwtPlot::yLeft, visible);
        break;
    case Title:
        d->plot->titleLabel()->setVisible(visible);
        break;
    case Tracker:
        d->tracker->setEnabled(visible);
        break;
    }
    d->plot->replot();
}

void CIEPlot::toggleGrid()
{
    d->grid->setVisible(!d->grid->isVisible());
    d->plot->replot();
}

void CIEPlot::toggleColor()
{
    d->imageItem->setVisible(!d->imageItem->isVisible());
    d->plot->replot();
}

// The labels are many markers plus the ticks, with no single item to flip, so this goes by the
// combined answer.
void CIEPlot::toggleLabels()
{
    setElementVisible(Labels, !isElementVisible(Labels));
}

void CIEPlot::toggleGamut()
{
    d->gamutItem->setVisible(!d->gamutItem->isVisible());
    d->plot->replot();
}

// Turns off labels, axes, title and tracker. Each of them can be brought back with
// setElementVisible().
void CIEPlot::enableEmbedded()
{
    setElementVisible(Labels, false);
    d->plot->enableAxis(QwtPlot::xBottom, false);
    d->plot->enableAxis(QwtPlot::yLeft, false);
    d->plot->replot();
    d->plot->titleLabel()->hide();
    d->plot->replot();
    d->tracker->setEnabled(false);
    d->plot->replot();
}

QImage CIEPlot::image() const
{
    QImage image(d->plot->size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so whatever the renderer leaves unpainted has to be
    // cleared beforehand.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QwtPlotRenderer().render(d->plot, &painter, QRectF(0, 0, image.width(), image.height()));
    return image;
}

QwtPlot *CIEPlot::plot() const
{
    return d->plot;
}

int CIEPlot::pointCount() const
{
    return int(d->seriesData->size());
}

// The index has to be from 0 to pointCount() - 1. It is not tested here, and a negative one would
// turn into a huge size_t.
QPointF CIEPlot::point(int i) const
{
    return d->seriesData->sample(size_t(i));
}

bool CIEPlot::isTristimulusMarkerVisible() const
{
    return d->tristimulusMarker->isVisible();
}

// Hiding the marker does not reset its position, so this is meaningful only while
// isTristimulusMarkerVisible() is true.
QPointF CIEPlot::tristimulusMarkerPosition() const
{
    return d->tristimulusMarker->value();
}

bool CIEPlot::isWhitePointMarkerVisible() const
{
    return d->whitePointMarker->isVisible();
}

QPointF CIEPlot::whitePointMarkerPosition() const
{
    return d->whitePointMarker->value();
}

QPolygonF CIEPlot::locus() const
{
    return d->locus;
}

QPolygonF CIEPlot::planckianLocus() const
{
    return d->planckianLocus;
}

// Read back from the outline item and not worked out from the profile, so it gives what
// drawGamut() last put there.
QPolygonF CIEPlot::gamut() const
{
    return d->gamutItem->path().toFillPolygon();
}

bool CIEPlot::isDragPreviewVisible() const
{
    return d->dragGamutItem->isVisible();
}

// ---- model

void CIEPlot::setModel(QAbstractItemModel *model)
{
    // Cuts the connections from the former model before its pointer is replaced, or its rows would
    // go on arriving here.
    if (d->model)
        disconnect(d->model, nullptr, this, nullptr);
    d->model = model;
    // These rows belong to the former model. A flush that is already queued must not look for them
    // in the new one.
    d->pendingRows.clear();
    // Reads the rows the model already has. Later ones come through the connection made below.
    reload();
    if (model) {
        Internal::connectChartToModel(model, this,
                                      [this](QModelIndex const &parent, int first, int last) {
                                          rowsInsertedNow(parent, first, last);
                                      });
    }
    d->plot->replot();
}

QAbstractItemModel *CIEPlot::model() const
{
    return d->model;
}

void CIEPlot::setSelectionModel(QItemSelectionModel *selectionModel)
{
    // Connections by name are matched as text at run time, so the slot's name and argument types
    // have to stay the same here, in the connect below and in its declaration.
    if (d->selectionModel)
        disconnect(d->selectionModel, SIGNAL(currentRowChanged(QModelIndex, QModelIndex)), this,
                   SLOT(selectionCurrentRowChanged(QModelIndex, QModelIndex)));
    d->selectionModel = selectionModel;
    if (selectionModel)
        connect(selectionModel, SIGNAL(currentRowChanged(QModelIndex, QModelIndex)), this,
                SLOT(selectionCurrentRowChanged(QModelIndex, QModelIndex)));
}

// Starts again from no points and enters the model's top-level rows in order. It does not replot
// after the insertions, so setModel() and setCIESpace() do that themselves.
void CIEPlot::reload()
{
    d->seriesData->clear();
    d->plot->replot();
    if (!d->model)
        return;
    for (int r = 0; r < d->model->rowCount(); ++r)
        insertRow(d->model->index(r, 0));
}

// Tells whether the picture kept of the earlier points still holds. A row that yields no point
// changes nothing and so counts as true. Otherwise the answer is that of seriesData, which
// replotInserted() takes to mean that the point went in at the end.
bool CIEPlot::insertRow(QModelIndex const &index)
{
    Application::IMeasurementPtr const measurement = rowMeasurement(index);
    auto const *m = qobject_cast<Application::Measurement *>(measurement.data());
    if (!m)
        return true;
    Meter::IReadingPtr const reading = m->reading();
    // Also skips a measurement without a reading, as dynamic_cast of a null pointer gives null.
    if (!dynamic_cast<Colorimeter::ITristimulusReading *>(reading.data()))
        return true;
    return d->seriesData->insert(measurement);
}

// Notes the rows and leaves the work to one queued flush. When a thousand rows arrive in separate
// signals before the event loop runs again, the chart is replotted once and not a thousand times.
// Child rows are ignored.
void CIEPlot::rowsInsertedNow(QModelIndex const &parent, int first, int last)
{
    if (parent.isValid() || !d->model)
        return;
    // Has to come before the test below, as rows that arrive while a flush is waiting are to be
    // part of it.
    d->pendingRows.add(*d->model, first, last);
    if (d->flushQueued)
        return;
    d->flushQueued = true;
    // With this as the context object, the queued call is dropped if the chart is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { flushInsertedRows(); }, Qt::QueuedConnection);
}

void CIEPlot::flushInsertedRows()
{
    // Lowered before anything else. If it stayed up on the return below, no later insertion would
    // queue a flush again.
    d->flushQueued = false;
    if (!d->model)
        return;
    bool appended = true;
    // insertRow stands left of && so that it runs for each row. The other way round, the first
    // false would leave the remaining rows without points.
    for (QModelIndex const &row : d->pendingRows.take(*d->model))
        appended = insertRow(row) && appended;
    // A single false among the rows is enough for a full replot.
    replotInserted(appended);
}

void CIEPlot::replotInserted(bool appended)
{
    // Points added at the end go over the kept picture of the others.
    if (appended)
        d->plot->replotAppended();
    else
        d->plot->replot();
}

// Does at once what rowsInsertedNow() puts off: the points are in and the replot is asked for when
// it returns.
void CIEPlot::onModelRowsInserted(QModelIndex const &parent, int first, int last)
{
    if (parent.isValid() || !d->model)
        return;
    bool appended = true;
    for (int r = first; r <= last; ++r)
        appended = insertRow(d->model->index(r, 0)) && appended;
    replotInserted(appended);
}

// Acts before the removal because the measurements can no longer be read from the rows afterwards.
// Points are found by measurement and not by row number, as rows without a tristimulus reading
// have no point and the two counts can differ.
void CIEPlot::onModelRowsAboutToBeRemoved(QModelIndex const &parent, int first, int last)
{
    if (parent.isValid() || !d->model)
        return;
    for (int r = first; r <= last; ++r) {
        QModelIndex const row = d->model->index(r, 0);
        d->seriesData->remove(rowMeasurement(row).data());
    }
    d->plot->replot();
}

void CIEPlot::onModelReset()
{
    d->seriesData->clear();
    // Rows noted before the reset are gone, so a flush still queued must not find them.
    d->pendingRows.clear();
    d->plot->replot();
}

// The empty slots from here on leave the points alone. Points are tied to measurements and not to
// row or column positions, so a new sort order, for example, needs no work.
void CIEPlot::onModelDataChanged(QModelIndex const &, QModelIndex const &) { }
void CIEPlot::onModelHeaderDataChanged(Qt::Orientation, int, int) { }
void CIEPlot::onModelAboutToBeReset() { }
void CIEPlot::onModelLayoutAboutToBeChanged() { }
void CIEPlot::onModelLayoutChanged() { }
void CIEPlot::onModelRowsAboutToBeInserted(QModelIndex const &, int, int) { }
void CIEPlot::onModelRowsRemoved(QModelIndex const &, int, int) { }
void CIEPlot::onModelColumnsAboutToBeInserted(QModelIndex const &, int, int) { }
void CIEPlot::onModelColumnsInserted(QModelIndex const &, int, int) { }
void CIEPlot::onModelColumnsAboutToBeRemoved(QModelIndex const &, int, int) { }
void CIEPlot::onModelColumnsRemoved(QModelIndex const &, int, int) { }

void CIEPlot::selectionCurrentRowChanged(QModelIndex const &current, QModelIndex const &)
{
    // Hidden first, so that no current row, or one without a chromaticity in this space, leaves no
    // marker at the former place.
    d->tristimulusMarker->hide();
    QPointF point;
    QColor color;
    if (current.isValid() && rowChromaticity(rowMeasurement(current), d->space, &point, &color)) {
        d->tristimulusMarker->setValue(point);
        d->tristimulusSymbol->setBrush(QBrush(color));
        d->tristimulusSymbol->setPen(markerPen(color));
        d->tristimulusMarker->show();
    }
    d->plot->replot();
}

// ---- drag and drop of colour profiles

void CIEPlot::dragEnterEvent(QDragEnterEvent *event)
{
    Spectrane::ColorProfile profile;
    if (!Pexaro::ColorProfileDrop::decode(event->mimeData(), profile)) {
        event->ignore();
        return;
    }
    // A preview only: the set profile stays as it is until the drop.
    drawGamut(profile, true);
    event->setDropAction(Qt::CopyAction);
    event->acceptProposedAction();
}

void CIEPlot::dragMoveEvent(QDragMoveEvent *event)
{
    // Move events come in quick succession, so this looks at the format alone and leaves the
    // decoding to the enter and drop events.
    if (event->mimeData()->hasFormat(Pexaro::colorProfileMimeType()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CIEPlot::dragLeaveEvent(QDragLeaveEvent *)
{
    // The test spares a replot when no preview was drawn, as with a profile without a valid gamut.
    if (d->dragGamutItem->isVisible()) {
        d->dragGamutItem->hide();
        d->plot->replot();
    }
}

void CIEPlot::dropEvent(QDropEvent *event)
{
    Spectrane::ColorProfile profile;
    if (!Pexaro::ColorProfileDrop::decode(event->mimeData(), profile)) {
        event->ignore();
        return;
    }
    // Draws the lasting outline and emits the signal. When the same profile is dropped again, only
    // the preview below has to go.
    if (profile != d->colorProfile)
        setColorProfile(profile);
    if (d->dragGamutItem->isVisible()) {
        d->dragGamutItem->hide();
        d->plot->replot();
    }
    event->acceptProposedAction();
}

} // namespace PEXARO_VIEWS_NAMESPACE

// The workspace plug-in's CIE and spectral charts, for bench_testviews.cpp to
// set the second build's beside them.

#include "bench_testviews_twins.h"

#include <benchsupport.h>

#include <pexaro/views/colour/cieplot.h>
#include <pexaro/views/spectral/spectralplot.h>

#include <QCoreApplication>

namespace TestViewsTwins {

namespace {

template<typename Chart> double twinRender(Chart &chart, QAbstractItemModel *model, QSize size)
{
    chart.setModel(model);
    chart.resize(size);
    chart.show();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    return Bench::nsPerCall([&] { Bench::keep(chart.image().constBits()); });
}

} // namespace

double cieChart(QAbstractItemModel *model, QSize size)
{
    Pexaro::CIEPlot chart(Spectrane::CIESpace(0), nullptr);
    return twinRender(chart, model, size);
}

double spectralChart(QAbstractItemModel *model, QSize size)
{
    Pexaro::SpectralPlot chart;
    return twinRender(chart, model, size);
}

} // namespace TestViewsTwins

#pragma once

#include "../viewsnamespace.h"

#include <qwt_plot.h>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

// The plot widget every chart of the views embeds; the charts own its look.
class Plot : public QwtPlot
{
public:
    explicit Plot(QWidget *parent = nullptr)
        : QwtPlot(parent)
    { }
};

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE

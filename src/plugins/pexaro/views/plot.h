#pragma once

#include "viewsnamespace.h"

#include <qwt_plot.h>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

// The plot widget of the charts; each chart creates one as its child.
class Plot : public QwtPlot
{
public:
    explicit Plot(QWidget *parent = nullptr)
        : QwtPlot(parent)
    { }
};

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE

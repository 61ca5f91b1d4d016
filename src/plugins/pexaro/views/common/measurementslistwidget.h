#pragma once

#include "../viewsnamespace.h"

#include <utils/widgets/toolbarwidget.h>

namespace PEXARO_VIEWS_NAMESPACE {

class MeasurementsListView;

// The MEASUREMENTS side panel of the views: a titled strip over the list of
// the workspace's measurements.
class MeasurementsListWidget : public Utils::ToolBarWidget
{
    Q_OBJECT

public:
    explicit MeasurementsListWidget(QWidget *parent = nullptr);
    ~MeasurementsListWidget() override;

    MeasurementsListView *measurementList() const { return m_list; }

private:
    MeasurementsListView *m_list;
};

} // namespace PEXARO_VIEWS_NAMESPACE

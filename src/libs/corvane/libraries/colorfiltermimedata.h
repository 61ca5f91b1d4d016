#pragma once

#include <corvane/libraries/colorfilter.h>

#include <QMimeData>

namespace Application {

// Carries one colour filter, as a shared pointer only: it declares no MIME
// format of its own.
class ColorFilterMimeData : public QMimeData
{
    Q_OBJECT

public:
    ColorFilterMimeData();
    ~ColorFilterMimeData() override;

    void setColorFilter(ColorFilterPtr colorFilter);
    ColorFilterPtr colorFilter() const;

private:
    ColorFilterPtr m_colorFilter;
};

} // namespace Application

#pragma once

#include <meter/imeterupgrade.h>

namespace Colorimeter {

// The firmware upgrade of a colorimeter.
class IColorimeterUpgrade : public Meter::IMeterUpgrade
{
    Q_OBJECT

public:
    IColorimeterUpgrade();
    ~IColorimeterUpgrade() override;
};

} // namespace Colorimeter

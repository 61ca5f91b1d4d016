#pragma once

#include <meter/imeterprivate.h>

namespace Colorimeter {

class IColorimeter;

namespace Internal {

// Base of a concrete colorimeter's private part: the link between the
// meter's shared state and the command layer of a meter driver, which
// derives from it.
class IColorimeterPrivate : public Meter::IMeterPrivate
{
    Q_OBJECT

public:
    explicit IColorimeterPrivate(IColorimeter *owner);
    ~IColorimeterPrivate() override;
};

} // namespace Internal
} // namespace Colorimeter

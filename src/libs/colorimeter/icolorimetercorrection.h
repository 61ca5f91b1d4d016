#pragma once

#include <meter/imetercorrection.h>

namespace Colorimeter {

// The colorimeter's correction image as a whole.
class IColorimeterCorrection : public virtual Meter::IMeterCorrection
{
};

namespace Internal {

class IColorimeterCorrectionEditor : public Meter::Internal::IMeterCorrectionEditor,
                                     public IColorimeterCorrection
{
};

} // namespace Internal
} // namespace Colorimeter

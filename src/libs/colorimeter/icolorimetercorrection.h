#pragma once

#include <meter/imetercorrection.h>

namespace Colorimeter {

// The colorimeter's correction image as a whole.
class IColorimeterCorrection : public virtual Meter::IMeterCorrection
{
};

class IColorimeterCorrectionEditor : public Meter::IMeterCorrectionEditor,
                                     public IColorimeterCorrection
{
};

} // namespace Colorimeter

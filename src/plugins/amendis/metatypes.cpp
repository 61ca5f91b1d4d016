/*
 * Registers three types with Qt's meta-type system under fixed names, inside a function-local
 * static's initialiser, so that later calls do nothing.
 */
#include "metatypes.h"

#include "correctiontype.h"
#include "opticalelementtype.h"

namespace Amendis {

void registerMetaTypes()
{
    static bool const registered = [] {
        qRegisterMetaType<Colorimeter::CorrectionFactorsType>("Colorimeter::CorrectionFactorsType");
        qRegisterMetaType<OpticalElementType>("Amendis::OpticalElementType");
        qRegisterMetaType<CorrectionType>("Amendis::CorrectionType");
        return true;
    }();
    Q_UNUSED(registered)
}

} // namespace Amendis

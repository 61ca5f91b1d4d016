/*
 * Emits the change signal of a chromaticity correction with the section it is given, and defines
 * the constructors and destructors of both interfaces.
 */
#include "ichromaticitycorrection.h"

namespace Colorimeter {

IChromaticityCorrection::IChromaticityCorrection()
    : QObject(nullptr)
{ }

IChromaticityCorrection::~IChromaticityCorrection() = default;

void IChromaticityCorrection::setChanged(int section)
{
    emit changed(section);
}

IChromaticityCorrectionEditor::IChromaticityCorrectionEditor() = default;

IChromaticityCorrectionEditor::~IChromaticityCorrectionEditor() = default;

} // namespace Colorimeter

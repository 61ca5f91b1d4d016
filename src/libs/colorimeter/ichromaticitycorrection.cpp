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

namespace Internal {

IChromaticityCorrectionEditor::IChromaticityCorrectionEditor() = default;

IChromaticityCorrectionEditor::~IChromaticityCorrectionEditor() = default;

} // namespace Internal
} // namespace Colorimeter

/*
 * Passes colour space and workspace on to CIEView, adding only the view's own name.
 */
#include "colorgamutview.h"

namespace Visualization {

ColorGamutView::ColorGamutView(Spectrane::CIESpace space, Application::IWorkspaceWidget *workspace)
    : CIEView(QStringLiteral("Color Gamut View"), space, workspace)
{ }

ColorGamutView::~ColorGamutView() = default;

} // namespace Visualization

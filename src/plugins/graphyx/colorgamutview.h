#pragma once

#include <pexaro/views/colour/cieview.h>

namespace Visualization {

// The colour-gamut view: the test-mode CIE view under its own name and
// class, offered by the library for a program that wants both.
class ColorGamutView : public CIEView
{
    Q_OBJECT

public:
    ColorGamutView(Spectrane::CIESpace space, Application::IWorkspaceWidget *workspace);
    ~ColorGamutView() override;
};

} // namespace Visualization

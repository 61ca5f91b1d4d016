#pragma once

namespace Pexaro {

// A window meant to show the reading slots apart from the sidebar. The
// MEASUREMENTS panel shows them, so nothing makes one.
class MeasurementsWindow
{
public:
    MeasurementsWindow();
};

} // namespace Pexaro

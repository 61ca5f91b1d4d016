#pragma once

// A small polar-chart layer on Qwt with the interface of the QwtPolar add-on
// (which is not packaged here): the plot widget, the grid with its axes, the
// curve and the renderer, as far as the workspace's charts use them.
namespace QwtPolar {

enum Coordinate { Azimuth, Radius };

enum Scale { ScaleAzimuth = Azimuth, ScaleRadius = Radius, ScaleCount };

// The azimuth axis is the outer circle; the four radius axes run from the
// pole to the left, right, top and bottom.
enum Axis { AxisAzimuth, AxisLeft, AxisRight, AxisTop, AxisBottom, AxesCount };

} // namespace QwtPolar

#pragma once

// A colour map for views; it holds nothing yet.
class ColorMap
{
public:
    ColorMap();
};

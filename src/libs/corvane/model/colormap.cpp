/*
 * Defines out of line the constructor that colormap.h declares.
 */
#include "colormap.h"

ColorMap::ColorMap() = default;

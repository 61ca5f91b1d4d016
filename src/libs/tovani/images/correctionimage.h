#pragma once

#include "imagebuffer.h"

namespace Tovani {

// Serial number and model text fields of the correction images.
inline QByteArray textFieldBytes(ImageBuffer const &image, int offset, int width)
{
    return image.text(offset, width).toLatin1();
}

inline void setTextFieldBytes(ImageBuffer &image, int offset, int width, QByteArray const &value)
{
    image.setText(offset, width, textOfBytes(value));
}

} // namespace Tovani

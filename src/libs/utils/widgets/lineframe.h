#pragma once

#include <utils/utils_global.h>

#include <QFrame>

// A sunken horizontal or vertical separator line.
class UTILS_EXPORT LineFrame : public QFrame
{
    Q_OBJECT

public:
    explicit LineFrame(Qt::Orientation orientation, QWidget *parent = nullptr);
};

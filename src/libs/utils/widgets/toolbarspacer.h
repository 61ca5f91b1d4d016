#pragma once

#include <utils/utils_global.h>

#include <QWidget>

namespace Utils {

// Expanding filler that pushes the following tool-bar items to the far end.
class UTILS_EXPORT ToolBarSpacer : public QWidget
{
    Q_OBJECT

public:
    explicit ToolBarSpacer(QWidget *parent = nullptr);
};

} // namespace Utils

#pragma once

#include <QWidget>

namespace Pexaro {

// A plain widget meant to lie over the screen in a colour during a colour
// profile capture. The wizard shows its colour patch instead, so nothing
// makes one.
class ColorOverlay : public QWidget
{
    Q_OBJECT

public:
    explicit ColorOverlay(QWidget *parent = nullptr);
    ~ColorOverlay() override;
};

} // namespace Pexaro

#pragma once

#include <utils/utils_global.h>

#include <QPushButton>

class QFrame;

// A push button with a drop-down menu part on its right edge.
class UTILS_EXPORT SplitButton : public QPushButton
{
    Q_OBJECT

public:
    explicit SplitButton(QWidget *parent = nullptr);

    void setMenu(QMenu *menu);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QFrame *m_separator = nullptr;
};

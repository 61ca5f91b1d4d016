#pragma once

#include <utils/utils_global.h>

#include <QGroupBox>

// A group box with a small arrow at its top-right corner that folds its
// child widgets away.
class UTILS_EXPORT GroupBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit GroupBox(QWidget *parent = nullptr);
    explicit GroupBox(const QString &title, QWidget *parent = nullptr);

    bool isCollapsed() const { return m_collapsed; }
    void setCollapse(bool collapse);

    QRect foldButtonRect() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPoint m_pressPosition;
    bool m_collapsed = false;
};

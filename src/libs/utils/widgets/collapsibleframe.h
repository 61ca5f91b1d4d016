/*
 * Declares a widget that groups content under a header and can fold it away. Callers fill it
 * through the add methods or hand over a complete layout; the state is flipped by changeState(),
 * from the arrow or from code.
 */
#pragma once

#include <utils/utils_global.h>

#include <QWidget>

class ClickableLabel;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// A header line with a disclosure arrow above a content area that the arrow
// hides and shows.
class UTILS_EXPORT CollapsibleFrame : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString header READ header WRITE setHeader)

public:
    explicit CollapsibleFrame(QWidget *parent = nullptr, const QString &header = QString());

    void setHeader(const QString &header);
    QString header() const;

    void addWidget(QWidget *widget);
    void addLayout(QLayout *layout);
    void removeWidget(QWidget *widget);
    void removeLayout(QLayout *layout);

    // Neither this nor setLayout() is virtual in QWidget, so a call through a QWidget pointer
    // reaches the frame's own layout instead.
    QLayout *layout() const;
    void setLayout(QLayout *layout);

    bool isCollapsible() const { return m_collapsible; }
    void setCollapsible(bool collapsible);
    bool isCollapsed() const { return m_collapsed == 1; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void changeState();

private:
    void updateArrow();

    QHBoxLayout *m_headerLayout;
    ClickableLabel *m_arrowLabel;
    QLabel *m_headerLabel;
    QWidget *m_contentWidget;
    // 1 means folded, 0 open.
    int m_collapsed = 0;
    bool m_collapsible = true;
    QVBoxLayout *m_mainLayout;
};

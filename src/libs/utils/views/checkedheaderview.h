/*
 * Adds one check state to a header view, changed by a press on the first section or by
 * setChecked(). Either change is announced through toggled(), and a disabled header ignores both.
 */
#pragma once

#include <utils/utils_global.h>

#include <QHeaderView>

// A header view with a check box in its first section.
class UTILS_EXPORT CheckedHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    explicit CheckedHeaderView(Qt::Orientation orientation, QWidget *parent = nullptr);

    bool isChecked() const { return m_checked; }
    void setChecked(bool checked);

    QRect checkBoxRect(const QRect &sourceRect) const;

signals:
    void toggled(bool checked);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void repaintFirstSection();

    bool m_checked = false;
};

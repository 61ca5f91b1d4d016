#pragma once

#include <utils/utils_global.h>

#include <QSlider>

namespace Utils {

// A slider that can mark an acceptance range on its groove (green while the
// value lies inside it, red outside) and that can be made read-only.
class UTILS_EXPORT Slider : public QSlider
{
    Q_OBJECT

public:
    explicit Slider(QWidget *parent = nullptr);

    bool displayRange() const { return m_displayRange; }
    bool readOnly() const { return m_readOnly; }

    int lowValue() const { return m_lowValue; }
    void setLowValue(int value);
    int highValue() const { return m_highValue; }
    void setHighValue(int value);
    void setRange(int low, int high);

    bool isInRange() const;
    // The bar drawn between the range ends, in widget coordinates.
    QRect rangeBarRect() const;

public slots:
    void setDisplayRange(bool display);
    void setReadOnly(bool readOnly);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_displayRange = false;
    bool m_readOnly = false;
    int m_lowValue = 0;
    int m_highValue = 0;
};

} // namespace Utils

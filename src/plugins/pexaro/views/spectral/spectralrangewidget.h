#pragma once

#include "../viewsnamespace.h"

#include <spectrane/spectra/spectralrange.h>

#include <QWidget>

namespace Ui {
class SpectralRangeWidget;
}

namespace PEXARO_VIEWS_NAMESPACE {

// The spectral range editor: automatic range, or start, end and step on a
// range slider within the range's limits. It hands the edited range on when
// it is hidden (its pop-up closes) and the range differs from the one it was
// given.
class SpectralRangeWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SpectralRangeWidget(QWidget *parent = nullptr);
    ~SpectralRangeWidget() override;

    Spectrane::SpectralRange spectralRange() const { return m_edited; }
    void setSpectralRange(Spectrane::SpectralRange const &range);
    bool canApply() const { return m_loaded != m_edited; }

signals:
    void spectralRangeChanged(Spectrane::SpectralRange const &range);

public slots:
    void rangeSliderPositionsChanged(double lower, double upper);
    void applyChanges();
    void autoRangeClicked(bool checked);
    void startChanged(double start);
    void endChanged(double end);
    void deltaChanged(double delta);
    void interpolationMethodChanged(int index);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void updateSpectralRange();
    void updateApply();
    void keepStartBelowEnd();

    ::Ui::SpectralRangeWidget *ui;
    Spectrane::SpectralRange m_loaded;
    Spectrane::SpectralRange m_edited;
};

} // namespace PEXARO_VIEWS_NAMESPACE

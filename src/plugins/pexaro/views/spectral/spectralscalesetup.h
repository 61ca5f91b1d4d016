#pragma once

#include "spectralscalesettings.h"

#include "../viewsnamespace.h"

#include <QWidget>

namespace Ui {
class SpectralScaleSetup;
}

namespace PEXARO_VIEWS_NAMESPACE {

// The spectral chart's scale editor: hands the edited settings on when it
// is hidden (its pop-up closes) and they differ from those it was given.
class SpectralScaleSetup : public QWidget
{
    Q_OBJECT

public:
    explicit SpectralScaleSetup(QWidget *parent = nullptr);
    ~SpectralScaleSetup() override;

    SpectralScaleSettings scaleSetings() const { return m_edited; }
    void setScaleSettings(SpectralScaleSettings const &settings);
    bool canApply() const { return m_loaded != m_edited; }

signals:
    void spectralScaleChanged(PEXARO_VIEWS_NAMESPACE::SpectralScaleSettings const &settings);

public slots:
    void applyChanges();
    void normalLevelChanged(double level);
    void logScaleClicked(bool checked);
    void normalScaleClicked(bool checked);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void updateSpectralScale();

    ::Ui::SpectralScaleSetup *ui;
    SpectralScaleSettings m_loaded;
    SpectralScaleSettings m_edited;
};

} // namespace PEXARO_VIEWS_NAMESPACE

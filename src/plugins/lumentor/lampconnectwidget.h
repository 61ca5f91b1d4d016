#pragma once

#include <corvane/devices/containslamp.h>

#include <QWidget>

namespace Application {
class IApplication;
class LampManager;
} // namespace Application

namespace Lumentor {

class Ui_LampConnectWidget;

// The page a lamp setup frame shows while its lamp is closed: the models
// the lamp's driver serves (or, without a lamp, every registered model),
// with the lamp's own model current. Only the user's choice changes the
// lamp's model.
class LampConnectWidget : public QWidget, public ContainsLamp
{
    Q_OBJECT

public:
    LampConnectWidget(Application::IApplication *application, QWidget *parent = nullptr);
    ~LampConnectWidget() override;

    bool isModelSelectionEnabled() const;
    // Can disable the list but never enables it; the next refresh does.
    void setModelSelectionEnabled(bool enabled);
    void setCanApply(bool canApply);

    void lampChanged(bool hasLamp) override;

signals:
    void canApplyChanged(bool canApply);

public slots:
    virtual bool canApply();
    // Adds a lamp of the chosen model to the lamp registry.
    virtual void apply();
    virtual void reset();

private slots:
    void modelActivated(int index);
    void updateLamp();

private:
    Ui_LampConnectWidget *ui;
    Application::LampManager *m_lampManager;
    bool m_modelSelectionEnabled = false;
    bool m_canApply = false;
};

} // namespace Lumentor

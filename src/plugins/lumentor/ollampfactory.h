#pragma once

#include <corvane/devices/ilampfactory.h>

namespace Lumentor {

// Makes OL-400C and OL-400CS lamp driver objects and their setup pages.
// The one made at launch lives until the process ends: the lamp registry
// keeps plain pointers to its factories.
class OLLampFactory : public Application::ILampFactory
{
public:
    explicit OLLampFactory(QObject *parent = nullptr);
    ~OLLampFactory() override;

    // Registers a new factory for every model the driver serves.
    static void LoadLampFactory();

    QList<QByteArray> availableModels() const override;
    // A new, closed lamp of the model.
    Lamp::LampPtr createLamp(QByteArray const &model) override;
    // The OL-400 page for "OL-400C" and "OL-400CS", null otherwise.
    Application::LampSetupWidget *createSetupWidget(QByteArray const &model,
                                                    QWidget *parent) override;
};

} // namespace Lumentor

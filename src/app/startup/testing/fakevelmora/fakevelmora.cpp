// A test-only optional plug-in: registers a meter factory for "PR-670" that
// makes virtual colorimeters answering that model name.
#include <colorimeter/virtualcolorimeter.h>
#include <corvane/devices/imeterfactory.h>
#include <corvane/devices/metermanager.h>
#include <extensions/iplugin.h>

#include <QtPlugin>

namespace {

// The virtual colorimeter under the outside maker's model name, so that a
// test sees which factory made a meter.
class PR670StandIn : public Colorimeter::VirtualColorimeter
{
public:
    using VirtualColorimeter::VirtualColorimeter;
    QByteArray model() const override { return QByteArrayLiteral("PR-670"); }
};

class PR670Factory : public Application::IMeterFactory
{
    Q_OBJECT

public:
    using IMeterFactory::IMeterFactory;
    QList<QByteArray> availableModels() const override { return { QByteArrayLiteral("PR-670") }; }
    QSharedPointer<Meter::IMeter> createMeter(QByteArray const &model) override
    {
        if (model != "PR-670")
            return {};
        return QSharedPointer<PR670StandIn>::create(model);
    }
};

} // namespace

class FakeVelmoraPlugin : public IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "tesmira.IPlugin/1.0")
    Q_INTERFACES(IPlugin)

public:
    bool initialize(QStringList const &, QString *) override { return true; }
    void launch() override
    {
        auto *factory = new PR670Factory(this);
        Application::MeterManager::registerFactory(QByteArrayLiteral("PR-670"), factory);
    }
};

#include "fakevelmora.moc"

#pragma once

#include <QIconEnginePlugin>

namespace Startup {
namespace Internal {

// Gives an icon made from one of the program's PNG resources the engine that
// reads its files when it is first drawn (LazyIconEngine). Registered with
// Qt as a plug-in of the program itself, so that every icon made from such
// a file takes it, those of forms compiled from designer files and of Qt's
// own styles too; any other file keeps Qt's own engine.
class LazyIconPlugin : public QIconEnginePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QIconEngineFactoryInterface" FILE
                          "lazyiconplugin.json")

public:
    QIconEngine *create(QString const &fileName = QString()) override;
};

} // namespace Internal
} // namespace Startup

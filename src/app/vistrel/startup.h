#pragma once

#include <meter/ichannel.h>

#include <QList>
#include <QString>
#include <QStringList>

class QApplication;
class QPluginLoader;

namespace Application {
class MeterManager;
}

// The steps of the measuring program's start-up that do not need the main
// window, kept apart from main() so that tests run them.
namespace Startup {

// The name, version and settings format the program runs under.
void setApplicationIdentity();

// Applies the style sheet resource ":/vistrel.css" (text up to the first
// NUL byte); nothing when it cannot be opened.
void applyStyleSheet(QApplication &application);

// The window title: name, trade mark sign and the maker's notice.
QString windowTitle();

// The model offered for a listed serial port, from its USB vendor
// identifier as decimal text.
QByteArray modelForPort(QString const &vendorIdentifier);

// Offers the listed channels as meters (closed, not selected): with none,
// the virtual meter when the registry allows it.
void offerMeters(Application::MeterManager *meters,
                 QList<Meter::IChannel::ChannelPtr> const &channels);

// The file name of the optional plug-in in the program's folder.
QString optionalPluginFileName();

// Tries the optional plug-in in `folder`: only a file of that name directly
// in the folder (a link must stay inside it) that neither group nor others
// may change is loaded. A missing file is skipped silently; every other
// failure is logged. True when the plug-in was initialized and launched.
bool startOptionalPlugin(QString const &folder, QStringList const &arguments,
                         QPluginLoader &loader);

} // namespace Startup

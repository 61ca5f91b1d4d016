/*
 * Prepares the program before and around its main window: process-wide identity and settings
 * format, the look, the title, the first meters and one optional plug-in. The functions keep no
 * state of their own; results go into Qt's application object, the meter manager or the plug-in
 * loader the caller passes in. Meters are offered by mapping each channel's identifier to a model
 * name. The plug-in passes a chain of checks on its resolved path before any of its code is
 * loaded.
 */
#include "startup.h"

#include <corvane/metermanager.h>
#include <extensions/iplugin.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPluginLoader>
#include <QSettings>

namespace {
Q_LOGGING_CATEGORY(startupLog, "vistrel.startup")
}

namespace Startup {

void setApplicationIdentity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Brenvale"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("brenvale.com"));
    QCoreApplication::setApplicationName(QStringLiteral("Vistrel App"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.5.13"));
    // Affects only QSettings objects built later without an explicit format, so this has to run
    // before the first of them.
    QSettings::setDefaultFormat(QSettings::IniFormat);
}

void applyStyleSheet(QApplication &application)
{
    QFile file(QStringLiteral(":/vistrel.css"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = file.readAll();
    // Text after a NUL is dropped before parsing: the bytes "a{}", NUL, "x" leave "a{}".
    int const nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    application.setStyleSheet(QString::fromUtf8(bytes));
    file.close();
}

QString windowTitle()
{
    // Both arg() calls bind to the translated notice alone, so a translation may reorder the sign
    // and the year.
    return QStringLiteral("Vistrel App") + QChar(0x2122) + QStringLiteral(" | ")
        + QCoreApplication::translate("VistrelAppMainWindow",
                                      "Copyright %1 %2 Brenvale Instruments")
              .arg(QChar(0xA9))
              .arg(QStringLiteral("2020"));
}

QByteArray modelForPort(QString const &vendorIdentifier)
{
    // The match is on exact text: "6155" gives PR-670, while "06155" or an empty identifier gives
    // KV-410.
    return vendorIdentifier == QLatin1String("6155") ? QByteArrayLiteral("PR-670")
                                                     : QByteArrayLiteral("KV-410");
}

void offerMeters(Application::MeterManager *meters,
                 QList<Meter::IChannel::ChannelPtr> const &channels)
{
    if (!meters)
        return;
    if (channels.isEmpty()) {
        // The virtual meter has no port behind it, hence the null channel.
        if (meters->allowVirtualMeter())
            meters->addMeter(QByteArrayLiteral("KV-900"), Meter::IChannel::ChannelPtr(), false,
                             false);
        return;
    }
    for (Meter::IChannel::ChannelPtr const &channel : channels)
        meters->addMeter(modelForPort(channel->identifier()), channel, false, false);
}

QString optionalPluginFileName()
{
    return QStringLiteral("libVelmora.so");
}

bool startOptionalPlugin(QString const &folder, QStringList const &arguments, QPluginLoader &loader)
{
    QDir const dir(folder);
    QFileInfo const info(dir.absoluteFilePath(optionalPluginFileName()));
    // exists() follows links and is false for a dangling one; isSymLink() lets that case through
    // to be logged below.
    if (!info.exists() && !info.isSymLink())
        return false;
    QString const target = info.canonicalFilePath();
    if (target.isEmpty()) {
        qCWarning(startupLog) << "Optional plug-in" << info.absoluteFilePath()
                              << "points to nothing; not loaded";
        return false;
    }
    QFileInfo const targetInfo(target);
    // Both sides are canonical, so a folder itself reached through a link still matches. A target
    // in a subfolder is refused too.
    if (targetInfo.absolutePath() != dir.canonicalPath()) {
        qCWarning(startupLog) << "Optional plug-in" << info.absoluteFilePath()
                              << "lies outside the program's folder; not loaded";
        return false;
    }
    // Mode 0755 passes; 0775 is refused for its group write bit.
    if (!targetInfo.isFile()
        || (targetInfo.permissions() & (QFile::WriteGroup | QFile::WriteOther))) {
        qCWarning(startupLog) << "Optional plug-in" << target
                              << "may be changed by other users; not loaded";
        return false;
    }
    loader.setFileName(target);
    if (!loader.load()) {
        qCWarning(startupLog) << "Optional plug-in" << target
                              << "did not load:" << loader.errorString();
        return false;
    }
    QObject *root = loader.instance();
    // The cast of a null root is null, so a failed instance() also ends in the branch below.
    auto *plugin = qobject_cast<IPlugin *>(root);
    if (!plugin) {
        qCWarning(startupLog) << "Optional plug-in" << target
                              << "is not a \"tesmira.IPlugin/1.0\" plug-in";
        return false;
    }
    // The root object lives until the library is unloaded, so the caller must not unload through
    // its loader while the plug-in is in use.
    plugin->initialize(arguments, nullptr);
    plugin->launch();
    return true;
}

} // namespace Startup

/*
 * Supplies IPlugin's defaults, among them a launch() that does nothing.
 */
#include "iplugin.h"

IPlugin::IPlugin(QObject *parent)
    : QObject(parent)
{ }

IPlugin::~IPlugin() = default;

void IPlugin::launch() { }

#pragma once

// What the flicker and response-time views' tests do alike: a KV-900 that
// captures a temporal sine, a file written before an export, and the
// verdict of "Authenticate File..." on an export.

#include <QByteArray>
#include <QSharedPointer>
#include <QString>

namespace Meter {
class IMeter;
}

namespace PexaroTesting {
class Fixture;
}

namespace ViewsTesting {

// The fixture's KV-900 set to simulate temporal reading 1 (a 120 Hz sine
// from 0 to 100) without delay; null when it is no virtual colorimeter.
QSharedPointer<Meter::IMeter> addTemporalSineKV900(PexaroTesting::Fixture &fixture);

// Writes `bytes` to the file at `path`; whether it was written whole.
bool writeBytes(QString const &path, QByteArray const &bytes);

// The text of the message "Authenticate File..." gives for the file.
QString authenticationVerdict(PexaroTesting::Fixture &fixture, QString const &path);

} // namespace ViewsTesting

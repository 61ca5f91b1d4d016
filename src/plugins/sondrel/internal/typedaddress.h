#pragma once

#include <QByteArray>
#include <QString>

class QLabel;
class QWidget;

namespace Sondrel {
namespace Internal {

// Why the text a meter form would read as the meter's channel is none;
// empty when it is one. An empty text is refused for a model that needs a
// channel (every model but the simulated KV-900), so that no meter is added
// with no port or address ("KV-410 / None"); a serial port name is not
// checked further. Listed entries are checked too: Enter makes the typed
// text one.
QString typedAddressRefusal(bool network, QString const &text, bool channelNeeded = true);

// Whether a meter of the model reaches its instrument through a channel.
bool channelNeeded(QByteArray const &model);

// The form's description line keeps one line's room whatever it says, and
// keeps it while hidden: a refusal shown there never moves or widens the
// form. The line is at least as wide as `field`, the channel's.
void keepDescriptionRoom(QLabel *label, QWidget *field);

// Checks the text again, alike in every form where a meter's channel is
// typed: shows its refusal on the form's description line (and in its tool
// tip), or, when the line would cut it, hides the line and shows the
// refusal whole by the channel's field instead; or clears from it the
// refusal shown before, which `shown` holds. True when whether the text is
// accepted changed.
bool checkTypedAddress(QString &shown, bool network, QString const &text, QLabel *label,
                       QWidget *field, bool channelNeeded = true);

} // namespace Internal
} // namespace Sondrel

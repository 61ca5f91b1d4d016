#pragma once

// A KV meter on a served simulator, opened at full speed (the opening's
// hundred exchanges held would take minutes) and made slow once it is
// open: every reply from then on is held `replyDelay` milliseconds.

#include <tovani/kvcolorimeter.h>

#include <meter/tcpchannel.h>

#include <testsupport/servedmeter.h>

#include <QString>

namespace TovaniTesting {

// The open meter, or null when the simulator did not start (its reason in
// `serve.error()`) or the meter did not open.
inline Meter::MeterPtr openSlowServed(TestSupport::ServedMeter &serve, QString const &program,
                                      QByteArray const &model, int replyDelay)
{
    QString const address = serve.start(
        program,
        { QStringLiteral("--model"), QString::fromLatin1(model), QStringLiteral("--reply-delay"),
          QString::number(replyDelay), QStringLiteral("--slow-on-signal") });
    if (address.isEmpty())
        return {};
    Meter::MeterPtr const meter(new Tovani::KVColorimeter(model));
    Meter::IChannel::ChannelPtr channel = Meter::TcpChannel::create(address);
    meter->setChannel(channel);
    if (!meter->open() || !serve.slowDown())
        return {};
    return meter;
}

} // namespace TovaniTesting

#pragma once

// A meter for the fuzz targets of one operation on an open meter: the meter
// front is opened once on the simulated meter over TCP, then every exchange
// of the operation is answered in the target's process by a model of the
// meter's side (the target's `Responder`), each attempt as the input says:
// as the model answers, with a wrong signature, refused, as raw bytes, not
// at all, with bytes patched into the model's answer, with a payload taken
// from the input, or with the link lost. Once the input ends, every attempt
// is answered as the model answers.
//
// Whatever made a reply, the driver takes it when it is framed as the
// command's reply must be; the model's state changes exactly then.
//
// Per attempt the input holds:
//   u8 kind (modulo 8): 0 as the model answers, 1 wrong signature, 2
//     refused, 3 raw (u8 length, the bytes), 4 silence, 5 patched (u8 patch
//     count, per patch u16 offset (LE), u8 length, the bytes), 6 a payload
//     from the input (u8 length, the bytes, zero-filled or cut to the
//     length the command expects), 7 the link lost (this and every later
//     exchange fail, and the channel closes).

#include <kvsimulator.h>
#include <tovani/kvcolorimeter.h>

#include <meter/binarymessage.h>
#include <meter/ichannel.h>
#include <meter/tcpchannel.h>

#include <testsupport/fuzzinput.h>

#include <QCoreApplication>
#include <QHash>
#include <QIODevice>

#include <cstring>
#include <functional>
#include <memory>

namespace FuzzScriptedMeter {

enum class Answer { Model, WrongSignature, Refused, Raw, Silence, Patched, Payload, LinkLost };

// One attempt of one exchange as the meter's side saw it.
struct Attempt
{
    short code = 0;
    QByteArray request; // the payload sent, without the frame
    Answer answer = Answer::Model;
    // Whether the reply was one the driver takes (a handshake, the payload
    // the command expects and its signature, whatever the kind that made
    // it), and its payload.
    bool taken = false;
    QByteArray delivered;
};

// The meter's side: the payload of its reply to a request, and whether the
// driver took the reply; the meter's state changes only then. The reply is
// zero filled or cut to the length the command expects.
using Responder = std::function<QByteArray(short code, QByteArray const &request, bool taken)>;

// The payload of a reply the driver takes: a handshake, the payload the
// command expects and its signature, or the handshake alone when none is
// expected.
inline bool takenReply(QByteArray const &reply, int expected, QByteArray *payload)
{
    if (reply.isEmpty() || reply.at(0) != char(0x06))
        return false;
    if (expected == 0) {
        payload->clear();
        return true;
    }
    if (reply.size() < expected + 2)
        return false;
    QByteArray const body = reply.mid(1, expected);
    if (quint8(reply.at(expected + 1))
        != Meter::BinaryMessage::signature(body.constData(), expected))
        return false;
    *payload = body;
    return true;
}

// The exchange of one attempt: takes the request frame, holds the reply.
class ExchangeDevice : public QIODevice
{
public:
    ExchangeDevice(std::function<QByteArray(QByteArray const &frame)> answer)
        : m_answer(std::move(answer))
    {
        open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_reply.size() - m_position; }
    bool waitForReadyRead(int) override { return false; }
    bool waitForBytesWritten(int) override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        qint64 const n = qMin<qint64>(maxSize, m_reply.size() - m_position);
        std::memcpy(data, m_reply.constData() + m_position, size_t(n));
        m_position += int(n);
        return n;
    }
    qint64 writeData(char const *data, qint64 maxSize) override
    {
        m_reply = m_answer(QByteArray(data, int(maxSize)));
        m_position = 0;
        return maxSize;
    }

private:
    std::function<QByteArray(QByteArray const &frame)> m_answer;
    QByteArray m_reply;
    int m_position = 0;
};

// The channel: every exchange goes to the simulated meter until a script
// is set; then the script and the responder answer, and no exchange waits.
// What the simulated meter answered is kept, so that the meter opens again
// from those answers (replay()) without the simulated meter.
class ScriptedChannel : public Meter::IChannel
{
public:
    explicit ScriptedChannel(Meter::IChannel::ChannelPtr inner)
        : m_inner(std::move(inner))
    { }

    // Until the next script, exchanges are answered as the simulated meter
    // answered the same request; one it never had fails.
    void replay()
    {
        m_input = nullptr;
        m_replay = true;
        m_lost = false;
    }

    void script(Testing::FuzzInput *input, Responder responder)
    {
        m_replay = false;
        m_input = input;
        m_responder = std::move(responder);
        m_attempts.clear();
        m_lost = false;
    }
    // Back to the simulated meter. The attempts of the script are let go
    // here, before the input ends (a caller keeps its own copy): else each
    // input frees the one before's, and libFuzzer runs every input again to
    // look for a leak.
    void unscript()
    {
        m_input = nullptr;
        m_responder = nullptr;
        m_replay = false;
        m_attempts.clear();
    }
    QList<Attempt> const &attempts() const { return m_attempts; }
    bool linkLost() const { return m_lost; }

    QString channelName() const override { return QStringLiteral("scripted"); }
    Meter::ChannelCommunicationType type() const override { return Meter::Network; }
    bool supportsAutoConnect() const override { return false; }
    bool requiresInitialization() override { return false; }
    bool open() override
    {
        m_lost = false;
        return m_inner->isOpen() || m_inner->open();
    }
    bool isOpen() const override { return !m_lost && m_inner->isOpen(); }
    bool isValid() const override { return m_inner->isValid(); }
    void close() override { m_inner->close(); }
    bool executeMessage(Meter::IMessage *message, short attempts) override
    {
        auto *binary = dynamic_cast<Meter::BinaryMessage *>(message);
        if (!m_input && !m_replay) {
            bool const done = m_inner->executeMessage(message, attempts);
            if (done && binary)
                m_answered.insert(binary->transmitData(), binary->readBuffer());
            return done;
        }
        if (!binary || m_lost)
            return false;
        message->setPause(0);
        int const header = (quint16(binary->command()) & 0xFF) == 0x40 ? 2 : 1;
        int const expected = int(binary->binaryReadSize());
        ExchangeDevice device([&](QByteArray const &frame) {
            if (m_replay) {
                auto const answered = m_answered.constFind(frame);
                return answered == m_answered.constEnd() ? QByteArray()
                                                         : framed(answered.value(), false);
            }
            return answer(binary->command(), frame.mid(header, frame.size() - header - 1),
                          expected);
        });
        return message->run(&device, attempts, Meter::IMessage::WholeFrame);
    }

private:
    static QByteArray framed(QByteArray const &payload, bool wrongSignature)
    {
        QByteArray reply(1, char(0x06));
        if (payload.isEmpty())
            return reply;
        quint8 sum = 0;
        for (char c : payload)
            sum = quint8(sum + quint8(c));
        reply.append(payload);
        reply.append(char(quint8(-sum) + (wrongSignature ? 1 : 0)));
        return reply;
    }

    static QByteArray sized(QByteArray payload, int expected)
    {
        payload = payload.left(expected);
        if (payload.size() < expected)
            payload.append(QByteArray(expected - payload.size(), '\0'));
        return payload;
    }

    QByteArray answer(short code, QByteArray const &request, int expected)
    {
        if (m_lost)
            return QByteArray();
        Testing::FuzzInput &input = *m_input;
        int const kind = input.atEnd() ? 0 : input.byte() % 8;
        Attempt attempt;
        attempt.code = code;
        attempt.request = request;
        attempt.answer = Answer(kind);
        QByteArray const model = sized(m_responder(code, request, false), expected);
        QByteArray reply;
        switch (attempt.answer) {
        case Answer::Model:
            reply = framed(model, false);
            break;
        case Answer::WrongSignature:
            reply = framed(model, true);
            break;
        case Answer::Refused:
            reply = QByteArray(1, char(0x15));
            break;
        case Answer::Raw:
            reply = input.bytes(qMax(input.byte(), 0));
            break;
        case Answer::Silence:
            break;
        case Answer::Patched: {
            QByteArray patched = model;
            for (int patches = qMax(input.byte(), 0); patches > 0 && !input.atEnd(); --patches) {
                int const offset = int(input.bigEndian(2));
                QByteArray const bytes = input.bytes(qMax(input.byte(), 0));
                for (int i = 0; i < bytes.size() && offset + i < patched.size(); ++i)
                    patched[offset + i] = bytes.at(i);
            }
            reply = framed(patched, false);
            break;
        }
        case Answer::Payload:
            reply = framed(sized(input.bytes(qMax(input.byte(), 0)), expected), false);
            break;
        case Answer::LinkLost:
            m_lost = true;
            break;
        }
        attempt.taken = takenReply(reply, expected, &attempt.delivered);
        if (attempt.taken)
            m_responder(code, request, true);
        m_attempts.append(attempt);
        return reply;
    }

    Meter::IChannel::ChannelPtr m_inner;
    QHash<QByteArray, QByteArray> m_answered;
    bool m_replay = false;
    Testing::FuzzInput *m_input = nullptr;
    Responder m_responder;
    QList<Attempt> m_attempts;
    bool m_lost = false;
};

// Whether every attempt was answered as the meter's side answers.
inline bool answeredAsTheMeterDoes(QList<Attempt> const &attempts)
{
    for (Attempt const &attempt : attempts) {
        if (attempt.answer != Answer::Model)
            return false;
    }
    return true;
}

// The simulated meter and the meter front opened on it once, through the
// scripted channel.
class Rig
{
public:
    Rig()
    {
        KVImages::Meter description;
        simulator.reset(new KVSimulator(description));
        if (!simulator->listenTcp())
            qFatal("the simulated meter does not listen");
        channel.reset(new ScriptedChannel(
            Meter::TcpChannel::create(QStringLiteral("127.0.0.1"), simulator->port())));
        meter.reset(new Tovani::KVColorimeter("KV-510"));
        Meter::IChannel::ChannelPtr shared = channel;
        meter->setChannel(shared);
        if (!reopen())
            qFatal("the meter does not open on the simulated meter");
    }

    // Opens the meter again after an input lost it: from what the simulated
    // meter answered when it opened, or on the simulated meter itself.
    bool reopen()
    {
        if (meter->isOpen()) {
            channel->unscript();
            return true;
        }
        channel->replay();
        bool const opened = meter->open();
        channel->unscript();
        return opened || meter->open();
    }

    std::unique_ptr<KVSimulator> simulator;
    QSharedPointer<ScriptedChannel> channel;
    std::unique_ptr<Tovani::KVColorimeter> meter;
};

} // namespace FuzzScriptedMeter

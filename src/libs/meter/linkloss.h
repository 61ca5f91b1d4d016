#pragma once

#include <QCoreApplication>
#include <QString>

namespace Meter {

// Why a channel lost the meter it was opened to, as far as the channel
// knows: every text that tells the user of the loss is built from it, so
// that a meter that hangs is not called a stranger, nor a stranger the
// meter.
class LinkLoss
{
    Q_DECLARE_TR_FUNCTIONS(Meter::LinkLoss)

public:
    enum Cause {
        None, // not lost
        Silent, // the meter does not answer (a hung meter keeps its connection)
        Stranger, // another meter answers on the meter's address
        Refused, // the meter's address refuses a new connection
        Closed // the connection ended otherwise
    };

    LinkLoss() = default;
    explicit LinkLoss(Cause cause);
    // Another meter answers: `answering` as it names itself ("KV-610
    // 12345"; empty when it did not say who it is), `expected` the meter
    // the channel was opened to, as the lists of meters name it.
    static LinkLoss stranger(QString const &answering, QString const &expected);

    Cause cause() const { return m_cause; }
    bool isLost() const { return m_cause != None; }
    QString const &answering() const { return m_answering; }
    QString const &expected() const { return m_expected; }

    // The reason as the channel's own texts give it, a clause: "the meter
    // does not answer", "another meter answers there now: KV-610 12345,
    // not KV-410 A00001"; empty when nothing was lost.
    QString reason() const;
    // The loss of `meter` (as the user knows it) in one sentence: "The
    // connection to KV-410 A00001 was lost: it does not answer."
    QString sentence(QString const &meter) const;
    // How advice to connect the meter again begins: "Connect it again", for
    // a stranger "Connect KV-410 A00001 again, not KV-610 12345," (the
    // meter that answers now must not take its place).
    QString connectAgain(QString const &meter) const;

    bool operator==(LinkLoss const &other) const;

private:
    Cause m_cause = None;
    QString m_answering;
    QString m_expected;
};

} // namespace Meter

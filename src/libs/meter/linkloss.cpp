/*
 * Turns the cause of a lost connection into translated texts: a clause, a full sentence and the
 * start of an advice. Only stranger() fills in the two meter names, and the texts for that cause
 * depend on whether the answering name is empty. Comparison covers the names too, so two strangers
 * with different names are different losses.
 */
#include "linkloss.h"

namespace Meter {

LinkLoss::LinkLoss(Cause cause)
    : m_cause(cause)
{ }

LinkLoss LinkLoss::stranger(QString const &answering, QString const &expected)
{
    LinkLoss loss(Stranger);
    loss.m_answering = answering;
    loss.m_expected = expected;
    return loss;
}

QString LinkLoss::reason() const
{
    switch (m_cause) {
    case None:
        return QString();
    case Silent:
        return tr("the meter does not answer");
    case Stranger:
        if (m_answering.isEmpty())
            return tr("the meter that answers there now does not say who it is");
        return tr("another meter answers there now: %1, not %2").arg(m_answering, m_expected);
    case Refused:
        return tr("the meter refuses a new connection");
    case Closed:
        break;
    }
    return tr("the connection to the meter ended");
}

QString LinkLoss::sentence(QString const &meter) const
{
    switch (m_cause) {
    case Silent:
        return tr("The connection to %1 was lost: it does not answer.").arg(meter);
    case Stranger:
        if (m_answering.isEmpty())
            return tr("The connection to %1 was lost: the meter that answers there now does not "
                      "say who it is.")
                .arg(meter);
        // One arg() call with all names fills the places in a single pass, so a "%2" inside a name
        // is not replaced. Without an expected name, the user's name for the meter stands in.
        return tr("The connection to %1 was lost: another meter answers there now: %2, not %3.")
            .arg(meter, m_answering, m_expected.isEmpty() ? meter : m_expected);
    case Refused:
        return tr("The connection to %1 was lost: it refuses a new connection.").arg(meter);
    // None gives the same sentence as Closed here, unlike the empty text of reason(), so isLost()
    // must be asked first.
    case None:
    case Closed:
        break;
    }
    return tr("The connection to %1 was lost: it no longer answers.").arg(meter);
}

QString LinkLoss::connectAgain(QString const &meter) const
{
    if (m_cause != Stranger)
        return tr("Connect it again");
    if (m_answering.isEmpty())
        return tr("Connect %1 again, not the meter that answers there now,").arg(meter);
    return tr("Connect %1 again, not %2,").arg(meter, m_answering);
}

bool LinkLoss::operator==(LinkLoss const &other) const
{
    return m_cause == other.m_cause && m_answering == other.m_answering
        && m_expected == other.m_expected;
}

} // namespace Meter

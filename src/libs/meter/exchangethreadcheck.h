#pragma once

#include <QStringList>

namespace Meter {

class IMessage;

namespace Internal {
class ChannelWorker;
}

// A check for tests: whether a meter exchange is asked for on the window's
// thread (the thread of the application object), where a meter that hangs
// freezes the window. While an object of a subclass lives, each request
// posted to a channel on that thread is noted as it is posted (what it was,
// and the command); the request still runs as usual. Only a subclass can
// turn it on, and only the test support makes one: in the programs the
// check is off and costs a request one load.
class ExchangeThreadCheck
{
public:
    ExchangeThreadCheck(ExchangeThreadCheck const &) = delete;
    ExchangeThreadCheck &operator=(ExchangeThreadCheck const &) = delete;

    // The requests posted on the window's thread since the first of the
    // living checks was made, one line each; empty when there was none.
    static QStringList noted();

protected:
    ExchangeThreadCheck();
    ~ExchangeThreadCheck();

private:
    friend class Internal::ChannelWorker;
    // Called by a channel as a request is posted: `request` names it, the
    // message (null for an open or a close) tells the command.
    static void notePost(char const *request, IMessage const *message);
};

} // namespace Meter

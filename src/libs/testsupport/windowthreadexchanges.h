#pragma once

// That no meter exchange is made on the window's thread, where a meter that
// hangs would freeze the window: while an object of it lives, every request
// posted to a meter's channel on that thread is noted (the channel also
// prints where it came from), and the test running fails as the object
// goes if one was. A test that checks earlier reads what was noted.

#include <meter/exchangethreadcheck.h>

#include <QTest>

namespace TestSupport {

class NoExchangeOnWindowThread : public Meter::ExchangeThreadCheck
{
public:
    NoExchangeOnWindowThread() = default;
    ~NoExchangeOnWindowThread()
    {
        QStringList const posted = noted();
        if (!posted.isEmpty() && !QTest::currentTestFailed())
            QTest::qFail(qPrintable(posted.join(QLatin1Char('\n'))), __FILE__, __LINE__);
    }

    // The requests posted on the window's thread so far, one a line;
    // empty when none was.
    static QString posted() { return noted().join(QLatin1Char('\n')); }
};

} // namespace TestSupport

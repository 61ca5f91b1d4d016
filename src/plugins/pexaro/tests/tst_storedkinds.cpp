#include "pexarotesting.h"

#include <corvane/testing/storedkinds.h>

#include <testsupport/testregistry.h>

#include <QTest>

// Every kind read from what the measuring program's archives and state
// files hold of it (a measurement's record, a capture type's state, kept in
// storedkinds/ as the code of their time wrote them) and written again
// gives the same bytes, under the class name they were stored under.
class TestStoredKinds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PexaroTesting::initializePlugin(); }

    void writtenAgainAsStored_data()
    {
        // The program offers no diffused transmittance and registers none.
        CorvaneTesting::addStoredKindRows("Pexaro", { QStringLiteral("diffusedtransmittance") });
    }
    void writtenAgainAsStored()
    {
        CorvaneTesting::checkWrittenAgainAsStored(QStringLiteral(TEST_SOURCE_DIR "/storedkinds"));
    }
};

VISTREL_TEST(TestStoredKinds)
#include "tst_storedkinds.moc"

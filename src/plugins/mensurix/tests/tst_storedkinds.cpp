#include "mensurixtesting.h"

#include <corvane/testing/storedkinds.h>

#include <testsupport/testregistry.h>

#include <QTest>

// Every kind read from what the calibration programs' archives and state
// files hold of it (a measurement's record, a capture type's state, kept in
// tests/storedkinds as the code of their time wrote them) and written again
// gives the same bytes, under the class name they were stored under.
class TestStoredKinds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { MensurixTesting::registerAll(); }

    void writtenAgainAsStored_data() { CorvaneTesting::addStoredKindRows("Measurements"); }
    void writtenAgainAsStored()
    {
        CorvaneTesting::checkWrittenAgainAsStored(
            QStringLiteral(TEST_SOURCE_DIR "/tests/storedkinds"));
    }
};

VISTREL_TEST(TestStoredKinds)
#include "tst_storedkinds.moc"

// The CRI view's table, one column per measurement: its column header after
// many captures, one column each, is the one a view built afresh over the
// same measurements has, and Qt's own header over the same model.
#include "headeraftercaptures.h"
#include "pexarotesting.h"

#include <pexaro/views/colour/critable.h>
#include <pexaro/views/colour/criview.h>

#include <testsupport/testregistry.h>

#include <QTableView>
#include <QTest>

using Pexaro::CRIView;

class TestCRIHeader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PexaroTesting::initializePlugin(); }

    void headerAfterCapturesIsAFreshOne_data() { ViewsTesting::headerAfterCapturesCases(); }
    void headerAfterCapturesIsAFreshOne()
    {
        ViewsTesting::checkHeaderAfterCaptures(
            { [] { return new CRIView(nullptr); },
              [](QWidget *view) {
                  return static_cast<CRIView *>(view)->dataPanel()->table()->tableView();
              } });
    }
};

VISTREL_TEST(TestCRIHeader)
#include "tst_criheader.moc"

// The raw pixels view's table, one column per measurement: its column header
// after many captures, one column each, is the one a view built afresh over
// the same measurements has, and Qt's own header over the same model.
#include "headeraftercaptures.h"

#include <graphyx/rawpixelstable.h>
#include <graphyx/rawpixelsview.h>

#include <testsupport/testregistry.h>

#include <QTableView>
#include <QTest>

using Visualization::RawPixelsView;

class TestRawPixelsHeader : public QObject
{
    Q_OBJECT

private slots:
    void headerAfterCapturesIsAFreshOne_data() { ViewsTesting::headerAfterCapturesCases(); }
    void headerAfterCapturesIsAFreshOne()
    {
        ViewsTesting::checkHeaderAfterCaptures(
            { [] {
                 auto *view = new RawPixelsView(nullptr);
                 view->switchToData();
                 return view;
             },
              [](QWidget *view) {
                  return static_cast<RawPixelsView *>(view)->dataWidget()->table()->tableView();
              } });
    }
};

VISTREL_TEST(TestRawPixelsHeader)
#include "tst_rawpixelsheader.moc"

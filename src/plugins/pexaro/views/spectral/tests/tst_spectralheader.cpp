// The spectral view's table, one column per measurement: its column header
// after many captures, one column each, is the one a view built afresh over
// the same measurements has, and Qt's own header over the same model.
#include "headeraftercaptures.h"

#include <pexaro/views/spectral/spectraltable.h>
#include <pexaro/views/spectral/spectralview.h>

#include <testsupport/testregistry.h>

#include <QTableView>
#include <QTest>

using Pexaro::SpectralView;

class TestSpectralHeader : public QObject
{
    Q_OBJECT

private slots:
    void headerAfterCapturesIsAFreshOne_data() { ViewsTesting::headerAfterCapturesCases(); }
    void headerAfterCapturesIsAFreshOne()
    {
        ViewsTesting::checkHeaderAfterCaptures(
            { [] {
                 auto *view = new SpectralView(nullptr);
                 view->switchToData();
                 return view;
             },
              [](QWidget *view) {
                  return static_cast<SpectralView *>(view)->spectrumPanel()->table()->tableView();
              } });
    }
};

VISTREL_TEST(TestSpectralHeader)
#include "tst_spectralheader.moc"

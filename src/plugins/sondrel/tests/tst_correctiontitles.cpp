// The dialogs the correction pages open around one editor, opened as a user
// does (the page's button): each is wide enough for its whole title in the
// title bar a window manager draws over it, beside the bar's buttons. Fitted
// to its editor alone, the dialog of a known match showed its title cut
// under openbox.

#include "fakecolorimeter.h"
#include "sondreltesting.h"
#include "spectralfakecolorimeter.h"

#include <testsupport/testregistry.h>

#include <sondrel/correction/matchcorrectionsetup.h>
#include <sondrel/correction/matrixcorrectionsetup.h>
#include <sondrel/correction/spectralmatchcorrectionsetup.h>

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

using SondrelTesting::child;

namespace {

// The page of each kind over a meter that takes what it adds.
using PageMaker = std::function<QWidget *(Meter::MeterPtr &held)>;

template<typename Page, typename Fake> PageMaker correctionTitlesPage()
{
    return [](Meter::MeterPtr &held) {
        QSharedPointer<Fake> fake(new Fake);
        held = fake;
        auto *page = new Page(nullptr);
        page->setMeter(held);
        return page;
    };
}

// What a title bar needs, worked out apart from the product: openbox's
// themes write the title in bold (its default theme at 8 points, no larger
// than the application's font here), and beside it put the window's icon
// and its iconify, maximise and close buttons, each at least 16 pixels
// wide with 2 pixels around, and 4 pixels of padding at each end of the bar.
int correctionTitlesNeeded(QString const &title)
{
    QFont bold = QApplication::font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(title) + 4 * (16 + 2 * 2) + 2 * 4;
}

} // namespace

Q_DECLARE_METATYPE(PageMaker)

class TestCorrectionTitles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SondrelTesting::initialize(); }
    void init() { SondrelTesting::answerDialogs(); }
    void cleanup() { SondrelTesting::stopAnsweringDialogs(); }

    void wholeTitle_data()
    {
        QTest::addColumn<PageMaker>("make");
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QString>("title");
        PageMaker const match = correctionTitlesPage<Sondrel::MatchCorrrectionSetup,
                                                     SondrelTesting::FakeColorimeter>();
        PageMaker const matrix = correctionTitlesPage<Sondrel::MatrixCorrectionSetup,
                                                      SondrelTesting::FakeColorimeter>();
        PageMaker const spectral = correctionTitlesPage<Sondrel::SpectralMatchCorrrectionSetup,
                                                        SondrelTesting::SpectralFakeColorimeter>();
        QTest::newRow("known match")
            << match << QByteArray("pushButtonMatch") << "Known Match Calibration";
        QTest::newRow("known matrix")
            << matrix << QByteArray("pushButtonRMatrix") << "Known Calibration Matrix";
        QTest::newRow("four-colour matrix")
            << matrix << QByteArray("pushButtonFourColorMatrix") << "Four Color Calibration Matrix";
        QTest::newRow("spectral match")
            << spectral << QByteArray("pushButtonMatch") << "Spectral Match Calibration";
    }
    void wholeTitle()
    {
        QFETCH(PageMaker, make);
        QFETCH(QByteArray, button);
        QFETCH(QString, title);
        Meter::MeterPtr held;
        std::unique_ptr<QWidget> page(make(held));
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        QVERIFY(SondrelTesting::settled());
        QString shownTitle;
        int width = 0;
        bool exposed = false;
        SondrelTesting::actOnNextDialog([&](QWidget *modal) {
            exposed = QTest::qWaitForWindowExposed(modal);
            shownTitle = modal->windowTitle();
            width = modal->width();
            qobject_cast<QDialog *>(modal)->reject();
        });
        QTest::mouseClick(child<QPushButton>(page.get(), button.constData()), Qt::LeftButton);
        QTRY_VERIFY(!shownTitle.isEmpty());
        QVERIFY(exposed);
        QCOMPARE(shownTitle, title);
        int const needed = correctionTitlesNeeded(title);
        QVERIFY2(
            width >= needed,
            qPrintable(QStringLiteral("%1 px wide, its title needs %2").arg(width).arg(needed)));
    }
};

VISTREL_TEST(TestCorrectionTitles)
#include "tst_correctiontitles.moc"

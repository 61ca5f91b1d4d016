// The sidebar's lists of references and colour profiles at the widths a
// window gives them, from wide to a small screen's squeezed panel (about
// 105 pixels beside the Spectrum view and the Data Log at 800 x 600): a row
// whose name or values its width cuts says both whole in its tool tip (it
// showed "1. Illun" and values cut in the middle of a number, with no way
// to read them); a row shown whole needs none.
#include "pexarotesting.h"

#include <pexaro/sidebar/colorprofilelistwidget.h>
#include <pexaro/sidebar/referencelistwidget.h>

#include <corvane/libraries/colorprofilemanager.h>
#include <corvane/libraries/referencemanager.h>
#include <testsupport/testregistry.h>

#include <QHelpEvent>
#include <QListView>
#include <QTest>
#include <QToolTip>

#include <memory>

using namespace Pexaro;

class TestSidebarRows : public QObject
{
    Q_OBJECT

    std::unique_ptr<PexaroTesting::Fixture> fixture;

private slots:
    void init() { fixture.reset(new PexaroTesting::Fixture); }
    void cleanup()
    {
        QToolTip::hideText();
        fixture.reset();
    }

    void cutRowsSayThemselvesInTheirToolTip_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("cut");
        // The first built-in row of each: Illuminant A (Y 100, x 0.4476,
        // y 0.4074) and NTSC (1953), its primaries at x 0.67, 0.21, 0.14 and
        // its white at x 0.31, y 0.3162. At 800 pixels both rows show whole;
        // at the sidebar's 256 the profile's eight values are cut (they were
        // on every screen); squeezed to 105 both are.
        QTest::newRow("REFERENCES, 800") << "REFERENCES" << 800 << false;
        QTest::newRow("REFERENCES, 105") << "REFERENCES" << 105 << true;
        QTest::newRow("COLOR PROFILES, 800") << "COLOR PROFILES" << 800 << false;
        QTest::newRow("COLOR PROFILES, 256") << "COLOR PROFILES" << 256 << true;
        QTest::newRow("COLOR PROFILES, 105") << "COLOR PROFILES" << 105 << true;
    }

    void cutRowsSayThemselvesInTheirToolTip()
    {
        QFETCH(QString, list);
        QFETCH(int, width);
        QFETCH(bool, cut);
        bool const references = list == QLatin1String("REFERENCES");
        std::unique_ptr<QWidget> shown;
        if (references)
            shown.reset(new ReferenceListWidget(fixture->application()->referenceManager()));
        else
            shown.reset(new ColorProfileListWidget(fixture->application()->colorProfileManager()));
        shown->resize(width, 300);
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        auto *view
            = shown->findChild<QListView *>(references ? QStringLiteral("ReferenceListView")
                                                       : QStringLiteral("ColorProfileListView"));
        QVERIFY(view && view->model()->rowCount() > 0);
        QString const name
            = references ? QStringLiteral("1. Illuminant A") : QStringLiteral("1. NTSC (1953)");
        QStringList const values = references
            ? QStringList { QStringLiteral("100"), QStringLiteral("0.4476"),
                            QStringLiteral("0.4074") }
            : QStringList { QStringLiteral("0.6700"), QStringLiteral("0.2100"),
                            QStringLiteral("0.1400"), QStringLiteral("0.3100"),
                            QStringLiteral("0.3162") };

        QToolTip::hideText();
        QPoint const middle = view->visualRect(view->model()->index(0, 0)).center();
        QHelpEvent help(QEvent::ToolTip, middle, view->viewport()->mapToGlobal(middle));
        QCoreApplication::sendEvent(view->viewport(), &help);
        bool const told = QToolTip::isVisible();
        QString const tip = QToolTip::text();
        QCOMPARE(told, cut);
        if (!cut)
            return;
        QVERIFY2(tip.contains(name), qPrintable(tip));
        for (QString const &value : values)
            QVERIFY2(tip.contains(value), qPrintable(value + QStringLiteral(" not in ") + tip));
    }
};

VISTREL_TEST(TestSidebarRows)
#include "tst_sidebarrows.moc"

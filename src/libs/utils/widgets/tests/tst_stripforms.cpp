// The strips that head panels and pane stacks as they are laid out: each
// picture (every widget with its texts, geometry, visibility, size hints and
// layouts, then the focus chain) equals the stored one in forms/, whether
// the strip's form is written in code or in a designer file.
#include <testsupport/formpicture.h>
#include <testsupport/testregistry.h>
#include <utils/widgets/panewidget.h>
#include <utils/widgets/toolbarwidget.h>

#include <QAction>
#include <QLabel>
#include <QTest>

class TestStripForms : public QObject
{
    Q_OBJECT

private slots:
    void titledStripStaysAsStored_data()
    {
        QTest::addColumn<bool>("collapsible");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("picture");
        QTest::newRow("plain") << false << 24 << QStringLiteral("toolbarwidget.txt");
        QTest::newRow("collapsible")
            << true << 30 << QStringLiteral("toolbarwidget-collapsible.txt");
    }

    void titledStripStaysAsStored()
    {
        QFETCH(bool, collapsible);
        QFETCH(int, height);
        QFETCH(QString, picture);
        Utils::ToolBarWidget strip(nullptr, QStringLiteral("MEASUREMENTS"), height, collapsible);
        strip.addAction(new QAction(QStringLiteral("Add"), &strip));
        QString difference;
        QVERIFY2(TestSupport::FormPicture::shownAsStored(
                     &strip, QSize(300, 60),
                     QStringLiteral(TEST_SOURCE_DIR "/widgets/tests/forms/") + picture,
                     &difference),
                 qPrintable(difference));
    }

    void paneStackStaysAsStored()
    {
        Utils::PaneWidget panes;
        panes.addPane(new QLabel(QStringLiteral("first page")), QStringLiteral("First"));
        panes.addPane(new QLabel(QStringLiteral("second page")), QStringLiteral("Second"));
        QString difference;
        QVERIFY2(TestSupport::FormPicture::shownAsStored(
                     &panes, QSize(300, 200),
                     QStringLiteral(TEST_SOURCE_DIR "/widgets/tests/forms/panewidget.txt"),
                     &difference),
                 qPrintable(difference));
    }
};

VISTREL_TEST(TestStripForms)
#include "tst_stripforms.moc"

// A part kept whole keeps, beside a part that comes to ask for more room,
// the width its content asked for when it first showed; left to the
// splitter alone it gives way down to its own minimum and cuts its text.
#include <testsupport/testregistry.h>
#include <utils/widgets/skinnysplitter.h>
#include <utils/widgets/widthkeptwhole.h>

#include <QLabel>
#include <QTest>

class TestWidthKeptWhole : public QObject
{
    Q_OBJECT

private slots:
    void partKeepsItsFirstWidth_data()
    {
        QTest::addColumn<bool>("kept");
        QTest::newRow("kept whole") << true;
        QTest::newRow("left to the splitter") << false;
    }

    void partKeepsItsFirstWidth()
    {
        QFETCH(bool, kept);
        Utils::SkinnySplitter splitter(Qt::Horizontal);
        auto *part = new QLabel(QStringLiteral("A sidebar's widest line"), &splitter);
        part->setMinimumWidth(20);
        QSizePolicy policy = part->sizePolicy();
        policy.setHorizontalStretch(0);
        part->setSizePolicy(policy);
        auto *other = new QWidget(&splitter);
        policy = other->sizePolicy();
        policy.setHorizontalStretch(1);
        other->setSizePolicy(policy);
        if (kept)
            Utils::WidthKeptWhole::keep(part);
        splitter.resize(part->sizeHint().width() + 200, 100);
        splitter.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splitter));
        int const asked = part->sizeHint().width();
        QTRY_COMPARE(part->width(), asked);

        // The other part comes to need all but 50 pixels.
        other->setMinimumWidth(splitter.width() - 50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        if (kept) {
            QCOMPARE(part->width(), asked);
            QCOMPARE(part->minimumWidth(), asked);
        } else {
            QTRY_VERIFY(part->width() < asked);
        }
    }
};

VISTREL_TEST(TestWidthKeptWhole)
#include "tst_widthkeptwhole.moc"

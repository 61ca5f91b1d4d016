// The OL-400 setup page writes its numbers in one form per locale, the
// one its typed field reads: with an English (C) locale every decimal mark
// is a point, with a German one a comma (the page wrote its target current
// with the field's rule and its timers, factors and currents with points,
// "1,5" beside "12.500"); and a current read on the page, typed into the
// target current's field, is taken as that current.
#include "lampfixture.h"

#include <lumentor/ol400setup.h>

#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>
#include <utils/fields/typedfield.h>

#include <QLineEdit>
#include <QTest>

class TestShownNumbers : public QObject
{
    Q_OBJECT

private slots:
    void oneFormPerLocale_data()
    {
        QTest::addColumn<QString>("locale");
        for (char const *locale : { "C", "de_DE" })
            QTest::addRow("%s, OL-400 page", locale) << QString::fromLatin1(locale);
    }

    void oneFormPerLocale()
    {
        QFETCH(QString, locale);
        TestSupport::ShownLocale const shownLocale { QLocale(locale) };
        LampFixture fixture;
        Lamp::LampPtr const lamp(fixture.lamp.release());
        Lumentor::OL400Setup page;
        page.setLamp(lamp);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(lamp->open());
        QTRY_VERIFY(page.isEnabled());
        auto *target = page.findChild<QLineEdit *>(QStringLiteral("lineEditTargetCurrent"));
        QVERIFY(target);

        // The currents of the colour-temperature table first, then every
        // other number the page's fields and the target's tip show.
        QStringList shown;
        for (int point = 0; point < 6; ++point)
            shown << page.findChild<QLineEdit *>(QStringLiteral("lineEditColorTempA%1").arg(point))
                         ->text();
        for (QLineEdit *field : page.findChildren<QLineEdit *>())
            shown << field->text();
        shown << target->toolTip();
        QStringList const problems = TestSupport::foreignDecimalMarks(shown);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        double const most = lamp->maximumTargetCurrent();
        QString const read = TestSupport::decimalNumberIn(
            shown, [most](double value) { return value >= 0 && value <= most; });
        QVERIFY2(!read.isEmpty(), qPrintable(shown.join(QLatin1Char('|'))));

        TestSupport::typeInto(target, read);
        QVERIFY2(Utils::TypedField::refusal(target).isEmpty(),
                 qPrintable(read + QStringLiteral(": ") + Utils::TypedField::refusal(target)));
        QCOMPARE(TestSupport::typedValue(target), TestSupport::shownValue(read));
        QVERIFY(lamp->close());
    }
};

VISTREL_TEST(TestShownNumbers)
#include "tst_shownnumbers.moc"

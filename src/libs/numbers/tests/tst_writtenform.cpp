// What files keep whatever the locale: times in Qt's text date layout with
// the C locale's names, and a screen's numbers with a point again.
#include <numbers/writtenform.h>
#include <testsupport/testregistry.h>

#include <QTest>
#include <QTimeZone>

using Numbers::WrittenForm;

class TestWrittenForm : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    // The layout of Qt::TextDate (day and month names, the day without a
    // leading zero, the zone after the year), in English in a German
    // locale as in the C one.
    void timeInTheTextDateLayout_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("written");
        QDate const pi(2024, 3, 14);
        QTime const at(15, 9, 26);
        for (char const *locale : { "C", "de_DE" }) {
            QTest::addRow("%s, local", locale)
                << locale << QDateTime(pi, at) << "Thu Mar 14 15:09:26 2024";
            QTest::addRow("%s, one-digit day", locale)
                << locale << QDateTime(QDate(2026, 12, 7), QTime(9, 5, 0))
                << "Mon Dec 7 09:05:00 2026";
            QTest::addRow("%s, UTC", locale)
                << locale << QDateTime(pi, at, Qt::UTC) << "Thu Mar 14 15:09:26 2024 GMT";
            QTest::addRow("%s, 90 minutes east", locale)
                << locale << QDateTime(pi, at, Qt::OffsetFromUTC, 5400)
                << "Thu Mar 14 15:09:26 2024 GMT+0130";
            QTest::addRow("%s, an hour west", locale)
                << locale << QDateTime(pi, at, Qt::OffsetFromUTC, -3600)
                << "Thu Mar 14 15:09:26 2024 GMT-0100";
            QTest::addRow("%s, Berlin in winter", locale)
                << locale << QDateTime(pi, at, QTimeZone("Europe/Berlin"))
                << "Thu Mar 14 15:09:26 2024 CET";
            QTest::addRow("%s, none", locale) << locale << QDateTime() << "";
        }
    }

    void timeInTheTextDateLayout()
    {
        QFETCH(QString, locale);
        QFETCH(QDateTime, time);
        QFETCH(QString, written);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(WrittenForm::time(time), written);
    }

    // Only a decimal mark of the screen's locale between two digits turns
    // into a point: a German "0,9999" does, a comma in words or quotes, or
    // one in a C locale (no decimal mark there), does not.
    void numbersWithAPoint_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("written");
        QTest::newRow("German bounds") << "de_DE"
                                       << "Must be from 0 to 0,9999."
                                       << "Must be from 0 to 0.9999.";
        QTest::newRow("German quoted marks")
            << "de_DE"
            << "Write decimals after \",\", without \".\" between digits."
            << "Write decimals after \",\", without \".\" between digits.";
        QTest::newRow("German list") << "de_DE"
                                     << "CIE x, CIE y, 1, 2"
                                     << "CIE x, CIE y, 1, 2";
        QTest::newRow("German numbers side by side") << "de_DE"
                                                     << "12,5 x 4; -0,0003"
                                                     << "12.5 x 4; -0.0003";
        QTest::newRow("C comma") << "C"
                                 << "1,5 and 2.5"
                                 << "1,5 and 2.5";
    }

    void numbersWithAPoint()
    {
        QFETCH(QString, locale);
        QFETCH(QString, shown);
        QFETCH(QString, written);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(WrittenForm::numbers(shown), written);
    }
};

VISTREL_TEST(TestWrittenForm)
#include "tst_writtenform.moc"

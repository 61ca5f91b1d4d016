/*
 * Tests the colour-profile wizard from its instructions page through four colour pages to the page
 * that names the profile. Values come in by typing, or by a capture with a meter that the wizard
 * has been given, and the tests follow them through the page's fields and completeness into the
 * finished profile. fillTo() does the walking, so a test can start on the page it is about. The
 * last test uses a simulated meter that answers slowly and a timer that acts while the capture is
 * running, since a measurement may wait in its own event loop.
 */
#include "pexarotesting.h"
#include "sidebartesting.h"

#include <pexaro/sidebar/colorprofilewizard.h>
#include <pexaro/sidebar/metersetupdialog.h>

#include <colorimeter/ireadings.h>
#include <kvimages.h>
#include <kvsimulator.h>
#include <meter/imeter.h>
#include <meter/meterstatus.h>
#include <meter/tcpchannel.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/colourspaces/colorprofile.h>
#include <testsupport/dialoganswers.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>
#include <tovani/kvcolorimeter.h>

#include <utils/fields/typedfield.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace Pexaro;

// The colour-profile wizard, page by page, with a KV-900 from the meter
// plug-in's factory and the simulated KV meter on the loopback.
class TestColorProfileWizard : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

    // The wizards and the application's meters depend on it, so it is built first and outlives the
    // wizard of each test.
    std::unique_ptr<PexaroTesting::Fixture> fixture;

    // Maps a channel to its page. Page 0 holds the instructions, so red (0) is on page 1 and white
    // (3) on page 4; page 5 is the final one. Gives null if the page is of another type.
    static ColorProfileColorPage *colorPage(ColorProfileWizard &wizard, int channel)
    {
        return qobject_cast<ColorProfileColorPage *>(wizard.page(channel + 1));
    }
    // The fields count from 1: Y is 1, x is 2 and y is 3.
    static QLineEdit *value(QWidget *page, int i)
    {
        return page->findChild<QLineEdit *>(QStringLiteral("lineEditValue%1").arg(i));
    }
    static QToolButton *button(QWidget *page, QString const &name)
    {
        return page->findChild<QToolButton *>(name);
    }
    // Takes the focus, clears the field and types key by key, so validators and edit signals run
    // as for a user. Moving the focus also ends the editing of the field typed into before. An
    // empty text leaves the field cleared.
    static void type(QLineEdit *e, QString const &text)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        if (!text.isEmpty())
            QTest::keyClicks(e, text);
    }
    // Walks forward to the page, entering x, y (and Y for white) on each
    // colour page passed.
    static void fillTo(ColorProfileWizard &wizard, int id)
    {
        // One row per channel, in the order Y, x, y. The primaries have no Y to enter; their first
        // field is disabled and is skipped below.
        static char const *const values[4][3] = { { "", "0.64", "0.33" },
                                                  { "", "0.3", "0.6" },
                                                  { "", "0.15", "0.06" },
                                                  { "120.5", "0.3127", "0.329" } };
        // Stops on the wanted page without touching it: from the start, fillTo(wizard, 4) fills
        // pages 1 to 3 and leaves the white page empty. The instructions page is not a colour
        // page, so it is just stepped over.
        while (wizard.currentId() < id) {
            if (auto *page = qobject_cast<ColorProfileColorPage *>(wizard.currentPage()))
                for (int i = 0; i < 3; ++i)
                    if (value(page, i + 1)->isEnabled())
                        type(value(page, i + 1),
                             QString::fromLatin1(values[page->colorChannelType()][i]));
            wizard.next();
        }
    }
    // Runs the check each 10 ms while the event loop turns, also inside a
    // capture's wait, until it answers true.
    static void whileWaiting(std::function<bool()> check)
    {
        // Has no parent and outlives this call; it removes itself once the check answers true. Its
        // own signal is still being delivered then, so deleteLater() is used instead of delete.
        auto *timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [timer, check] {
            if (check()) {
                timer->stop();
                timer->deleteLater();
            }
        });
        timer->start(10);
    }

private slots:
    void init()
    {
        fixture.reset(new PexaroTesting::Fixture);
        SidebarTesting::loadMeterFactories();
    }
    void cleanup() { fixture.reset(); }

    void pagesLeadFromInstructionsToTheProfile()
    {
        ColorProfileWizard wizard(fixture->application());
        wizard.show();
        QCOMPARE(wizard.windowTitle(), QStringLiteral("Color Profile Wizard"));
        QCOMPARE(wizard.wizardStyle(), QWizard::ClassicStyle);
        QCOMPARE(wizard.currentId(), 0);
        QCOMPARE(wizard.currentPage()->title(), QStringLiteral("General Instructions"));
        // The title shows in the wizard's header.
        bool titleShown = false;
        // Looks for a visible label, as a hidden one with the same text would not prove that the
        // header shows the title.
        for (QLabel *label : wizard.findChildren<QLabel *>())
            titleShown = titleShown
                || (label->isVisible() && label->text() == QStringLiteral("General Instructions"));
        QVERIFY(titleShown);
        QVERIFY(!wizard.button(QWizard::BackButton)->isVisible());
        QVERIFY(SidebarTesting::saveScreenshot(&wizard, QStringLiteral("color-profile-wizard-0")));
        QStringList const titles { QStringLiteral("Red Channel"), QStringLiteral("Green Channel"),
                                   QStringLiteral("Blue Channel"), QStringLiteral("Target White") };
        // The page of a channel has the id channel + 1 and so leads to channel + 2: red goes from
        // 1 to 2, white from 4 to 5.
        for (int channel = 0; channel < 4; ++channel) {
            ColorProfileColorPage *page = colorPage(wizard, channel);
            QCOMPARE(page->title(), titles.at(channel));
            QCOMPARE(page->subTitle(),
                     QStringLiteral("Capture or enter the %1 Point").arg(titles.at(channel)));
            QCOMPARE(page->nextId(), channel + 2);
            // Without a meter only typing is possible.
            QVERIFY(!button(page, QStringLiteral("toolButtonCapture"))->isEnabled());
            QVERIFY(!button(page, QStringLiteral("toolButtonSetup"))->isEnabled());
            // Field 1, the luminance, can be typed for the white point alone.
            QCOMPARE(value(page, 1)->isEnabled(), channel == 3);
        }
        fillTo(wizard, 5);
        QCOMPARE(wizard.currentId(), 5);
        // Going back keeps what was entered.
        for (int id = 5; id >= 1; --id) {
            QCOMPARE(wizard.currentId(), id);
            QVERIFY(SidebarTesting::saveScreenshot(
                &wizard, QStringLiteral("color-profile-wizard-%1").arg(id)));
            // By default QWizard resets a page's fields when the user goes back. The wizard must
            // keep them, which the red x below proves after every page has been left this way. The
            // last turn ends on page 0.
            wizard.back();
        }
        QCOMPARE(value(colorPage(wizard, 0), 2)->text(), QStringLiteral("0.64"));
    }

    // A primary needs x and y; the white point needs Y, x and y.
    void colorPageCompleteness_data()
    {
        // The channel is 0 to 2 for the primaries and 3 for white. The entries are kept as text so
        // that empty and half-typed input can be tested too.
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("Y");
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<bool>("complete");
        QTest::newRow("red x, y, no Y") << 0 << ""
                                        << "0.6400"
                                        << "0.3300" << true;
        // Turning Y, x, y into a tristimulus value divides by y, so a y of 0 cannot describe a
        // colour although it is a number.
        QTest::newRow("red y 0") << 0 << ""
                                 << "0.6400"
                                 << "0" << false;
        QTest::newRow("green x empty") << 1 << ""
                                       << ""
                                       << "0.6" << false;
        // A lone decimal point can be typed and stays in the field, but it is not a number yet.
        QTest::newRow("blue text") << 2 << ""
                                   << "0.15"
                                   << "." << false;
        QTest::newRow("white all") << 3 << "100"
                                   << "0.3127"
                                   << "0.329" << true;
        QTest::newRow("white without Y") << 3 << ""
                                         << "0.3127"
                                         << "0.329" << false;
        QTest::newRow("white y 0") << 3 << "100"
                                   << "0.3127"
                                   << "0" << false;
        // A 1 followed by 40 zeros is 1e40. The largest single-precision value is about 3.4e38, so
        // the entry is a valid number as text but has no finite value as a float.
        QTest::newRow("white Y beyond single precision")
            << 3 << QString(QStringLiteral("1") + QString(40, QLatin1Char('0'))) << "0.3127"
            << "0.329" << false;
    }
    void colorPageCompleteness()
    {
        QFETCH(int, channel);
        QFETCH(QString, Y);
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(bool, complete);
        ColorProfileWizard wizard(fixture->application());
        wizard.show();
        // Fills the pages before the one under test, which itself is still empty when it is
        // reached.
        fillTo(wizard, channel + 1);
        ColorProfileColorPage *page = colorPage(wizard, channel);
        QCOMPARE(wizard.currentPage(), page);
        // The Y column is empty for the primaries, and their disabled field is left alone.
        if (value(page, 1)->isEnabled())
            type(value(page, 1), Y);
        type(value(page, 2), x);
        type(value(page, 3), y);
        // Typing into the next field ended the editing of the ones before, but nothing takes the
        // focus from the last. The signal is emitted by hand, so that the checks also cover what
        // the page does when editing ends.
        value(page, 3)->editingFinished();
        QCOMPARE(value(page, 1)->text(), value(page, 1)->isEnabled() ? Y : QString());
        // The text must stay as typed, even where the page does not accept it.
        QCOMPARE(value(page, 3)->text(), y);
        QCOMPARE(page->isComplete(), complete);
        // The button has to follow the page's answer, so the page must also announce each change
        // of its completeness.
        QCOMPARE(wizard.button(QWizard::NextButton)->isEnabled(), complete);
    }

    void finalPageBuildsTheProfile()
    {
        ColorProfileWizard wizard(fixture->application());
        wizard.show();
        fillTo(wizard, 5);
        QWizardPage *last = wizard.currentPage();
        QCOMPARE(last->findChild<QLabel *>(QStringLiteral("labelHeader"))->text(),
                 QStringLiteral("Color Profile"));
        // The summary shows coordinates with four decimals, so the typed 0.64 reads "0.6400" and
        // 0.06 reads "0.0600". The luminance keeps its own form, "120.5".
        QCOMPARE(last->findChild<QLabel *>(QStringLiteral("labelRedCIEx"))->text(),
                 QStringLiteral("0.6400"));
        QCOMPARE(last->findChild<QLabel *>(QStringLiteral("labelBlueCIEy"))->text(),
                 QStringLiteral("0.0600"));
        QCOMPARE(last->findChild<QLabel *>(QStringLiteral("labelWhiteY"))->text(),
                 QStringLiteral("120.5"));
        QAbstractButton *finish = wizard.button(QWizard::FinishButton);
        QVERIFY(!finish->isEnabled());
        QLineEdit *name = last->findChild<QLineEdit *>(QStringLiteral("lineEditName"));
        // Blanks alone do not count as a name.
        type(name, QStringLiteral("  "));
        QVERIFY(!finish->isEnabled());
        type(name, QStringLiteral("Bench display"));
        QVERIFY(finish->isEnabled());

        QComboBox *tone = last->findChild<QComboBox *>(QStringLiteral("comboBoxCompanding"));
        QLineEdit *gamma = last->findChild<QLineEdit *>(QStringLiteral("lineEditGamma"));
        QVERIFY(!gamma->isVisible());
        // Entry 1 is the one that takes an exponent, so the field appears with it and disappears
        // again with entry 2.
        tone->setCurrentIndex(1);
        QVERIFY(gamma->isVisible());
        QCOMPARE(gamma->text(), QStringLiteral("1.0"));
        type(gamma, QStringLiteral("2.2"));
        QVERIFY(
            SidebarTesting::saveScreenshot(&wizard, QStringLiteral("color-profile-wizard-final")));
        tone->setCurrentIndex(2);
        QVERIFY(!gamma->isVisible());

        Spectrane::ColorProfile const profile = wizard.colorProfile();
        QCOMPARE(profile.name(), QStringLiteral("Bench display"));
        // The entries pass through single precision: 0.64f widened to double is about
        // 0.63999998569, not 0.64, so the expected values take the same way. The primaries have no
        // typed luminance and get Y = 1.
        QCOMPARE(profile.red(), Spectrane::Tristimulus::fromYxy(1.0, double(0.64f), double(0.33f)));
        QCOMPARE(profile.green(), Spectrane::Tristimulus::fromYxy(1.0, double(0.3f), double(0.6f)));
        QCOMPARE(profile.blue(),
                 Spectrane::Tristimulus::fromYxy(1.0, double(0.15f), double(0.06f)));
        QCOMPARE(profile.white(),
                 Spectrane::Tristimulus::fromYxy(double(120.5f), double(0.3127f), double(0.329f)));
        // The exponent typed earlier is still in the profile although entry 2 has hidden its
        // field. It is compared as a float, since 2.2 has no exact form either.
        QCOMPARE(float(profile.gamma()), 2.2f);
        // The profile's companding has the same number as the entry chosen in the combo box.
        QCOMPARE(int(profile.companding()), 2);
        QVERIFY(profile.isValid());

        // An emptied exponent gives the neutral one, not a power law of 0;
        // the field refuses it and Finish waits for a number.
        tone->setCurrentIndex(1);
        type(gamma, QString());
        QCOMPARE(wizard.colorProfile().gamma(), 1.0);
        QCOMPARE(int(wizard.colorProfile().companding()), 1);
        QCOMPARE(Utils::TypedField::refusal(gamma), QStringLiteral("Enter a number."));
        QVERIFY(!wizard.button(QWizard::FinishButton)->isEnabled());
        // The field keeps a negative exponent as typed, and only the Finish button shows that it
        // is not accepted.
        type(gamma, QStringLiteral("-2"));
        QCOMPARE(gamma->text(), QStringLiteral("-2"));
        QVERIFY(!wizard.button(QWizard::FinishButton)->isEnabled());
        type(gamma, QStringLiteral("2.4"));
        QVERIFY(wizard.button(QWizard::FinishButton)->isEnabled());
        // Clicked as a user would, because a click on a disabled button does nothing while
        // accept() would skip that check.
        wizard.button(QWizard::FinishButton)->click();
        QCOMPARE(wizard.result(), int(QDialog::Accepted));
    }

    // Captures with the KV-900: the primaries take x, y (field 1 reads 1),
    // the white point also its luminance.
    void capturesWithTheKV900()
    {
        Meter::MeterPtr meter = fixture->addKV900();
        QVERIFY(meter && meter->isOpen());
        ColorProfileWizard wizard(fixture->application());
        wizard.setMeter(meter);
        QVERIFY(wizard.measurementMeter());
        wizard.show();
        // One primary and the white point, as they treat the luminance differently. The second
        // fillTo() starts on the captured green page, types the table's values over it, fills blue
        // and stops on white.
        for (int channel : { 1, 3 }) {
            fillTo(wizard, channel + 1);
            ColorProfileColorPage *page = colorPage(wizard, channel);
            QToolButton *capture = button(page, QStringLiteral("toolButtonCapture"));
            QVERIFY(capture->isEnabled());
            QVERIFY(!button(page, QStringLiteral("toolButtonAbort"))->isEnabled());
            // Only x is entered, so the page is still incomplete for want of y. It can become
            // complete below only through the captured values, which also have to replace this
            // 0.5.
            type(value(page, 2), QStringLiteral("0.5"));
            capture->click();
            // Polls while events are processed, so it does not matter whether the capture has
            // ended when click() returns.
            QTRY_VERIFY(page->isComplete());
            auto const *reading
                = dynamic_cast<Colorimeter::ITristimulusReading const *>(meter->reading().data());
            QVERIFY(reading);
            // Worked out from the meter's last reading, to have the expected numbers independent
            // of the page.
            Spectrane::Tristimulus const t
                = reading->tristimulus(Spectrane::ColorMatchingFunctionType(0));
            QLocale const locale;
            // The white luminance is shown with up to six significant digits, the coordinates with
            // four decimals. A primary shows 1 whatever luminance was measured.
            QCOMPARE(value(page, 1)->text(),
                     channel == 3 ? locale.toString(t.Y(), 'g', 6) : QStringLiteral("1"));
            QCOMPARE(value(page, 2)->text(), locale.toString(t.CIExy().x(), 'f', 4));
            QCOMPARE(value(page, 3)->text(), locale.toString(t.CIExy().y(), 'f', 4));
            // The page keeps the reading itself and not the rounded text of its fields. This holds
            // for the primary too, whose field says 1 while the value still has the measured
            // luminance.
            QCOMPARE(page->tristimulus(), t);
            QVERIFY(capture->isEnabled());
            QVERIFY(wizard.button(QWizard::NextButton)->isEnabled());
            QVERIFY(wizard.button(QWizard::CancelButton)->isEnabled());
        }
        // Captures that succeed report nothing to the user.
        QVERIFY(fixture->dialogs().messages.isEmpty());

        // Setup opens the meter's setup dialog over the wizard, beside it
        // (the wizard goes on), through the dialog seam.
        {
            // Takes over the dialogs for this block only, so the count starts at zero and covers
            // the setup dialog alone.
            TestSupport::DialogAnswers dialogs;
            button(colorPage(wizard, 3), QStringLiteral("toolButtonSetup"))->click();
            QCOMPARE(dialogs.count(), 1);
            // The dialog was shown and not run in a loop of its own, so the click returned at once
            // and the dialog can be examined from here.
            QVERIFY(!dialogs.last().run);
            auto *setup = qobject_cast<MeterSetupDialog *>(dialogs.last().dialog);
            QVERIFY(setup);
            QVERIFY(setup->isVisible());
            QCOMPARE(setup->parentWidget(), &wizard);
            QCOMPARE(setup->windowTitle(), QStringLiteral("KV-900 Setup"));
            QCOMPARE(setup->windowModality(), Qt::WindowModal);
            setup->close();
            // It goes once closed.
            QTRY_VERIFY(dialogs.last().dialog.isNull());
        }

        // Releasing the meter leaves typing only.
        wizard.setMeter(Meter::MeterPtr());
        // The wizard is still open at this point, so its pages have to react to the change
        // straight away.
        QVERIFY(!wizard.measurementMeter());
        QVERIFY(!button(colorPage(wizard, 0), QStringLiteral("toolButtonCapture"))->isEnabled());
    }

    // A slow KV measurement: while it runs only Abort and Escape act, the
    // window refuses to close; Escape aborts and the fields stay.
    void escapeAbortsASlowCapture()
    {
        KVSimulator simulator { KVImages::Meter() };
        QVERIFY(simulator.listenTcp());
        // The delay of 30 s is longer than the 10 s the test waits below, so the test can pass
        // only if the abort really ends the measurement.
        simulator.setMeasureDelay(30000);
        auto *kv = new Tovani::KVColorimeter(QByteArray("KV-510"));
        // The shared pointer takes ownership of the meter, so the raw pointer is not to be
        // deleted.
        Meter::MeterPtr meter(kv);
        Meter::IChannel::ChannelPtr channel
            = Meter::TcpChannel::create(QStringLiteral("127.0.0.1:%1").arg(simulator.port()));
        // The meter needs its channel before it can be opened. The port is the one on which the
        // simulator has just started listening.
        meter->setChannel(channel);
        QVERIFY(meter->open());

        ColorProfileWizard wizard(fixture->application());
        wizard.setMeter(meter);
        wizard.show();
        fillTo(wizard, 1);
        ColorProfileColorPage *page = colorPage(wizard, 0);
        type(value(page, 2), QStringLiteral("0.64"));
        type(value(page, 3), QStringLiteral("0.33"));

        // What the timer sees during the capture. Each member starts with the opposite of the
        // expected value, so the checks after the capture fail if the timer's function never gets
        // to look.
        struct Seen
        {
            bool next = true, back = true, cancel = true, capture = true, abort = false;
            bool closed = true, complete = true;
            int nextId = 0;
            bool screenshot = false;
        } seen;
        bool aborted = false;
        // Started before the click, because click() may not return until the capture is over.
        // Checks placed after the click would then come too late.
        whileWaiting([&] {
            // Waits for a measurement that is running and can already be aborted. An earlier
            // Escape would have nothing to abort, so the timer just tries again.
            if (!meter->isBusy() || !meter->canAbort())
                return false;
            seen.next = wizard.button(QWizard::NextButton)->isEnabled();
            seen.back = wizard.button(QWizard::BackButton)->isEnabled();
            seen.cancel = wizard.button(QWizard::CancelButton)->isEnabled();
            seen.capture = button(page, QStringLiteral("toolButtonCapture"))->isEnabled();
            seen.abort = button(page, QStringLiteral("toolButtonAbort"))->isEnabled();
            seen.complete = page->isComplete();
            // While capturing the page names no next page, so the wizard cannot be moved on by any
            // route that asks for it.
            seen.nextId = page->nextId();
            seen.screenshot = SidebarTesting::saveScreenshot(
                &wizard, QStringLiteral("color-profile-wizard-capturing"));
            // Closing the window and Escape on the wizard are refused.
            QTest::keyClick(&wizard, Qt::Key_Escape);
            // Both attempts are made before the abort and the window's state is noted at once, as
            // closing is refused only while the capture runs.
            wizard.close();
            seen.closed = !wizard.isVisible();
            // The same key sent to the page is the one that aborts, whereas the wizard itself
            // ignored it.
            QTest::keyClick(page, Qt::Key_Escape);
            aborted = true;
            return true;
        });
        button(page, QStringLiteral("toolButtonCapture"))->click();
        // The flag says only that Escape was sent. The page must also have finished with the
        // capture before its fields and buttons can be judged.
        QTRY_VERIFY_WITH_TIMEOUT(aborted && !page->isCapturing(), 10000);
        QVERIFY(!seen.next);
        QVERIFY(!seen.back);
        QVERIFY(!seen.cancel);
        QVERIFY(!seen.capture);
        QVERIFY(seen.abort);
        QVERIFY(!seen.complete);
        // The 0 set at the start would mean the instructions page; -1 is QWizard's value for no
        // page.
        QCOMPARE(seen.nextId, -1);
        QVERIFY(seen.screenshot);
        QVERIFY(!seen.closed);
        QVERIFY(wizard.isVisible());
        QVERIFY(!meter->isBusy());
        // The aborted capture changed nothing and the page is usable again.
        QCOMPARE(value(page, 2)->text(), QStringLiteral("0.64"));
        QCOMPARE(value(page, 3)->text(), QStringLiteral("0.33"));
        // The two values typed before the capture are enough for a primary, so the page is
        // complete again without another entry.
        QVERIFY(page->isComplete());
        QVERIFY(button(page, QStringLiteral("toolButtonCapture"))->isEnabled());
        QVERIFY(!button(page, QStringLiteral("toolButtonAbort"))->isEnabled());
        QVERIFY(wizard.button(QWizard::CancelButton)->isEnabled());
        // The meter reports the abort as an error, shown as the meter words it.
        Meter::MeterStatus const status = meter->lastStatus();
        QCOMPARE(status.type(), Meter::MeterStatus::Error);
        QList<PexaroTesting::DialogLog::Message> const shown = fixture->dialogs().messages;
        // One message, so the abort is reported once and neither the refused close nor the refused
        // Escape has added a box.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().icon, QMessageBox::Critical);
        QCOMPARE(shown.first().title, QStringLiteral("Error"));
        QCOMPARE(shown.first().text, QStringLiteral("Measurement aborted."));

        // Escape outside a capture neither aborts nor closes.
        QTest::keyClick(page, Qt::Key_Escape);
        QTest::keyClick(&wizard, Qt::Key_Escape);
        QVERIFY(wizard.isVisible());
        // The wizard lets go of the meter before its connection is closed, so it is not left
        // holding a closed one.
        wizard.setMeter(Meter::MeterPtr());
        meter->close();
    }
};

VISTREL_TEST(TestColorProfileWizard)
#include "tst_colorprofilewizard.moc"

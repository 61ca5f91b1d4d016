/*
 * Tests two settings panels through their real widgets: one edits an on/off pattern's durations
 * and colours, the other picks a screen for a pattern manager. Input goes in as key presses,
 * clicks and setter calls, and the result is read back from the pattern or manager behind the
 * panel as well as from the widgets. Colour choosers are answered by a handler that init()
 * installs before a test function runs and cleanup() removes after it. That handler reads
 * m_chosenColor and appends to m_started, so a test sets the colour first, clicks a swatch, then
 * checks the list.
 */
#include <tessellon/onoffpattern.h>
#include <tessellon/onoffpatternsettings.h>
#include <tessellon/patternmanager.h>
#include <tessellon/screensettings.h>
#include <utils/widgets/clickablelabel.h>

#include <testsupport/dialoganswers.h>
#include <testsupport/testregistry.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <qpa/qplatformscreen.h>
#include <qpa/qwindowsysteminterface.h>

#include <memory>

namespace {

// A second screen beside the platform's own.
class ExtraScreen : public QPlatformScreen
{
public:
    // Starts at x = 4000, so it does not overlap a platform screen that begins at 0 and is
    // narrower than that.
    QRect geometry() const override { return QRect(4000, 0, 800, 600); }
    int depth() const override { return 32; }
    QImage::Format format() const override { return QImage::Format_RGB32; }
};

// The results of mkpath() and save() are ignored: a picture that cannot be written does not fail
// the test.
void saveScreenshot(QWidget &widget, QString const &name)
{
    QDir().mkpath(QStringLiteral(TEST_BINARY_DIR "/screenshots"));
    widget.grab().save(QStringLiteral(TEST_BINARY_DIR "/screenshots/") + name);
}

// Names the Active group explicitly, so the colour read does not depend on whether the swatch's
// window has the focus.
QColor swatchColor(QWidget *swatch)
{
    return swatch->palette().color(QPalette::Active, QPalette::Window);
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSupport::DialogAnswers> m_dialogs;
    // Read when a chooser opens, not when the handler is installed, so a test can change it
    // between two clicks.
    QColor m_chosenColor;
    // The colours the choosers started at, first to last.
    QList<QColor> m_started;

private slots:
    // The colour choosers, run through the dialog seam, answered as a user
    // who picks m_chosenColor and presses OK (Cancel for an invalid colour).
    void init()
    {
        m_dialogs = std::make_unique<TestSupport::DialogAnswers>();
        m_dialogs->answerEach(
            TestSupport::DialogAnswers::actingOn<QColorDialog>([this](QColorDialog *chooser) {
                // Recorded before pickColor() runs, since picking may change the chooser's current
                // colour.
                m_started << chooser->currentColor();
                // On failure QVERIFY returns from this lambda only; the test is marked as failed,
                // but the code that opened the chooser goes on.
                QVERIFY(TestSupport::DialogAnswers::pickColor(chooser, m_chosenColor));
            }));
        m_started.clear();
    }

    void cleanup() { m_dialogs.reset(); }

    void showsAndEditsThePattern()
    {
        // The raw pointer stays for calls on the concrete type, such as offTimeout(); the panel is
        // given the PatternPtr.
        auto *pattern = new Tessellon::OnOffPattern;
        Tessellon::PatternPtr held(pattern);
        Tessellon::OnOffPatternSettings panel;
        panel.setPattern(held);
        panel.show();
        auto *on = panel.findChild<QSpinBox *>("spinBoxOnDuration");
        auto *off = panel.findChild<QSpinBox *>("spinBoxOffDuration");
        auto *onSwatch = panel.findChild<ClickableLabel *>("labelOnColorValue");
        auto *offSwatch = panel.findChild<ClickableLabel *>("labelOffColorValue");
        QVERIFY(on && off && onSwatch && offSwatch);
        QCOMPARE(on->value(), 100);
        QCOMPARE(off->value(), 100);
        QCOMPARE(swatchColor(onSwatch), QColor(Qt::white));
        QCOMPARE(swatchColor(offSwatch), QColor(Qt::black));
        QVERIFY(panel.isEnabled());

        // A typed value is stored once its edit ends (the digits on the way
        // to it are not), within 1-1000 ms.
        auto *offEdit = off->findChild<QLineEdit *>();
        // Selecting everything first makes the typed digits replace the old value instead of being
        // inserted into it.
        offEdit->selectAll();
        QTest::keyClicks(offEdit, "25");
        QCOMPARE(pattern->offTimeout(), 100);
        QTest::keyClick(offEdit, Qt::Key_Return);
        QCOMPARE(pattern->offTimeout(), 25);
        offEdit->selectAll();
        // 5000 lies above the range and is dropped rather than cut to 1000: the pattern keeps its
        // 25.
        QTest::keyClicks(offEdit, "5000");
        QTest::keyClick(offEdit, Qt::Key_Return);
        QCOMPARE(pattern->offTimeout(), 25);
        // Compared with the box's own value, not a fixed number, so the check does not depend on
        // what the refused 5000 left in the box.
        QTest::keyClick(off, Qt::Key_Up);
        QCOMPARE(pattern->offTimeout(), off->value());
        // The lower end does clamp: 0 set from code reaches the pattern as 1.
        on->setValue(0);
        QCOMPARE(pattern->onTimeout(), 1);

        // Each swatch's chooser, a dialog of the panel, starts at the
        // swatch's colour; the same colour again, or a cancel, changes
        // nothing.
        QSignalSpy changed(pattern, &Tessellon::IPattern::changed);
        m_chosenColor = QColor(Qt::green);
        QTest::mouseClick(onSwatch, Qt::LeftButton);
        QCOMPARE(m_dialogs->count(), 1);
        QVERIFY(m_dialogs->last().run);
        QCOMPARE(pattern->onColor(), QColor(Qt::green));
        QCOMPARE(swatchColor(onSwatch), QColor(Qt::green));
        QCOMPARE(changed.count(), 1);
        saveScreenshot(panel, QStringLiteral("tessellon_onoff_settings.png"));
        // Green is picked again: the chooser does open, which the count of 3 below includes, but
        // changed stays at one emission.
        QTest::mouseClick(onSwatch, Qt::LeftButton);
        m_chosenColor = QColor();
        QTest::mouseClick(offSwatch, Qt::LeftButton);
        QCOMPARE(m_dialogs->count(), 3);
        // White was the initial colour, green shows that the first pick was taken over, and black
        // is the untouched off colour.
        QCOMPARE(m_started,
                 QList<QColor>({ QColor(Qt::white), QColor(Qt::green), QColor(Qt::black) }));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(pattern->offColor(), QColor(Qt::black));

        // Without a pattern the panel is disabled and keeps what it showed.
        panel.setPattern({});
        QVERIFY(!panel.isEnabled());
        QCOMPARE(swatchColor(onSwatch), QColor(Qt::green));
        // The swatch of a disabled panel opens no chooser, so the count stays at 3.
        QTest::mouseClick(onSwatch, Qt::LeftButton);
        QCOMPARE(m_dialogs->count(), 3);
    }

    void screenChoice_data()
    {
        QTest::addColumn<int>("managerScreen");
        QTest::addColumn<int>("selected");
        QTest::newRow("second screen") << 1 << 1;
        // With two screens the valid indexes are 0 and 1, so a stored 3 falls back to 0.
        QTest::newRow("screen that is gone") << 3 << 0;
    }

    void screenChoice()
    {
        QFETCH(int, managerScreen);
        QFETCH(int, selected);
        auto *extra = new ExtraScreen;
        QWindowSystemInterface::handleScreenAdded(extra);
        // Relies on the platform having exactly one screen of its own.
        QCOMPARE(QGuiApplication::screens().size(), 2);
        Tessellon::PatternManager manager;
        manager.setCurrentScreen(managerScreen);
        // Declared after the manager it points to, so it is destroyed before it.
        Tessellon::ScreenSettings panel(&manager);
        auto *screens = panel.findChild<QComboBox *>("comboBoxScreens");
        auto *fullScreen = panel.findChild<QCheckBox *>("checkBoxFullScreen");
        panel.show();
        QCOMPARE(screens->count(), 2);
        QCOMPARE(screens->itemText(1), QStringLiteral("Screen 2"));
        QCOMPARE(screens->currentIndex(), selected);
        // The fallback is also written back: in the second row the manager now holds 0 instead of
        // 3.
        QCOMPARE(manager.currentScreen(), selected);
        QVERIFY(screens->isEnabled());
        QVERIFY(fullScreen->isChecked());
        saveScreenshot(panel, QStringLiteral("tessellon_screen_settings.png"));
        // Showing the panel a second time must not lose or shift the choice.
        panel.hide();
        panel.show();
        QCOMPARE(screens->currentIndex(), selected);
        QCOMPARE(manager.currentScreen(), selected);
        QTest::mouseClick(fullScreen, Qt::LeftButton);
        QVERIFY(!manager.allowFullScreen());
        panel.hide();
        // Takes the screen out of QGuiApplication::screens() and deletes it, so the test has no
        // delete of its own and the next data row starts with one screen again.
        QWindowSystemInterface::handleScreenRemoved(extra);
    }

    void screenChoiceWithoutManager()
    {
        Tessellon::ScreenSettings panel(nullptr);
        panel.show();
        auto *screens = panel.findChild<QComboBox *>("comboBoxScreens");
        QCOMPARE(screens->count(), QGuiApplication::screens().size());
        QCOMPARE(screens->currentIndex(), 0);
    }
};

VISTREL_TEST(TestSettings)
#include "tst_settings.moc"

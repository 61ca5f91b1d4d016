/*
 * Drives the property widgets as a user would, with synthetic drag, hover and menu events, and
 * checks the value held, the text shown and how often the changed signal is sent. Helpers at the
 * top build the dropped data, the files and a stand-alone colorimeter. Most checks follow one
 * pattern: a spy counts the signal, an action is made, then the count and the value are compared,
 * so the counts in a test build on the steps before them. Refused input must leave both the old
 * value and the count as they were.
 */
#include "pexarotesting.h"

#include <pexaro/colorprofiledrop.h>
#include <pexaro/core/colormatchingfunctionproperty.h>
#include <pexaro/core/colorprofileproperty.h>
#include <pexaro/core/readingproperty.h>
#include <pexaro/workspacecomponents.h>

#include <corvane/model/readingstandardmodel.h>

#include <colorimeter/icolorimeter.h>
#include <colorimeter/readings.h>
#include <spectrane/colorimetry/colormatchingfunction.h>
#include <spectrane/colourspaces/colorprofile.h>
#include <spectrane/spectra/spectrum.h>

#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <QAction>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <optional>

namespace {

// Sends a drag that enters, moves and then drops or leaves; true when the
// drop (or, for a drag that leaves, the entry) was accepted.
bool drag(QWidget *target, QMimeData *data, bool drop, bool *moveAccepted = nullptr)
{
    // The mime data stays with the caller and can be used for several drags. The three events are
    // sent straight to the widget one after the other, even if it refuses the first. In a real
    // drag Qt would stop there, so this also tests that the drop handler refuses by itself.
    QPoint const at(5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    // Starts from a refusal, so that an accepted event afterwards can only mean that the target
    // accepted it. The move and the drop are prepared in the same way.
    enter.ignore();
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    move.ignore();
    QCoreApplication::sendEvent(target, &move);
    if (moveAccepted)
        *moveAccepted = move.isAccepted();
    // A drag that leaves has no drop to report, so the answer to the entry is returned instead.
    if (!drop) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(target, &leave);
        return enter.isAccepted();
    }
    QDropEvent dropEvent(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    dropEvent.ignore();
    QCoreApplication::sendEvent(target, &dropEvent);
    return dropEvent.isAccepted();
}

Meter::IReadingPtr propertiesSpectral(double value)
{
    return Meter::IReadingPtr(new Colorimeter::SpectralReading(
        Spectrane::Spectrum(380.0, 780.0, 5.0, value), QDateTime::currentDateTime()));
}

// The caller owns the returned object; the tests put it in a unique_ptr.
QMimeData *readingDrag(Meter::IReadingPtr const &reading)
{
    auto *data = new Application::ReadingMimeData;
    data->setReading(reading);
    return data;
}

// The usual sRGB primaries and white point, but with one plain exponent of 2.2 in place of sRGB's
// piecewise curve. The value text expected in the profile test repeats these numbers.
Spectrane::ColorProfile srgb()
{
    return Spectrane::ColorProfile(QStringLiteral("sRGB"), 0.64, 0.33, 0.30, 0.60, 0.15, 0.06,
                                   0.3127, 0.3290, 2.2, Spectrane::ColorProfile::Gamma);
}

QMimeData *profileDrag(QByteArray const &bytes)
{
    auto *data = new QMimeData;
    data->setData(Pexaro::colorProfileMimeType(), bytes);
    return data;
}

// Existing content is replaced. The QFile closes when the function returns, which flushes the
// data, so a widget that opens the path afterwards sees the whole file.
QString propertiesWriteFile(QString const &path, QByteArray const &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(bytes);
    return path;
}

// One line per 5 nm, 81 in all, each with the wavelength and three values. The first is
// "380,0.48,0.475,0.62": 0.1 + 0.38, 380 / 800 and 1 - 0.38.
QByteArray cmfText()
{
    QByteArray text;
    for (int w = 380; w <= 780; w += 5)
        text += QByteArray::number(w) + "," + QByteArray::number(0.1 + w / 1000.0) + ","
            + QByteArray::number(w / 800.0) + "," + QByteArray::number(1.0 - w / 1000.0) + "\n";
    return text;
}

// A colorimeter that is open and keeps the given user functions.
class TestColorimeter : public Colorimeter::IColorimeter
{
public:
    // Public and changed directly by the tests, so that one class can play a meter with functions,
    // one without any and a closed one.
    QList<Spectrane::ColorMatchingFunction> functions;
    bool open = true;
    bool isOpen() const override { return open; }
    // The length is passed because the text holds a NUL: 6 + 1 + 4 = 11 bytes. Without it the
    // array would end at "KV-900" and the bytes behind the NUL would be lost.
    QByteArray model() const override { return QByteArray("KV-900\0junk", 11); }
    QByteArray serialNumber() const override { return "S123"; }
    QString version(int) const override { return QStringLiteral("1.02A"); }
    bool supportsUserColorMatchingFunctions() const override { return true; }
    QList<Spectrane::ColorMatchingFunction> userColorMatchingFunctions() const override
    {
        return functions;
    }
};

} // namespace

// The property widgets of the inspector: what a user drops, hovers and
// clears, and what the workspace then reads.
class TestProperties : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private slots:
    void initTestCase() { PexaroTesting::initializePlugin(); }

    void readingPropertiesShowWhatIsDropped()
    {
        DominantWavelengthWhitePointProperty white(nullptr);
        LabSample2ReadingProperty lab(nullptr);
        // The spy is attached before the first call, so the count covers everything that happens
        // to this widget. Setting an empty reading on an empty property is no change and must not
        // count.
        QSignalSpy changed(&white, &PropertyWidget::changed);
        QCOMPARE(white.id(), 0);
        QCOMPARE(lab.id(), 2);
        QCOMPARE(LuvSample2ReadingProperty(nullptr).id(), 3);
        white.setReading(Meter::IReadingPtr());
        QCOMPARE(changed.count(), 0);
        QCOMPARE(white.valueText(), QStringLiteral("[Empty]"));
        QVERIFY(white.isEmpty());

        // A drag that leaves restores the display; a drop holds the reading.
        Meter::IReadingPtr const reading = propertiesSpectral(1.0);
        std::unique_ptr<QMimeData> data(readingDrag(reading));
        // The entry is accepted, yet once the drag has left the property still holds no reading.
        // Hovering must never store the value.
        QVERIFY(drag(&white, data.get(), false));
        QCOMPARE(white.valueText(), QStringLiteral("[Empty]"));
        QVERIFY(!white.reading());
        QVERIFY(drag(&white, data.get(), true));
        // Shared pointers compare by address, so the property has to hold the very reading that
        // was dropped and not a copy of it.
        QCOMPARE(white.reading(), reading);
        QCOMPARE(changed.count(), 1);
        QVERIFY2(white.valueText().startsWith(QStringLiteral("x: 0.")),
                 qPrintable(white.valueText()));
        // Only the length is compared, which fixes four decimals for both coordinates without
        // tying the test to their exact values.
        QCOMPARE(white.valueText().size(), QStringLiteral("x: 0.0000 y: 0.0000").size());
        // Setting the reading already held is no change, so the count stays at 1.
        white.setReading(reading);
        QCOMPARE(changed.count(), 1);

        QVERIFY(drag(&lab, data.get(), true));
        QVERIFY2(lab.valueText().startsWith(QStringLiteral("Y:")), qPrintable(lab.valueText()));
        QVERIFY(lab.valueText().contains(QStringLiteral("<br/>x: 0.")));

        // Anything else is refused.
        QMimeData text;
        text.setText(QStringLiteral("M1"));
        // A refused drop does not clear the property either; the earlier reading is still there.
        QVERIFY(!drag(&white, &text, true));
        QCOMPARE(white.reading(), reading);

        // Clearing empties once; clearing an empty property emits nothing.
        white.clearProperty();
        QCOMPARE(changed.count(), 2);
        QVERIFY(!white.reading());
        QCOMPARE(white.valueText(), QStringLiteral("[Empty]"));
        white.clearProperty();
        QCOMPARE(changed.count(), 2);
    }

    void clearButtonShowsWhileHoveringAValue()
    {
        DominantWavelengthWhitePointProperty white(nullptr);
        // Qt counts a child widget as visible only while its parents are, so the property is shown
        // before its button is asked about.
        white.show();
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(&white, &enter);
        QVERIFY(!white.isClearButtonShown());
        white.setReading(propertiesSpectral(1.0));
        // The first entry found an empty property and showed no button. The entry is sent again
        // after the value is set, so the test covers the pointer arriving over a value.
        QCoreApplication::sendEvent(&white, &enter);
        QVERIFY(white.isClearButtonShown());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&white, &leave);
        QVERIFY(!white.isClearButtonShown());
    }

    void profileDropsAreDecodedAndChecked_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("accepted");
        Spectrane::ColorProfile nan = srgb();
        // The profile is sound apart from its gamma, so this row singles out the check for finite
        // numbers.
        nan.setGamma(qQNaN());
        Spectrane::ColorProfile whiteOnly(QStringLiteral("W"), Spectrane::Tristimulus(),
                                          Spectrane::Tristimulus(), Spectrane::Tristimulus(),
                                          Spectrane::Tristimulus(95.047, 100.0, 108.883));
        // The three primaries (0.2, 0.2), (0.3, 0.3) and (0.4, 0.4) lie on one straight line. They
        // span a triangle without area, and so no range of colours.
        Spectrane::ColorProfile line(QStringLiteral("L"), 0.2, 0.2, 0.3, 0.3, 0.4, 0.4, 0.3127,
                                     0.3290);
        QByteArray const good = Pexaro::ColorProfileDrop::encode(srgb());
        QTest::newRow("profile") << good << true;
        QTest::newRow("truncated") << good.left(good.size() / 2) << false;
        QTest::newRow("not finite") << Pexaro::ColorProfileDrop::encode(nan) << false;
        QTest::newRow("no primaries") << Pexaro::ColorProfileDrop::encode(whiteOnly) << false;
        QTest::newRow("no triangle") << Pexaro::ColorProfileDrop::encode(line) << false;
        QTest::newRow("garbage") << QByteArray(300, '\x7f') << false;
        // One mebibyte of zeros, far more than an encoded profile needs.
        QTest::newRow("huge") << QByteArray(1 << 20, '\0') << false;
    }

    void profileDropsAreDecodedAndChecked()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, accepted);
        RGBColorProfileProperty property(nullptr);
        QCOMPARE(property.id(), 1);
        QSignalSpy changed(&property, &PropertyWidget::changed);
        std::unique_ptr<QMimeData> data(profileDrag(bytes));
        QCOMPARE(drag(&property, data.get(), true), accepted);
        // A refusal must be silent: no signal, no profile and the empty text. The remaining checks
        // apply only to the accepted row, hence the early return.
        QCOMPARE(changed.count(), accepted ? 1 : 0);
        QCOMPARE(!property.colorProfile().isNull(), accepted);
        if (!accepted) {
            QCOMPARE(property.valueText(), QStringLiteral("[Empty]"));
            return;
        }
        // Compares by value, which shows that encoding and decoding bring back name, primaries,
        // white point and gamma as far as the profile's own comparison covers them.
        QVERIFY(*property.colorProfile() == srgb());
        propertiesWriteFile(QStringLiteral(TEST_BINARY_DIR "/srgb.profiledrop"), bytes);
        QString const text = property.valueText();
        QVERIFY2(text.startsWith(QStringLiteral("<b>sRGB</b><br/><b>x<sub>R</sub></b>: 0.6400 "
                                                "<b>x<sub>G</sub></b>: 0.3000")),
                 qPrintable(text));
        QVERIFY(text.endsWith(QStringLiteral("<br/><i>Linear Gamma=<b>2.2</b></i>")));
        // The same profile dropped again is a new object.
        Spectrane::ColorProfilePtr const first = property.colorProfile();
        // Unlike a reading that is set twice, an equal profile dropped again counts as a change,
        // since decoding builds a new object. The pointer kept above holds the old profile alive,
        // so its address cannot be reused for the new one and the comparison means something.
        QVERIFY(drag(&property, data.get(), true));
        QCOMPARE(changed.count(), 2);
        QVERIFY(property.colorProfile() != first);
    }

    void whitePointLuminanceIsEdited()
    {
        // The components are shared by the whole process. A copy is kept here and put back at the
        // end, so that later tests do not meet the replaced dialog.
        Pexaro::WorkspaceComponents const saved = Pexaro::workspaceComponents();
        // Static, so the lambda below can read it without a capture and each later assignment
        // decides how the next call answers.
        static bool accept = false;
        Pexaro::workspaceComponents().editWhitePointLuminance
            = [](QWidget *, Spectrane::ColorProfile const &, QString *name, double *y) {
                  *name = QStringLiteral("Dimmed");
                  *y = 50.0;
                  // The name and the luminance are filled in even when the answer is no. A
                  // property that used them without looking at the result would be caught by the
                  // refused edit.
                  return accept;
              };
        RGBColorProfileProperty property(nullptr);
        QSignalSpy changed(&property, &PropertyWidget::changed);
        // With no profile there is nothing to edit, and no signal is sent.
        property.editProperty();
        QCOMPARE(changed.count(), 0);
        property.setColorProfile(Spectrane::ColorProfilePtr::create(srgb()));
        Spectrane::ColorProfilePtr const held = property.colorProfile();
        accept = false;
        property.editProperty();
        QCOMPARE(property.colorProfile(), held);
        accept = true;
        property.editProperty();
        // One signal comes from setting the profile and one from the accepted edit; the refused
        // edit adds none.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(property.colorProfile()->name(), QStringLiteral("Dimmed"));
        QVERIFY(qFuzzyCompare(property.colorProfile()->white().Y(), 50.0));
        // Only the level of the white changes, to Y = 50, while its chromaticity stays. The old
        // profile is still held and unchanged, so it can serve as the reference.
        QVERIFY(
            qFuzzyCompare(property.colorProfile()->white().CIExy().x(), held->white().CIExy().x()));
        QVERIFY(property.valueText().contains(QStringLiteral("<b>Target White Y</b>:50")));
        Pexaro::workspaceComponents() = saved;
    }

    void cmfFilesAreLoadedStrictly()
    {
        // Declared before the property and therefore destroyed after it, so the application that
        // the property was given outlives it.
        PexaroTesting::Fixture fixture;
        ColorMatchingFunctionProperty property(fixture.application());
        QCOMPARE(property.id(), 6);
        QSignalSpy changed(&property, &PropertyWidget::changed);
        QString const good
            = propertiesWriteFile(fixture.path("A very long name of a colour matching "
                                               "function file that does not fit.csv"),
                                  cmfText());
        QVERIFY(property.loadCMFFromFile(good));
        QCOMPARE(changed.count(), 1);
        QVERIFY(property.valueText().startsWith(QStringLiteral("CMF: <b>")));
        QVERIFY(property.valueText().endsWith(QStringLiteral("</b>")));
        // The name is too long for the display and is cut with an ellipsis (U+2026). The tool tip
        // carries it in full, without the ".csv".
        QVERIFY(property.valueText().contains(QChar(0x2026)));
        QCOMPARE(property.valueToolTip(),
                 QStringLiteral("A very long name of a colour matching "
                                "function file that does not fit"));
        // Loading the same file again is a change each time, as with a profile that is dropped
        // twice.
        QVERIFY(property.loadCMFFromFile(good));
        QCOMPARE(changed.count(), 2);

        Spectrane::ColorMatchingFunctionPtr const held = property.colorMatchingfunction();
        QByteArray broken = cmfText();
        // The bad line goes in behind the first one and the rest of the file stays valid, so a
        // single unreadable value must reject the whole file.
        broken.insert(broken.indexOf('\n') + 1, "400,abc,1,1\n");
        QByteArray huge = cmfText();
        // Doubles the text until it is past the limit. The comparison includes equality, so a file
        // of exactly the maximum size would be doubled once more.
        while (huge.size() <= ColorMatchingFunctionProperty::maximumFileSize)
            huge += huge;
        for (QString const &path : { propertiesWriteFile(fixture.path("broken.csv"), broken),
                                     propertiesWriteFile(fixture.path("huge.csv"), huge),
                                     propertiesWriteFile(fixture.path("empty.csv"), QByteArray()),
                                     fixture.path("missing.csv"), fixture.folder() })
            QVERIFY2(!property.loadCMFFromFile(path), qPrintable(path));
        // Five failed loads in a row, the last one of a folder, leave the same object in place and
        // send no signal.
        QCOMPARE(property.colorMatchingfunction(), held);
        QCOMPARE(changed.count(), 2);

        // "Clear CMF" and the clear button do the same; clearing twice emits once.
        property.clearAction()->trigger();
        QCOMPARE(changed.count(), 3);
        QVERIFY(!property.colorMatchingfunction());
        property.clearProperty();
        QCOMPARE(changed.count(), 3);
        QCOMPARE(property.valueText(), QStringLiteral("[Empty]"));
    }

    void cmfDropsTakeOneTextFile_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("moveAccepted");
        QTest::newRow("csv") << QStringList { "a.csv" } << true;
        QTest::newRow("upper case") << QStringList { "a.CSV" } << true;
        QTest::newRow("txt") << QStringList { "a.txt" } << true;
        // The move is judged by name and number of files: one file, ending in csv or txt in either
        // case. The content is valid in every row, so it cannot be the cause of a refusal.
        QTest::newRow("png") << QStringList { "a.png" } << false;
        QTest::newRow("two") << QStringList { "a.csv", "b.csv" } << false;
    }

    void cmfDropsTakeOneTextFile()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, moveAccepted);
        PexaroTesting::Fixture fixture;
        ColorMatchingFunctionProperty property(fixture.application());
        QList<QUrl> urls;
        for (QString const &name : files)
            urls << QUrl::fromLocalFile(propertiesWriteFile(fixture.path(name), cmfText()));
        QMimeData data;
        data.setUrls(urls);
        bool accepted = false;
        // The return value and the output argument say different things. The call returns true in
        // every row, even for files it turns down, and the verdict on the files is in the second
        // argument.
        QCOMPARE(property.canAcceptDrop(&data, accepted), true);
        QCOMPARE(accepted, moveAccepted);
        bool moved = false;
        // The result of the drop is not used; what counts is the answer to the move and what the
        // property holds afterwards. The helper sends the drop even after a refused move, which is
        // how the png row still gets its file read.
        drag(&property, &data, true, &moved);
        QCOMPARE(moved, moveAccepted);
        // A single file is read whatever its suffix; only valid content is taken.
        QCOMPARE(!property.colorMatchingfunction().isNull(), files.size() == 1);
    }

    void optionsMenuFollowsTheSelectedMeter()
    {
        PexaroTesting::Fixture fixture;
        ColorMatchingFunctionProperty property(fixture.application());
        // The actions are brought up to date when the menu is about to open. No menu opens here,
        // so the test calls the step itself, and again after the meter is added.
        property.aboutToShowOptionsMenu();
        QCOMPARE(property.meterAction()->text(),
                 QStringLiteral("Select CMF from selected meter..."));
        QVERIFY(!property.meterAction()->isEnabled());
        QVERIFY(!property.clearAction()->isEnabled());
        QSharedPointer<Meter::IMeter> const meter = fixture.addKV900();
        QVERIFY(meter);
        property.aboutToShowOptionsMenu();
        QCOMPARE(property.meterAction()->text(),
                 QStringLiteral("Select from meter (%1 - %2)...")
                     .arg(QString::fromLatin1(meter->model()),
                          QString::fromLatin1(meter->serialNumber())));
    }

    void meterPageListsValidFunctions()
    {
        auto meter = QSharedPointer<TestColorimeter>::create();
        Spectrane::Spectrum const s(380.0, 780.0, 5.0, 1.0);
        // The function in the middle is default-constructed and must not be listed. The combo box
        // then has two entries, and its index 1 is index 2 in the meter's own list, so the two
        // must not be mixed up.
        meter->functions = { Spectrane::ColorMatchingFunction(QStringLiteral("one"), s, s, s),
                             Spectrane::ColorMatchingFunction(),
                             Spectrane::ColorMatchingFunction(QStringLiteral("two"), s, s, s) };
        CMFMeterSetup page;
        // A page without a meter is disabled, and applying, resetting or asking for a function
        // must fail without needing one.
        QVERIFY(!page.isEnabled());
        QVERIFY(!page.apply());
        QVERIFY(!page.reset());
        QVERIFY(!page.colorMatchingFunction());
        page.setMeter(meter);
        QVERIFY(page.isEnabled());
        // Found by its object name, so renaming the combo box in the page breaks this test.
        auto *combo = page.findChild<QComboBox *>(QStringLiteral("comboBoxMeterCMF"));
        QVERIFY(combo);
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(1), QStringLiteral("two"));
        // The first valid function is selected without any action by the user.
        QCOMPARE(page.colorMatchingFunction()->name(), QStringLiteral("one"));
        combo->setCurrentIndex(1);
        QCOMPARE(page.colorMatchingFunction()->name(), QStringLiteral("two"));

        auto closed = QSharedPointer<TestColorimeter>::create();
        closed->open = false;
        CMFMeterSetup empty;
        empty.setMeter(closed);
        // A closed meter disables the whole page, as if there were none. An open meter without
        // functions keeps the page enabled and disables only the combo box.
        QVERIFY(!empty.isEnabled());
        auto none = QSharedPointer<TestColorimeter>::create();
        CMFMeterSetup noFunctions;
        noFunctions.setMeter(none);
        QVERIFY(noFunctions.isEnabled());
        QVERIFY(
            !noFunctions.findChild<QComboBox *>(QStringLiteral("comboBoxMeterCMF"))->isEnabled());
    }
};

VISTREL_TEST(TestProperties)
#include "tst_properties.moc"

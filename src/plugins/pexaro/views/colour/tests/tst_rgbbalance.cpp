// The RGB balance: the balance editor, the "RGB BALANCE" bar panel and the
// "RGB BALANCE SETTINGS" panel, each driven as the view and the user drive
// them.
#include "colourmeasurements.h"
#include "pexarotesting.h"

#include <pexaro/colorprofiledrop.h>
#include <pexaro/views/colour/rgbbalanceeditor.h>
#include <pexaro/views/colour/rgbdatawidget.h>
#include <pexaro/views/colour/rgbscalewidget.h>

#include <spectrane/colorimetry/cie.h>
#include <spectrane/colourspaces/rgb.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <qwt_thermo.h>

#include <QAction>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

using namespace ViewsTesting;
using Pexaro::RGBBalanceEditor;
using Pexaro::RGBDataWidget;
using Pexaro::RGBScaleWidget;

namespace {

// The tristimulus value whose linear R, G, B under the profile are the
// given multiples of the white point's.
Spectrane::Tristimulus ofRGB(Spectrane::ColorProfile const &profile, double r, double g, double b)
{
    // Linear values: the same primaries without a tone curve.
    Spectrane::ColorProfile linear = profile;
    linear.setCompanding(Spectrane::ColorProfile::None);
    // White at R = G = B = 1 has Y = 1: scaled to the profile's white.
    Spectrane::Tristimulus const value = Spectrane::RGB::toTristimulus(linear, r, g, b);
    return value.normalize(value.Y() * profile.white().Y());
}

// A colour on the Planckian locus whose correlated colour temperature is
// `kelvin` as the tristimulus value computes it.
Spectrane::Tristimulus withCCT(double Y, double kelvin)
{
    auto at = [Y](double t) {
        QPointF const xy = Spectrane::CIE::CCT_to_xy(t);
        return Spectrane::CIE::Yxy_to_XYZ(Y, xy.x(), xy.y());
    };
    double low = kelvin - 200.0;
    double high = kelvin + 200.0;
    for (int i = 0; i < 80; ++i) {
        double const middle = (low + high) / 2.0;
        (at(middle).CCT() < kelvin ? low : high) = middle;
    }
    return at((low + high) / 2.0);
}

QStringList rgbBalanceReadOuts(RGBScaleWidget const &panel)
{
    QStringList list;
    for (QLineEdit *edit : panel.form().lineEdit)
        list << edit->text();
    return list;
}

QList<bool> rgbBalanceLocksShown(RGBScaleWidget const &panel)
{
    QList<bool> list;
    for (QPushButton *button : panel.form().lockButton)
        list << !button->isHidden();
    return list;
}

double barSpan(RGBScaleWidget const &panel, int channel)
{
    return panel.form().thermo[channel]->upperBound();
}

QStringList column(QLabel *const (&cells)[6])
{
    QStringList list;
    for (QLabel *cell : cells)
        list << cell->text();
    return list;
}

// A drag entering the target and, when `drop`, dropped there; whether the
// last event was accepted.
void sendDrag(QWidget *target, QMimeData *mime, bool drop, bool *accepted)
{
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    *accepted = enter.isAccepted();
    if (!drop || !*accepted)
        return;
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
    *accepted = event.isAccepted();
}

// What the white-point editor answers next.
struct EditorAnswer
{
    bool accept = false;
    QString name;
    double y = 0.0;
    int calls = 0;
};
EditorAnswer editorAnswer;

bool answerWhitePoint(QWidget *, Spectrane::ColorProfile const &, QString *name, double *y)
{
    ++editorAnswer.calls;
    *name = editorAnswer.name;
    *y = editorAnswer.y;
    return editorAnswer.accept;
}

} // namespace

class TestRGBBalance : public QObject
{
    Q_OBJECT

    // The texts checked here are written with a point, as the C locale
    // shows them.
    std::optional<TestSupport::ShownLocale> m_locale;

private slots:
    void initTestCase()
    {
        m_locale.emplace(QLocale::c());
        PexaroTesting::initializePlugin();
    }

    void cleanupTestCase() { m_locale.reset(); }

    // Every setter stores and signals a real change only; the 10-degree
    // space is refused.
    void editorSignalsRealChangesOnly()
    {
        RGBBalanceEditor editor;
        QSignalSpy space(&editor, &RGBBalanceEditor::cieSpaceChanged);
        QSignalSpy tristimulus(&editor, &RGBBalanceEditor::tristimulusChanged);
        QSignalSpy profile(&editor, &RGBBalanceEditor::colorProfileChanged);
        QSignalSpy lock(&editor, &RGBBalanceEditor::channelLockChanged);
        QSignalSpy target(&editor, &RGBBalanceEditor::useTargetYChanged);

        editor.setCIESpace(Spectrane::CIExy10Degree);
        editor.setCIESpace(Spectrane::CIExy2Degree);
        QCOMPARE(space.count(), 0);
        editor.setCIESpace(Spectrane::CIEupvp);
        editor.setCIESpace(Spectrane::CIEupvp);
        QCOMPARE(space.count(), 1);
        QCOMPARE(int(editor.CIESpace()), 2);

        editor.setTristimulus(Spectrane::Tristimulus());
        QCOMPARE(tristimulus.count(), 0);
        editor.setTristimulus(D65);
        // Equal within the fuzzy comparison.
        editor.setTristimulus(Spectrane::Tristimulus(95.047 * (1 + 1e-14), 100.0, 108.883));
        QCOMPARE(tristimulus.count(), 1);

        editor.setColorProfile(Spectrane::ColorProfile());
        editor.setColorProfile(srgb());
        editor.setColorProfile(srgb());
        QCOMPARE(profile.count(), 1);

        editor.setChannelLock(Spectrane::NoChannelLock);
        editor.setChannelLock(Spectrane::GreenChannelLock);
        editor.setChannelLock(Spectrane::GreenChannelLock);
        QCOMPARE(lock.count(), 1);
        editor.setUseTargetY(false);
        editor.setUseTargetY(true);
        editor.setUseTargetY(true);
        QCOMPARE(target.count(), 1);
    }

    // The target luminance moves the white point's Y and keeps its
    // chromaticity; nothing above 0 counts as 1; the current Y changes
    // nothing.
    void editorTargetLuminance_data()
    {
        QTest::addColumn<double>("target");
        QTest::addColumn<double>("expected");
        QTest::addColumn<int>("announced");
        QTest::newRow("80") << 80.0 << 80.0 << 1;
        QTest::newRow("zero") << 0.0 << 1.0 << 1;
        QTest::newRow("negative") << -5.0 << 1.0 << 1;
        QTest::newRow("not a number") << std::nan("") << 1.0 << 1;
        QTest::newRow("current") << 100.0 << 100.0 << 0;
    }
    void editorTargetLuminance()
    {
        QFETCH(double, target);
        QFETCH(double, expected);
        QFETCH(int, announced);
        RGBBalanceEditor editor;
        editor.setColorProfile(srgb());
        QSignalSpy changed(&editor, &RGBBalanceEditor::colorProfileChanged);
        editor.setTargetY(target);
        QCOMPARE(changed.count(), announced);
        QCOMPARE(editor.targetY(), expected);
        QPointF const xy = editor.colorProfile().white().CIExy();
        QVERIFY(qAbs(xy.x() - D65.CIExy().x()) < 1e-12);
        QVERIFY(qAbs(xy.y() - D65.CIExy().y()) < 1e-12);
        QCOMPARE(editor.colorProfile().name(), srgb().name());
    }

    void autoScaleResolution_data()
    {
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("g");
        QTest::addColumn<double>("b");
        QTest::addColumn<int>("scale");
        QTest::newRow("12.4") << 12.4 << 0.0 << -3.0 << 10;
        QTest::newRow("12.5") << 1.0 << -12.5 << 0.0 << 15;
        QTest::newRow("250") << 0.0 << 0.0 << 250.0 << 100;
        QTest::newRow("0.3") << 0.3 << -0.2 << 0.1 << 5;
        QTest::newRow("7") << 3.0 << -7.0 << 2.0 << 5;
        QTest::newRow("zeros") << 0.0 << 0.0 << 0.0 << 100;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 0.0 << 0.0 << 100;
        QTest::newRow("not a number") << std::nan("") << 50.0 << 0.0 << 100;
    }
    void autoScaleResolution()
    {
        QFETCH(double, r);
        QFETCH(double, g);
        QFETCH(double, b);
        QFETCH(int, scale);
        QCOMPARE(RGBScaleWidget::autoScaleResolution(r, g, b), scale);
    }

    // The deviations from the white point in percent: 0 for the white's
    // chromaticity at any Y without the target luminance, Y / Yw with it;
    // nothing to convert reads 0.00 everywhere.
    void barDeviations_data()
    {
        QTest::addColumn<bool>("validProfile");
        QTest::addColumn<Spectrane::Tristimulus>("value");
        QTest::addColumn<bool>("useTargetY");
        QTest::addColumn<QStringList>("shown");
        QStringList const zeros { "0.00", "0.00", "0.00" };
        QTest::newRow("no profile") << false << D65 << false << zeros;
        QTest::newRow("no value") << true << Spectrane::Tristimulus() << false << zeros;
        QTest::newRow("white, any Y") << true << D65.normalize(37.0) << false << zeros;
        QTest::newRow("white, target Y")
            << true << D65.normalize(50.0) << true << QStringList { "-50.00", "-50.00", "-50.00" };
        QTest::newRow("reddish") << true << ofRGB(srgb(), 1.2, 1.1, 0.9) << true
                                 << QStringList { "20.00", "10.00", "-10.00" };
    }
    void barDeviations()
    {
        QFETCH(bool, validProfile);
        QFETCH(Spectrane::Tristimulus, value);
        QFETCH(bool, useTargetY);
        QFETCH(QStringList, shown);
        RGBScaleWidget panel;
        QSignalSpy targetChanged(&panel, &RGBScaleWidget::targetYChanged);
        if (validProfile)
            panel.setColorProfile(srgb());
        QCOMPARE(targetChanged.count(), 0);
        panel.setTristimulus(value);
        panel.setUseTargetY(useTargetY);
        panel.setTristimulus(D65.normalize(3.0));
        panel.setTristimulus(value);
        QCOMPARE(rgbBalanceReadOuts(panel), shown);
        for (int c = 0; c < 3; ++c)
            QVERIFY(qAbs(panel.form().thermo[c]->value() - shown.at(c).toDouble()) < 0.01);
    }

    // Locking red makes the other channels read relative to it: the ratio
    // of the channels' relative values, as a deviation in percent.
    void lockedChannelReadsRelative_data()
    {
        QTest::addColumn<QList<double>>("factors");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("red above")
            << QList<double> { 1.2, 1.1, 0.9 } << QStringList { "0.00", "-8.33", "-25.00" };
        QTest::newRow("red below")
            << QList<double> { 0.95, 1.1, 0.9 } << QStringList { "0.00", "15.79", "-5.26" };
        QTest::newRow("red black")
            << QList<double> { 0.0, 1.1, 0.9 } << QStringList { "-100.00", "10.00", "-10.00" };
    }
    void lockedChannelReadsRelative()
    {
        QFETCH(QList<double>, factors);
        QFETCH(QStringList, shown);
        RGBScaleWidget panel;
        panel.setColorProfile(srgb());
        panel.setUseTargetY(true);
        panel.setTristimulus(ofRGB(srgb(), factors.at(0), factors.at(1), factors.at(2)));
        QSignalSpy locked(&panel, &RGBScaleWidget::channelLockChanged);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QCOMPARE(rgbBalanceLocksShown(panel), QList<bool>({ true, true, true }));
        QTest::mouseClick(panel.form().lockButton[0], Qt::LeftButton);
        QCOMPARE(locked.count(), 1);
        QCOMPARE(int(panel.channelLock()), 1);
        QCOMPARE(rgbBalanceReadOuts(panel), shown);
        QCOMPARE(rgbBalanceLocksShown(panel), QList<bool>({ true, false, false }));
        QTest::mouseClick(panel.form().lockButton[0], Qt::LeftButton);
        QCOMPARE(int(panel.channelLock()), 0);
        QCOMPARE(locked.count(), 2);
        QCOMPARE(rgbBalanceLocksShown(panel), QList<bool>({ true, true, true }));
    }

    // A lock set from outside shows only its button, unchecked: the first
    // click checks it and changes nothing, the second unlocks.
    void restoredLockNeedsTwoClicks()
    {
        RGBScaleWidget panel;
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QSignalSpy locked(&panel, &RGBScaleWidget::channelLockChanged);
        panel.setChannelLock(Spectrane::GreenChannelLock);
        QCOMPARE(locked.count(), 1);
        QCOMPARE(rgbBalanceLocksShown(panel), QList<bool>({ false, true, false }));
        QVERIFY(!panel.form().lockButton[1]->isChecked());
        QTest::mouseClick(panel.form().lockButton[1], Qt::LeftButton);
        QCOMPARE(int(panel.channelLock()), 2);
        QCOMPARE(locked.count(), 1);
        QTest::mouseClick(panel.form().lockButton[1], Qt::LeftButton);
        QCOMPARE(int(panel.channelLock()), 0);
        QCOMPARE(locked.count(), 2);
        QCOMPARE(rgbBalanceLocksShown(panel), QList<bool>({ true, true, true }));
    }

    // The bars zoom to the deviations while the chosen scale is kept; the
    // chosen scale applies once auto scale is off; out-of-range scales are
    // ignored; the zoom box sets the scale.
    void barScale()
    {
        RGBScaleWidget panel;
        QCOMPARE(barSpan(panel, 0), 100.0);
        QVERIFY(panel.autoScale());
        QVERIFY(!panel.form().spinBoxScale->isEnabled());
        panel.setColorProfile(srgb());
        panel.setUseTargetY(true);
        panel.setTristimulus(ofRGB(srgb(), 1.03, 0.93, 1.02));
        QCOMPARE(barSpan(panel, 1), 5.0);
        QCOMPARE(panel.form().spinBoxScale->value(), 5);
        QCOMPARE(panel.scale(), 100);

        panel.setScale(3);
        panel.setScale(101);
        QCOMPARE(panel.scale(), 100);
        panel.setScale(40);
        QCOMPARE(panel.scale(), 40);
        QCOMPARE(barSpan(panel, 2), 5.0);

        panel.form().checkBoxAutoScale->setChecked(false);
        QVERIFY(!panel.autoScale());
        QVERIFY(panel.form().spinBoxScale->isEnabled());
        for (int c = 0; c < 3; ++c)
            QCOMPARE(barSpan(panel, c), 40.0);
        panel.form().spinBoxScale->setValue(65);
        QCOMPARE(panel.scale(), 65);
        QCOMPARE(barSpan(panel, 0), 65.0);
        QCOMPARE(rgbBalanceReadOuts(panel), QStringList({ "3.00", "-7.00", "2.00" }));

        panel.setAutoScale(true);
        QCOMPARE(barSpan(panel, 0), 5.0);
        QCOMPARE(panel.scale(), 65);

        QSignalSpy target(&panel, &RGBScaleWidget::targetYChanged);
        panel.setTargetY(-1.0);
        panel.setTargetY(1.0);
        panel.setTargetY(20.0);
        QCOMPARE(target.count(), 2);
        QCOMPARE(panel.targetY(), 20.0);
    }

    // The table of the settings panel: reference, measurement and
    // deviation, formatted as the panel shows them; the pair follows the
    // space.
    void settingsTable()
    {
        RGBDataWidget panel;
        auto const &ui = panel.form();
        QVERIFY(column(ui.reference).join(QString()).isEmpty());

        Spectrane::ColorProfile profile = srgb();
        Spectrane::Tristimulus const white = withCCT(100.0, 6500.0);
        profile.setWhite(white);
        Spectrane::Tristimulus const measured = withCCT(50.0, 6504.4);
        QPointF const w = white.CIExy();
        QPointF const m = measured.CIExy();
        QSignalSpy profileChanged(&panel, &RGBDataWidget::colorProfileChanged);
        QSignalSpy measuredChanged(&panel, &RGBDataWidget::tristimulusChanged);
        panel.setColorProfile(profile);
        panel.setColorProfile(profile);
        panel.setTristimulus(measured);
        panel.setTristimulus(measured);
        QCOMPARE(profileChanged.count(), 1);
        QCOMPARE(measuredChanged.count(), 1);
        QString const degreeK = QString::fromUtf8(" \u00b0K");
        QCOMPARE(ui.reference[5]->text(), "6500" + degreeK);
        QCOMPARE(ui.measurement[5]->text(), "6504" + degreeK);
        QCOMPARE(ui.deviation[5]->text(), "-4" + degreeK);
        QCOMPARE(ui.reference[1]->text(), QStringLiteral("100"));
        QCOMPARE(ui.measurement[1]->text(), QStringLiteral("50"));
        QCOMPARE(ui.deviation[1]->text(), QStringLiteral("50"));
        QCOMPARE(ui.reference[3]->text(), QString::number(w.x(), 'f', 4));
        // A chromaticity outside the spectral locus (x 0.6128, y 0.4683: x + y
        // above 1) has no temperature, and so no temperature deviation.
        panel.setTristimulus(Spectrane::Tristimulus::fromYxy(50.0, 0.6128, 0.4683));
        QCOMPARE(ui.measurement[5]->text(), QStringLiteral("NA"));
        QCOMPARE(ui.deviation[5]->text(), QStringLiteral("NA"));
        QCOMPARE(ui.reference[5]->text(), "6500" + degreeK);
        // The sRGB green primary (x 0.30, y 0.60) lies far off the Planckian
        // locus, yet inside the spectral one: its temperature stands, and so
        // does its deviation from the white's.
        panel.setTristimulus(Spectrane::Tristimulus::fromYxy(50.0, 0.30, 0.60));
        QString const green = ui.measurement[5]->text();
        QVERIFY2(green.endsWith(degreeK), qPrintable(green));
        bool number = false;
        int const kelvin = green.chopped(degreeK.size()).toInt(&number);
        QVERIFY2(number && kelvin > 0, qPrintable(green));
        QString const deviation = ui.deviation[5]->text();
        int const difference = deviation.chopped(degreeK.size()).toInt(&number);
        // Each shown value is rounded on its own.
        QVERIFY2(deviation.endsWith(degreeK) && number
                     && std::abs(difference - (6500 - kelvin)) <= 1,
                 qPrintable(deviation));
        panel.setTristimulus(measured);
        QCOMPARE(ui.deviation[4]->text(), QString::number(w.y() - m.y(), 'f', 4));
        QCOMPARE(ui.labelColorProfile->text(), QStringLiteral("Color Profile: sRGB"));
        QCOMPARE(ui.labelWhiteY->text(), QStringLiteral("100"));
        QCOMPARE(ui.labelCompanding->text(), QStringLiteral("<i>Linear Gamma=<b>2.2</b></i>"));
        QCOMPARE(ui.profile[0][0]->text(), QStringLiteral("0.6400"));

        // D65 as published: X 95.047, Y 100, Z 108.883, x 0.3127.
        profile.setWhite(D65);
        panel.setColorProfile(profile);
        QCOMPARE(column(ui.reference).mid(0, 4),
                 QStringList({ "95.047", "100", "108.883", "0.3127" }));

        panel.setCIESpace(Spectrane::CIEupvp);
        QCOMPARE(ui.rowHeader[3]->text(), QStringLiteral("u'"));
        QCOMPARE(ui.profileHeader[1]->text(), QStringLiteral("v'"));
        QCOMPARE(ui.measurement[3]->text(), QString::number(measured.CIEupvp().x(), 'f', 4));
        QString const before = ui.measurement[3]->text();
        panel.setCIESpace(Spectrane::CIExy10Degree);
        QCOMPARE(ui.rowHeader[3]->text(), QStringLiteral("u'"));
        QCOMPARE(ui.measurement[3]->text(), before);

        profile.setCompanding(Spectrane::ColorProfile::sRGB);
        panel.setColorProfile(profile);
        QCOMPARE(ui.labelCompanding->text(), QStringLiteral("<i>sRGB</i>"));
        profile.setCompanding(Spectrane::ColorProfile::None);
        panel.setColorProfile(profile);
        QCOMPARE(ui.labelCompanding->text(), QStringLiteral("<i>No Tone Correction</i>"));
    }

    // Clearing empties the reference and the deviations and keeps the
    // measurement; a profile without a name has no reference but still
    // yields deviations; an invalid measurement leaves its column blank.
    void settingsWithoutProfileOrMeasurement()
    {
        RGBDataWidget panel;
        auto const &ui = panel.form();
        panel.setColorProfile(srgb());
        panel.setTristimulus(A);
        QVERIFY(!ui.pushButtonClearProfile->isHidden());
        QVERIFY(!ui.pushButtonEditProfile->isHidden());
        QSignalSpy changed(&panel, &RGBDataWidget::colorProfileChanged);
        QTest::mouseClick(ui.pushButtonClearProfile, Qt::LeftButton);
        QCOMPARE(changed.count(), 1);
        QVERIFY(panel.colorProfile().isEmpty());
        QCOMPARE(ui.labelColorProfile->text(), QStringLiteral("Color Profile"));
        QVERIFY(column(ui.reference).join(QString()).isEmpty());
        QVERIFY(column(ui.deviation).join(QString()).isEmpty());
        QCOMPARE(ui.measurement[1]->text(), QStringLiteral("100"));
        QVERIFY(ui.pushButtonClearProfile->isHidden());
        QVERIFY(ui.pushButtonEditProfile->isHidden());

        Spectrane::ColorProfile unnamed = srgb();
        unnamed.setName(QString());
        panel.setColorProfile(unnamed);
        QVERIFY(column(ui.reference).join(QString()).isEmpty());
        QCOMPARE(ui.deviation[0]->text(), QString::number(D65.X() - A.X(), 'g', 6));

        panel.setTristimulus(Spectrane::Tristimulus());
        QVERIFY(column(ui.measurement).join(QString()).isEmpty());
    }

    // The switch and the toggle: the switch signals real changes only; the
    // profile area shows and hides without losing its texts and reports
    // itself hidden while the panel is.
    void targetSwitchAndProfileArea()
    {
        RGBDataWidget panel;
        panel.setColorProfile(srgb());
        QSignalSpy target(&panel, &RGBDataWidget::useTargetYChanged);
        panel.setUseTargetY(false);
        QCOMPARE(target.count(), 0);
        panel.form().checkBoxUseTargetY->click();
        QCOMPARE(target.count(), 1);
        QVERIFY(panel.useTargetY());
        panel.setUseTargetY(false);
        QCOMPARE(target.count(), 2);
        QVERIFY(!panel.form().checkBoxUseTargetY->isChecked());

        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY(!panel.isColorProfileVisible());
        panel.showColorProfileAction()->trigger();
        QVERIFY(panel.isColorProfileVisible());
        QCOMPARE(panel.form().profile[3][0]->text(), QStringLiteral("0.3127"));
        panel.showColorProfileAction()->trigger();
        QVERIFY(!panel.isColorProfileVisible());
        panel.setColorProfileVisible(true);
        QVERIFY(panel.showColorProfileAction()->isChecked());
        QCOMPARE(panel.form().profile[3][0]->text(), QStringLiteral("0.3127"));
        panel.hide();
        QVERIFY(!panel.isColorProfileVisible());
        QVERIFY(panel.isColorProfileShown());
    }

    // A dragged profile shows while over the panel and is applied when
    // dropped; leaving restores the stored one; dropping the stored one
    // again or anything that is no usable profile changes nothing.
    void profileDrops()
    {
        RGBDataWidget panel;
        panel.setColorProfile(srgb());
        panel.setTristimulus(A);
        QSignalSpy changed(&panel, &RGBDataWidget::colorProfileChanged);
        Spectrane::ColorProfile wide = srgb();
        wide.setName(QStringLiteral("Wide"));
        wide.setWhite(Spectrane::Tristimulus(109.850, 100.0, 35.585));
        QMimeData mime;
        mime.setData(Pexaro::colorProfileMimeType(), Pexaro::ColorProfileDrop::encode(wide));
        bool accepted = false;
        sendDrag(&panel, &mime, false, &accepted);
        QVERIFY(accepted);
        QCOMPARE(panel.form().labelColorProfile->text(), QStringLiteral("Color Profile: Wide"));
        QCOMPARE(panel.form().deviation[0]->text(), QStringLiteral("0"));
        QDragLeaveEvent leave;
        QApplication::sendEvent(&panel, &leave);
        QCOMPARE(panel.form().labelColorProfile->text(), QStringLiteral("Color Profile: sRGB"));
        QCOMPARE(changed.count(), 0);

        QMimeData same;
        same.setData(Pexaro::colorProfileMimeType(), Pexaro::ColorProfileDrop::encode(srgb()));
        sendDrag(&panel, &same, true, &accepted);
        QVERIFY(accepted);
        QCOMPARE(changed.count(), 0);

        QMimeData junk;
        junk.setData(Pexaro::colorProfileMimeType(), QByteArray("\x00\x00\x00\x08garbage", 11));
        sendDrag(&panel, &junk, true, &accepted);
        QVERIFY(!accepted);
        QCOMPARE(panel.form().labelColorProfile->text(), QStringLiteral("Color Profile: sRGB"));
        QCOMPARE(changed.count(), 0);

        sendDrag(&panel, &mime, true, &accepted);
        QVERIFY(accepted);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(panel.colorProfile().name(), QStringLiteral("Wide"));
    }

    // The edit button renames the profile and moves its white point's
    // luminance; an empty answer gives "Color Profile" at Y 1; the same
    // values signal nothing; a cancelled edit changes nothing.
    void editWhitePoint_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("y");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<double>("newY");
        QTest::addColumn<int>("announced");
        QTest::newRow("renamed") << true << "Panel" << 80.0 << "Panel" << 80.0 << 1;
        QTest::newRow("empty") << true << "" << 0.0 << "Color Profile" << 1.0 << 1;
        QTest::newRow("unchanged") << true << "sRGB" << 100.0 << "sRGB" << 100.0 << 0;
        QTest::newRow("cancelled") << false << "Other" << 5.0 << "sRGB" << 100.0 << 0;
    }
    void editWhitePoint()
    {
        QFETCH(bool, accept);
        QFETCH(QString, name);
        QFETCH(double, y);
        QFETCH(QString, newName);
        QFETCH(double, newY);
        QFETCH(int, announced);
        RGBDataWidget::WhitePointEditor const saved = RGBDataWidget::whitePointEditor();
        RGBDataWidget::setWhitePointEditor(&answerWhitePoint);
        editorAnswer = EditorAnswer { accept, name, y, 0 };
        RGBDataWidget panel;
        QTest::mouseClick(panel.form().pushButtonEditProfile, Qt::LeftButton);
        QCOMPARE(editorAnswer.calls, 0); // no profile, nothing to edit
        panel.setColorProfile(srgb());
        QSignalSpy changed(&panel, &RGBDataWidget::colorProfileChanged);
        QTest::mouseClick(panel.form().pushButtonEditProfile, Qt::LeftButton);
        RGBDataWidget::setWhitePointEditor(saved);
        QCOMPARE(editorAnswer.calls, 1);
        QCOMPARE(changed.count(), announced);
        QCOMPARE(panel.colorProfile().name(), newName);
        QVERIFY(qAbs(panel.colorProfile().white().Y() - newY) < 1e-9);
        QVERIFY(qAbs(panel.colorProfile().white().CIExy().x() - D65.CIExy().x()) < 1e-12);
    }
};

VISTREL_TEST(TestRGBBalance)
#include "tst_rgbbalance.moc"

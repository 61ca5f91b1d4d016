// The setup pages of the maker's meters on the simulated KV meter over TCP,
// driven as a user does: what each page shows, what an edit sets on the
// meter, the changed state, Apply and Reset.

#include "sondreltesting.h"

#include <kvsimulator.h>
#include <testsupport/dialoganswers.h>
#include <testsupport/messageboxanswers.h>
#include <testsupport/screenfit.h>
#include <testsupport/servedmeter.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <sondrel/kv410accessoryselection.h>
#include <sondrel/kv410setup.h>
#include <sondrel/kv420setup.h>
#include <sondrel/kv550setup.h>

#include <colorimeter/icolorimeter.h>
#include <meter/tcpchannel.h>
#include <tovani/kvcolorimeter.h>
#include <tovani/records/kvconfiguration.h>
#include <tovani/records/kvrange.h>
#include <tovani/records/kvsetup.h>
#include <utils/fields/typedfield.h>
#include <utils/widgets/checkcombobox.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTranslator>

#include <cmath>
#include <memory>

using SondrelTesting::child;
using SondrelTesting::SimulatedKV;
using SondrelTesting::typeInto;

namespace {

Colorimeter::IColorimeter *colorimeter(Meter::MeterPtr const &meter)
{
    return qobject_cast<Colorimeter::IColorimeter *>(meter.data());
}

// German words for the sync list of the two-sensor page.
class SyncTranslator : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(char const *context, char const *source, char const *, int) const override
    {
        if (QByteArray(context) != "Sondrel::KV420Setup")
            return QString();
        QByteArray const text(source);
        if (text == "None")
            return QStringLiteral("Keine");
        if (text == "Automatic")
            return QStringLiteral("Automatisch");
        if (text == "Manual")
            return QStringLiteral("Manuell");
        return QString();
    }
};

QSharedPointer<Tovani::KVRange> range(QByteArray const &name, short index)
{
    auto result = QSharedPointer<Tovani::KVRange>::create(QByteArray());
    result->setName(QString::fromLatin1(name));
    result->setIdentifierIndex(index);
    result->setEnabled(true);
    return result;
}

// Chooses an entry of a combo box with the keyboard.
void choose(QComboBox *box, int index)
{
    box->setFocus();
    while (box->currentIndex() < index)
        QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > index)
        QTest::keyClick(box, Qt::Key_Up);
}

// A page as text, widget by widget in the order they were made: its name
// and class, whether it shows and takes input, and what it shows (texts,
// list entries with their data and the selection, check states, limits,
// tool tips).
QStringList pagePicture(QWidget *page)
{
    QStringList lines;
    for (QWidget *widget : page->findChildren<QWidget *>()) {
        QString const name = widget->objectName();
        // The typed fields' reason lines are the fields' rule, not the page's.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))
            || name.startsWith(QLatin1String("typedField")))
            continue;
        QStringList parts { name, QString::fromLatin1(widget->metaObject()->className()),
                            widget->isVisibleTo(page) ? "shown" : "hidden",
                            widget->isEnabled() ? "enabled" : "disabled" };
        if (auto *box = qobject_cast<QComboBox *>(widget)) {
            QStringList items;
            for (int i = 0; i < box->count(); ++i)
                items << box->itemText(i) + '=' + box->itemData(i).toString();
            parts << "items[" + items.join(',') + ']'
                  << "current " + QString::number(box->currentIndex()) << box->currentText();
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            parts << button->text() << (button->isChecked() ? "checked" : "unchecked");
        } else if (auto *label = qobject_cast<QLabel *>(widget)) {
            parts << label->text();
        } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
            parts << edit->text() << "placeholder " + edit->placeholderText();
        } else if (auto *spin = qobject_cast<QSpinBox *>(widget)) {
            parts << spin->text()
                  << QStringLiteral("%1..%2").arg(spin->minimum()).arg(spin->maximum());
        } else if (auto *number = qobject_cast<QDoubleSpinBox *>(widget)) {
            parts << number->text()
                  << QStringLiteral("%1..%2").arg(number->minimum()).arg(number->maximum());
        } else if (auto *stack = qobject_cast<QStackedWidget *>(widget)) {
            parts << "page " + stack->currentWidget()->objectName();
        }
        if (!widget->toolTip().isEmpty())
            parts << "tip " + widget->toolTip();
        lines << parts.join(QStringLiteral(" | "));
    }
    return lines;
}

// The picture kept in tests/pictures/<name>.txt, one line a widget; the
// one taken now goes to pictures/<name>.txt in the build tree.
QStringList keptPicture(QString const &name, QStringList const &taken)
{
    QDir folder(QStringLiteral(TEST_BINARY_DIR));
    folder.mkpath(QStringLiteral("pictures"));
    QFile now(folder.filePath(QStringLiteral("pictures/") + name + QStringLiteral(".txt")));
    if (now.open(QIODevice::WriteOnly))
        now.write((taken.join('\n') + '\n').toUtf8());
    QFile kept(QStringLiteral(TEST_SOURCE_DIR "/tests/pictures/") + name + QStringLiteral(".txt"));
    if (!kept.open(QIODevice::ReadOnly))
        return QStringList();
    QStringList lines = QString::fromUtf8(kept.readAll()).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The rows of a test on each page: the page's name, as pageMeter() and newPage()
// take it.
void addPageRows()
{
    QTest::addColumn<QString>("model");
    QTest::addRow("KV-410") << QStringLiteral("kv410setup");
    QTest::addRow("KV-420") << QStringLiteral("kv420setup");
    QTest::addRow("KV-550") << QStringLiteral("kv550setup");
}

// The simulated meter for a page ("kv410setup" a KV-510, "kv420setup" a
// KV-420, "kv550setup" a KV-550) with two accessories and a filter, and a
// new page of that kind.
KVImages::Meter pageMeter(QString const &page)
{
    KVImages::Meter description = SondrelTesting::kv510();
    if (page == QLatin1String("kv550setup"))
        description = SondrelTesting::kv550();
    else if (page == QLatin1String("kv420setup"))
        description = SondrelTesting::kv420();
    description.accessories = { { "Lens", 1, 0 }, { "Close-up", 3, 0 }, { "Diffuser", 2, 1 } };
    return description;
}

std::unique_ptr<Sondrel::ColorimeterSetupPage> newPage(QString const &page)
{
    if (page == QLatin1String("kv550setup"))
        return std::make_unique<Sondrel::KV550Setup>();
    if (page == QLatin1String("kv420setup"))
        return std::make_unique<Sondrel::KV420Setup>();
    return std::make_unique<Sondrel::KV410Setup>();
}

} // namespace

class TestSetupPages : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private slots:
    void initTestCase() { SondrelTesting::initialize(); }

    // A KV-510 exposed 0.25 s shows 250; typing 400 sets
    // 0.4 s; 250 again clears the changed state; Apply uploads the setup
    // once. Its sampling maximum of 10000 Hz limits the flicker search.
    void kv410Exposure()
    {
        SimulatedKV kv(SondrelTesting::kv510(), "KV-510", [](Tovani::KVConfiguration &c) {
            c.setMinimumTemporalSamplingRate(100.0);
            c.setMaximumTemporalSamplingRate(10000.0);
        });
        QVERIFY(kv.meter->open());
        auto *meter = colorimeter(kv.meter);
        meter->setExposureMode(Colorimeter::ManualExposure);
        meter->setRange(meter->maximumRangeIndex());
        meter->setExposure(0.25);

        Sondrel::KV410Setup page;
        page.setMeter(kv.meter);
        page.show();
        QVERIFY(SondrelTesting::answered(&page));
        QVERIFY(page.isEnabled());
        QSignalSpy changed(&page, &Application::MeterSetupWidget::setupChanged);
        auto *exposure = child<QDoubleSpinBox>(&page, "doubleSpinBoxExposure");
        QVERIFY(exposure->isVisible());
        QCOMPARE(exposure->value(), 250.0);
        QCOMPARE(child<QLabel>(&page, "labelExposureUnits")->text(), QStringLiteral("msecs."));
        QCOMPARE(child<QDoubleSpinBox>(&page, "doubleSpinBoxMaxFreqFlickerSearch")->toolTip(),
                 QStringLiteral("Range: 1 to 5000 Hz."));
        QCOMPARE(child<QLabel>(&page, "labelVersionNumber")->text(), meter->version(0));
        // The alias field offers the serial number the meter reports.
        QCOMPARE(child<QLineEdit>(&page, "lineEditAlias")->placeholderText(),
                 QString::fromLatin1(kv.meter->serialNumber()));
        QVERIFY(!child<QLineEdit>(&page, "lineEditAlias")->placeholderText().isEmpty());
        SondrelTesting::screenshot(&page, QStringLiteral("kv410setup"));

        typeInto(exposure, QStringLiteral("400"));
        QCOMPARE(meter->exposure(), 0.4);
        QVERIFY(page.hasSetupChanged());
        QCOMPARE(changed.count(), 1);
        typeInto(exposure, QStringLiteral("250"));
        QCOMPARE(meter->exposure(), 0.25);
        QVERIFY(!page.hasSetupChanged());
        QCOMPARE(changed.count(), 2);

        typeInto(exposure, QStringLiteral("400"));
        int const uploads = kv.simulator->setupUploads();
        QVERIFY(page.apply());
        QVERIFY(SondrelTesting::answered(&page));
        QCOMPARE(kv.simulator->setupUploads(), uploads + 1);
        Tovani::KVSetup const stored(kv.simulator->setup());
        QCOMPARE(stored.exposure(Colorimeter::PhotopicFilter), 0.4);
        QVERIFY(page.hasSetupChanged()); // until the next show, attach or open
    }

    void kv410LowerRangeAndModes()
    {
        SimulatedKV kv(SondrelTesting::kv510());
        QVERIFY(kv.meter->open());
        auto *meter = colorimeter(kv.meter);
        meter->setExposureMode(Colorimeter::ManualExposure);
        meter->setRange(0);
        meter->setPrimaryAccessory(0);
        Sondrel::KV410Setup page;
        page.setMeter(kv.meter);
        page.show();
        QVERIFY(SondrelTesting::answered(&page));
        // Fixed exposure below the top range: the minimum exposure only.
        QVERIFY(!child<QDoubleSpinBox>(&page, "doubleSpinBoxExposure")->isVisible());
        QCOMPARE(child<QLabel>(&page, "labelExposureUnits")->text(),
                 QStringLiteral("%1 msecs.").arg(meter->minimumExposure() * 1000.0));
        // Another range does not count as a change.
        choose(child<QComboBox>(&page, "comboBoxRange"), 1);
        QCOMPARE(meter->currentRange(), short(1));
        QVERIFY(!page.hasSetupChanged());
        QVERIFY(child<QDoubleSpinBox>(&page, "doubleSpinBoxExposure")->isVisible());

        // Flicker: sync, multiplier and user calibration off, sampling on.
        QTest::mouseClick(child<QRadioButton>(&page, "radioButtonFlicker"), Qt::LeftButton);
        QCOMPARE(int(meter->colorimeterMode()), 1);
        QVERIFY(page.hasSetupChanged());
        QVERIFY(!child<QComboBox>(&page, "comboBoxSync")->isEnabled());
        QVERIFY(!child<QSpinBox>(&page, "spinBoxAverage")->isEnabled());
        QVERIFY(!child<QRadioButton>(&page, "radioButtonNoCorrection")->isEnabled());
        QVERIFY(child<QDoubleSpinBox>(&page, "doubleSpinBoxSamplingRate")->isEnabled());
        QVERIFY(child<QDoubleSpinBox>(&page, "doubleSpinBoxMaxFreqFlickerSearch")->isEnabled());
        QCOMPARE(child<QLabel>(&page, "labelExposureUnits")->text(), QStringLiteral("Auto"));
        SondrelTesting::screenshot(&page, QStringLiteral("kv410setup-flicker"));

        // Response time: the "Auto" box goes, the range list stays.
        QTest::mouseClick(child<QRadioButton>(&page, "radioButtonResponseTime"), Qt::LeftButton);
        QVERIFY(!child<QCheckBox>(&page, "checkBoxRangeMode")->isVisible());
        QVERIFY(child<QComboBox>(&page, "comboBoxRange")->isVisible());
        QVERIFY(!child<QDoubleSpinBox>(&page, "doubleSpinBoxMaxFreqFlickerSearch")->isEnabled());

        // The range chosen earlier counts once another edit re-evaluates.
        QTest::mouseClick(child<QRadioButton>(&page, "radioButtonStandard"), Qt::LeftButton);
        QVERIFY(page.hasSetupChanged());
        // Back to the first values: no change; reset writes back what was
        // read and stores nothing.
        choose(child<QComboBox>(&page, "comboBoxRange"), 0);
        QTest::mouseClick(child<QRadioButton>(&page, "radioButtonStandard"), Qt::LeftButton);
        QVERIFY(!page.hasSetupChanged());
        typeInto(child<QLineEdit>(&page, "lineEditAlias"), QStringLiteral("Bench"));
        QCOMPARE(kv.meter->alias(), QStringLiteral("Bench"));
        QVERIFY(!page.hasSetupChanged()); // a name alone is no change
        QTest::mouseClick(child<QRadioButton>(&page, "radioButtonFlicker"), Qt::LeftButton);
        QVERIFY(page.hasSetupChanged());
        int const uploads = kv.simulator->setupUploads();
        QVERIFY(page.reset());
        QVERIFY(SondrelTesting::answered(&page));
        QVERIFY(!page.hasSetupChanged());
        QCOMPARE(int(meter->colorimeterMode()), 0);
        QCOMPARE(kv.meter->alias(), QString());
        QCOMPARE(kv.simulator->setupUploads(), uploads);
    }

    // The KV-410 and KV-420 pages open the dialog of the accessories beside
    // the page (the window goes on), a window-modal sheet of the page,
    // through the dialog seam; Cancel closes it.
    void accessoryDialogOpensBesideThePage_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addRow("KV-410") << QStringLiteral("kv410setup");
        QTest::addRow("KV-420") << QStringLiteral("kv420setup");
    }

    void accessoryDialogOpensBesideThePage()
    {
        QFETCH(QString, model);
        std::unique_ptr<Sondrel::ColorimeterSetupPage> const page = newPage(model);
        page->show();
        TestSupport::DialogAnswers dialogs;
        QVERIFY(QMetaObject::invokeMethod(page.get(), "selectAccessory"));
        QCOMPARE(dialogs.count(), 1);
        QVERIFY(!dialogs.last().run);
        auto *dialog = qobject_cast<KV410AccessorySelection *>(dialogs.last().dialog);
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->parentWidget(), page.get());
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        QCOMPARE(dialog->windowType(), Qt::Sheet);
        auto *cancel
            = child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
    }

    // A meter as it comes (its setup untouched): the page shows the
    // accessory in place and the user calibration chosen ("None").
    void kv410ShowsTheMetersAccessory()
    {
        SimulatedKV kv(SondrelTesting::kv510());
        QVERIFY(kv.meter->open());
        Sondrel::KV410Setup page;
        page.setMeter(kv.meter);
        page.show();
        QVERIFY(SondrelTesting::answered(&page));
        auto *accessory = child<QComboBox>(&page, "comboBoxAccessory");
        QCOMPARE(accessory->count(), 1); // the diffuser is an add-on
        QCOMPARE(accessory->currentText(), QStringLiteral("Lens"));
        QVERIFY(child<QRadioButton>(&page, "radioButtonNoCorrection")->isChecked());
        QVERIFY(!page.hasSetupChanged());
    }

    // The page lets go of its meter when it goes, and follows its opening.
    void kv410FollowsItsMeter()
    {
        SimulatedKV kv(SondrelTesting::kv510());
        Sondrel::KV410Setup page;
        page.setMeter(kv.meter);
        page.show();
        QVERIFY(SondrelTesting::answered(&page));
        QVERIFY(!page.isEnabled());
        QVERIFY(kv.meter->open());
        QVERIFY(SondrelTesting::answered(&page));
        QVERIFY(page.isEnabled());
        kv.meter->close();
        QVERIFY(!page.isEnabled());
        QVERIFY(kv.meter->open());
        QVERIFY(SondrelTesting::answered(&page));
        page.setMeter(Meter::MeterPtr());
        QVERIFY(!page.isEnabled());
        auto *meter = colorimeter(kv.meter);
        short const average = meter->average();
        page.averageChanged(average + 3); // as an edit would
        QCOMPARE(meter->average(), average);
    }

    // Under a translator, choosing the translated "Manual"
    // sets manual sync.
    void kv420TranslatedSync()
    {
        SyncTranslator german;
        QVERIFY(QCoreApplication::installTranslator(&german) || true);
        SimulatedKV kv(SondrelTesting::kv420(), "KV-420");
        QVERIFY(kv.meter->open());
        auto *meter = colorimeter(kv.meter);
        meter->setSyncMode(Colorimeter::AutomaticSync);
        Sondrel::KV420Setup page;
        page.setMeter(kv.meter);
        page.show();
        QVERIFY(SondrelTesting::answered(&page));
        auto *sync = child<QComboBox>(&page, "comboBoxSync");
        QCOMPARE(sync->itemText(2), QStringLiteral("Manuell"));
        QCOMPARE(sync->currentIndex(), 1);
        choose(sync, 2);
        QCOMPARE(int(meter->syncMode()), 1);
        QVERIFY(child<QDoubleSpinBox>(&page, "doubleSpinBoxSyncFrequency")->isVisible());
        QVERIFY(page.hasSetupChanged());
        choose(sync, 0);
        QCOMPARE(int(meter->syncMode()), -1);
        SondrelTesting::screenshot(&page, QStringLiteral("kv420setup-translated"));
        QCoreApplication::removeTranslator(&german);
    }

    void kv420Pages()
    {
        SimulatedKV kv(SondrelTesting::kv420(), "KV-420", [](Tovani::KVConfiguration &c) {
            c.setRanges({ range("Fast", 0), range("Slow", 1) }, Colorimeter::ThirdSensor);
            c.setMinimumTemporalSamplingRate(1000.0);
            c.setMaximumTemporalSamplingRate(100000.0);
        });
        QVERIFY(kv.meter->open());
        auto *meter = colorimeter(kv.meter);
        meter->setTemporalSamplingRate(5000.0);
        Sondrel::KV420Setup page;
        page.setMeter(kv.meter);
        page.show();
        QVERIFY(SondrelTesting::answered(&page));
        auto *stack = child<QStackedWidget>(&page, "stackedWidgetMode");
        QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("pagePhotometer"));
        QVERIFY(child<QComboBox>(&page, "comboBoxSync")->isVisible());
        QVERIFY(!child<QDoubleSpinBox>(&page, "doubleSpinBoxExposure0")->isVisible());
        SondrelTesting::screenshot(&page, QStringLiteral("kv420setup"));

        QTest::mouseClick(child<QRadioButton>(&page, "radioButtonFlicker"), Qt::LeftButton);
        QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("pageTemporal"));
        auto *rate = child<QDoubleSpinBox>(&page, "doubleSpinBoxSamplingRate");
        QCOMPARE(rate->minimum(), 1.0);
        QCOMPARE(rate->maximum(), 100.0);
        QCOMPARE(rate->decimals(), 0);
        QCOMPARE(rate->value(), 5.0);
        QCOMPARE(rate->toolTip(), QStringLiteral("Range: 1 to 100 KHz."));
        auto *search = child<QDoubleSpinBox>(&page, "doubleSpinBoxMaxFreqFlickerSearch");
        QVERIFY(search->isVisible());
        QCOMPARE(search->maximum(), 50000.0);
        typeInto(rate, QStringLiteral("20"));
        QCOMPARE(meter->temporalSamplingRate(), 20000.0);
        QCOMPARE(child<QComboBox>(&page, "comboBoxRange1")->count(), 2);
        SondrelTesting::screenshot(&page, QStringLiteral("kv420setup-flicker"));

        QTest::mouseClick(child<QRadioButton>(&page, "radioButtonResponseTime"), Qt::LeftButton);
        QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("pageTemporal"));
        QVERIFY(!search->isVisible());
        QVERIFY(child<QComboBox>(&page, "comboBoxRange1")->isEnabled());

        // A second-sensor range alone is no change of its own.
        page.reset();
        QVERIFY(!page.hasSetupChanged());
        QTest::mouseClick(child<QRadioButton>(&page, "radioButtonFlicker"), Qt::LeftButton);
        QTest::mouseClick(child<QRadioButton>(&page, "radioButtonStandard"), Qt::LeftButton);
        QVERIFY(!page.hasSetupChanged());
    }

    // A stored calibration-matrix mode shows "None"; choosing "None" then
    // writes -1.
    void kv420MatrixModeShowsNone()
    {
        SimulatedKV kv(SondrelTesting::kv420(), "KV-420");
        QVERIFY(kv.meter->open());
        auto *meter = colorimeter(kv.meter);
        meter->setPrimaryAccessory(0);
        meter->setUserCorrectionMode(Colorimeter::MatrixCorrectionMode);
        Sondrel::KV420Setup page;
        page.setMeter(kv.meter);
        page.show();
        QVERIFY(SondrelTesting::answered(&page));
        QVERIFY(child<QRadioButton>(&page, "radioButtonNoCorrection")->isChecked());
        QVERIFY(!child<QComboBox>(&page, "comboBoxMatchCorrection")->isVisible());
        QTest::mouseClick(child<QRadioButton>(&page, "radioButtonMatchCorrection"), Qt::LeftButton);
        QCOMPARE(int(meter->userCorrectionMode()), 1);
        QTest::mouseClick(child<QRadioButton>(&page, "radioButtonNoCorrection"), Qt::LeftButton);
        QCOMPARE(int(meter->userCorrectionMode()), -1);
    }

    // Every number box shown on a laid-out page holds the ends of its range
    // whole: a KV-550 averaging up to 1000 measurements (a box sized for
    // two digits showed "000") and a KV-410 in flicker mode, where the
    // sampling and flicker-search boxes take their ranges.
    void numberBoxesHoldTheirRange_data()
    {
        QTest::addColumn<bool>("flicker");
        QTest::newRow("KV-550, averaging up to 1000") << false;
        QTest::newRow("KV-410 in flicker mode") << true;
    }

    void numberBoxesHoldTheirRange()
    {
        QFETCH(bool, flicker);
        std::unique_ptr<SimulatedKV> kv;
        std::unique_ptr<QWidget> page;
        if (flicker) {
            kv.reset(new SimulatedKV(SondrelTesting::kv510()));
            QVERIFY(kv->meter->open());
            auto *kv410 = new Sondrel::KV410Setup;
            page.reset(kv410);
            kv410->setMeter(kv->meter);
        } else {
            kv.reset(
                new SimulatedKV(SondrelTesting::kv550(), "KV-550", [](Tovani::KVConfiguration &c) {
                    c.setMinimumAverage(1);
                    c.setMaximumAverage(1000);
                }));
            QVERIFY(kv->meter->open());
            auto *kv550 = new Sondrel::KV550Setup;
            page.reset(kv550);
            kv550->setMeter(kv->meter);
        }
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        QVERIFY(SondrelTesting::answered(page.get()));
        if (flicker) {
            QTest::mouseClick(child<QRadioButton>(page.get(), "radioButtonFlicker"),
                              Qt::LeftButton);
            QVERIFY(SondrelTesting::answered(page.get()));
            QVERIFY(child<QDoubleSpinBox>(page.get(), "doubleSpinBoxSamplingRate")->isEnabled());
            QVERIFY(
                child<QDoubleSpinBox>(page.get(), "doubleSpinBoxMaxFreqFlickerSearch")->maximum()
                >= 100.0);
        } else {
            auto *average = child<QSpinBox>(page.get(), "spinBoxAverage");
            QCOMPARE(TestSupport::numberBoxEndTexts(average),
                     QStringList({ QStringLiteral("1"), QStringLiteral("1000") }));
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QStringList narrow;
        for (QAbstractSpinBox *box : page->findChildren<QAbstractSpinBox *>())
            if (box->isVisible() && box->isEnabled())
                narrow << TestSupport::narrowNumberBox(box);
        narrow.removeAll(QString());
        QVERIFY2(narrow.isEmpty(), qPrintable(narrow.join(QStringLiteral("; "))));
    }

    // A number typed past the meter's averaging with a group mark ("1,000"
    // where the served KV-610 averages 1 to 50) shows whole in its box while
    // it is refused: the box, sized for the range's two digits, showed
    // "000". The served meter's range, and one of 1000.
    void averageBoxShowsATypedThousandWhole_data()
    {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("typed");
        QTest::newRow("1 to 50, as the served KV-610") << 50 << QStringLiteral("1,000");
        QTest::newRow("1 to 1000") << 1000 << QStringLiteral("10,000");
    }

    void averageBoxShowsATypedThousandWhole()
    {
        QFETCH(int, maximum);
        QFETCH(QString, typed);
        SimulatedKV kv(KVImages::kv610("12345"), "KV-610", [maximum](Tovani::KVConfiguration &c) {
            c.setMinimumAverage(1);
            c.setMaximumAverage(short(maximum));
        });
        QVERIFY(kv.meter->open());
        Sondrel::KV550Setup page;
        page.setMeter(kv.meter);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(SondrelTesting::answered(&page));
        auto *average = child<QSpinBox>(&page, "spinBoxAverage");
        QVERIFY(average->isEnabled());
        QCOMPARE(average->maximum(), maximum);
        average->setFocus();
        average->selectAll();
        QTest::keyClick(average, Qt::Key_Delete);
        QTest::keyClicks(average, typed);
        QCOMPARE(average->text(), typed);
        QVERIFY(!Utils::TypedField::refusal(average).isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        auto const *edit = average->findChild<QLineEdit *>();
        QVERIFY(edit);
        QMargins const margins = edit->textMargins();
        int const room = edit->contentsRect().width() - 2 * 2 - margins.left() - margins.right();
        int const needed = edit->fontMetrics().horizontalAdvance(typed);
        QVERIFY2(
            needed <= room,
            qPrintable(
                QStringLiteral("\"%1\" needs %2 pixels of %3").arg(typed).arg(needed).arg(room)));
    }

    void kv550Page()
    {
        KVImages::Meter description = SondrelTesting::kv550();
        SimulatedKV kv(description, "KV-550", [](Tovani::KVConfiguration &c) {
            c.setSensorHeaterEnabled(true);
            c.setMeterEmulationEnabled(true);
            c.setSupportsAutoSync(true);
            c.setMinimumAverage(1);
            c.setMaximumAverage(20);
        });
        QVERIFY(kv.meter->open());
        auto *meter = colorimeter(kv.meter);
        meter->setAverage(1);
        meter->setExposureMode(Colorimeter::ManualExposure);
        meter->setExposure(0.25);
        meter->setSensorHeaterMode(Colorimeter::SensorHeaterOff);
        Sondrel::KV550Setup page;
        page.setMeter(kv.meter);
        page.show();
        QVERIFY(SondrelTesting::answered(&page));
        QVERIFY(page.isEnabled());
        QCOMPARE(child<QComboBox>(&page, "comboBoxAperture")->count(), 2);
        QVERIFY(child<QComboBox>(&page, "comboBoxSync")->findText(QStringLiteral("Automatic"))
                >= 0);
        auto *exposure = child<QDoubleSpinBox>(&page, "doubleSpinBoxExposure");
        QCOMPARE(exposure->value(), 250.0);
        QCOMPARE(child<QLabel>(&page, "labelAverageUnits")->text(), QStringLiteral("measurement."));
        QVERIFY(!child<QRadioButton>(&page, "radioButtonSensorHeaterOn")->isVisible());
        QVERIFY(child<QRadioButton>(&page, "radioButtonSensorHeaterOff")->isChecked());
        auto *emulation = child<QComboBox>(&page, "comboBoxMeterEmulation");
        QVERIFY(emulation->isVisible());
        QStringList texts;
        for (int i = 0; i < emulation->count(); ++i)
            texts << emulation->itemText(i);
        QCOMPARE(texts,
                 QStringList({ "None", "CS-200", "CS-2000", "JETI 1211", "PR-655/670", "PR-704/705",
                               "PR-730/740" }));
        QVERIFY(!child<QWidget>(&page, "widgetSensistivity")->isVisible());
        SondrelTesting::screenshot(&page, QStringLiteral("kv550setup"));

        typeInto(exposure, QStringLiteral("400"));
        QCOMPARE(meter->exposure(), 0.4);
        typeInto(child<QSpinBox>(&page, "spinBoxAverage"), QStringLiteral("4"));
        QCOMPARE(meter->average(), short(4));
        QCOMPARE(child<QLabel>(&page, "labelAverageUnits")->text(),
                 QStringLiteral("measurements."));
        choose(emulation, 2);
        QCOMPARE(int(meter->meterEmulation()), 3);

        // A heater change is stored at once, and only the heater: the
        // instrument keeps the exposure and average it had, while the meter
        // object keeps the edits for Apply.
        int const uploads = kv.simulator->setupUploads();
        QTest::mouseClick(child<QRadioButton>(&page, "radioButtonSensorHeaterAuto"),
                          Qt::LeftButton);
        QVERIFY(SondrelTesting::answered(&page));
        QCOMPARE(kv.simulator->setupUploads(), uploads + 1);
        Tovani::KVSetup const stored(kv.simulator->setup());
        QCOMPARE(int(stored.sensorHeaterMode()), 2);
        QCOMPARE(stored.average(), short(1));
        QCOMPARE(stored.exposure(Colorimeter::PhotopicFilter), 0.25);
        QCOMPARE(meter->average(), short(4));
        QCOMPARE(meter->exposure(), 0.4);
        QCOMPARE(int(meter->sensorHeaterMode()), 2);
        QVERIFY(page.hasSetupChanged());

        // Reset after the heater change stores the values read, the heater
        // included.
        QVERIFY(page.reset());
        QVERIFY(SondrelTesting::answered(&page));
        QCOMPARE(kv.simulator->setupUploads(), uploads + 2);
        QCOMPARE(int(Tovani::KVSetup(kv.simulator->setup()).sensorHeaterMode()), 0);
        QCOMPARE(meter->average(), short(1));
        QVERIFY(!page.hasSetupChanged());

        // Apply stores every edit.
        typeInto(child<QSpinBox>(&page, "spinBoxAverage"), QStringLiteral("6"));
        QVERIFY(page.apply());
        QVERIFY(SondrelTesting::answered(&page));
        QCOMPARE(kv.simulator->setupUploads(), uploads + 3);
        QCOMPARE(Tovani::KVSetup(kv.simulator->setup()).average(), short(6));
    }

    // The edits every page makes alike, as a user makes them: another
    // accessory, manual sync at a typed 60 Hz and a multiplier of 4 reach
    // the meter object at once and count as a change; Reset puts back what
    // the meter held before the page was shown and stores nothing.
    void sharedEdits_data() { addPageRows(); }

    void sharedEdits()
    {
        QFETCH(QString, model);
        KVImages::Meter const description = pageMeter(model);
        // Sync periods of 2 to 50 ms: 20 to 500 Hz.
        SimulatedKV kv(description, description.model, [](Tovani::KVConfiguration &c) {
            c.setMinimumAverage(1);
            c.setMaximumAverage(20);
            for (short type : { 0, 1 }) {
                c.setMinimumSyncPeriod(type, 0.002);
                c.setMaximumSyncPeriod(type, 0.05);
            }
        });
        QVERIFY(kv.meter->open());
        auto *meter = colorimeter(kv.meter);
        meter->setPrimaryAccessory(0);
        meter->setSyncMode(Colorimeter::NoSync);
        meter->setAverage(2);
        double const frequency = meter->syncFrequency();

        std::unique_ptr<Sondrel::ColorimeterSetupPage> const page = newPage(model);
        page->setMeter(kv.meter);
        page->show();
        QVERIFY(SondrelTesting::answered(page.get()));
        QVERIFY(page->isEnabled());
        QVERIFY(!page->hasSetupChanged());

        choose(child<QComboBox>(page.get(), "comboBoxAccessory"), 1);
        QCOMPARE(meter->currentPrimaryAccessory(), short(1));
        QVERIFY(page->hasSetupChanged());

        auto *sync = child<QComboBox>(page.get(), "comboBoxSync");
        auto *syncFrequency = child<QDoubleSpinBox>(page.get(), "doubleSpinBoxSyncFrequency");
        QVERIFY(!syncFrequency->isVisible());
        choose(sync, sync->findText(QStringLiteral("Manual")));
        QCOMPARE(int(meter->syncMode()), 1);
        QVERIFY(syncFrequency->isVisible());
        typeInto(syncFrequency, QStringLiteral("60"));
        QVERIFY(std::fabs(meter->syncFrequency() - 60.0) < 0.01);

        typeInto(child<QSpinBox>(page.get(), "spinBoxAverage"), QStringLiteral("4"));
        QCOMPARE(meter->average(), short(4));

        int const uploads = kv.simulator->setupUploads();
        QVERIFY(page->reset());
        QVERIFY(SondrelTesting::answered(page.get()));
        QVERIFY(!page->hasSetupChanged());
        QCOMPARE(meter->currentPrimaryAccessory(), short(0));
        QCOMPARE(int(meter->syncMode()), -1);
        QCOMPARE(meter->syncFrequency(), frequency);
        QCOMPARE(meter->average(), short(2));
        QCOMPARE(kv.simulator->setupUploads(), uploads);
        QCOMPARE(child<QComboBox>(page.get(), "comboBoxAccessory")->currentIndex(), 0);
        QCOMPARE(sync->currentIndex(), 0);
        QVERIFY(!syncFrequency->isVisible());
        QCOMPARE(child<QSpinBox>(page.get(), "spinBoxAverage")->value(), 2);
    }

    // Another program on the same meter (a second connection, as a second
    // Toolvane or a calibration in Verilab) stores the average 5 while the
    // page is open, on another pane meanwhile or still on show. Shown
    // again, the page shows 5, and the accessory the user then chooses is
    // stored with the other program's average; chosen on a page that still
    // shows what it read before, it is refused naming the setup, the meter
    // keeps the other program's setup whole, and the page offers to read it
    // afresh, which shows 5.
    void followsTheMeter_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("shownAgain");
        for (char const *page : { "kv410setup", "kv420setup", "kv550setup" }) {
            QTest::addRow("%s, shown again", page) << QString::fromLatin1(page) << true;
            QTest::addRow("%s, on show", page) << QString::fromLatin1(page) << false;
        }
    }

    void followsTheMeter()
    {
        QFETCH(QString, model);
        QFETCH(bool, shownAgain);
        KVImages::Meter const description = pageMeter(model);
        SimulatedKV kv(description, description.model, [](Tovani::KVConfiguration &c) {
            c.setMinimumAverage(1);
            c.setMaximumAverage(20);
        });
        QVERIFY(kv.meter->open());
        auto *meter = colorimeter(kv.meter);
        meter->setPrimaryAccessory(0);
        meter->setAverage(2);
        QVERIFY(meter->saveSetup());
        std::unique_ptr<Sondrel::ColorimeterSetupPage> const page = newPage(model);
        page->setMeter(kv.meter);
        page->show();
        QVERIFY(SondrelTesting::answered(page.get()));
        auto *average = child<QSpinBox>(page.get(), "spinBoxAverage");
        QCOMPARE(average->value(), 2);

        if (shownAgain)
            page->hide();
        Tovani::KVColorimeter other(description.model);
        Meter::IChannel::ChannelPtr channel = Meter::TcpChannel::create(kv.address());
        other.setChannel(channel);
        QVERIFY(other.open());
        other.setAverage(5);
        QVERIFY(other.saveSetup());
        QByteArray const written = kv.simulator->setup();
        QCOMPARE(Tovani::KVSetup(written).average(), short(5));
        short const accessoryBefore = Tovani::KVSetup(written).primaryAccessoryId();

        TestSupport::MessageBoxAnswers boxes;
        QStringList asked;
        SondrelTesting::recordBoxes(boxes, asked);
        if (shownAgain) {
            page->show();
            QVERIFY(SondrelTesting::answered(page.get()));
            QCOMPARE(average->value(), 5);
        }
        choose(child<QComboBox>(page.get(), "comboBoxAccessory"), 1);
        QCOMPARE(meter->currentPrimaryAccessory(), short(1));
        boxes.answerNext(QMessageBox::Yes);
        QVERIFY(page->apply());
        QVERIFY(SondrelTesting::answered(page.get()));
        QVERIFY(SondrelTesting::settled());
        Tovani::KVSetup const stored(kv.simulator->setup());
        if (shownAgain) {
            QVERIFY2(asked.isEmpty(), qPrintable(asked.join(QLatin1Char('\n'))));
            QCOMPARE(stored.average(), short(5));
            QVERIFY(stored.primaryAccessoryId() != accessoryBefore);
            return;
        }
        QCOMPARE(kv.simulator->setup(), written);
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked.first().startsWith(
                     QStringLiteral("Meter Setup|The setup was not stored: the setup in the meter "
                                    "changed since this page read it")),
                 qPrintable(asked.first()));
        QTRY_COMPARE(average->value(), 5);
    }

    // Each page as a whole on a meter whose choices are not the first
    // entries: the second accessory, aperture and range chosen, match
    // correction on (the simulated meter lists none), a manual exposure and
    // sync. The pictures were taken before the
    // pages' lists came to be filled by shared code; every widget must show
    // what it showed then.
    void pagePictures_data() { addPageRows(); }

    void pagePictures()
    {
        QFETCH(QString, model);
        bool const kv550 = model == QLatin1String("kv550setup");
        KVImages::Meter const description = pageMeter(model);
        SimulatedKV kv(description, description.model, [](Tovani::KVConfiguration &c) {
            c.setMinimumTemporalSamplingRate(100.0);
            c.setMaximumTemporalSamplingRate(10000.0);
            c.setSupportsAutoSync(true);
        });
        QVERIFY(kv.meter->open());
        auto *meter = colorimeter(kv.meter);
        meter->setPrimaryAccessory(1);
        if (kv550)
            meter->setAperture(1);
        else
            meter->setRange(1);
        meter->setUserCorrectionMode(Colorimeter::MatchCorrectionMode);
        meter->setExposureMode(Colorimeter::ManualExposure);
        meter->setExposure(0.25);
        meter->setSyncMode(Colorimeter::UserSync);

        std::unique_ptr<Sondrel::ColorimeterSetupPage> const page = newPage(model);
        page->setMeter(kv.meter);
        page->show();
        QVERIFY(SondrelTesting::answered(page.get()));
        QVERIFY(page->isEnabled());
        QStringList const taken = pagePicture(page.get());
        QCOMPARE(taken, keptPicture(model, taken));
    }

#ifdef KVSIMULATOR_SERVE
    // The KV-410 a person serves with kvsimulator-serve, in flicker mode on
    // Toolvane's Setup page: its configuration stores no sampling limits,
    // so it has those of its family (the KV-410 is the driver's 410, the
    // image's model 100: 200 to 1600 Hz), and the flicker search reaches
    // half the highest rate, 1 to 800 Hz. No box refuses every value
    // ("Must be from 0 to 0.").
    void servedKV410FlickerLimits_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QString const rate = QStringLiteral("doubleSpinBoxSamplingRate");
        QString const search = QStringLiteral("doubleSpinBoxMaxFreqFlickerSearch");
        QTest::newRow("rate 1000") << rate << "1000" << QString();
        QTest::newRow("rate 1600") << rate << "1600" << QString();
        QTest::newRow("rate 100") << rate << "100"
                                  << "Must be from 200 to 1600.";
        QTest::newRow("rate 2000") << rate << "2000"
                                   << "Must be from 200 to 1600.";
        QTest::newRow("search 300") << search << "300" << QString();
        QTest::newRow("search 800") << search << "800" << QString();
        QTest::newRow("search 900") << search << "900"
                                    << "Must be from 1 to 800.";
    }

    void servedKV410FlickerLimits()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        TestSupport::ServedMeter serve;
        QString const address
            = serve.start(QStringLiteral(KVSIMULATOR_SERVE),
                          { QStringLiteral("--model"), QStringLiteral("KV-410") });
        QVERIFY2(!address.isEmpty(), qPrintable(serve.error()));
        Meter::MeterPtr const kv(new Tovani::KVColorimeter("KV-410"));
        Meter::IChannel::ChannelPtr channel = Meter::TcpChannel::create(address);
        kv->setChannel(channel);
        QVERIFY(kv->open());
        Sondrel::KV410Setup page;
        page.setMeter(kv);
        page.show();
        // The page reads the meter off the window's thread: the user types
        // once it shows what it read.
        QVERIFY(SondrelTesting::answered(&page));
        // Typed into as a user types, into the window in front.
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        QTest::mouseClick(child<QRadioButton>(&page, "radioButtonFlicker"), Qt::LeftButton);
        QTRY_COMPARE(int(colorimeter(kv)->colorimeterMode()), 1);
        QVERIFY(SondrelTesting::answered(&page));
        QTRY_COMPARE(child<QDoubleSpinBox>(&page, "doubleSpinBoxSamplingRate")->toolTip(),
                     QStringLiteral("Range: 200 to 1600 Hz."));
        QTRY_COMPARE(child<QDoubleSpinBox>(&page, "doubleSpinBoxMaxFreqFlickerSearch")->toolTip(),
                     QStringLiteral("Range: 1 to 800 Hz."));
        // Each box shows its largest value whole (sized for limits of 0 to
        // 0, a box showed two characters).
        auto const showsWhole = [&page](char const *name, double largest) {
            auto const *spin = child<QDoubleSpinBox>(&page, name);
            auto const *edit = spin->findChild<QLineEdit *>();
            return edit
                && edit->width()
                >= edit->fontMetrics().horizontalAdvance(spin->textFromValue(largest));
        };
        QVERIFY(showsWhole("doubleSpinBoxSamplingRate", 1600));
        QVERIFY(showsWhole("doubleSpinBoxMaxFreqFlickerSearch", 800));
        auto *field = child<QDoubleSpinBox>(&page, qPrintable(box));
        QVERIFY(field->isEnabled());
        auto held = [&kv, &box] {
            return box == QLatin1String("doubleSpinBoxSamplingRate")
                ? colorimeter(kv)->temporalSamplingRate()
                : colorimeter(kv)->maximumFlickerSearchFrequency();
        };
        double const before = held();
        typeInto(field, typed);
        QCOMPARE(Utils::TypedField::refusal(field), refusal);
        if (!refusal.isEmpty())
            QCOMPARE(field->text(), typed);
        QCOMPARE(held(), refusal.isEmpty() ? typed.toDouble() : before);
        kv->close();
    }

    // The KV-610 a person serves with kvsimulator-serve, on Toolvane's
    // Setup page: the aperture and speed its setup holds, an average of
    // one measurement (of 1 to 50), and a manual sync frequency of 120 Hz
    // (8333 us, 120.0048 Hz) within 20 to 500 Hz (its periods of 50000 and
    // 2000 us) that takes a typed 60 Hz (16666 us).
    void servedKV610Page()
    {
        TestSupport::ServedMeter serve;
        QString const address
            = serve.start(QStringLiteral(KVSIMULATOR_SERVE),
                          { QStringLiteral("--model"), QStringLiteral("KV-610") });
        QVERIFY2(!address.isEmpty(), qPrintable(serve.error()));
        Meter::MeterPtr const kv(new Tovani::KVColorimeter("KV-610"));
        Meter::IChannel::ChannelPtr channel = Meter::TcpChannel::create(address);
        kv->setChannel(channel);
        QVERIFY(kv->open());
        Sondrel::KV550Setup page;
        page.setMeter(kv);
        page.show();
        QVERIFY(SondrelTesting::answered(&page));
        QVERIFY(page.isEnabled());
        QCOMPARE(child<QComboBox>(&page, "comboBoxAperture")->currentText(),
                 QStringLiteral("1 deg"));
        QCOMPARE(child<QComboBox>(&page, "comboBoxAccessory")->currentText(),
                 QStringLiteral("Lens"));
        QCOMPARE(child<QComboBox>(&page, "comboBoxSpeed")->currentText(), QStringLiteral("Low"));
        QCOMPARE(child<QSpinBox>(&page, "spinBoxAverage")->text(), QStringLiteral("1"));
        QCOMPARE(child<QLabel>(&page, "labelAverageUnits")->text(), QStringLiteral("measurement."));
        auto *sync = child<QComboBox>(&page, "comboBoxSync");
        choose(sync, sync->findText(QStringLiteral("Manual")));
        auto *frequency = child<QDoubleSpinBox>(&page, "doubleSpinBoxSyncFrequency");
        QVERIFY(frequency->isVisible());
        QCOMPARE(frequency->text(), QStringLiteral("120.00"));
        QCOMPARE(frequency->toolTip(), QStringLiteral("Range: 20 to 500 Hz."));
        SondrelTesting::screenshot(&page, QStringLiteral("kv610setup-served"));
        typeInto(frequency, QStringLiteral("60"));
        QVERIFY(std::fabs(colorimeter(kv)->syncFrequency() - 1e6 / 16666) < 1e-9);
        kv->close();
    }

    // The served KV-550, a colorimeter, has no speeds: its page shows no
    // Speed row (it showed an empty, disabled box), where the KV-610's
    // shows its speeds.
    void servedKV550ShowsNoSpeed()
    {
        TestSupport::ServedMeter serve;
        QString const address
            = serve.start(QStringLiteral(KVSIMULATOR_SERVE),
                          { QStringLiteral("--model"), QStringLiteral("KV-550") });
        QVERIFY2(!address.isEmpty(), qPrintable(serve.error()));
        Meter::MeterPtr const kv(new Tovani::KVColorimeter("KV-550"));
        Meter::IChannel::ChannelPtr channel = Meter::TcpChannel::create(address);
        kv->setChannel(channel);
        QVERIFY(kv->open());
        QCOMPARE(colorimeter(kv)->speedCount(), short(0));
        Sondrel::KV550Setup page;
        page.setMeter(kv);
        page.show();
        QVERIFY(SondrelTesting::answered(&page));
        QVERIFY(page.isEnabled());
        QVERIFY(!child<QComboBox>(&page, "comboBoxSpeed")->isVisible());
        QVERIFY(!child<QLabel>(&page, "labelSpeed")->isVisible());
        QVERIFY(child<QComboBox>(&page, "comboBoxAperture")->isVisible());
        kv->close();
    }
#endif

    // Without automatic sync and before firmware 1.40 the lists shrink and
    // the user calibration goes.
    void kv550OldFirmware()
    {
        KVImages::Meter description = SondrelTesting::kv550();
        description.minorVersion = 30;
        SimulatedKV kv(description, "KV-550");
        QVERIFY(kv.meter->open());
        Sondrel::KV550Setup page;
        page.setMeter(kv.meter);
        page.show();
        QVERIFY(SondrelTesting::answered(&page));
        auto *sync = child<QComboBox>(&page, "comboBoxSync");
        QStringList texts;
        for (int i = 0; i < sync->count(); ++i)
            texts << sync->itemText(i);
        QCOMPARE(texts, QStringList({ "None", "Manual" }));
        QVERIFY(!child<QLabel>(&page, "labelUserCalibrationMode")->isVisible());
        QVERIFY(!child<QRadioButton>(&page, "radioButtonMatchCorrection")->isVisible());
        QVERIFY(!child<QLabel>(&page, "labelSensorHeater")->isVisible());
        QVERIFY(!child<QComboBox>(&page, "comboBoxMeterEmulation")->isVisible());
    }
};

VISTREL_TEST(TestSetupPages)
#include "tst_setuppages.moc"

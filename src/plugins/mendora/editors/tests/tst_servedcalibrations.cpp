// Every calibration Verilab offers, finished by a user against the simulated
// meters as a person runs them: kvsimulator-serve in processes of their own
// (a KV-610 whose flash lands in a folder, and a KV-410), reached over TCP.

#include "referenceeditortesting.h"

#include <mendora/editors/absolutecalibrationeditor.h>
#include <mendora/editors/darkcalibrationeditor.h>
#include <mendora/editors/exposurelinearitycalibrationeditor.h>
#include <mendora/editors/offsetcalibrationeditor.h>
#include <mendora/editors/radiometriccalibrationeditor.h>
#include <mendora/editors/rangecalibrationeditor.h>
#include <mendora/editors/responsivitycalibrationeditor.h>
#include <mendora/editors/straylightcalibrationeditor.h>
#include <mendora/editors/wavelengthcalibrationeditor.h>
#include <mendora/sidebar/activitynotifierwidget.h>

#include <corvane/activities/activitymanager.h>
#include <corvane/activities/activitystatusmodel.h>
#include <testsupport/servedmeter.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>
#include <utils/widgets/elidedtextframe.h>

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <memory>

#include <optional>

#ifdef KVSIMULATOR_SERVE

using namespace MendoraTest;

namespace {

// The text beside `label` in a Setup panel's form layout; "<none>" when the
// panel has no such row.
QString setupValue(QFormLayout *layout, QString const &label)
{
    for (int row = 0; row < layout->rowCount(); ++row) {
        auto *title
            = qobject_cast<QLabel *>(layout->itemAt(row, QFormLayout::LabelRole)
                                         ? layout->itemAt(row, QFormLayout::LabelRole)->widget()
                                         : nullptr);
        auto *field
            = qobject_cast<QLabel *>(layout->itemAt(row, QFormLayout::FieldRole)
                                         ? layout->itemAt(row, QFormLayout::FieldRole)->widget()
                                         : nullptr);
        if (title && field && title->text() == label)
            return field->text();
    }
    return QStringLiteral("<none>");
}

QString fileText(QString const &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

float floatAt(QByteArray const &image, int offset)
{
    quint32 const bits = qFromLittleEndian<quint32>(image.constData() + offset);
    float value = 0.f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The wavelength a centre-wavelength map gives a fractional pixel, between
// the two pixels around it.
double wavelengthAt(QByteArray const &image, double pixel)
{
    int const below = int(std::floor(pixel));
    double const a = floatAt(image, 104 + 4 * below);
    double const b = floatAt(image, 104 + 4 * (below + 1));
    return a + (b - a) * (pixel - below);
}

QCheckBox *firstStepBox(Calibrator::ReferenceCalibrationForm *ui)
{
    return ui->pageSelectSteps->stepBoxes().value(0);
}

} // namespace

class ServedCalibrationsTest : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private:
    // The two served meters live for the whole suite: starting them is
    // the slow part, and each calibration leaves a meter as a user would.
    TestSupport::ServedMeter m_kv610Process;
    TestSupport::ServedMeter m_kv410Process;
    QTemporaryDir m_flash;
    QString m_kv610;
    QString m_kv410;
    QByteArray m_servedWavelengthImage;
    std::unique_ptr<IsolatedHome> m_home;
    std::optional<Calibrator::CalibrationApplication> m_application;
    std::unique_ptr<QTemporaryDir> m_storage;
    Meter::MeterPtr m_meter;

    Calibrator::CalibrationApplication *application() { return &*m_application; }

    // The served meter at `address`, opened as Verilab opens it.
    void open(QString const &address, QByteArray const &model)
    {
        QVERIFY2(!address.isEmpty(), "the served meter did not start");
        m_meter = Meter::MeterPtr(new Tovani::KVColorimeter(model));
        Meter::IChannel::ChannelPtr channel = Meter::TcpChannel::create(address);
        m_meter->setChannel(channel);
        QVERIFY(m_meter->open());
        // As the meter manager does: what the meter reports reaches the log.
        application()->activityManager()->registerMeter(m_meter.data());
    }

    QString instrumentFile(QString const &instrument, QString const &name) const
    {
        return m_storage->path() + QLatin1Char('/') + instrument + QLatin1Char('/') + name;
    }

    // The served KV-410's instrument folder and file names: its model
    // number and the serial number it reports.
    QString kv410Instrument() const
    {
        return QStringLiteral("410") + QString::fromLatin1(m_meter->serialNumber());
    }

    // The sidebar's ACTIVITY strip once a calibration finished well: it
    // says so first (the strip cuts a long text at its end) in its plain
    // colour, does not flash, shows no red cross (the Clear action's, which
    // reads as a mark of failure), and nothing logged since Finish was
    // pressed is a warning or an error.
    void checkStripSaysSuccess(Calibrator::ActivityNotifierWidget const &bar, int logged)
    {
        auto *time = bar.findChild<QLabel *>(QStringLiteral("activityTime"));
        auto *message = bar.findChild<Utils::ElidedTextFrame *>(QStringLiteral("activityMessage"));
        QVERIFY(time && message);
        QAction *clear = nullptr;
        for (QAction *action : bar.findChildren<QAction *>())
            if (action->text() == QLatin1String("Clear"))
                clear = action;
        QVERIFY(clear);
        QTRY_VERIFY2(message->text().startsWith(QStringLiteral("Calibrated: ")),
                     qPrintable(message->text()));
        // What the activities and the meter reported on the way is in.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        Application::ActivityStatusModel *log = application()->activityManager()->statusModel();
        for (int row = logged; row < log->rowCount(); ++row)
            QVERIFY2(bool(log->status(row)),
                     qPrintable(log->status(row).title() + QStringLiteral(": ")
                                + log->status(row).description()));
        QVERIFY2(message->text().startsWith(QStringLiteral("Calibrated: ")),
                 qPrintable(message->text()));
        QVERIFY2(!time->text().contains(QColor(Qt::darkRed).name()), qPrintable(time->text()));
        QVERIFY(!bar.isFlashing());
        QVERIFY(!clear->isVisible());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_flash.isValid());
        m_kv610 = m_kv610Process.start(QStringLiteral(KVSIMULATOR_SERVE),
                                       { QStringLiteral("--model"), QStringLiteral("KV-610"),
                                         QStringLiteral("--flash-folder"), m_flash.path() });
        QVERIFY2(!m_kv610.isEmpty(), qPrintable(m_kv610Process.error()));
        m_kv410 = m_kv410Process.start(QStringLiteral(KVSIMULATOR_SERVE),
                                       { QStringLiteral("--model"), QStringLiteral("KV-410") });
        QVERIFY2(!m_kv410.isEmpty(), qPrintable(m_kv410Process.error()));
        // The flash folder receives the served wavelength image at once.
        QString const image = m_flash.filePath(QStringLiteral("55-0.bin"));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(image), 10000);
        QFile file(image);
        QVERIFY(file.open(QIODevice::ReadOnly));
        m_servedWavelengthImage = file.readAll();
        QCOMPARE(m_servedWavelengthImage.size(), 8192);
    }

    void init()
    {
        m_home.reset(new IsolatedHome);
        m_application.emplace();
        m_storage.reset(new QTemporaryDir);
    }

    void cleanup()
    {
        if (m_meter && m_meter->isOpen())
            m_meter->close();
        if (m_meter)
            application()->activityManager()->unregisterMeter(m_meter.data());
        m_meter.clear();
        m_storage.reset();
        m_application.reset();
        m_home.reset();
    }

    // The served KV-610's helium lamp shows its seven lines on the pixels
    // its own map gives them: the wavelength calibration of its two
    // apertures (one bandwidth) fits without a warning, names the aperture
    // each step calibrates, and Finish writes the new map into the flash
    // and the report. The 587.5622 nm line lies where the map's 587.56 nm
    // alignment line does, on pixel 266 (0.0022 nm further at about 0.85
    // nm a pixel); the new map gives every line its wavelength on the pixel
    // where it was seen.
    void wavelengthCalibrationFinishes()
    {
        open(m_kv610, "KV-610");
        if (QTest::currentTestFailed())
            return;
        Calibrator::WavelengthCalibrationEditor editor(application(), nullptr);
        editor.setStorageLocation(m_storage->path());
        editor.ContainsMeter::setMeter(m_meter);
        editor.resize(1180, 760);
        editor.show();
        Calibrator::WavelengthCalibrationForm *ui = editor.form();
        QSignalSpy done(&editor, &Calibrator::ICalibrationEditor::done);
        QCOMPARE(editor.steps().size(), 2);
        QPushButton *next = referenceEditorButton(&editor, "pushButtonNext");
        QPushButton *finish = referenceEditorButton(&editor, "pushButtonFinish");
        QStringList const elements
            = { "1 deg Aperture, 5 nm Bandwidth", "1/4 deg Aperture, 5 nm Bandwidth" };
        for (int step = 0; step < 2; ++step) {
            QTest::mouseClick(next, Qt::LeftButton);
            QCOMPARE(ui->stackedWidget->currentWidget(), ui->pageInstructions);
            QCOMPARE(ui->labelTitle->fullText(),
                     QStringLiteral("Wavelength Calibration : KV-610 - 12345 (%1)")
                         .arg(elements.at(step)));
            QTest::mouseClick(next, Qt::LeftButton);
            QCOMPARE(ui->stackedWidget->currentWidget(), ui->pageCalibrate);
            // The meter measures through the aperture the step calibrates.
            QCOMPARE(setupValue(ui->formLayoutSetup, QStringLiteral("Aperture:")),
                     step == 0 ? QStringLiteral("1 deg") : QStringLiteral("1/4 deg"));
            QCOMPARE(setupValue(ui->formLayoutSetup, QStringLiteral("Speed:")),
                     QStringLiteral("Low"));
            QVERIFY(captureForEditor(m_meter, editor));
            QTRY_VERIFY(!ui->widgetMeasurementWarning->isVisible());
            // Every band found within a tenth of a nanometre. The reading
            // covers the whole sensor of 512 pixels, and a difference that
            // rounds to zero has no sign.
            for (int band = 0; band < 7; ++band) {
                QTableWidgetItem *delta = ui->tableWidgetStatus->item(band, 7);
                QVERIFY(delta);
                QVERIFY2(std::fabs(delta->text().toDouble()) < 0.1, qPrintable(delta->text()));
                QCOMPARE(ui->tableWidgetStatus->item(band, 2)->text(), QStringLiteral("0"));
                QCOMPARE(ui->tableWidgetStatus->item(band, 3)->text(), QStringLiteral("511"));
                for (int column : { 6, 7 })
                    QVERIFY2(ui->tableWidgetStatus->item(band, column)->text()
                                 != QLatin1String("-0.000"),
                             qPrintable(QString::number(band)));
            }
            if (step == 0)
                screenshot(&editor, QStringLiteral("wavelength-editor-served.png"));
        }
        QVERIFY(finish->isEnabled());
        Application::ActivityStatusModel *log = application()->activityManager()->statusModel();
        int const logged = log->rowCount();
        QTest::mouseClick(finish, Qt::LeftButton);
        QVERIFY(finishEnded(&editor));
        QCOMPARE(done.count(), 1);
        // The editor closes, and the activity says the meter was calibrated
        // and where the report is.
        QTRY_VERIFY(log->rowCount() > logged);
        QStringList successes;
        for (int row = 0; row < log->rowCount(); ++row)
            if (log->status(row).type() == Application::ActivityStatus::Success
                && log->status(row).description().contains(QStringLiteral("WavCal61012345.txt")))
                successes << log->status(row).description();
        QCOMPARE(successes.size(), 1);
        QVERIFY2(successes.first().startsWith(QStringLiteral(
                     "Calibrated: Wavelength Calibration : KV-610 - 12345 (1/4 deg Aperture, 5 nm "
                     "Bandwidth). The report is in ")),
                 qPrintable(successes.first()));
        QString const report = fileText(
            instrumentFile(QStringLiteral("61012345"), QStringLiteral("WavCal61012345.txt")));
        QVERIFY(
            report.contains(QStringLiteral("Wavelength calibration report for KV-610 S/N 12345")));
        QVERIFY(report.contains(QStringLiteral("Aperture: 1/4 deg  Bandwidth: 5 nm")));
        QVERIFY2(!report.contains(QStringLiteral("-0.000")), qPrintable(report));

        QString const path = m_flash.filePath(QStringLiteral("55-0.bin"));
        QByteArray image;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                QFile file(path);
                image = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
                return image.size() == 8192 && image != m_servedWavelengthImage;
            }(),
            10000);
        QVector<float> const served = KVImages::gratingCentreWavelengths();
        QVERIFY(std::fabs(KVImages::pixelOf(served, 587.5622) - 266.0) < 0.01);
        for (double const line : KVImages::heliumLineWavelengths()) {
            // The measured centroid of a symmetric line lies 0.012 pixel
            // below its centre.
            double const pixel = KVImages::pixelOf(served, line) - 0.012;
            double const now = wavelengthAt(image, pixel);
            QVERIFY2(std::fabs(now - line) < 0.05,
                     qPrintable(QStringLiteral("%1 nm now at %2").arg(line).arg(now)));
        }
    }

    // The served KV-410's dark calibration: its Setup panel names the
    // aperture, the reading tells the exposure, averaging, range and sync
    // the meter measured with (the process measures every range at 1 ms,
    // then at just under the 5 s maximum, ten times each, without sync: the
    // 120 Hz the reading carries is not used), and Finish writes the report.
    void darkCalibrationFinishes()
    {
        open(m_kv410, "KV-410");
        if (QTest::currentTestFailed())
            return;
        Calibrator::DarkCalibrationEditor editor(application(), nullptr);
        editor.setStorageLocation(m_storage->path());
        editor.ContainsMeter::setMeter(m_meter);
        editor.resize(1058, 694);
        editor.show();
        QSignalSpy done(&editor, &Calibrator::ICalibrationEditor::done);
        QTest::mouseClick(referenceEditorButton(&editor, "pushButtonNext"), Qt::LeftButton);
        QCOMPARE(setupValue(editor.form()->formLayoutSetup, QStringLiteral("Aperture:")),
                 QStringLiteral("1 deg"));
        QCOMPARE(setupValue(editor.form()->formLayoutSetup, QStringLiteral("Accessory:")),
                 QStringLiteral("Lens"));
        QVERIFY(captureForEditor(m_meter, editor));
        QTableWidget *reading = editor.form()->tableWidgetReading;
        QStringList rows;
        for (int row = 0; row < reading->rowCount(); ++row)
            rows << reading->verticalHeaderItem(row)->text();
        int const exposure = rows.indexOf(QStringLiteral("Exposure (msecs.)"));
        int const range = rows.indexOf(QStringLiteral("Range"));
        int const sync = rows.indexOf(QStringLiteral("Sync (Hz.)"));
        QVERIFY2(exposure >= 0 && range >= 0 && sync >= 0, qPrintable(rows.join('|')));
        QTRY_VERIFY(reading->item(exposure, 0));
        QVERIFY2(
            QStringList({ "1 x 10", "4999.99 x 10" }).contains(reading->item(exposure, 0)->text()),
            qPrintable(reading->item(exposure, 0)->text()));
        QVERIFY2(QStringList({ "Low", "High" }).contains(reading->item(range, 0)->text()),
                 qPrintable(reading->item(range, 0)->text()));
        // Measured without sync, as the Setup panel says: the 120 Hz the
        // reading carries was not used.
        QCOMPARE(setupValue(editor.form()->formLayoutSetup, QStringLiteral("Sync:")),
                 QStringLiteral("None"));
        QCOMPARE(reading->item(sync, 0)->text(), QStringLiteral("None"));
        screenshot(&editor, QStringLiteral("dark-editor-served.png"));
        QPushButton *finish = referenceEditorButton(&editor, "pushButtonFinish");
        QVERIFY(finish->isEnabled());
        QTest::mouseClick(finish, Qt::LeftButton);
        QVERIFY(finishEnded(&editor));
        QCOMPARE(done.count(), 1);
        QString const instrument = kv410Instrument();
        QString const report
            = fileText(instrumentFile(instrument, QStringLiteral("DarkCal%1.txt").arg(instrument)));
        QVERIFY2(report.contains(QStringLiteral("KV-410")),
                 qPrintable(QDir(m_storage->path()).entryList().join(QLatin1Char('|'))));
    }

    // The served KV-610's offset, responsivity and stray-light checks each
    // capture and append their report to the hardware log.
    void verificationsFinish_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("logged");
        QTest::newRow("offset") << 3 << "Offset";
        QTest::newRow("responsivity") << 2 << "Responsivity";
        QTest::newRow("stray light") << 4 << "Stray";
    }

    void verificationsFinish()
    {
        QFETCH(int, type);
        QFETCH(QString, logged);
        open(m_kv610, "KV-610");
        if (QTest::currentTestFailed())
            return;
        std::unique_ptr<Calibrator::SensorCalibrationEditor> editor;
        if (type == 3)
            editor.reset(new Calibrator::OffsetCalibrationEditor(application(), nullptr));
        else if (type == 2)
            editor.reset(new Calibrator::ResponsivityCalibrationEditor(application(), nullptr));
        else
            editor.reset(new Calibrator::StraylightCalibrationEditor(application(), nullptr));
        editor->setMode(Colorimeter::VerifyMode);
        editor->setStorageLocation(m_storage->path());
        editor->ContainsMeter::setMeter(m_meter);
        editor->resize(1058, 694);
        editor->show();
        QSignalSpy done(editor.get(), &Calibrator::ICalibrationEditor::done);
        QTest::mouseClick(referenceEditorButton(editor.get(), "pushButtonNext"), Qt::LeftButton);
        QVERIFY(captureForEditor(m_meter, *editor));
        QPushButton *finish = referenceEditorButton(editor.get(), "pushButtonFinish");
        QVERIFY(finish->isEnabled());
        QTest::mouseClick(finish, Qt::LeftButton);
        QVERIFY(finishEnded(editor.get()));
        QCOMPARE(done.count(), 1);
        QVERIFY(fileText(instrumentFile(QStringLiteral("61012345"),
                                        QStringLiteral("HardwarePerformance61012345.txt")))
                    .contains(logged));
    }

    // The served KV-410's range calibration against a typed reference per
    // range: the report names the aperture and accessory the meter uses.
    void rangeCalibrationFinishes()
    {
        open(m_kv410, "KV-410");
        if (QTest::currentTestFailed())
            return;
        addReferenceLamp(application(), QStringLiteral("Lamp 2856 K"), 0);
        // Closed as the Calibrate mode closes it when it is done.
        auto *made = new Calibrator::RangeCalibrationEditor(application(), nullptr);
        QPointer<Calibrator::ICalibrationEditor> const open(made);
        auto const closed = qScopeGuard([&open] { delete open.data(); });
        connect(made, &Calibrator::ICalibrationEditor::done, made, &QObject::deleteLater);
        Calibrator::RangeCalibrationEditor &editor = *made;
        editor.setStorageLocation(m_storage->path());
        editor.ContainsMeter::setMeter(m_meter);
        editor.resize(1100, 760);
        editor.show();
        Calibrator::ReferenceCalibrationForm *ui = editor.form();
        QSignalSpy done(&editor, &Calibrator::ICalibrationEditor::done);
        QCOMPARE(ui->labelTitle->fullText(),
                 QStringLiteral("Range Calibration : KV-410 - %1 (Range Low)")
                     .arg(QString::fromLatin1(m_meter->serialNumber())));
        chooseLightSource(ui->pushButtonSelectLightSource, QStringLiteral("Lamp 2856 K"));
        QVERIFY(clickReferenceEditorButton(&editor, "pushButtonNext"));
        for (int range = 0; range < 2; ++range) {
            QCOMPARE(ui->stackedWidget->currentWidget(), ui->pageCapture);
            QVERIFY(captureForEditor(m_meter, editor));
            typeInto(ui->lineEditCorrection, QStringLiteral("40"));
            if (range == 0)
                QVERIFY(clickReferenceEditorButton(&editor, "pushButtonNext"));
        }
        Calibrator::ActivityNotifierWidget bar(application());
        bar.show();
        int const logged = application()->activityManager()->statusModel()->rowCount();
        QVERIFY(clickReferenceEditorButton(&editor, "pushButtonFinish"));
        QVERIFY(finishEnded(&editor));
        QCOMPARE(done.count(), 1);
        QTRY_VERIFY(!open);
        checkStripSaysSuccess(bar, logged);
        QString const instrument = kv410Instrument();
        QString const report = fileText(
            instrumentFile(instrument, QStringLiteral("RangeCal%1.txt").arg(instrument)));
        QVERIFY2(report.contains(QStringLiteral("using Aperture:1 deg Accessory:Lens")),
                 qPrintable(report.left(400)));
    }

    // The served KV-610's absolute calibration of its default accessory.
    void absoluteCalibrationFinishes()
    {
        open(m_kv610, "KV-610");
        if (QTest::currentTestFailed())
            return;
        addReferenceLamp(application(), QStringLiteral("Lamp 2856 K"), 0);
        // Closed as the Calibrate mode closes it when it is done.
        auto *made = new Calibrator::AbsoluteCalibrationEditor(application(), nullptr);
        QPointer<Calibrator::ICalibrationEditor> const open(made);
        auto const closed = qScopeGuard([&open] { delete open.data(); });
        connect(made, &Calibrator::ICalibrationEditor::done, made, &QObject::deleteLater);
        Calibrator::AbsoluteCalibrationEditor &editor = *made;
        editor.setStorageLocation(m_storage->path());
        editor.ContainsMeter::setMeter(m_meter);
        editor.resize(900, 600);
        editor.show();
        Calibrator::ReferenceCalibrationForm *ui = editor.form();
        QSignalSpy done(&editor, &Calibrator::ICalibrationEditor::done);
        QVERIFY(!editor.steps().isEmpty());
        if (ui->stackedWidget->currentWidget() == ui->pageSelectSteps) {
            QCheckBox *box = firstStepBox(ui);
            QVERIFY(box);
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
            QVERIFY(clickReferenceEditorButton(&editor, "pushButtonNext"));
        }
        QCOMPARE(ui->stackedWidget->currentWidget(), ui->pageInformation);
        QVERIFY(ui->labelTitle->fullText().startsWith(
            QStringLiteral("Absolute Calibration : KV-610 - 12345 (")));
        chooseLightSource(ui->pushButtonSelectLightSource, QStringLiteral("Lamp 2856 K"));
        QVERIFY(clickReferenceEditorButton(&editor, "pushButtonNext"));
        QVERIFY(captureForEditor(m_meter, editor));
        QVERIFY(ui->labelMeasuredValue->text().toDouble() > 0.0);
        typeInto(ui->lineEditCorrection, QStringLiteral("29.2"));
        Calibrator::ActivityNotifierWidget bar(application());
        bar.show();
        int const logged = application()->activityManager()->statusModel()->rowCount();
        QVERIFY(clickReferenceEditorButton(&editor, "pushButtonFinish"));
        QVERIFY(finishEnded(&editor));
        QCOMPARE(done.count(), 1);
        QTRY_VERIFY(!open);
        checkStripSaysSuccess(bar, logged);
        QVERIFY(QFile::exists(
            instrumentFile(QStringLiteral("61012345"), QStringLiteral("AbsCal61012345.txt"))));
    }

    // The served KV-610's radiometric calibration of one element against a
    // 2856 K source.
    void radiometricCalibrationFinishes()
    {
        open(m_kv610, "KV-610");
        if (QTest::currentTestFailed())
            return;
        addReferenceLamp(application(), QStringLiteral("Lamp 2856 K"), 0);
        Calibrator::RadiometricCalibrationEditor editor(application(), nullptr);
        editor.setStorageLocation(m_storage->path());
        editor.ContainsMeter::setMeter(m_meter);
        editor.resize(900, 600);
        editor.show();
        Calibrator::ReferenceCalibrationForm *ui = editor.form();
        QSignalSpy done(&editor, &Calibrator::ICalibrationEditor::done);
        QCOMPARE(ui->stackedWidget->currentWidget(), ui->pageSelectSteps);
        QCoreApplication::processEvents();
        QCheckBox *box = firstStepBox(ui);
        QVERIFY(box);
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
        QCOMPARE(editor.selectedSteps().size(), 1);
        QVERIFY(clickReferenceEditorButton(&editor, "pushButtonNext"));
        QVERIFY(ui->labelTitle->fullText().endsWith(
            QStringLiteral("(%1)").arg(editor.selectedSteps().at(0)->title(0))));
        chooseLightSource(ui->pushButtonSelectLightSource, QStringLiteral("Lamp 2856 K"));
        QVERIFY(clickReferenceEditorButton(&editor, "pushButtonNext"));
        QVERIFY(captureForEditor(m_meter, editor));
        QVERIFY(clickReferenceEditorButton(&editor, "pushButtonFinish"));
        QVERIFY(finishEnded(&editor));
        QCOMPARE(done.count(), 1);
        QVERIFY(QFile::exists(
            instrumentFile(QStringLiteral("61012345"), QStringLiteral("RelCal61012345.txt"))));
    }

    // The served KV-610's exposure linearity: its four measured zones at
    // 100, 1000, 6000 and 12500 ms, a reference each, Finish.
    void exposureLinearityFinishes()
    {
        open(m_kv610, "KV-610");
        if (QTest::currentTestFailed())
            return;
        Calibrator::ExposureLinearityCalibrationEditor editor(application(), nullptr);
        editor.setStorageLocation(m_storage->path());
        editor.ContainsMeter::setMeter(m_meter);
        editor.resize(1100, 800);
        editor.show();
        Calibrator::ReferenceCalibrationForm *ui = editor.form();
        QSignalSpy done(&editor, &Calibrator::ICalibrationEditor::done);
        QCOMPARE(editor.currentZoneCount(), 4);
        QVERIFY(clickReferenceEditorButton(&editor, "pushButtonNext"));
        QStringList const exposures = { "100", "1000", "6000", "12500" };
        for (int zone = 0; zone < 4; ++zone) {
            QCOMPARE(ui->labelExposure->text(),
                     QStringLiteral("Exposure: %1 msecs.").arg(exposures.at(zone)));
            QVERIFY(captureForEditor(m_meter, editor));
            // The reading tells the zone's exposure, as the meter used it.
            int const row = 7;
            QVERIFY(ui->tableWidgetReading->item(row, 0));
            QVERIFY2(ui->tableWidgetReading->item(row, 0)->text().startsWith(exposures.at(zone)),
                     qPrintable(ui->tableWidgetReading->item(row, 0)->text()));
            typeInto(ui->lineEditCorrection, QStringLiteral("50"));
            if (zone < 3)
                QVERIFY(clickReferenceEditorButton(&editor, "pushButtonNext"));
        }
        QVERIFY(clickReferenceEditorButton(&editor, "pushButtonFinish"));
        QVERIFY(finishEnded(&editor));
        QCOMPARE(done.count(), 1);
        QVERIFY(QFile::exists(
            instrumentFile(QStringLiteral("61012345"), QStringLiteral("LinCal61012345.txt"))));
    }
};

VISTREL_TEST(ServedCalibrationsTest)
#include "tst_servedcalibrations.moc"

#endif

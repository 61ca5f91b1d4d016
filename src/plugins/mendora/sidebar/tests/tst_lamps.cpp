#include "mendoratesting.h"

#include <mendora/sidebar/addlampdialog.h>
#include <mendora/sidebar/addlightsourcedialog.h>
#include <mendora/sidebar/lamplistwidget.h>
#include <mendora/sidebar/lampswidget.h>

#include <testsupport/testregistry.h>

#include <lampfixture.h>
#include <lumentor/ollampfactory.h>

#include <corvane/lampmanager.h>
#include <corvane/lightsourcemanager.h>

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

using namespace MendoraTest;

class LampsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<IsolatedHome> m_home;
    Calibrator::AddLightSourceDialog::FileChooser m_saved;

    static Calibrator::CalibrationApplication *application()
    {
        return Calibrator::CalibrationApplication::instance();
    }

private slots:
    void initTestCase() { Lumentor::OLLampFactory::LoadLampFactory(); }

    void init()
    {
        m_home.reset(new IsolatedHome);
        m_saved = Calibrator::AddLightSourceDialog::fileChooser();
    }

    void cleanup()
    {
        Calibrator::AddLightSourceDialog::fileChooser() = m_saved;
        delete Calibrator::CalibrationApplication::instance();
        m_home.reset();
    }

    // The rows follow the lamp registry; Remove names the lamp and takes it
    // out of the registry.
    void lampRows()
    {
        LampFixture fixture;
        Application::LampManager *lamps = application()->lampManager();
        Calibrator::LampsWidget panel(application());
        panel.resize(280, 200);
        panel.show();
        auto *view = panel.list()->findChild<QListView *>(QStringLiteral("LampListView"));
        QVERIFY(view);
        QAbstractItemModelTester tester(view->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(view->model()->rowCount(), 0);
        QVERIFY(!panel.removeAction()->isEnabled());
        Lamp::LampPtr const lamp = lamps->addLamp(QByteArrayLiteral("OL-400CS"));
        QVERIFY(lamp);
        QCOMPARE(view->model()->rowCount(), 1);
        QVERIFY(lamp->open());
        // The fixture's lamp reports serial number 4242 once open.
        QString const title = QStringLiteral("OL-400CS - 4242");
        QTRY_COMPARE(
            view->model()->index(0, 0).data(Calibrator::LampListWidget::TitleRole).toString(),
            title);
        panel.list()->setSelectedLamp(lamp);
        QVERIFY(panel.removeAction()->isEnabled());
        screenshot(&panel, QStringLiteral("mendora-lamps.png"));
        panel.removeAction()->trigger();
        auto *box = panel.list()->findChild<QMessageBox *>();
        QVERIFY(box);
        QCOMPARE(box->text(),
                 QStringLiteral("Are you sure you want to remove the lamp %1?").arg(title));
        box->button(QMessageBox::Cancel)->click();
        QCOMPARE(lamps->lamps().size(), 1);
        panel.removeAction()->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        box = panel.list()->findChild<QMessageBox *>();
        QVERIFY(box);
        box->button(QMessageBox::Ok)->click();
        QVERIFY(lamps->lamps().isEmpty());
        QCOMPARE(view->model()->rowCount(), 0);
        QVERIFY(!panel.removeAction()->isEnabled());
        lamp->close();
    }

    // The lamp's record: OK only for a complete form, checked as in the
    // add-light-source dialog; an accepted record joins the library.
    void addLampRecord()
    {
        QTemporaryDir folder;
        QString const path = folder.filePath(QStringLiteral("lamp.csv"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            Spectrane::Spectrum const spectrum = Spectrane::Spectrum::blackbody(380, 780, 5, 2856);
            QStringList lines { QStringLiteral("OL lamp"), QStringLiteral("380"),
                                QStringLiteral("780"), QStringLiteral("5") };
            for (double value : spectrum.data())
                lines << QString::number(value, 'g', 10);
            file.write(lines.join(QLatin1Char('\n')).toUtf8());
        }
        Calibrator::AddLightSourceDialog::fileChooser()
            = [path](QWidget *, QString const &, QString const &, QString const &) { return path; };
        Calibrator::LampsWidget panel(application());
        whenModal([](QWidget *modal) {
            auto *dialog = qobject_cast<Calibrator::AddLampDialog *>(modal);
            if (!dialog)
                return;
            Calibrator::Ui_AddLampDialog *ui = dialog->form();
            QPushButton *ok = ui->buttonBox->button(QDialogButtonBox::Ok);
            QTest::keyClicks(ui->lineEditName, QStringLiteral("None"));
            ui->comboBoxRadiometricType->setCurrentIndex(1);
            QTest::mouseClick(ui->pushButtonSelectSource, Qt::LeftButton);
            ui->dateEditCalibrationDue->setDate(QDate::currentDate().addDays(10));
            bool const refusedNone = !ok->isEnabled();
            ui->lineEditName->clear();
            QTest::keyClicks(ui->lineEditName, QStringLiteral("Bench lamp"));
            if (refusedNone && ok->isEnabled())
                ok->click();
            else
                dialog->reject();
        });
        panel.addAction()->trigger();
        QList<Colorimeter::LampDataPtr> const records
            = application()->lightSourceManager()->lampDataList();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first()->name(), QStringLiteral("Bench lamp"));
        QCOMPARE(int(records.first()->type()), 0);
        QVERIFY(records.first()->spectrum().isValid());

        whenModal([](QWidget *modal) {
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
        });
        panel.addAction()->trigger();
        QCOMPARE(application()->lightSourceManager()->lampDataList().size(), 1);
    }
};

VISTREL_TEST(LampsTest)
#include "tst_lamps.moc"

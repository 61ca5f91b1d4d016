// The factory of the maker's meters: its models, meter objects, setup pages,
// pictures and the factory matrices it files with the user-correction
// library; and the factory of the simulated KV-900.

#include "sondreltesting.h"

#include <testsupport/testregistry.h>

#include <sondrel/internal/factorymatrices.h>
#include <sondrel/kvcolorimeterfactory.h>
#include <sondrel/setup/kv410setup.h>
#include <sondrel/setup/kv420setup.h>
#include <sondrel/setup/kv550setup.h>
#include <sondrel/setup/virtualcolorimetersetup.h>
#include <sondrel/virtualcolorimeterfactory.h>

#include <corvane/devices/metermanager.h>
#include <corvane/libraries/usercorrectionmanager.h>

#include <colorimeter/virtualcolorimeter.h>
#include <spectrane/corrections/rmatrix.h>
#include <tovani/kvcolorimeter.h>

#include <QImage>
#include <QPixmap>
#include <QTest>

#include <memory>

using Matrices = Application::UserCorrectionManager::MatrixList;

// Checks both meter factories directly and through the registrations and matrices that the
// plug-in's launch leaves in the process. The data-driven tests give one row for each model, and
// an empty expected page name stands for a factory that returns no widget.
class TestKVFactory : public QObject
{
    Q_OBJECT

    static QImage picture(QString const &resource, QSize const &size)
    {
        // Scales as the factories are expected to: aspect ratio kept, no smoothing. The tests
        // compare whole images, so a different transformation mode here would change pixels and
        // fail them.
        return QPixmap(resource)
            .scaled(size, Qt::KeepAspectRatio, Qt::FastTransformation)
            .toImage();
    }

private slots:
    // Qt Test runs this once before the other slots. The registration and matrix checks depend on
    // it, as they look up what the launch has filed and don't register the factories themselves.
    void initTestCase() { SondrelTesting::initialize(); }

    void modelsAndRegistration()
    {
        KVColorimeterFactory factory;
        QList<QByteArray> const models { "KV-410", "KV-420", "KV-430", "KV-510",
                                         "KV-520", "KV-550", "KV-580", "KV-610" };
        // Compares the list as a whole, so the order of the models counts as well as their
        // presence.
        QCOMPARE(factory.availableModels(), models);
        // The plug-in's launch registered both factories by model.
        for (QByteArray const &model : models)
            QVERIFY(
                qobject_cast<KVColorimeterFactory *>(Application::MeterManager::factory(model)));
        QVERIFY(qobject_cast<VirtualColorimeterFactory *>(
            Application::MeterManager::factory("KV-900")));
        // KV-650 is neither offered nor registered, although the factory has a setup page and a
        // picture for it, as the tables below show.
        QVERIFY(!Application::MeterManager::factory("KV-650"));
        QVERIFY(Application::MeterManager::supportedModels().contains("KV-900"));
    }

    void metersAreClosedKVMetersWithoutAChannel_data()
    {
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("KV-510") << QByteArray("KV-510") << QByteArray("KV-510");
        QTest::newRow("KV-610") << QByteArray("KV-610") << QByteArray("KV-610");
        // Not a KV model: the meter keeps its own default.
        QTest::newRow("KV-900") << QByteArray("KV-900") << Tovani::KVColorimeter().model();
    }

    void metersAreClosedKVMetersWithoutAChannel()
    {
        QFETCH(QByteArray, model);
        QFETCH(QByteArray, expected);
        KVColorimeterFactory factory;
        Meter::MeterPtr const meter = factory.createMeter(model);
        QVERIFY(qobject_cast<Tovani::KVColorimeter *>(meter.data()));
        QCOMPARE(meter->model(), expected);
        QVERIFY(!meter->isOpen());
        QVERIFY(!meter->channel());
        // The strong pointer above is still held, so promoting the weak one must succeed.
        QWeakPointer<Meter::IMeter> weak = meter;
        QVERIFY(weak.toStrongRef());
    }

    // The setup pages of each model.
    void setupPagesByModel_data()
    {
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<QString>("page");
        // The models fall into three groups with a page each: KV-410, KV-430 and KV-510; KV-420
        // and KV-520; KV-550, KV-580, KV-610 and KV-650.
        QTest::newRow("KV-410") << QByteArray("KV-410") << "Sondrel::KV410Setup";
        QTest::newRow("KV-430") << QByteArray("KV-430") << "Sondrel::KV410Setup";
        QTest::newRow("KV-510") << QByteArray("KV-510") << "Sondrel::KV410Setup";
        QTest::newRow("KV-420") << QByteArray("KV-420") << "Sondrel::KV420Setup";
        QTest::newRow("KV-520") << QByteArray("KV-520") << "Sondrel::KV420Setup";
        QTest::newRow("KV-550") << QByteArray("KV-550") << "Sondrel::KV550Setup";
        QTest::newRow("KV-580") << QByteArray("KV-580") << "Sondrel::KV550Setup";
        QTest::newRow("KV-610") << QByteArray("KV-610") << "Sondrel::KV550Setup";
        QTest::newRow("KV-650") << QByteArray("KV-650") << "Sondrel::KV550Setup";
        QTest::newRow("KV-900") << QByteArray("KV-900") << QString();
        QTest::newRow("empty") << QByteArray() << QString();
        // Model names are matched with their case, so "kv-410" gets no page.
        QTest::newRow("lower case") << QByteArray("kv-410") << QString();
    }

    void setupPagesByModel()
    {
        QFETCH(QByteArray, model);
        QFETCH(QString, page);
        KVColorimeterFactory factory;
        QWidget parent;
        // The page has two owners, this pointer and its parent widget. Being declared after the
        // parent, the pointer goes first and deletes the page, which then leaves the parent's list
        // of children, so it isn't deleted twice.
        std::unique_ptr<Application::MeterSetupWidget> widget(
            factory.createSetupWidget(model, &parent));
        if (page.isEmpty()) {
            QVERIFY(!widget);
            return;
        }
        QVERIFY(widget);
        // The meta-object gives the class of the object actually made, with its namespace, so a
        // base class or a sibling page would not pass.
        QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), page);
        QCOMPARE(widget->parentWidget(), &parent);
        QVERIFY(!widget->isEnabled()); // no meter yet
    }

    void picturesByModel_data()
    {
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<QString>("resource");
        // Several models share a picture, so the resource often bears another model's name; an
        // unknown model falls back to the KV-410's.
        QTest::newRow("KV-430") << QByteArray("KV-430") << ":/colorimeter/meters/KV-410";
        QTest::newRow("KV-520") << QByteArray("KV-520") << ":/colorimeter/meters/KV-410";
        QTest::newRow("KV-580") << QByteArray("KV-580") << ":/colorimeter/meters/KV-550";
        QTest::newRow("KV-650") << QByteArray("KV-650") << ":/colorimeter/meters/KV-610";
        QTest::newRow("unknown") << QByteArray("XY-1") << ":/colorimeter/meters/KV-410";
    }

    void picturesByModel()
    {
        QFETCH(QByteArray, model);
        QFETCH(QString, resource);
        KVColorimeterFactory factory;
        QSize const size(200, 200);
        QPixmap const pixmap = factory.createMeterImage(model, size);
        QVERIFY(!pixmap.isNull());
        QVERIFY(pixmap.width() <= 200 && pixmap.height() <= 200);
        // Together with the line above: the picture fits the 200 by 200 box and fills it in at
        // least one direction. A 400 by 300 source would become 200 by 150.
        QVERIFY(pixmap.width() == 200 || pixmap.height() == 200);
        QCOMPARE(pixmap.toImage(), picture(resource, size));
        // A default QSize is invalid (-1 by -1), and the factory answers it with a null pixmap.
        QVERIFY(factory.createMeterImage(model, QSize()).isNull());
    }

    // The factory matrices: nine for version 0 in the filing order,
    // seven for version 1, none elsewhere; a second launch adds nothing.
    void factoryMatrices()
    {
        KVColorimeterFactory::LoadMeterFactory(); // a second time in this process
        // Nothing is added through this object, so what it returns was filed before by the
        // factory. The name lists below are compared whole, so a matrix filed twice would show as
        // an extra name.
        Application::UserCorrectionManager library(nullptr);
        Matrices const version0 = library.factoryMatrixCorrection("KV-410", 0);
        QStringList names;
        for (auto const &matrix : version0)
            names << matrix->name();
        // The order is that of filing, not of the alphabet: "UHP Lamp projector" comes after the
        // "Wide Gamut" entries.
        QCOMPARE(names,
                 QStringList({ "EEFL LCD", "Plasma", "RGB OLED", "SMPTE C CRT",
                               "Top emission RGB OLED", "White LED LCD", "Wide Gamut CCFL LCD",
                               "Wide Gamut RGB LED LCD", "UHP Lamp projector" }));
        Spectrane::RMatrix const &eefl = *version0.first();
        QCOMPARE(eefl.version(), quint16(0));
        // The arguments are row and column. QCOMPARE compares doubles with a small relative
        // tolerance, not bit by bit.
        QCOMPARE(eefl(0, 0), 0.985818);
        QCOMPARE(eefl(0, 1), -0.00914794);
        QCOMPARE(eefl(0, 2), -0.01795);
        QCOMPARE(eefl(2, 2), 0.995265);

        Matrices const version1 = library.factoryMatrixCorrection("KV-410", 1);
        names.clear();
        for (auto const &matrix : version1) {
            names << matrix->name();
            QCOMPARE(matrix->version(), quint16(1));
        }
        // Version 1 has the names of version 0 without "RGB OLED" and "UHP Lamp projector", hence
        // seven instead of nine.
        QCOMPARE(names,
                 QStringList({ "EEFL LCD", "Plasma", "SMPTE C CRT", "Top emission RGB OLED",
                               "White LED LCD", "Wide Gamut CCFL LCD", "Wide Gamut RGB LED LCD" }));
        // Index 5 is the sixth name above, "Wide Gamut CCFL LCD".
        QCOMPARE(version1.at(5)->at(2, 1), 9.29019e-05);

        // An unknown version and other models give an empty list; there is no falling back to the
        // KV-410's matrices.
        QVERIFY(library.factoryMatrixCorrection("KV-410", 2).isEmpty());
        QVERIFY(library.factoryMatrixCorrection("KV-420", 0).isEmpty());
        QVERIFY(library.factoryMatrixCorrection("KV-550", 1).isEmpty());
    }

    // The filed matrices are copies of the plug-in's own: equal to them,
    // and changing one changes nothing of the plug-in's table.
    void filedMatricesAreCopies()
    {
        Application::UserCorrectionManager library(nullptr);
        int filed = 0;
        for (auto const &entry : Sondrel::Internal::factoryMatrices()) {
            // A negative version marks an entry of the table that is not filed with the library.
            if (entry.filedVersion < 0)
                continue;
            ++filed;
            Matrices const list = library.factoryMatrixCorrection("KV-410", entry.filedVersion);
            // Positions count from 1 within the list of their version, so position 1 is index 0.
            // QVERIFY leaves the test when the position is out of range, before at() is called
            // with it.
            QVERIFY(entry.position >= 1 && entry.position <= list.size());
            Spectrane::RMatrix const &copy = *list.at(entry.position - 1);
            // The addresses must differ: equal values alone would also be found if the library
            // held the plug-in's own object.
            QVERIFY(&copy != &entry.matrix);
            QCOMPARE(copy.name(), entry.matrix.name());
            QCOMPARE(copy.version(), entry.matrix.version());
            for (unsigned r = 0; r < 3; ++r) {
                for (unsigned c = 0; c < 3; ++c)
                    QCOMPARE(copy.at(r, c), entry.matrix.at(r, c));
            }
        }
        // Nine of version 0 and seven of version 1 make 16; the other four of the 20 entries have
        // a negative version.
        QCOMPARE(filed, 16);
        QCOMPARE(Sondrel::Internal::factoryMatrices().size(), 20);

        // The library hands out its matrices for reading only; the cast lets the test change one
        // in place. The list is a temporary, so the reference relies on the library keeping the
        // matrix alive.
        auto &copy = const_cast<Spectrane::RMatrix &>(
            *library.factoryMatrixCorrection("KV-410", 0).first());
        double const before = copy.at(0, 0);
        copy(0, 0) = 42.0;
        QCOMPARE(Sondrel::Internal::factoryMatrices().first().matrix.at(0, 0), 0.985818);
        // Puts the first value back, so that later readers of the library's matrix don't find 42.
        copy(0, 0) = before;
    }

    void virtualMeterFactory()
    {
        VirtualColorimeterFactory factory;
        QCOMPARE(factory.availableModels(), QList<QByteArray>({ "KV-900" }));
        // The model name given here doesn't matter: the meter made is a KV-900 whatever is asked
        // for.
        Meter::MeterPtr const meter = factory.createMeter("anything");
        QVERIFY(qobject_cast<Colorimeter::VirtualColorimeter *>(meter.data()));
        QCOMPARE(meter->model(), QByteArray("KV-900"));
        QVERIFY(!meter->isOpen());
        QWeakPointer<Meter::IMeter> weak = meter;
        QVERIFY(weak.toStrongRef());

        QWidget parent;
        std::unique_ptr<Application::MeterSetupWidget> page(
            factory.createSetupWidget("KV-900", &parent));
        QVERIFY(qobject_cast<Sondrel::VirtualColorimeterSetup *>(page.get()));
        // Unlike createMeter(), the setup page depends on the exact model name, its case included.
        QVERIFY(!factory.createSetupWidget("KV-510", &parent));
        QVERIFY(!factory.createSetupWidget("kv-900", &parent));

        QImage const expected
            = picture(QStringLiteral(":/colorimeter/meters/Virtual Colorimeter"), QSize(120, 80));
        QCOMPARE(factory.createMeterImage("KV-900", QSize(120, 80)).toImage(), expected);
        // The picture is the same for another maker's model name: this factory has just one.
        QCOMPARE(factory.createMeterImage("KV-510", QSize(120, 80)).toImage(), expected);
    }
};

VISTREL_TEST(TestKVFactory)
#include "tst_kvfactory.moc"

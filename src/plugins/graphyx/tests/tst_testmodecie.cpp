// The test-mode CIE view of the second build: the fixed column tree of
// each space, the 10-degree values, and what the library brings along
// without anybody initializing it (its icons, its inert plug-in entry).
#include "graphyxtesting.h"

#include <graphyx/viewersplugin.h>
#include <pexaro/views/colour/cieplot.h>
#include <pexaro/views/colour/cieview.h>

#include <corvane/model/measurementproxymodel.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <QIcon>
#include <QMetaType>
#include <QRegularExpression>
#include <QTest>

using GraphyxTesting::PixelReading;

namespace {

// Names, titles and visibility of the list proxy's columns, in order.
QStringList testModeColumns(Visualization::CIEView &view)
{
    QStringList columns;
    for (Application::MeasurementDataFieldPtr const &field : view.proxyModel()->fields())
        columns << field->name() + QLatin1Char('|') + field->headerText()
                + (field->isVisible() ? QStringLiteral("|shown") : QStringLiteral("|hidden"));
    return columns;
}

QVariant cellOf(Visualization::CIEView &view, int column, int role)
{
    QAbstractItemModel *model = view.proxyModel();
    return model->data(model->index(0, column), role);
}

} // namespace

class TestTestModeCIE : public QObject
{
    Q_OBJECT

    // The cells' numbers are judged in the C locale's form.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private slots:
    void columnsFollowTheSpace_data()
    {
        QTest::addColumn<int>("space");
        QTest::addColumn<QStringList>("columns");
        QString const name = QStringLiteral("Name|Name|hidden");
        QTest::newRow("1931") << int(Spectrane::CIExy2Degree)
                              << QStringList { name, "Y|Y|shown", "x|x|shown", "y|y|shown",
                                               "CCT|CCT|shown" };
        QTest::newRow("1960") << int(Spectrane::CIEuv)
                              << QStringList { name, "Y|Y|shown", "u|u|hidden", "v|v|hidden",
                                               "CCT|CCT|shown" };
        QTest::newRow("1976") << int(Spectrane::CIEupvp)
                              << QStringList { name, "Y|Y|shown", "u'|u'|shown", "v'|v'|shown",
                                               "CCT|CCT|shown" };
        QTest::newRow("1964") << int(Spectrane::CIExy10Degree)
                              << QStringList { name,
                                               QString::fromUtf8("Y (10\u00b0)|Y (10\u00b0)|shown"),
                                               "x|x|shown", "y|y|shown", "CCT|CCT|shown" };
    }

    // The tree depends on the space alone and is rebuilt on every change,
    // whether the view starts in the space or switches to it.
    void columnsFollowTheSpace()
    {
        QFETCH(int, space);
        QFETCH(QStringList, columns);
        Visualization::CIEView built(static_cast<Spectrane::CIESpace>(space), nullptr);
        QCOMPARE(testModeColumns(built), columns);

        Visualization::CIEView switched(space == Spectrane::CIExy2Degree ? Spectrane::CIEupvp
                                                                         : Spectrane::CIExy2Degree,
                                        nullptr);
        switched.setCIESpace(space);
        QCOMPARE(testModeColumns(switched), columns);
        QVERIFY(!switched.customizeAction());
        // The CCT units: the value, a space, a degree sign and K.
        QCOMPARE(switched.proxyModel()->fields().last()->format(), QString::fromUtf8("%1 \u00b0K"));
    }

    // Equal-energy white for the 10-degree observer (x = y = 1/3, whose
    // correlated colour temperature is published as 5455 K) beside D65 for
    // the 2-degree one.
    void tenDegreeValues()
    {
        GraphyxTesting::Project project;
        project.add(GraphyxTesting::standardMeasurement(
            QStringLiteral("M1"),
            QSharedPointer<PixelReading>::create(QVector<int>(), QVector<int>(),
                                                 Spectrane::Tristimulus(95.047, 100.0, 108.883),
                                                 Spectrane::Tristimulus(50.0, 50.0, 50.0))));
        Visualization::CIEView view(Spectrane::CIESpace(3), nullptr);
        view.setModel(&project.model);

        QCOMPARE(cellOf(view, 2, Qt::DisplayRole).toString(), QStringLiteral("0.3333"));
        QCOMPARE(cellOf(view, 3, Qt::DisplayRole).toString(), QStringLiteral("0.3333"));
        QString const cct = cellOf(view, 4, Qt::DisplayRole).toString();
        QVERIFY2(QRegularExpression(QString::fromUtf8("^\\d+ \u00b0K$")).match(cct).hasMatch(),
                 qPrintable(cct));
        QVERIFY2(qAbs(cct.section(QLatin1Char(' '), 0, 0).toInt() - 5455) <= 3, qPrintable(cct));

        // Unformatted, the 10-degree temperature is a number.
        Application::MeasurementDataFieldPtr const cctField = view.proxyModel()->fields().at(4);
        QVariant const number = cctField->data(project.project->measurements().first(), false);
        QCOMPARE(number.userType(), int(QMetaType::Double));
        QVERIFY(qAbs(number.toDouble() - 5455.0) < 3.0);
    }

    void tenDegreeCellsEmptyWithoutTheValues_data()
    {
        QTest::addColumn<Spectrane::Tristimulus>("twoDegree");
        QTest::addColumn<Spectrane::Tristimulus>("tenDegree");
        QTest::newRow("no 10-degree value")
            << Spectrane::Tristimulus(95.047, 100.0, 108.883) << Spectrane::Tristimulus();
        QTest::newRow("2-degree luminance only")
            << Spectrane::Tristimulus(100.0) << Spectrane::Tristimulus(50.0, 50.0, 50.0);
    }

    void tenDegreeCellsEmptyWithoutTheValues()
    {
        QFETCH(Spectrane::Tristimulus, twoDegree);
        QFETCH(Spectrane::Tristimulus, tenDegree);
        GraphyxTesting::Project project;
        project.add(GraphyxTesting::standardMeasurement(
            QStringLiteral("M1"),
            QSharedPointer<PixelReading>::create(QVector<int>(), QVector<int>(), twoDegree,
                                                 tenDegree)));
        Visualization::CIEView view(Spectrane::CIESpace(3), nullptr);
        view.setModel(&project.model);
        QCOMPARE(cellOf(view, 0, Qt::DisplayRole).toString(), QStringLiteral("M1"));
        for (int column = 2; column <= 4; ++column)
            QVERIFY2(cellOf(view, column, Qt::DisplayRole).toString().isEmpty(),
                     qPrintable(cellOf(view, column, Qt::DisplayRole).toString()));
    }

    // The library's icons come from its own resources; the entry object
    // registers nothing and touches no error text.
    void libraryNeedsNoInitialization()
    {
        for (char const *name :
             { "images/cie1931_16x16.png", "images/table_16x16.png", "images/raw-light_16x16.png",
               "images/raw-dark_16x16.png", "images/raw-difference_16x16.png",
               "images/polar-single_16x16.png", "images/cie1976_2560x2560.png" }) {
            QString const path = QStringLiteral(":/visualization/") + QLatin1String(name);
            QVERIFY2(!QIcon(path).pixmap(16, 16).isNull(), qPrintable(path));
        }
        QVERIFY(!QFile::exists(QStringLiteral(":/visualization/rsapriv.pem")));

        int const typesBefore = [] {
            int count = 0;
            while (QMetaType::isRegistered(QMetaType::User + count))
                ++count;
            return count;
        }();
        Visualization::Internal::ViewersPlugin entry;
        QString error = QStringLiteral("untouched");
        QVERIFY(entry.initialize(QStringList { QStringLiteral("-x") }, &error));
        QCOMPARE(error, QStringLiteral("untouched"));
        int count = 0;
        while (QMetaType::isRegistered(QMetaType::User + count))
            ++count;
        QCOMPARE(count, typesBefore);
    }
};

VISTREL_TEST(TestTestModeCIE)
#include "tst_testmodecie.moc"

#include "pexarotesting.h"

#include <pexaro/core/workspace/colorimeterworkspace.h>
#include <pexaro/views/editors/measurementdatafieldswidget.h>

#include <corvane/model/datafieldid.h>
#include <corvane/model/measurementdatafield.h>

#include <testsupport/testregistry.h>

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTreeView>

using namespace Pexaro;

namespace FieldId = Application::DataFieldId;

namespace {

QStringList shownNames(QAbstractItemModel const *model)
{
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 0).data().toString();
    return names;
}

} // namespace

// The Columns editor over the workspace's catalogue.
class TestColumns : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PexaroTesting::initializePlugin(); }

    void filterKeepsNameOrGroupMatches()
    {
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        MeasurementDataFieldsWidget editor;
        QAbstractItemModelTester tester(editor.filterModel(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        editor.setFields(workspace.fields());
        editor.show();
        QCOMPARE(editor.filterModel()->rowCount(), 93);
        auto *filter = editor.findChild<QLineEdit *>(QStringLiteral("lineEditFilter"));
        QTest::keyClicks(filter, QStringLiteral("LUM"));
        QStringList const lum = shownNames(editor.filterModel());
        QVERIFY(lum.contains(workspace.field(FieldId::LuminanceNits)->name()));
        QVERIFY(lum.contains(QStringLiteral("Luminous Flux (lumens)")));
        for (QString const &name : lum)
            QVERIFY2(name.contains(QStringLiteral("lum"), Qt::CaseInsensitive), qPrintable(name));
        filter->setText(QStringLiteral("*"));
        QCOMPARE(shownNames(editor.filterModel()),
                 QStringList({ "L*", "a*", "b*", "u*", "v*", "C*ab (chroma)", "C*uv (chroma)",
                               QString::fromUtf8("ΔE*ab"), QString::fromUtf8("ΔH*ab"),
                               QString::fromUtf8("ΔE*uv"), QString::fromUtf8("ΔH*uv") }));
        filter->setText(QStringLiteral("photometry"));
        QCOMPARE(editor.filterModel()->rowCount(), 12);
    }

    void tickingShowsRowsAndColumns()
    {
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        QList<Application::MeasurementDataFieldPtr> const fields = workspace.fields();
        QStandardItemModel data(2, fields.size());
        QTreeView tree;
        tree.setModel(&data);
        MeasurementDataFieldsWidget editor;
        editor.setFields(fields);
        editor.setView(&tree);
        editor.show();
        // Filtered down to one row, the field keeps its own column.
        editor.findChild<QLineEdit *>(QStringLiteral("lineEditFilter"))
            ->setText(QStringLiteral("Purity"));
        QCOMPARE(editor.filterModel()->rowCount(), 1);
        auto *list = editor.findChild<QListView *>(QStringLiteral("columnListView"));
        list->setCurrentIndex(editor.filterModel()->index(0, 0));
        QCOMPARE(editor.currentField(), workspace.field(FieldId::Purity));
        auto *visible = editor.findChild<QCheckBox *>(QStringLiteral("checkBoxVisible"));
        QVERIFY(!visible->isChecked());
        visible->click();
        QVERIFY(workspace.field(FieldId::Purity)->isVisible());
        int const column = fields.indexOf(workspace.field(FieldId::Purity));
        QVERIFY(!tree.isColumnHidden(column));
        QCOMPARE(editor.filterModel()->index(0, 0).data(Qt::CheckStateRole).toInt(),
                 int(Qt::Checked));
        // Unticking in the list hides it again.
        editor.filterModel()->setData(editor.filterModel()->index(0, 0), Qt::Unchecked,
                                      Qt::CheckStateRole);
        QVERIFY(!workspace.field(FieldId::Purity)->isVisible());
        QVERIFY(tree.isColumnHidden(column));
        QVERIFY(!visible->isChecked());
        // An empty selection disables the settings.
        list->selectionModel()->clearSelection();
        QVERIFY(!editor.findChild<QWidget *>(QStringLiteral("widgetSettings"))->isEnabled());
    }

    void formatsFollowTheFieldType()
    {
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        MeasurementDataFieldsWidget editor;
        auto *combo = editor.findChild<QComboBox *>(QStringLiteral("comboBoxFormat"));
        editor.setCurrentField(workspace.field(FieldId::TimeStamp));
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        QCOMPARE(items, QStringList({ "Default", "Date/Time", "Time/Date", "Date", "Time" }));
        combo->setCurrentIndex(3);
        QCOMPARE(workspace.field(FieldId::TimeStamp)->formatStyle(), Application::DateFormat);
        editor.setCurrentField(workspace.field(FieldId::LuminanceFootLamberts));
        QCOMPARE(combo->count(), 3);
        QVERIFY(combo->isEnabled());
        combo->setCurrentIndex(1);
        QCOMPARE(workspace.field(FieldId::LuminanceFootLamberts)->formatStyle(),
                 Application::DecimalNotationFormat);
        editor.setCurrentField(workspace.field(FieldId::Identifier));
        QCOMPARE(combo->count(), 1);
        QVERIFY(!combo->isEnabled());
    }
};

VISTREL_TEST(TestColumns)
#include "tst_columns.moc"

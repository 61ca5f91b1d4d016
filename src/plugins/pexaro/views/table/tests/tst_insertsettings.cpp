/*
 * Exercises the insert-settings form both inside the view's popup and by itself. The first test
 * works the form's controls and reads the view, the second sets the view and reads the form, so
 * together they cover both directions of the link. The third uses a bare form with signal spies to
 * pin down which calls count as a change.
 */
#include <pexaro/views/table/measurementinsertsetupwidget.h>
#include <pexaro/views/table/measurementsview.h>

#include <utils/widgets/popupwidget.h>

#include <testsupport/testregistry.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using namespace Pexaro;

// The Data view's insert-settings popup as the user works it.
class TestInsertSettings : public QObject
{
    Q_OBJECT

private slots:
    void popupDrivesTheView()
    {
        MeasurementsView view(nullptr);
        // Set before the popup opens, so that the later step to 3 is a real change of the spin
        // box.
        view.setReplaceMeasurementCount(1);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTest::mouseClick(view.insertSettingsButton(), Qt::LeftButton);
        auto *form = view.findChild<MeasurementInsertSetupWidget *>();
        QVERIFY(form);
        // The form's direct parent is the popup itself, which is why closing parentWidget() at the
        // end dismisses it.
        QVERIFY(form->parentWidget()->inherits("PopupWidget"));

        auto *label = form->findChild<QLabel *>("labelMeasurements");
        auto *spin = form->findChild<QSpinBox *>("spinBoxMeasurements");
        auto *combo = form->findChild<QComboBox *>("comboBoxInsert");
        auto *scroll = form->findChild<QCheckBox *>("checkBoxScroll");
        auto *replace = form->findChild<QCheckBox *>("checkBoxOverwrite");
        auto *prefix = form->findChild<QLineEdit *>("lineEditMeasurementPrefix");
        QCOMPARE(label->text(), QStringLiteral("measurement"));
        QVERIFY(scroll->isChecked());
        QVERIFY(!replace->isChecked());
        QCOMPARE(prefix->text(), QStringLiteral("M"));
        // isHidden() tests the box's own hidden state, whereas a false isVisible() could merely
        // mean that an ancestor is not shown.
        QVERIFY(form->findChild<QCheckBox *>("checkBoxMarkForExport")->isHidden());
        QCOMPARE(spin->minimum(), 1);
        QCOMPARE(spin->maximum(), 500);

        spin->setValue(3);
        QCOMPARE(label->text(), QStringLiteral("measuerments"));
        // The view follows the spin box at once; no confirming step comes between.
        QCOMPARE(view.replaceMeasurementCount(), 3);
        spin->setValue(1);
        QCOMPARE(label->text(), QStringLiteral("measuerment"));
        QCOMPARE(view.replaceMeasurementCount(), 1);

        // Combo index 1 stands for InsertAtEnd and index 0 for InsertAtBeginning, so the order of
        // the entries matters.
        combo->setCurrentIndex(1);
        QCOMPARE(view.insertMode(), int(InsertAtEnd));
        replace->click();
        QVERIFY(view.overwrite());
        // Checked while insert-at-end and overwrite are both in force, since the expected icon is
        // for that pair.
        QCOMPARE(view.insertSettingsIconPath(),
                 QStringLiteral(":/pexaro/images/overwrite_column_last_56x56.png"));
        combo->setCurrentIndex(0);
        QCOMPARE(view.insertMode(), int(InsertAtBeginning));
        // The box was checked at the start, so one click clears it.
        scroll->click();
        QVERIFY(!view.autoScroll());
        form->parentWidget()->close();
    }

    // The opposite direction: values set on the view before the popup opens must appear in the
    // form. Overwrite on, scrolling off and a count of 12 differ from the state the first test
    // starts with, so a form left at its defaults would fail.
    void popupShowsTheViewsSettings()
    {
        MeasurementsView view(nullptr);
        view.setOverwrite(true);
        view.setAutoScroll(false);
        view.setInsertMode(InsertAtEnd);
        view.setReplaceMeasurementCount(12);
        view.showInsertSettingsDialog();
        auto *form = view.findChild<MeasurementInsertSetupWidget *>();
        QVERIFY(form);
        QVERIFY(form->overwrite());
        QVERIFY(!form->autoScroll());
        QCOMPARE(form->insertMode(), InsertAtEnd);
        // Reads the controls themselves as well as the form's getters, so the stored value and
        // what the user sees are both covered.
        QCOMPARE(form->findChild<QSpinBox *>("spinBoxMeasurements")->value(), 12);
        QCOMPARE(form->findChild<QComboBox *>("comboBoxInsert")->currentIndex(), 1);
        form->parentWidget()->close();
    }

    void settersReportOnlyChanges()
    {
        MeasurementInsertSetupWidget form;
        QSignalSpy count(&form, &MeasurementInsertSetupWidget::replaceMeasurementCountChanged);
        QSignalSpy mode(&form, &MeasurementInsertSetupWidget::insertModeChanged);
        QSignalSpy scroll(&form, &MeasurementInsertSetupWidget::autoScollChanged);
        QSignalSpy prefix(&form, &MeasurementInsertSetupWidget::measurementNamePrefixChanged);

        // None of these calls may emit: they repeat values the new form already holds, or pass a
        // count below 1. Both 0 and -4 leave the count at 1.
        form.setReplaceMeasurementCount(1);
        form.setReplaceMeasurementCount(0);
        form.setReplaceMeasurementCount(-4);
        form.setInsertMode(InsertAtBeginning);
        form.setAutoScroll(true);
        form.setMeasurementNamePrefix(QStringLiteral("M"));
        // Counts cannot be negative, so a sum of 0 means that each of the four spies stayed empty.
        QCOMPARE(count.count() + mode.count() + scroll.count() + prefix.count(), 0);
        QCOMPARE(form.replaceMeasurementCount(), 1);

        // Typing reports each new text; a programmatic change is no edit.
        auto *line = form.findChild<QLineEdit *>("lineEditMeasurementPrefix");
        line->clear();
        QCOMPARE(prefix.count(), 0);
        // One signal per key, carrying "R", "Ru" and "Run", hence three in total and the full text
        // in the last.
        QTest::keyClicks(line, QStringLiteral("Run"));
        QCOMPARE(prefix.count(), 3);
        QCOMPARE(prefix.last().first().toString(), QStringLiteral("Run"));
        // With the whole text selected, a single Delete empties the field, and as a user edit it
        // is reported, unlike clear() above.
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Delete);
        QCOMPARE(prefix.last().first().toString(), QString());
        QCOMPARE(form.measurementNamePrefix(), QString());
    }
};

VISTREL_TEST(TestInsertSettings)
#include "tst_insertsettings.moc"

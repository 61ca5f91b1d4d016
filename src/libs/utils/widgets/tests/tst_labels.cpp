/*
 * Checks labels and frames that shorten their text or fold their content away. The elision tests
 * change the width of a widget and then look at its text, its elided state and its tool tip,
 * polling where the result may come after the resize. The folding tests click the control that
 * folds, then check that the content hides and comes back. Exact widths are worked out from the
 * widget's own font metrics, so the comparisons do not hang on one particular font.
 */
#include <testsupport/testregistry.h>
#include <utils/widgets/clickablelabel.h>
#include <utils/widgets/collapsibleframe.h>
#include <utils/widgets/elidedlabel.h>
#include <utils/widgets/elidedtextframe.h>
#include <utils/widgets/groupbox.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QVBoxLayout>

using Utils::ElidedLabel;
using Utils::ElidedTextFrame;

class TestLabels : public QObject
{
    Q_OBJECT

private slots:
    void elidedLabelTrimsAndElides()
    {
        ElidedLabel label;
        label.setText(QStringLiteral("   Spectral irradiance of the reference lamp   "));
        // The blanks at both ends are dropped before the text is stored, so later comparisons use
        // the trimmed text.
        QCOMPARE(label.fullText(), QStringLiteral("Spectral irradiance of the reference lamp"));
        // A hint of 0 keeps a long text from widening the layout, while the minimum leaves room
        // for three dots.
        QCOMPARE(label.sizeHint().width(), 0);
        QCOMPARE(label.minimumSizeHint().width(),
                 QFontMetrics(label.font()).horizontalAdvance(QStringLiteral("...")));

        label.resize(1000, 20);
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        QCOMPARE(label.text(), label.fullText());
        // The tool tip is there only to show what was cut, so it is empty while the whole text
        // fits.
        QVERIFY(label.toolTip().isEmpty());

        label.resize(60, 20);
        QTRY_VERIFY(label.text() != label.fullText());
        // The cut text ends in the single ellipsis character, not in the three full stops used for
        // the minimum width.
        QVERIFY(label.text().endsWith(QChar(0x2026)));
        QCOMPARE(label.toolTip(), label.fullText());

        // Widened again, the whole text is shown and the tool tip goes.
        label.resize(1000, 20);
        QTRY_COMPARE(label.text(), label.fullText());
        QVERIFY(label.toolTip().isEmpty());
        label.resize(60, 20);
        QTRY_VERIFY(label.text() != label.fullText());

        // The mode alone shortens nothing again: the next text or resize does.
        label.setElideMode(Qt::ElideLeft);
        QVERIFY(label.text().endsWith(QChar(0x2026)));
        // The full text is the same as before, yet it must be elided anew: setText() cannot skip
        // an unchanged text, or the new mode would not show.
        label.setText(label.fullText());
        QVERIFY(label.text().startsWith(QChar(0x2026)));

        label.minimizeMaximumWidth();
        const QFontMetrics metrics(label.font());
        // The widest the label may grow is its whole text plus three dots, whatever its present
        // width.
        QCOMPARE(label.maximumWidth(),
                 metrics.horizontalAdvance(label.fullText())
                     + metrics.horizontalAdvance(QStringLiteral("...")));
    }

    void setElidedTextUsesTheLabelWidth()
    {
        QLabel label;
        label.resize(50, 20);
        const QString text = QStringLiteral("A rather long measurement name");
        Utils::setElidedText(&label, text, Qt::ElideRight);
        // The label is 50 pixels wide, of which 2 are kept back, so the text is cut to fit 48.
        QCOMPARE(label.text(), QFontMetrics(label.font()).elidedText(text, Qt::ElideRight, 48));
        QVERIFY(QFontMetrics(label.font()).horizontalAdvance(label.text()) <= 48);
    }

    // The activity lines that were cut with no way to read them.
    void elidedTextFrameHoldsItsTextInTheToolTip_data()
    {
        // The column name must match the variable that QFETCH reads in the test; the test then
        // runs once for each row below.
        QTest::addColumn<QString>("text");
        QTest::newRow("meter not connected")
            << QStringLiteral("KV-410 is not connected: nothing was captured. Connect "
                              "it again or choose another meter.");
        QTest::newRow("connection lost")
            << QStringLiteral("Communication connection lost (The remote host closed the "
                              "connection)");
    }

    // A shortened activity line is read whole in the tool tip, and only
    // while it is shortened; a tool tip given by the owner is kept.
    void elidedTextFrameHoldsItsTextInTheToolTip()
    {
        QFETCH(QString, text);
        ElidedTextFrame frame;
        int const line = frame.fontMetrics().lineSpacing();
        frame.setText(text);
        // One line of text plus 2 pixels leaves no room for a second line, so the long text has to
        // be cut at a width of 120.
        frame.resize(120, line + 2);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QTRY_VERIFY(frame.isElided());
        QCOMPARE(frame.toolTip(), text);

        frame.resize(2000, line * 3);
        QTRY_VERIFY(!frame.isElided());
        QVERIFY(frame.toolTip().isEmpty());

        frame.setToolTip(QStringLiteral("Given"));
        frame.resize(120, line + 2);
        QTRY_VERIFY(frame.isElided());
        QCOMPARE(frame.toolTip(), QStringLiteral("Given"));
    }

    void elidedTextFrameReportsElision()
    {
        ElidedTextFrame frame;
        // Connected before the text, the size and the first show, so that no early signal is
        // missed.
        QSignalSpy spy(&frame, &ElidedTextFrame::elisionChanged);
        const int line = frame.fontMetrics().lineSpacing();
        frame.setText(
            QStringLiteral("one two three four five six seven eight nine ten eleven twelve"));
        frame.resize(80, line + 2);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QTRY_VERIFY(frame.isElided());
        // Setting the text, resizing and showing together give one signal: it reports a change of
        // state, not each new layout.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(frame.property("elided").toBool(), true);

        frame.resize(2000, line * 4);
        QTRY_VERIFY(!frame.isElided());
        // The second signal is the change back to the whole text.
        QCOMPARE(spy.count(), 2);
        QCOMPARE(frame.property("text").toString(), frame.text());
    }

    void collapsibleFrameFoldsItsContent()
    {
        CollapsibleFrame frame(nullptr, QStringLiteral("Details"));
        auto *content = new QLabel(QStringLiteral("inner"));
        frame.addWidget(content);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QCOMPARE(frame.header(), QStringLiteral("Details"));
        QVERIFY(content->isVisible());
        // No stray label besides the content.
        QCOMPARE(frame.layout()->count(), 1);

        auto *arrow = frame.findChild<ClickableLabel *>();
        QVERIFY(arrow);
        // The tool tip names what the next click will do, so an open frame says "Close" and a
        // folded one "Open".
        QCOMPARE(arrow->toolTip(), QStringLiteral("Close"));
        QTest::mouseClick(arrow, Qt::LeftButton);
        QVERIFY(frame.isCollapsed());
        QVERIFY(!content->isVisible());
        QCOMPARE(arrow->toolTip(), QStringLiteral("Open"));

        QLabel *headerLabel = nullptr;
        // Finds the header by its text among the labels directly inside the frame. The pointer
        // stays null if none matches, which the check after the loop catches.
        for (QLabel *label : frame.findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (label->text() == QStringLiteral("Details"))
                headerLabel = label;
        }
        QVERIFY(headerLabel);
        // The qualified call gets the layout QWidget itself holds, the one around the header;
        // plain frame.layout() held just the content above.
        const QMargins margins = frame.QWidget::layout()->contentsMargins();
        // Measured while the frame is still folded: it then asks for the header and the margins
        // alone, with no room for the content.
        QCOMPARE(frame.sizeHint(),
                 headerLabel->sizeHint()
                     + QSize(margins.left() + margins.right(), margins.top() + margins.bottom()));

        // Toggles the state, so here it opens the frame that the click had folded.
        frame.changeState();
        QVERIFY(content->isVisible());

        frame.setCollapsible(false);
        QVERIFY(!frame.isCollapsible());
        // A frame that cannot fold offers no arrow; allowing it again brings the arrow back.
        QVERIFY(!arrow->isVisible());
        frame.setCollapsible(true);
        QVERIFY(arrow->isVisible());
    }

    void groupBoxFoldsItsChildren()
    {
        GroupBox box(QStringLiteral("Group"));
        auto *layout = new QVBoxLayout(&box);
        auto *button = new QPushButton(QStringLiteral("inside"));
        layout->addWidget(button);
        box.resize(200, 100);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY(button->isVisible());

        // Asks the box where its fold button is, since a style may place it differently.
        const QPoint fold = box.foldButtonRect().center();
        QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, fold);
        QVERIFY(box.isCollapsed());
        QVERIFY(!button->isVisible());

        // A release elsewhere than the press does not fold.
        QTest::mousePress(&box, Qt::LeftButton, Qt::NoModifier, fold);
        // One pixel away is already enough to void the click. The box was folded before, so a
        // toggle here would have opened it.
        QTest::mouseRelease(&box, Qt::LeftButton, Qt::NoModifier, fold + QPoint(1, 0));
        QVERIFY(box.isCollapsed());
        QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, fold);
        QVERIFY(!box.isCollapsed());
        QVERIFY(button->isVisible());
    }
};

VISTREL_TEST(TestLabels)
#include "tst_labels.moc"

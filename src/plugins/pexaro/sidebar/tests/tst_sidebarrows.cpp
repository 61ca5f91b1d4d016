// The sidebar's lists of references and colour profiles at the widths a
// window gives them, from wide to a small screen's squeezed panel (about
// 105 pixels beside the Spectrum view and the Data Log at 800 x 600): a row
// whose name or values its width cuts says both whole in its tool tip (it
// showed "1. Illun" and values cut in the middle of a number, with no way
// to read them); a row shown whole needs none. What a row draws lies in its
// row and its clip, each value whole: a line without room for all its
// values shows its first ones and an ellipsis.
#include "pexarotesting.h"

#include <pexaro/sidebar/colorprofilelistwidget.h>
#include <pexaro/sidebar/referencelistwidget.h>

#include <corvane/libraries/colorprofilemanager.h>
#include <corvane/libraries/referencemanager.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <QHelpEvent>
#include <QListView>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTest>
#include <QTextItem>
#include <QToolTip>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Pexaro;

namespace {

// A text drawn: where it lies (from its baseline's start across its
// advance less trailing blanks, and up and down over its glyphs' ink), in
// the device's pixels, and the clip it was drawn in (null for none).
struct DrawnRowText
{
    QString text;
    QRectF place;
    QRectF clip;
    qreal baseline = 0;
};

// A paint engine that draws nothing and keeps each text item it is given,
// placed by the painter's transform and clip as they stand.
class RowTextRecorder : public QPaintEngine
{
public:
    RowTextRecorder()
        : QPaintEngine(QPaintEngine::AllFeatures)
    { }

    std::vector<DrawnRowText> texts;
    QPaintDevice *device = nullptr;

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void drawPixmap(QRectF const &, QPixmap const &, QRectF const &) override { }
    void drawPolygon(QPointF const *, int, PolygonDrawMode) override { }

    void updateState(QPaintEngineState const &state) override
    {
        if (state.state() & DirtyTransform)
            m_transform = state.transform();
        if (state.state() & DirtyClipEnabled)
            m_clipOn = state.isClipEnabled();
        if (state.state() & DirtyClipRegion)
            clipTo(state.clipRegion().boundingRect(), state.clipOperation());
        if (state.state() & DirtyClipPath)
            clipTo(state.clipPath().boundingRect(), state.clipOperation());
    }

    void drawTextItem(QPointF const &at, QTextItem const &item) override
    {
        QString const text = item.text();
        int blanks = 0;
        while (blanks < text.size() && text.at(text.size() - 1 - blanks).isSpace())
            ++blanks;
        QFontMetricsF const metrics(item.font(), device);
        qreal const trailing = blanks * metrics.horizontalAdvance(QLatin1Char(' '));
        // Across, the advance; up and down, the ink of the text's glyphs.
        QRectF const ink = metrics.boundingRect(text);
        QRectF const local(at.x(), at.y() + ink.top(), qMax(0.0, item.width() - trailing),
                           ink.height());
        DrawnRowText drawn;
        drawn.text = text;
        drawn.place = m_transform.mapRect(local);
        drawn.baseline = m_transform.map(at).y();
        drawn.clip = m_clipOn ? m_clip : QRectF();
        texts.push_back(drawn);
    }

private:
    void clipTo(QRectF const &rect, Qt::ClipOperation operation)
    {
        QRectF const mapped = m_transform.mapRect(rect);
        if (operation == Qt::NoClip) {
            m_clipOn = false;
            return;
        }
        m_clip = operation == Qt::IntersectClip && m_clipOn ? m_clip & mapped : mapped;
        m_clipOn = true;
    }

    QTransform m_transform;
    QRectF m_clip;
    bool m_clipOn = false;
};

// A device of a widget's size and resolution whose engine keeps the texts.
class RowTextDevice : public QPaintDevice
{
public:
    explicit RowTextDevice(QWidget const *like)
        : m_like(like)
    {
        m_engine.device = this;
    }

    QPaintEngine *paintEngine() const override { return &m_engine; }
    std::vector<DrawnRowText> const &texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_like->width();
        case PdmHeight:
            return m_like->height();
        case PdmDpiX:
        case PdmPhysicalDpiX:
            return m_like->logicalDpiX();
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return m_like->logicalDpiY();
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    QWidget const *m_like;
    mutable RowTextRecorder m_engine;
};

QString drawnRectText(QRectF const &r)
{
    return QStringLiteral("%1x%2+%3+%4")
        .arg(r.width(), 0, 'f', 1)
        .arg(r.height(), 0, 'f', 1)
        .arg(r.x(), 0, 'f', 1)
        .arg(r.y(), 0, 'f', 1);
}

} // namespace

class TestSidebarRows : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

    std::unique_ptr<PexaroTesting::Fixture> fixture;

private slots:
    void init() { fixture.reset(new PexaroTesting::Fixture); }
    void cleanup()
    {
        QToolTip::hideText();
        fixture.reset();
    }

    // The list named, shown at the width, with at least one row.
    std::unique_ptr<QWidget> shownList(QString const &list, int width, QListView **view)
    {
        bool const references = list == QLatin1String("REFERENCES");
        std::unique_ptr<QWidget> shown;
        if (references)
            shown.reset(new ReferenceListWidget(fixture->application()->referenceManager()));
        else
            shown.reset(new ColorProfileListWidget(fixture->application()->colorProfileManager()));
        shown->resize(width, 300);
        shown->show();
        if (!QTest::qWaitForWindowExposed(shown.get()))
            return nullptr;
        *view = shown->findChild<QListView *>(references ? QStringLiteral("ReferenceListView")
                                                         : QStringLiteral("ColorProfileListView"));
        if (!*view || (*view)->model()->rowCount() == 0)
            return nullptr;
        return shown;
    }

    void shownValuesFitTheirRow_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<QStringList>>("lines");
        QTest::addColumn<QStringList>("shownAtLeast");
        // The first built-in row of each, its values line by line: Illuminant
        // A (Y 100, x 0.4476, y 0.4074) and NTSC (1953), its primaries at
        // x, y 0.67, 0.33; 0.21, 0.71; 0.14, 0.08 and its white at 0.31,
        // 0.3162, the x on one line and the y on the next. At 800 pixels
        // each shows all; at the sidebar's 256 the profile has room for its
        // first value of each line at least (a value takes about a quarter
        // of the room); squeezed to 105 nothing is asked but that what
        // shows is whole.
        QList<QStringList> const reference { { "100", "0.4476", "0.4074" } };
        QList<QStringList> const profile { { "0.6700", "0.2100", "0.1400", "0.3100" },
                                           { "0.3300", "0.7100", "0.0800", "0.3162" } };
        QStringList const allOfProfile = profile.at(0) + profile.at(1);
        QTest::newRow("REFERENCES, 800") << "REFERENCES" << 800 << reference << reference.at(0);
        QTest::newRow("REFERENCES, 105") << "REFERENCES" << 105 << reference << QStringList();
        QTest::newRow("COLOR PROFILES, 800") << "COLOR PROFILES" << 800 << profile << allOfProfile;
        QTest::newRow("COLOR PROFILES, 256")
            << "COLOR PROFILES" << 256 << profile << QStringList { "0.6700", "0.3300" };
        QTest::newRow("COLOR PROFILES, 220 (the selection pop-up)")
            << "COLOR PROFILES" << 220 << profile << QStringList { "0.6700", "0.3300" };
        QTest::newRow("COLOR PROFILES, 105") << "COLOR PROFILES" << 105 << profile << QStringList();
    }

    // The row is drawn on a device that keeps each text and where it lies:
    // every text lies inside its row and the clip it was drawn in; below
    // the name, each line shows the first of its values, each whole, and
    // an ellipsis where it leaves any out.
    void shownValuesFitTheirRow()
    {
        QFETCH(QString, list);
        QFETCH(int, width);
        QFETCH(QList<QStringList>, lines);
        QFETCH(QStringList, shownAtLeast);
        QListView *view = nullptr;
        std::unique_ptr<QWidget> const shown = shownList(list, width, &view);
        QVERIFY(shown);
        QRect const row = view->visualRect(view->model()->index(0, 0));
        RowTextDevice device(view->viewport());
        view->viewport()->render(&device);
        std::vector<DrawnRowText> drawn;
        for (DrawnRowText const &text : device.texts())
            if (!text.text.trimmed().isEmpty()
                && row.contains(QPoint(int(text.place.left()) + 1, int(text.baseline))))
                drawn.push_back(text);
        QVERIFY2(!drawn.empty(), "the row drew no text");
        QRectF const inRow(row);
        for (DrawnRowText const &text : drawn) {
            QString const where
                = QStringLiteral("\"%1\" at %2").arg(text.text, drawnRectText(text.place));
            QVERIFY2(
                inRow.adjusted(-0.5, -0.5, 0.5, 0.5).contains(text.place),
                qPrintable(where + QStringLiteral(" outside its row ") + drawnRectText(inRow)));
            QVERIFY2(
                text.clip.isNull() || text.clip.adjusted(-0.5, -0.5, 0.5, 0.5).contains(text.place),
                qPrintable(where + QStringLiteral(" cut by its clip ") + drawnRectText(text.clip)));
        }
        // The name comes first, on its own line; the values' lines follow,
        // top to bottom, each item of a line within half a line of its
        // first (a name's subscript sits lower).
        qreal const halfLine = QFontMetricsF(view->font()).height() / 2;
        std::vector<DrawnRowText> values;
        for (DrawnRowText const &text : drawn)
            if (text.baseline > drawn.front().baseline + halfLine)
                values.push_back(text);
        std::stable_sort(
            values.begin(), values.end(),
            [](DrawnRowText const &a, DrawnRowText const &b) { return a.baseline < b.baseline; });
        QList<QString> lineTexts;
        qreal lineTop = -1e9;
        for (DrawnRowText const &text : values) {
            if (text.baseline > lineTop + halfLine) {
                lineTexts << QString();
                lineTop = text.baseline;
            }
            lineTexts.last() += text.text;
        }
        QCOMPARE(lineTexts.size(), lines.size());
        QRegularExpression const number(QStringLiteral("\\d+(\\.\\d+)?"));
        QStringList shownValues;
        for (int line = 0; line < lines.size(); ++line) {
            QString const &text = lineTexts.at(line);
            QStringList numbers;
            for (auto match = number.globalMatch(text); match.hasNext();)
                numbers << match.next().captured();
            QStringList const values = lines.at(line);
            QVERIFY2(numbers.size() <= values.size() && numbers == values.mid(0, numbers.size()),
                     qPrintable(QStringLiteral("line %1 shows \"%2\"").arg(line).arg(text)));
            QCOMPARE(text.contains(QChar(0x2026)), numbers.size() < values.size());
            shownValues << numbers;
        }
        for (QString const &value : shownAtLeast)
            QVERIFY2(shownValues.contains(value),
                     qPrintable(value + QStringLiteral(" not shown among ")
                                + shownValues.join(QLatin1Char(' '))));
    }

    void cutRowsSayThemselvesInTheirToolTip_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("cut");
        // The first built-in row of each: Illuminant A (Y 100, x 0.4476,
        // y 0.4074) and NTSC (1953), its primaries at x 0.67, 0.21, 0.14 and
        // its white at x 0.31, y 0.3162. At 800 pixels both rows show whole;
        // at the sidebar's 256 the profile's eight values are cut (they were
        // on every screen); squeezed to 105 both are.
        QTest::newRow("REFERENCES, 800") << "REFERENCES" << 800 << false;
        QTest::newRow("REFERENCES, 105") << "REFERENCES" << 105 << true;
        QTest::newRow("COLOR PROFILES, 800") << "COLOR PROFILES" << 800 << false;
        QTest::newRow("COLOR PROFILES, 256") << "COLOR PROFILES" << 256 << true;
        QTest::newRow("COLOR PROFILES, 105") << "COLOR PROFILES" << 105 << true;
    }

    void cutRowsSayThemselvesInTheirToolTip()
    {
        QFETCH(QString, list);
        QFETCH(int, width);
        QFETCH(bool, cut);
        QListView *view = nullptr;
        std::unique_ptr<QWidget> const shown = shownList(list, width, &view);
        QVERIFY(shown);
        bool const references = list == QLatin1String("REFERENCES");
        QString const name
            = references ? QStringLiteral("1. Illuminant A") : QStringLiteral("1. NTSC (1953)");
        QStringList const values = references
            ? QStringList { QStringLiteral("100"), QStringLiteral("0.4476"),
                            QStringLiteral("0.4074") }
            : QStringList { QStringLiteral("0.6700"), QStringLiteral("0.2100"),
                            QStringLiteral("0.1400"), QStringLiteral("0.3100"),
                            QStringLiteral("0.3162") };

        QToolTip::hideText();
        QPoint const middle = view->visualRect(view->model()->index(0, 0)).center();
        QHelpEvent help(QEvent::ToolTip, middle, view->viewport()->mapToGlobal(middle));
        QCoreApplication::sendEvent(view->viewport(), &help);
        bool const told = QToolTip::isVisible();
        QString const tip = QToolTip::text();
        QCOMPARE(told, cut);
        if (!cut)
            return;
        QVERIFY2(tip.contains(name), qPrintable(tip));
        for (QString const &value : values)
            QVERIFY2(tip.contains(value), qPrintable(value + QStringLiteral(" not in ") + tip));
    }
};

VISTREL_TEST(TestSidebarRows)
#include "tst_sidebarrows.moc"

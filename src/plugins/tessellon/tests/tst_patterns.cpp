#include <tessellon/addpatterndialog.h>
#include <tessellon/containspattern.h>
#include <tessellon/onoffpattern.h>
#include <tessellon/onoffpatternsettings.h>
#include <tessellon/onoffpatternwidget.h>
#include <tessellon/patternmanager.h>
#include <tessellon/responsetimepatternfactory.h>
#include <tessellon/tessellonplugin.h>

#include <testsupport/formpicture.h>
#include <testsupport/testregistry.h>

#include <QSignalSpy>
#include <QTest>

namespace {

// Records what a mix-in is told.
class Holder : public Tessellon::ContainsPattern
{
public:
    // Keeps the order of the calls, so a test can tell a replacement from a plain set or clear.
    void patternChanged(bool hasPattern) override { calls.append(hasPattern); }
    QList<bool> calls;
};

// A pattern of another kind than on/off.
class OtherPattern : public Tessellon::IPattern
{
public:
    QByteArray id() const override { return "Other"; }
    QString name() const override { return QStringLiteral("Other"); }
    QString description() const override { return QString(); }
    Tessellon::PatternPtr clone() const override { return {}; }
};

// Overrides createPattern() alone and ignores the identifier, so whatever key it is registered
// under yields an OtherPattern. The remaining methods are the base class's.
class CountingFactory : public Tessellon::IPatternFactory
{
public:
    Tessellon::PatternPtr createPattern(QByteArray const &) override
    {
        return Tessellon::PatternPtr(new OtherPattern);
    }
};

} // namespace

class TestPatterns : public QObject
{
    Q_OBJECT

private slots:
    // The dialog that adds a pattern, as it is laid out: its picture (every
    // widget with its texts, geometry, visibility, size hints and layouts,
    // then the focus chain) equals the stored one in forms/, whether its
    // form is written in code or in a designer file.
    void addDialogStaysAsStored()
    {
        Tessellon::AddPatternDialog dialog(nullptr);
        // Filled in by the comparison and then used as the failure text; QVERIFY2 evaluates its
        // description after the condition.
        QString difference;
        QVERIFY2(TestSupport::FormPicture::shownAsStored(
                     &dialog, QSize(400, 128),
                     QStringLiteral(TEST_SOURCE_DIR "/tests/forms/addpattern.txt"), &difference),
                 qPrintable(difference));
    }

    void entryRegistersThePatternTypeOnce()
    {
        Tessellon::TessellonPlugin entry;
        QVERIFY(entry.initialize({}, nullptr));
        int const id = QMetaType::type("Tessellon::PatternPtr");
        QVERIFY(id != QMetaType::UnknownType);
        QVERIFY(entry.initialize({}, nullptr));
        // The second initialize() must keep the type id of the first, not merely leave the name
        // registered.
        QCOMPARE(QMetaType::type("Tessellon::PatternPtr"), id);
        // The class lists no interface of its own, so this answer has to come from its base class.
        QVERIFY(entry.qt_metacast("tesmira.IPlugin/1.0"));
        // With this converter a QVariant that holds a PatternPtr can be read as a QObject pointer.
        QVERIFY(QMetaType::hasRegisteredConverterFunction(id, QMetaType::QObjectStar));
    }

    void registry()
    {
        using Tessellon::PatternManager;
        CountingFactory first;
        CountingFactory second;
        // A plain QObject and a null pointer must both be refused, leaving the key without a
        // factory.
        QObject notAFactory;
        PatternManager::registerFactory("a", &notAFactory);
        PatternManager::registerFactory("a", nullptr);
        QVERIFY(!PatternManager::factory("a"));
        PatternManager::registerFactories({ "a", "b" }, &first);
        QCOMPARE(PatternManager::factory("a"), &first);
        // A later registration replaces the earlier one for this key only; "b" still belongs to
        // the first factory.
        PatternManager::registerFactory("a", &second);
        QCOMPARE(PatternManager::factory("a"), &second);
        // Removal takes effect only for the factory that holds the key, so the replaced one cannot
        // remove its successor.
        PatternManager::unregisterFactory("a", &first);
        QCOMPARE(PatternManager::factory("a"), &second);
        // The same rule applied key by key: "a" stays with the second factory while "b", still
        // held by the first, goes.
        PatternManager::unregisterFactories({ "a", "b" }, &first);
        QCOMPARE(PatternManager::factory("a"), &second);
        QVERIFY(!PatternManager::factory("b"));
        // Both factories live on this method's stack, so the last entry must be gone before it
        // returns.
        PatternManager::unregisterFactories({ "a" }, &second);
        QVERIFY(!PatternManager::factory("a"));
    }

    void managerForwardsToFactories()
    {
        using Tessellon::PatternManager;
        PatternManager manager;
        QVERIFY(manager.allowFullScreen());
        QCOMPARE(manager.currentScreen(), 0);
        // With no factory under the identifier the create calls give null, yet the icon still
        // comes back in the requested size.
        QVERIFY(manager.createPattern("Other").isNull());
        QVERIFY(!manager.createWidget("Other"));
        QVERIFY(!manager.createSettingsWidget("Other"));
        QCOMPARE(manager.createPatternIcon("Other", QSize(16, 16)).size(), QSize(16, 16));
        CountingFactory factory;
        PatternManager::registerFactory("Other", &factory);
        QCOMPARE(manager.createPattern("Other")->id(), QByteArray("Other"));
        // The registered factory does not override availableIds(), and registering it under
        // "Other" does not make the manager list that key.
        QVERIFY(manager.availableIds().isEmpty());
        // The number is expected back as given, with no regard to how many screens are present.
        manager.setCurrentScreen(7);
        manager.setAllowFullScreen(false);
        QCOMPARE(manager.currentScreen(), 7);
        QVERIFY(!manager.allowFullScreen());
        PatternManager::unregisterFactory("Other", &factory);
        QVERIFY(!PatternManager::factory("Other"));
    }

    void mixInNotifications()
    {
        Holder holder;
        Tessellon::PatternPtr first(new Tessellon::OnOffPattern);
        Tessellon::PatternPtr second(new Tessellon::OnOffPattern);
        holder.setPattern(first);
        // Setting the same pattern again must stay silent, so one call is recorded, not two.
        holder.setPattern(first);
        QCOMPARE(holder.calls, QList<bool> { true });
        holder.setPattern(second);
        // Replacing one pattern by another is reported as a loss and then a gain: false for the
        // first, true for the second.
        QCOMPARE(holder.calls, (QList<bool> { true, false, true }));
        // Clearing reports only the loss.
        holder.setPattern({});
        QCOMPARE(holder.calls, (QList<bool> { true, false, true, false }));
        QVERIFY(holder.pattern().isNull());
        Tessellon::OnOffPatternWidget widget;
        // Qt's cast to an interface compares this identifier string; the answer depends on the
        // Q_INTERFACES line in the widget classes.
        QVERIFY(widget.qt_metacast("ContainsPattern"));
    }

    void onOffPattern()
    {
        Tessellon::OnOffPattern pattern;
        QCOMPARE(pattern.id(), QByteArray("Brenvale.Patterns.OnOff"));
        QCOMPARE(pattern.name(), QStringLiteral("On/Off"));
        QCOMPARE(pattern.description(),
                 QStringLiteral("Timed On/Off Pattern to test response time of displays"));
        QVERIFY(pattern.clone().isNull());
        QCOMPARE(pattern.onColor(), QColor(Qt::white));
        QCOMPARE(pattern.offColor(), QColor(Qt::black));
        QCOMPARE(pattern.onTimeout(), 100);
        QCOMPARE(pattern.offTimeout(), 100);
        QSignalSpy changed(&pattern, &Tessellon::IPattern::changed);
        // The four setters get the values already in force, and none of them may emit changed().
        pattern.setOnColor(Qt::white);
        pattern.setOffColor(Qt::black);
        pattern.setOnTimeout(100);
        pattern.setOffTimeout(100);
        QCOMPARE(changed.count(), 0);
        // Four real changes give one signal each, and a timeout of 0 is stored as it is.
        pattern.setOnColor(Qt::red);
        pattern.setOffColor(Qt::blue);
        pattern.setOnTimeout(50);
        pattern.setOffTimeout(0);
        QCOMPARE(changed.count(), 4);
        QCOMPARE(pattern.offTimeout(), 0);
    }

    void factory()
    {
        using Tessellon::ResponseTimePatternFactory;
        // The factory registered here stays in the registry after the test, since
        // LoadPatternFactory() keeps it for the whole process.
        ResponseTimePatternFactory::LoadPatternFactory();
        Tessellon::IPatternFactory *registered
            = Tessellon::PatternManager::factory("Brenvale.Patterns.OnOff");
        // The cast gives null for a missing factory as well as for one of another class, so one
        // check covers both.
        QVERIFY(qobject_cast<ResponseTimePatternFactory *>(registered));
        ResponseTimePatternFactory factory;
        QCOMPARE(factory.availableIds(), QList<QByteArray> { "Brenvale.Patterns.OnOff" });
        QCOMPARE(factory.createPattern("Brenvale.Patterns.OnOff")->id(),
                 QByteArray("Brenvale.Patterns.OnOff"));
        // Identifiers are compared byte by byte, so a difference in case alone makes one unknown.
        QVERIFY(factory.createPattern("brenvale.patterns.onoff").isNull());
        QVERIFY(!factory.createWidget("Other"));
        QVERIFY(!factory.createSettingsWidget("Other"));
        // The factory gives the widget no parent, as checked below, so the caller must own it; the
        // settings panel is held the same way.
        std::unique_ptr<Tessellon::PatternWidget> widget(
            factory.createWidget("Brenvale.Patterns.OnOff"));
        QVERIFY(qobject_cast<Tessellon::OnOffPatternWidget *>(widget.get()));
        QVERIFY(!widget->parent());
        std::unique_ptr<Tessellon::PatternSettingsWidget> settings(
            factory.createSettingsWidget("Brenvale.Patterns.OnOff"));
        QVERIFY(qobject_cast<Tessellon::OnOffPatternSettings *>(settings.get()));
        QCOMPARE(factory.createPatternIcon("Brenvale.Patterns.OnOff", QSize(16, 16)).size(),
                 QSize(16, 16));
        // The square source image keeps its shape, so the smaller side of the 32 by 16 box
        // decides.
        QCOMPARE(factory.createPatternIcon("Brenvale.Patterns.OnOff", QSize(32, 16)).size(),
                 QSize(16, 16));
        // Unlike the manager, which still returned an icon of the requested size, the factory
        // answers a foreign identifier with a null pixmap.
        QVERIFY(factory.createPatternIcon("Other", QSize(16, 16)).isNull());
        // A resource that is not linked in loads as a null pixmap of size 0 by 0, so the size
        // check also proves it is present.
        QCOMPARE(QPixmap(QStringLiteral(":/tessellon/images/play.png")).size(), QSize(168, 168));
        QCOMPARE(QPixmap(QStringLiteral(":/tessellon/images/screen_12x12.png")).size(),
                 QSize(12, 12));
    }
};

VISTREL_TEST(TestPatterns)
#include "tst_patterns.moc"

// The programs' icons read their files when first drawn: an icon made that
// way draws, measures, copies and streams as one Qt's own engine made from
// the same files at once.
#include <startup/startup.h>
#include <testsupport/testregistry.h>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One addition to an icon: a file (with the size asked for, or none), or
// the image of a file handed over as a pixmap.
struct Addition
{
    QString file;
    QSize size;
    QIcon::Mode mode;
    QIcon::State state;
    bool asPixmap;
};

using Additions = QVector<Addition>;

QString const plus = QStringLiteral(":/lazyicons/plus-12.png");
QString const exported = QStringLiteral(":/lazyicons/export-32.png");
QString const cie = QStringLiteral(":/lazyicons/cie-64.png");
QString const warehouse = QStringLiteral(":/lazyicons/warehouse-128.png");
QString const text = QStringLiteral(":/lazyicons/text.png");
QString const missing = QStringLiteral(":/lazyicons/missing.png");

Addition file(QString const &name, QSize size = QSize(), QIcon::Mode mode = QIcon::Normal,
              QIcon::State state = QIcon::Off)
{
    return { name, size, mode, state, false };
}

Addition pixmap(QString const &name, QIcon::Mode mode = QIcon::Normal,
                QIcon::State state = QIcon::Off)
{
    return { name, QSize(), mode, state, true };
}

void add(QIcon &icon, Additions const &additions)
{
    for (Addition const &each : additions) {
        if (each.asPixmap)
            icon.addPixmap(QPixmap(each.file), each.mode, each.state);
        else
            icon.addFile(each.file, each.size, each.mode, each.state);
    }
}

QList<QIcon::Mode> const modes = { QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected };
QList<QIcon::State> const states = { QIcon::Off, QIcon::On };
QList<int> const sides = { 8, 12, 16, 24, 32, 48, 64, 100, 128, 200 };

// What an icon answers, drawn and measured at every side, mode and state,
// as text and images, for comparing two icons.
struct Answers
{
    QStringList texts;
    QList<QImage> images;
};

Answers answersOf(QIcon icon)
{
    Answers answers;
    answers.texts << QStringLiteral("null %1").arg(icon.isNull());
    for (QIcon::Mode mode : modes) {
        for (QIcon::State state : states) {
            QStringList sizes;
            for (QSize const &size : icon.availableSizes(mode, state))
                sizes << QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
            answers.texts << QStringLiteral("mode %1 state %2 sizes %3")
                                 .arg(mode)
                                 .arg(state)
                                 .arg(sizes.join(QLatin1Char(' ')));
            for (int side : sides) {
                QSize const actual = icon.actualSize(QSize(side, side), mode, state);
                answers.texts << QStringLiteral("mode %1 state %2 side %3 actual %4x%5")
                                     .arg(mode)
                                     .arg(state)
                                     .arg(side)
                                     .arg(actual.width())
                                     .arg(actual.height());
                answers.images << icon.pixmap(QSize(side, side), mode, state).toImage();
            }
            QImage painted(40, 30, QImage::Format_ARGB32_Premultiplied);
            painted.fill(Qt::transparent);
            QPainter painter(&painted);
            icon.paint(&painter, QRect(3, 2, 33, 25), Qt::AlignCenter, mode, state);
            painter.end();
            answers.images << painted;
        }
    }
    QByteArray streamed;
    QDataStream out(&streamed, QIODevice::WriteOnly);
    out << icon;
    answers.texts << QStringLiteral("streamed %1").arg(QString::fromLatin1(streamed.toHex()));
    answers.texts << QStringLiteral("name %1").arg(icon.name());
    return answers;
}

QString firstDifference(Answers const &lazy, Answers const &eager)
{
    for (int i = 0; i < qMax(lazy.texts.size(), eager.texts.size()); ++i)
        if (lazy.texts.value(i) != eager.texts.value(i))
            return QStringLiteral("lazy \"%1\", Qt's \"%2\"")
                .arg(lazy.texts.value(i).left(200), eager.texts.value(i).left(200));
    for (int i = 0; i < qMax(lazy.images.size(), eager.images.size()); ++i)
        if (lazy.images.value(i) != eager.images.value(i))
            return QStringLiteral("image %1 differs").arg(i);
    return QString();
}

// The cases: what is added to an icon, in order.
QList<QPair<QString, Additions>> cases(QString const &disk)
{
    return {
        { "one file", { file(plus) } },
        { "three sizes", { file(plus), file(cie), file(warehouse) } },
        { "the size asked for", { file(cie, QSize(64, 64)) } },
        { "a size the file lacks", { file(cie, QSize(16, 16)) } },
        { "a size on a file that holds no image", { file(text, QSize(16, 16)), file(plus) } },
        { "modes and states",
          { file(exported), file(warehouse, QSize(), QIcon::Disabled),
            file(plus, QSize(), QIcon::Normal, QIcon::On),
            file(cie, QSize(), QIcon::Selected, QIcon::On) } },
        { "two images alike, the first wins",
          { file(exported), file(cie, QSize(32, 32)), file(exported) } },
        { "a pixmap, then files",
          { pixmap(plus), file(cie), file(warehouse, QSize(), QIcon::Active) } },
        { "files, then a pixmap", { file(cie), pixmap(exported), file(plus) } },
        { "a file that holds no image", { file(text) } },
        { "a missing file", { file(missing) } },
        { "a missing file, then an image", { file(missing), file(plus) } },
        { "a file on disk", { file(disk), file(plus) } },
        { "a resource, then a file on disk", { file(plus), file(disk, QSize(), QIcon::Disabled) } },
    };
}

} // namespace

Q_DECLARE_METATYPE(Additions)

class TestLazyIcons : public QObject
{
    Q_OBJECT

private slots:
    // What Qt's own engine answers is asked before the program's icons
    // read their files when drawn: from then on every icon made from a
    // resource takes the lazy engine.
    void initTestCase()
    {
        Q_INIT_RESOURCE(lazyicons);
        QVERIFY(m_folder.isValid());
        m_disk = m_folder.filePath(QStringLiteral("disk.png"));
        QVERIFY(QImage(cie).save(m_disk));
        for (auto const &each : cases(m_disk)) {
            QIcon icon;
            add(icon, each.second);
            m_qts.insert(each.first, answersOf(icon));
        }
        for (bool drawnBefore : { false, true }) {
            QIcon icon(plus);
            if (drawnBefore)
                icon.pixmap(16);
            QIcon copy = icon;
            copy.addFile(warehouse);
            m_qtsCopies.insert(drawnBefore, { answersOf(icon), answersOf(copy) });
        }
        Startup::readIconsWhenDrawn();
    }

    void drawsAsQtsOwnEngine_data()
    {
        QTest::addColumn<Additions>("additions");
        for (auto const &each : cases(m_disk))
            QTest::newRow(qPrintable(each.first)) << each.second;
    }

    // The same additions made to an icon of the lazy engine as to one of
    // Qt's own engine: the same answers to every question, asked first of
    // an icon that has read nothing yet.
    void drawsAsQtsOwnEngine()
    {
        QFETCH(Additions, additions);
        QIcon lazy;
        add(lazy, additions);
        QString const difference = firstDifference(
            answersOf(lazy), m_qts.value(QString::fromLatin1(QTest::currentDataTag())));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void copiesGoTheirOwnWay_data()
    {
        QTest::addColumn<bool>("drawnBefore");
        QTest::newRow("copied before it is drawn") << false;
        QTest::newRow("copied after it is drawn") << true;
    }

    // A copy that is added to leaves the icon it was copied from as it was,
    // as Qt's own icons do.
    void copiesGoTheirOwnWay()
    {
        QFETCH(bool, drawnBefore);
        QIcon icon(plus);
        if (drawnBefore)
            icon.pixmap(16);
        QIcon copy = icon;
        copy.addFile(warehouse);
        QPair<Answers, Answers> const qts = m_qtsCopies.value(drawnBefore);
        QString difference = firstDifference(answersOf(icon), qts.first);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        difference = firstDifference(answersOf(copy), qts.second);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        QVERIFY(copy.availableSizes() != icon.availableSizes());
    }

    // In a program an icon made from a resource reads it when it is first
    // drawn: a resource gone before that leaves it with nothing to draw.
    // A file on disk is read at once (the file may change), also when it is
    // added to an icon of a resource.
    void programIconsAreReadWhenFirstDrawn()
    {
        QIcon const made(cie);
        QIcon added;
        added.addFile(plus, QSize(), QIcon::Disabled);
        QIcon const onDisk(m_disk);
        QIcon mixed(plus);
        mixed.addFile(m_disk, QSize(), QIcon::Disabled);
        QVERIFY(!made.isNull());
        QVERIFY(!added.isNull());
        Q_CLEANUP_RESOURCE(lazyicons);
        QVERIFY(QFile::remove(m_disk));
        bool const madeDrawn = !made.pixmap(64).isNull();
        bool const addedDrawn = !added.pixmap(12, QIcon::Disabled).isNull();
        QImage const fromDisk = onDisk.pixmap(64).toImage();
        QImage const mixedFromDisk = mixed.pixmap(64, QIcon::Disabled).toImage();
        Q_INIT_RESOURCE(lazyicons);
        QVERIFY(QImage(cie).save(m_disk));
        QVERIFY2(!madeDrawn, "the icon read its resource when it was made");
        QVERIFY2(!addedDrawn, "the icon read its added resource when it was made");
        QVERIFY(!fromDisk.isNull());
        QCOMPARE(fromDisk, QIcon(m_disk).pixmap(64).toImage());
        QVERIFY2(!mixedFromDisk.isNull(), "the file on disk was not read when it was added");
        QIcon disabled;
        disabled.addFile(m_disk, QSize(), QIcon::Disabled);
        QCOMPARE(mixedFromDisk, disabled.pixmap(64, QIcon::Disabled).toImage());
    }

private:
    QTemporaryDir m_folder;
    QString m_disk;
    QHash<QString, Answers> m_qts;
    QHash<bool, QPair<Answers, Answers>> m_qtsCopies;
};

VISTREL_TEST(TestLazyIcons)
#include "tst_lazyicons.moc"

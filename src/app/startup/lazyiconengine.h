#pragma once

#include <QIconEngine>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QVector>

#include <memory>

namespace Startup {
namespace Internal {

// An icon whose image files are read when it is first drawn, measured or
// asked about, not when it is made: a program makes hundreds of icons for
// its commands, tool bars and hidden views before its first window shows,
// and reading each file whole at once (as Qt's own pixmap engine does) was
// a good part of a start. What is added to it is kept in order and handed,
// at the first question, to Qt's own pixmap engine, which from then on
// answers every question: the icon draws, measures, copies and streams as
// one made by Qt. Files outside the program's resources are read at once,
// as they may change.
class LazyIconEngine : public QIconEngine
{
public:
    LazyIconEngine();
    ~LazyIconEngine() override;

    // Whether a file is one of the program's resources, which never change
    // while the program runs.
    static bool isResource(QString const &fileName);

    void paint(QPainter *painter, QRect const &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(QSize const &size, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(QSize const &size, QIcon::Mode mode, QIcon::State state) override;
    void addPixmap(QPixmap const &pixmap, QIcon::Mode mode, QIcon::State state) override;
    void addFile(QString const &fileName, QSize const &size, QIcon::Mode mode,
                 QIcon::State state) override;
    QString key() const override;
    QIconEngine *clone() const override;
    bool read(QDataStream &in) override;
    bool write(QDataStream &out) const override;
    void virtual_hook(int id, void *data) override;

private:
    LazyIconEngine(LazyIconEngine const &other);

    // Qt's engine with every addition handed over.
    QIconEngine &loaded() const;

    struct Addition
    {
        QString fileName; // empty for a pixmap
        QSize size;
        QPixmap pixmap;
        QIcon::Mode mode;
        QIcon::State state;
    };
    mutable QVector<Addition> m_waiting;
    std::unique_ptr<QIconEngine> m_engine;
};

} // namespace Internal
} // namespace Startup

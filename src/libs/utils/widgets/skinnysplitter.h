#pragma once

#include <utils/utils_global.h>

#include <QSplitter>

namespace Utils {

// A splitter whose handles show as one grey line but keep a 5-pixel grab area.
class UTILS_EXPORT SkinnySplitter : public QSplitter
{
public:
    explicit SkinnySplitter(QWidget *parent = nullptr);
    explicit SkinnySplitter(Qt::Orientation orientation, QWidget *parent = nullptr);

protected:
    QSplitterHandle *createHandle() override;

private:
    void init();
};

namespace Internal {

class MiniSplitterHandle : public QSplitterHandle
{
public:
    MiniSplitterHandle(Qt::Orientation orientation, QSplitter *parent);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace Internal
} // namespace Utils

#pragma once

#include <utils/utils_global.h>

#include <QApplication>

// An application object that swallows the operating system's file-open requests.
class UTILS_EXPORT TesmiraApplication : public QApplication
{
    Q_OBJECT

public:
    TesmiraApplication(int &argc, char **argv);

protected:
    bool event(QEvent *event) override;
};

#pragma once

#include <utils/utils_global.h>

#include <QComboBox>

// A combo box whose pop-up is a tree view, so that items at any depth of a
// tree model can be picked.
class UTILS_EXPORT TreeComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TreeComboBox(QWidget *parent = nullptr);

    void showPopup() override;
    void hidePopup() override;
    bool eventFilter(QObject *receiver, QEvent *event) override;

private:
    bool m_skipNextHide = false;
};

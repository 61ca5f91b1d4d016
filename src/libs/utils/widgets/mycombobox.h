#pragma once

#include <utils/utils_global.h>

#include <QComboBox>

class QStandardItemModel;

// A multi-select combo box over check-able items whose text and tool tip
// list the checked items.
class UTILS_EXPORT MyComboBox : public QComboBox
{
    Q_OBJECT

public:
    void showPopup() override;
    void hidePopup() override;

    QString displayText() const { return m_text; }

public slots:
    void updateText();

protected:
    explicit MyComboBox(QWidget *parent = nullptr);

private:
    QStandardItemModel *m_model;
    QString m_text;
    int m_rowsAtLastOpening = 0;
};

#pragma once

#include <QPlainTextEdit>

namespace Application {

// The text window of an output pane; it adds nothing yet.
class OutputWindow : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit OutputWindow(QWidget *parent = nullptr);
    ~OutputWindow() override;
};

} // namespace Application

#pragma once
// TfrmStatus: the small window that asks the operator to wait while the database is copied.
#include <QWidget>

class QLabel;

namespace quor::release::ui {

class TfrmStatus : public QWidget {
    Q_OBJECT
public:
    explicit TfrmStatus(QWidget* parent = nullptr);

    // Shows `text` in lblStatus and paints the label at once (the copy blocks the thread).
    void mostraMensagem(const QString& text);
    QString mensagem() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* lbAguarde = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* lblStatus = nullptr;
};

}  // namespace quor::release::ui

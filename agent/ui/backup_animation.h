#pragma once
// The agent window's animated picture: a database with a turning arrow, still until the first
// backup starts and turning from then on.
#include <QTimer>
#include <QWidget>

namespace quor::agent::ui {

class BackupAnimation : public QWidget {
    Q_OBJECT
public:
    explicit BackupAnimation(QWidget* parent = nullptr);
    void start();
    bool isAnimating() const { return frames_.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer frames_;
    int angle_ = 0;
};

// The program's icon (tray and window), drawn so it needs no image file.
QIcon agentIcon();

}  // namespace quor::agent::ui

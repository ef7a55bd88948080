#pragma once
// A frame drawn around whichever control of a window has the keyboard focus. The window's
// controls sit on a dark picture where the style's own focus marks are lost (or, on a frameless
// memo, not drawn at all); this frame shows the focus the same way on every control.
#include <QPointer>
#include <QWidget>

namespace quor::release::ui {

class FocusRing : public QWidget {
    Q_OBJECT
public:
    // Follows the focus among `window`'s descendants; a child of `window`, above its controls.
    explicit FocusRing(QWidget& window);

    // The control it surrounds; null while the focus is outside the window.
    QWidget* target() const { return target_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(QWidget* focused);
    void place();

    QWidget& window_;
    QPointer<QWidget> target_;
};

}  // namespace quor::release::ui

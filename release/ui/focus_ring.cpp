/*
 * A child widget of the window that draws a 2-pixel ring around whichever descendant of that
 * window has focus. It moves with QApplication::focusChanged and watches the focused control for
 * moves, resizes and visibility changes. It hides when focus leaves the window or the control is
 * hidden.
 */
#include "ui/focus_ring.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

namespace quor::release::ui {

namespace {

constexpr int kMargin = 2;  // the frame's width, drawn just outside the control
const QColor kRingColour(255, 196, 0);

}  // namespace

FocusRing::FocusRing(QWidget& window) : QWidget(&window), window_(window) {
    setObjectName(QStringLiteral("FocusRing"));
    // Clicks pass through the ring to the control under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { follow(now); });
}

void FocusRing::follow(QWidget* focused) {
    if (target_) target_->removeEventFilter(this);
    // The window itself is never ringed; only its descendants are.
    target_ = focused && focused != &window_ && window_.isAncestorOf(focused) ? focused : nullptr;
    if (!target_) {
        hide();
        return;
    }
    target_->installEventFilter(this);
    place();
}

void FocusRing::place() {
    if (!target_ || !target_->isVisible()) {
        hide();
        return;
    }
    // The ring is the window's child, so the control's position is mapped into window coordinates:
    // a control at (10,20) sized 100x23 gives a ring at (8,18) sized 104x27.
    const QPoint topLeft = target_->mapTo(&window_, QPoint(0, 0));
    setGeometry(QRect(topLeft, target_->size()).adjusted(-kMargin, -kMargin, kMargin, kMargin));
    // Raised each time so the ring stays above controls created or raised after it.
    raise();
    show();
    update();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    if (watched == target_) {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
                place();
                break;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(kRingColour, kMargin, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    // The pen straddles the rectangle's edge, so the rectangle is inset by half the pen width to
    // keep both pixels inside the widget.
    painter.drawRect(
        QRectF(rect()).adjusted(kMargin / 2.0, kMargin / 2.0, -kMargin / 2.0, -kMargin / 2.0));
}

}  // namespace quor::release::ui

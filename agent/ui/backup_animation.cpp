/*
 * Paints the agent's picture with QPainter only: a database cylinder drawn by drawDatabase and, in
 * the widget, a green arc with an arrowhead whose angle a 40 ms timer advances. The widget stays
 * still until start() runs the timer. Each tick changes the angle and asks for a repaint, and
 * paintEvent draws everything from the current angle. agentIcon reuses drawDatabase on a 64-pixel
 * pixmap.
 */
#include "ui/backup_animation.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace quor::agent::ui {
namespace {

const QColor kBand(38, 62, 89);  // the window's top band
const QColor kAccent(46, 139, 87);

// A database cylinder filling `box`.
void drawDatabase(QPainter& painter, const QRectF& box) {
    // The top and bottom ellipses are 22% of the box height; in the icon's 28 by 40 box that is
    // 8.8 pixels.
    const qreal ellipseHeight = box.height() * 0.22;
    painter.setPen(QPen(Qt::white, box.width() * 0.03));
    painter.setBrush(kBand);
    QPainterPath body;
    body.moveTo(box.left(), box.top() + ellipseHeight / 2);
    body.lineTo(box.left(), box.bottom() - ellipseHeight / 2);
    // This is the lower half of the bottom ellipse: it starts at 180 degrees and sweeps 180
    // through the bottom point to the right side.
    body.arcTo(QRectF(box.left(), box.bottom() - ellipseHeight, box.width(), ellipseHeight), 180,
               180);
    body.lineTo(box.right(), box.top() + ellipseHeight / 2);
    body.closeSubpath();
    painter.drawPath(body);
    for (qreal band : {0.38, 0.66}) {
        const qreal y = box.top() + box.height() * band - ellipseHeight / 2;
        painter.drawArc(QRectF(box.left(), y, box.width(), ellipseHeight), 180 * 16, 180 * 16);
    }
    // Drawn last, the filled top ellipse covers the straight top edge that closeSubpath left.
    painter.drawEllipse(QRectF(box.left(), box.top(), box.width(), ellipseHeight));
}

}  // namespace

BackupAnimation::BackupAnimation(QWidget* parent) : QWidget(parent) {
    frames_.setInterval(40);
    connect(&frames_, &QTimer::timeout, this, [this] {
        // The angle moves 6 degrees every 40 ms, so a full turn takes 60 frames, 2.4 seconds; the
        // modulo keeps the angle within 0..354.
        angle_ = (angle_ + 6) % 360;
        update();
    });
}

void BackupAnimation::start() {
    // Guarded because QTimer::start on a running timer restarts its interval.
    if (!frames_.isActive()) frames_.start();
}

void BackupAnimation::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    const QRectF square((width() - side) / 2, (height() - side) / 2, side, side);
    // For a 200-pixel square the database fills 80 by 100 pixels in the middle.
    drawDatabase(painter, square.adjusted(side * 0.3, side * 0.25, -side * 0.3, -side * 0.25));

    // The arrow turning around the database.
    const QRectF ring = square.adjusted(side * 0.08, side * 0.08, -side * 0.08, -side * 0.08);
    painter.setPen(QPen(kAccent, side * 0.05, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // A negative start angle runs clockwise on screen, so as angle_ grows the 270-degree arc turns
    // clockwise, leaving a 90-degree gap.
    painter.drawArc(ring, -angle_ * 16, 270 * 16);
    painter.save();
    painter.translate(ring.center());
    // Rotated by the same angle, the point (r, 0) is the arc's start; the head's tip points along
    // +y there, clockwise, ahead of the arc.
    painter.rotate(angle_);
    const qreal r = ring.width() / 2;
    QPolygonF head(
        {QPointF(r - side * 0.06, 0), QPointF(r + side * 0.06, 0), QPointF(r, side * 0.08)});
    painter.setBrush(kAccent);
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(head);
    painter.restore();
}

QIcon agentIcon() {
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBand);
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    // At (18, 12), 28 by 40 leaves 18 pixels on each side and 12 above and below, centring it in
    // the 64-pixel icon.
    drawDatabase(painter, QRectF(18, 12, 28, 40));
    // Painting ends before the pixmap is handed to the icon.
    painter.end();
    return QIcon(pixmap);
}

}  // namespace quor::agent::ui

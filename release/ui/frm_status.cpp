/*
 * Builds a frameless white window of fixed size that shows three centred labels inside a 3-pixel
 * black frame and centres itself on the primary screen. mostraMensagem replaces the bottom label's
 * text and repaints it at once; mensagem reads that text back.
 */
#include "ui/frm_status.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

namespace quor::release::ui {

namespace {

constexpr int kWidth = 606;
constexpr int kHeight = 243;
constexpr int kFrame = 3;

// Makes a centred label with a pixel-sized font at a fixed place; the parent owns it, so nothing
// else deletes it.
QLabel* texto(QWidget* parent, const char* name, const QString& text, int pixelSize,
              const QRect& geometry) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(geometry);
    return label;
}

}  // namespace

TfrmStatus::TfrmStatus(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmStatus"));
    setFixedSize(kWidth, kHeight);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);
    setAutoFillBackground(true);

    // The labels' width: 606 - 2 × 3 = 600, from x = 3 to x = 603, inside the frame's width on
    // both sides.
    const int inner = kWidth - 2 * kFrame;
    lbAguarde =
        texto(this, "lbAguarde", QStringLiteral("Aguarde ..."), 35, QRect(kFrame, 20, inner, 50));
    Image1 = texto(this, "Image1", QString(), 12, QRect(kFrame, 80, inner, 90));
    lblStatus =
        texto(this, "lblStatus", QStringLiteral("Mensagem"), 19, QRect(kFrame, 180, inner, 40));

    // With no primary screen the window keeps the position Qt gives it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmStatus::mostraMensagem(const QString& text) {
    lblStatus->setText(text);
    lblStatus->repaint();
}

QString TfrmStatus::mensagem() const {
    return lblStatus->text();
}

void TfrmStatus::paintEvent(QPaintEvent* event) {
    // The base paint runs first, so the frame is drawn over the filled background.
    QWidget::paintEvent(event);
    QPainter painter(this);
    QPen pen(Qt::black);
    pen.setWidth(kFrame);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    // The rectangle is inset because the 3-pixel pen is centred on the outline; without the inset,
    // part of the line would fall outside the widget.
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}

}  // namespace quor::release::ui

#include "ui/dialogs.h"

#include <QEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <memory>

namespace quor::release::ui {

namespace {

QMessageBox::Icon toQtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Information:
            return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// Window managers place a new dialog where they like (often the screen's corner, over a frameless
// window's edge): it opens over the middle of the window that asked for it. Placed again whenever
// its size changes: a message box takes its final size only while it is being shown (a text that
// wraps makes it narrower and taller than its first size).
class CentreOnParent : public QObject {
public:
    CentreOnParent(QWidget& dialog, const QWidget& parent)
        : QObject(&dialog), dialog_(dialog), parent_(*parent.window()) {
        dialog.installEventFilter(this);
        place(dialog_.sizeHint());
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &dialog_ &&
            (event->type() == QEvent::Show || event->type() == QEvent::Resize))
            place(dialog_.size());
        return false;
    }

private:
    void place(const QSize& size) {
        dialog_.move(parent_.frameGeometry().center() - QRect(QPoint(0, 0), size).center());
    }

    QWidget& dialog_;
    const QWidget& parent_;
};

void centreOn(QWidget& dialog, const QWidget* parent) {
    if (parent) new CentreOnParent(dialog, *parent);
}

}  // namespace

QString displayText(const std::string& text) {
    QString shown = QString::fromStdString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

std::optional<QString> QtDialogs::chooseFolder(QWidget* parent, const QString& title,
                                               const QString& startFolder) {
    QFileDialog dialog(parent, title, startFolder);
    dialog.setObjectName(QStringLiteral("FolderBrowser"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // Qt's own browser: a system one could not be placed over the window.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    centreOn(dialog, parent);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

namespace {

QMessageBox* messageBox(QWidget* parent, const MessageBoxRequest& request) {
    auto* box = new QMessageBox(toQtIcon(request.icon), QString::fromStdString(request.caption),
                                displayText(request.text), QMessageBox::Ok, parent);
    box->setObjectName(QStringLiteral("MessageBox"));
    // A task-modal box blocks every window of the program, not only its parent.
    box->setWindowModality(request.taskModal ? Qt::ApplicationModal : Qt::WindowModal);
    centreOn(*box, parent);
    return box;
}

}  // namespace

void QtDialogs::showMessage(QWidget* parent, const MessageBoxRequest& request) {
    std::unique_ptr<QMessageBox> box(messageBox(parent, request));
    box->exec();
}

QWidget* QtDialogs::openMessage(QWidget* parent, const MessageBoxRequest& request) {
    QMessageBox* box = messageBox(parent, request);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return box;
}

}  // namespace quor::release::ui

#include "ui/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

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

}  // namespace

QString displayText(const std::string& text) {
    QString shown = QString::fromStdString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

std::optional<QString> QtDialogs::chooseFolder(QWidget* parent, const QString& title,
                                               const QString& startFolder) {
    const QString folder = QFileDialog::getExistingDirectory(parent, title, startFolder);
    if (folder.isEmpty()) return std::nullopt;
    return folder;
}

void QtDialogs::showMessage(QWidget* parent, const MessageBoxRequest& request) {
    QMessageBox box(toQtIcon(request.icon), QString::fromStdString(request.caption),
                    displayText(request.text), QMessageBox::Ok, parent);
    // A task-modal box blocks every window of the program, not only its parent.
    box.setWindowModality(request.taskModal ? Qt::ApplicationModal : Qt::WindowModal);
    box.exec();
}

}  // namespace quor::release::ui

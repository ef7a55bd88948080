#pragma once
// The modal dialogs the updater window opens: the folder browser and message boxes. Behind one
// interface so that a window can run without anybody at the screen (tests answer at once).
#include <QString>
#include <optional>

#include "plumbing/operator.h"

class QWidget;

namespace quor::release::ui {

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Asks for a folder; nullopt when the operator cancels.
    virtual std::optional<QString> chooseFolder(QWidget* parent, const QString& title,
                                                const QString& startFolder) = 0;
    // Shows the box and returns when the operator has closed it.
    virtual void showMessage(QWidget* parent, const MessageBoxRequest& request) = 0;
    // Shows the box and returns at once with it, so that its owner can close it when what it
    // says no longer holds; it deletes itself when closed. nullptr when no box stays open (the
    // default shows it as showMessage does).
    virtual QWidget* openMessage(QWidget* parent, const MessageBoxRequest& request) {
        showMessage(parent, request);
        return nullptr;
    }
};

// The real dialogs: the system folder browser and QMessageBox.
class QtDialogs : public Dialogs {
public:
    std::optional<QString> chooseFolder(QWidget* parent, const QString& title,
                                        const QString& startFolder) override;
    void showMessage(QWidget* parent, const MessageBoxRequest& request) override;
    QWidget* openMessage(QWidget* parent, const MessageBoxRequest& request) override;
};

// The message texts use "\r" and "\r\n" as line breaks; a Qt label wants "\n".
QString displayText(const std::string& text);

}  // namespace quor::release::ui

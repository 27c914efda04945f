/*
 * Shows a QMessageBox with an icon chosen by kind and Chinese button texts, and maps the button
 * clicked back to Ok or Cancel. Only Confirmation gets a Cancel button, so the other kinds return
 * Ok however the box is closed.
 */
#include "ui/qt/MessageBoxRunner.h"

#include <QMessageBox>
#include <QPushButton>

namespace quillmora::qt {

namespace {

QMessageBox::Icon iconOf(MessageBoxKind kind) {
    switch (kind) {
        case MessageBoxKind::Error:
            return QMessageBox::Critical;
        case MessageBoxKind::Confirmation:
            // A confirmation shows the warning icon, not a question mark.
            return QMessageBox::Warning;
        case MessageBoxKind::Information:
            return QMessageBox::Information;
    }
    // Reached only for a value outside the three kinds the switch names.
    return QMessageBox::NoIcon;
}

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

MessageBoxResult runMessageBox(std::string_view text, MessageBoxKind kind, std::string_view title) {
    QMessageBox box(iconOf(kind), fromUtf8(title), fromUtf8(text));
    box.setWindowModality(Qt::ApplicationModal);
    QPushButton* ok = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    QPushButton* cancel = nullptr;
    if (kind == MessageBoxKind::Confirmation) {
        cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
        box.setEscapeButton(cancel);
    } else {
        box.setEscapeButton(ok);
    }
    box.setDefaultButton(ok);
    box.exec();
    // Traced: a confirmation closed with Esc has cancel as clickedButton and gives Cancel; an
    // information box closed any way has no cancel and gives Ok.
    const bool okPressed = cancel == nullptr || box.clickedButton() == ok;
    return okPressed ? MessageBoxResult::Ok : MessageBoxResult::Cancel;
}

}  // namespace quillmora::qt

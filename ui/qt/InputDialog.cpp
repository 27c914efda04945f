/*
 * Builds the input box as a fixed-size QDialog whose geometry is written in dialog units and
 * converted to pixels, runs it modally and returns the field's text as program bytes. The
 * constructor picks one of two Layout tables by request.layout, adds the sunken prompt panel only
 * in the WithPrompt layout, and makes the field a word field through guardWordField. accept asks
 * events.wordFieldChanging about the text before storing wordFieldText's result in answer_, and
 * runInputDialog returns answer_ only when exec reports Accepted, so Cancel, Esc and the close box
 * give nothing.
 */
#include "ui/qt/InputDialog.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <limits>

#include "ui/qt/Fonts.h"
#include "ui/qt/GbkCodec.h"
#include "ui/qt/WindowFrame.h"
#include "ui/qt/WordFieldGuard.h"

namespace quillmora::qt {

namespace {

// Dialog units of 9-point "宋体" at 96 DPI: its average character is 6 x 12 pixels, and a
// dialog unit is a quarter of the width and an eighth of the height (MulDiv rounding).
constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 12;
// Adding half the divisor before dividing rounds to the nearest pixel, halves going down:
// toPixelsX(252) is (1512 + 2) / 4 = 378 and toPixelsY(92) is (1104 + 4) / 8 = 138.
constexpr int toPixelsX(int units) {
    return (units * kBaseUnitX + 2) / 4;
}
constexpr int toPixelsY(int units) {
    return (units * kBaseUnitY + 4) / 8;
}

// Width and height are converted on their own, not as the difference of two converted edges, so a
// box's size does not depend on where it sits.
QRect placeOf(int x, int y, int width, int height) {
    return {toPixelsX(x), toPixelsY(y), toPixelsX(width), toPixelsY(height)};
}

// The client size is the inside of the window, without frame or caption; every rectangle is
// relative to that inside.
struct Layout {
    QSize client;
    QRect field;
    QRect ok;
    QRect cancel;
};

// The field sits below the 35-unit prompt panel here, while kCompact puts it at the top with the
// buttons right under it.
const Layout kWithPrompt{{toPixelsX(252), toPixelsY(92)},
                         placeOf(7, 45, 238, 12),
                         placeOf(63, 66, 55, 19),
                         placeOf(134, 66, 55, 19)};
const Layout kCompact{{toPixelsX(214), toPixelsY(56)},
                      placeOf(7, 7, 200, 12),
                      placeOf(82, 30, 55, 19),
                      placeOf(151, 30, 55, 19)};

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

class InputDialog final : public QDialog {
  public:
    InputDialog(const InputBoxRequest& request, PlatformEvents& events)
        : QDialog(QApplication::activeWindow(), Qt::Dialog | Qt::CustomizeWindowHint |
                                                    Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                    Qt::WindowCloseButtonHint),
          events_(events) {
        const bool withPrompt = request.layout == InputBoxLayout::WithPrompt;
        const Layout& layout = withPrompt ? kWithPrompt : kCompact;
        setObjectName(QStringLiteral("inputBox"));
        setFont(inputBoxFont());
        setWindowTitle(fromUtf8(request.caption));
        setFixedSize(layout.client);
        if (withPrompt) {
            auto* frame = new QFrame(this);
            frame->setFrameShape(QFrame::Panel);
            frame->setFrameShadow(QFrame::Sunken);
            frame->setGeometry(placeOf(7, 7, 238, 35));
            auto* prompt = new QLabel(fromUtf8(request.prompt), this);
            prompt->setObjectName(QStringLiteral("prompt"));
            prompt->setTextFormat(Qt::PlainText);
            prompt->setWordWrap(true);
            prompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            prompt->setGeometry(placeOf(12, 11, 229, 27));
        }
        // Bytes in the initial text that are not GBK show as U+FFFD in the field.
        field_ = new QLineEdit(decodeGbk(request.initialText), this);
        field_->setObjectName(QStringLiteral("field"));
        // This lifts QLineEdit's default 32767-character limit, so a long initial word is neither
        // cut nor blocked.
        field_->setMaxLength(std::numeric_limits<int>::max());
        field_->setGeometry(layout.field);
        guardWordField(*field_, events_);
        auto* ok = new QPushButton(QStringLiteral("确认输入(&O)"), this);
        ok->setObjectName(QStringLiteral("ok"));
        ok->setGeometry(layout.ok);
        ok->setDefault(true);
        auto* cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
        cancel->setObjectName(QStringLiteral("cancel"));
        cancel->setGeometry(layout.cancel);
        // With Cancel not auto-default, focusing it does not take over the default role, so Enter
        // still presses OK.
        cancel->setAutoDefault(false);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        // The whole initial text is selected, so the first key typed replaces it.
        field_->selectAll();
        field_->setFocus(Qt::OtherFocusReason);
        // The outer size adds a frame border on each side and the caption height to the client
        // size; with no primary screen the window stays where Qt puts it.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            move(centredOrigin(screen->geometry(), layout.client.width() + 2 * kFrameBorder,
                               layout.client.height() + 2 * kFrameBorder + kCaptionHeight));
        }
    }

    // When wordFieldChanging refuses, the dialog stays open and answer_ stays empty.
    void accept() override {
        // Only text put in from outside the field can be refused here; the rule says why.
        if (!events_.wordFieldChanging(utf16Of(field_->text()))) {
            return;
        }
        // answer_ is set only here, just before the base accept, so an accepted dialog always
        // carries it.
        answer_ = wordFieldText(field_->text());
        QDialog::accept();
    }

    [[nodiscard]] const std::optional<Text>& answer() const { return answer_; }

  private:
    PlatformEvents& events_;
    QLineEdit* field_ = nullptr;
    std::optional<Text> answer_;
};

}  // namespace

std::optional<Text> runInputDialog(const InputBoxRequest& request, PlatformEvents& events) {
    InputDialog dialog(request, events);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.answer();
}

}  // namespace quillmora::qt

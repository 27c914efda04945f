#include "ui/qt/WordFieldGuard.h"

#include <QLineEdit>
#include <QValidator>

#include "textio/GbkText.h"

namespace quillmora::qt {

namespace {

// Qt asks the validator before a user's change reaches the field; Invalid keeps the old text.
class WordFieldValidator final : public QValidator {
  public:
    WordFieldValidator(PlatformEvents& events, QObject* parent)
        : QValidator(parent), events_(events) {}

    State validate(QString& input, int& /*position*/) const override {
        return events_.wordFieldChanging(utf16Of(input)) ? Acceptable : Invalid;
    }

  private:
    PlatformEvents& events_;
};

}  // namespace

void guardWordField(QLineEdit& field, PlatformEvents& events) {
    field.setValidator(new WordFieldValidator(events, &field));
}

Text wordFieldText(const QString& text) {
    return gbkFromUtf16(utf16Of(text)).text;
}

}  // namespace quillmora::qt

#pragma once

#include <string_view>

namespace quillmora {

// The three kinds of message box the program shows. Each platform maps them to its own icons
// and buttons; on Windows they are the message-box styles 16, 49 and 64.
enum class MessageBoxKind {
    Error,         // stop icon, OK
    Confirmation,  // exclamation icon, OK and Cancel
    Information,   // information icon, OK
};

enum class MessageBoxResult : int {
    Ok = 0,
    Cancel = 1,  // also closing a Confirmation box by Esc or its close box
};

// A message as a window declares it: fixed texts, UTF-8. An empty title is the shell's default.
struct Message {
    std::string_view text;
    MessageBoxKind kind = MessageBoxKind::Information;
    std::string_view title;
};

// The message box of the shell. Texts and titles are the program's fixed texts, UTF-8.
class MessageBoxService {
  public:
    virtual ~MessageBoxService() = default;
    // An empty title stands for the shell's default title.
    virtual MessageBoxResult showMessageBox(std::string_view text, MessageBoxKind kind,
                                            std::string_view title) = 0;
    MessageBoxResult showMessageBox(std::string_view text, MessageBoxKind kind) {
        return showMessageBox(text, kind, {});
    }
    MessageBoxResult show(const Message& message) {
        return showMessageBox(message.text, message.kind, message.title);
    }
};

}  // namespace quillmora

#pragma once

#include <optional>
#include <string_view>

#include "core/Text.h"

namespace quillmora {

// The input box of the shell: plain text, nothing masked. Prompt and title are fixed texts
// (UTF-8); the initial text and the answer are the user's words (code page 936). No answer
// means Cancel, Esc or the close box.
class InputBoxService {
  public:
    virtual ~InputBoxService() = default;
    virtual std::optional<Text> inputBox(std::string_view prompt, std::string_view title,
                                         const Text& initialText) = 0;
};

}  // namespace quillmora

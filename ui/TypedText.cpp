/*
 * Builds the refusal box text from the refused character's description.
 */
#include "ui/TypedText.h"

#include "ui/SharedTexts.h"

namespace quillmora {

std::string typedTextRefusedText(char32_t character) {
    return notGbkCharacterText(character) + "，没有输入。";
}

}  // namespace quillmora

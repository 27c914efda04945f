#pragma once

namespace quillmora {

// Whether opening a pipe that no program reads yet waits for one to come.
enum class ReaderWait { Wait, DoNotWait };

}  // namespace quillmora

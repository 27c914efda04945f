#pragma once

namespace quillmora {

// The exit status of quillmora-cli.
constexpr int kDone = 0;
constexpr int kFileError = 1;  // a file could not be read or written
constexpr int kBadCommandLine = 2;

}  // namespace quillmora

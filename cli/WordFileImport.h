#pragma once

#include <filesystem>
#include <string>

#include "cli/CliOptions.h"
#include "core/WordList.h"

namespace quillmora {

// One word file of the command line into its list: read, decoded as `options.inputEncoding`
// asks, split at `separator`, with the program's skip rule. What goes wrong is said on standard
// error, naming the file (`role` is "main-word" or "long-tail"); false when the run must stop:
// the file cannot be read, or it holds a word the phrase file cannot hold and
// --skip-unencodable was not given. A Unicode file that breaks off is read up to the fault.
bool importWordFile(const std::filesystem::path& file, const std::string& separator,
                    const char* role, const CliOptions& options, WordList& words);

}  // namespace quillmora

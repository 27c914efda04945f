#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "core/FunctionRef.h"
#include "core/WordList.h"
#include "textio/FileProblem.h"

namespace quillmora {

// The main window's save dialog: the chosen path, or nothing when the user cancelled.
using AskForSavePath = FunctionRef<std::optional<std::filesystem::path>()>;

// Writes a whole file; `writeWholeFile` in the program, a stand-in in tests.
using WholeFileWriter = FunctionRef<FileProblem(const std::filesystem::path&, std::string_view)>;

enum class ExportResult {
    NothingToExport,  // an empty list: no dialog
    Cancelled,        // nothing written
    Written,          // the whole file, complete
    NotWritten,       // the write failed: `problem` says why
};

// What "导出" did, for the window to tell the user.
struct ExportOutcome {
    ExportResult result = ExportResult::NothingToExport;
    FileProblem problem = FileProblem::None;
};

// "导出": builds the phrase file, asks for a path and writes the file there.
ExportOutcome exportCombinedList(const WordList& combined, AskForSavePath askForPath,
                                 WholeFileWriter writer);

}  // namespace quillmora

#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "cli/CliOptions.h"
#include "cli/Complaint.h"
#include "textio/CodePage936.h"
#include "textio/FileProblem.h"
#include "textio/OutputFile.h"

namespace quillmora {

// Where the phrase file goes: the target of -o, or standard output. A file is replaced only
// once complete; a pipe, terminal or device is written as it stands (OutputFile). The run hands
// over its lines in large blocks of whole CR LF lines of GBK, which are written as they come,
// so the phrase file is never built in memory; for UTF-8 output each block is converted on its
// way out.
class PhraseSink {
  public:
    PhraseSink(const std::optional<std::filesystem::path>& file, OutputEncoding encoding)
        : file_(file),
          output_(file ? OutputFile(*file) : OutputFile::standardOutput()),
          encoding_(encoding) {
        note(output_.problem());
    }

    // True once nothing more can go out: the output failed, or its reader went away.
    [[nodiscard]] bool failed() const noexcept { return problem_ != FileProblem::None; }

    // Writes a block of whole lines. Returns false once nothing more can go out.
    bool write(std::string_view lines) {
        if (failed() || lines.empty()) {
            return !failed();
        }
        if (encoding_ == OutputEncoding::Gbk) {
            writeBytes(lines);
        } else {
            writeMark();
            converted_.clear();
            appendUtf8OfCodePage936(lines, converted_);
            writeBytes(converted_);
        }
        return !failed();
    }

    // Makes the output final: for a file, puts it in place of the old one. False when the
    // output could not be written.
    bool finish() {
        writeMark();  // a UTF-8 file with its mark and no phrase is the mark alone
        if (!failed()) {
            note(output_.commit());
        }
        return problem_ == FileProblem::None || problem_ == FileProblem::ReaderGone;
    }

  private:
    void note(FileProblem problem) {
        if (problem == FileProblem::None || failed()) {
            return;
        }
        problem_ = problem;
        // A reader that stops early (`| head`) has what it wanted: the run ends without a
        // word and with status 0, as a filter's does.
        if (problem == FileProblem::ReaderGone) {
            return;
        }
        complain("cannot write " + (file_ ? quoted(*file_) : std::string("to standard output")) +
                 ": " + std::string(describe(problem)));
    }

    void writeMark() {
        if (encoding_ == OutputEncoding::Utf8WithMark && !markWritten_) {
            markWritten_ = true;
            writeBytes("\xEF\xBB\xBF");
        }
    }

    void writeBytes(std::string_view bytes) {
        if (!failed()) {
            note(output_.write(bytes));
        }
    }

    std::optional<std::filesystem::path> file_;
    OutputFile output_;
    OutputEncoding encoding_;
    std::string converted_;
    bool markWritten_ = false;
    FileProblem problem_ = FileProblem::None;
};

}  // namespace quillmora

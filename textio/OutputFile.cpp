/*
 * Collects output in blocks and makes it final only on commit, sending it either straight to a
 * stream or through a temporary file in the target's folder. The constructor opens the target and
 * State::start chooses one of three roads; write sends each block to destination() and counts its
 * bytes; commit runs finish, which flushes the temporary and then puts it in place or copies it
 * into the old file while interrupts are held. The first failure is kept in State::problem,
 * discards the temporary and closes the target, and every later write or commit only returns it.
 */
#include "textio/OutputFile.h"

#include <algorithm>
#include <vector>

#include "textio/FileAttributes.h"
#include "textio/FileSystem.h"
#include "textio/InterruptsHeld.h"
#include "textio/NativeHandle.h"
#include "textio/OutputTarget.h"
#include "textio/TemporaryFile.h"

namespace quillmora {

namespace {

enum class Road {
    Stream,        // written as it stands
    Replace,       // a new file takes the target's place, or its name when there was none
    WriteInPlace,  // the complete content is copied into the old file
};

// The last step of the road in place: only the copy itself can fail, and it is the content
// of a complete, flushed file that is copied.
FileProblem copyInto(const native::Handle& from, const native::Handle& to, std::uint64_t size) {
    if (const FileProblem p = native::reserveSpace(to, size); p != FileProblem::None) {
        return p;
    }
    if (native::rewind(from) != FileProblem::None || native::rewind(to) != FileProblem::None) {
        return FileProblem::WriteFailed;
    }
    constexpr std::uint64_t kBlock = std::uint64_t{1} << 20;
    // The buffer is the content's size, at least 1 byte and at most 1 MiB: 300 bytes get a
    // 300-byte buffer, 5 MiB a 1 MiB one, and an empty file still gets a usable buffer.
    std::vector<char> block(static_cast<std::size_t>(std::clamp<std::uint64_t>(size, 1, kBlock)));
    std::uint64_t copied = 0;
    for (;;) {
        const std::ptrdiff_t got = native::readSome(from, block);
        if (got < 0) {
            return FileProblem::ReadFailed;
        }
        if (got == 0) {
            break;
        }
        const std::string_view piece(block.data(), static_cast<std::size_t>(got));
        if (const FileProblem p = native::writeAll(to, piece); p != FileProblem::None) {
            return p;
        }
        copied += static_cast<std::uint64_t>(got);
    }
    // Reading back a different count than was written means the temporary is not what was sent, so
    // the old file is left without being cut to that length.
    if (copied != size) {
        return FileProblem::WriteFailed;
    }
    if (const FileProblem p = native::truncateHere(to); p != FileProblem::None) {
        return p;
    }
    return native::flushToDisk(to);
}

}  // namespace

struct OutputFile::State {
    native::Target target;
    native::Temporary temporary;
    Road road = Road::Replace;
    std::uint64_t written = 0;
    FileProblem problem = FileProblem::None;
    bool committed = false;

    // Only the first problem is kept and returned, even when a later failure comes through here
    // again.
    FileProblem fail(FileProblem p) {
        if (problem == FileProblem::None) {
            problem = p;
        }
        temporary.discard();
        target.file.close();
        return problem;
    }

    // Chooses the road once the target is open: every refusal that can be known comes here,
    // before the first block.
    void start(FileProblem opened) {
        if (opened != FileProblem::None) {
            fail(opened);
            return;
        }
        if (target.kind == native::TargetKind::Stream) {
            road = Road::Stream;
            return;
        }
        // The temporary is made for the in-place road too, because the content is gathered there
        // first and copied over only once complete.
        if (const FileProblem p = native::createTemporary(target, true, temporary);
            p != FileProblem::None) {
            fail(p);
            return;
        }
        // A missing target has nothing to inherit; a regular one with further hard links, or whose
        // attributes cannot all be given to the new file, is written in place so that it stays the
        // same file.
        if (target.kind == native::TargetKind::RegularFile &&
            (target.severalLinks || !native::giveAttributes(target, temporary))) {
            road = Road::WriteInPlace;
        }
    }

    [[nodiscard]] const native::Handle& destination() const {
        return road == Road::Stream ? target.file : temporary.file;
    }

    FileProblem finish() {
        switch (road) {
            case Road::Stream:
                // For a stream, a close that fails can be the first sign of a delayed write error,
                // so it fails the commit.
                if (!target.file.close()) {
                    return fail(FileProblem::WriteFailed);
                }
                break;
            case Road::Replace: {
                if (const FileProblem p = native::flushToDisk(temporary.file);
                    p != FileProblem::None) {
                    return fail(p);
                }
                // Interrupts are held only after the flush, around the one step that changes the
                // target.
                const native::InterruptsHeld held;
                if (const FileProblem p = native::putInPlace(target, temporary);
                    p != FileProblem::None) {
                    return fail(p);
                }
                break;
            }
            case Road::WriteInPlace: {
                if (const FileProblem p = native::flushToDisk(temporary.file);
                    p != FileProblem::None) {
                    return fail(p);
                }
                const native::InterruptsHeld held;
                // `written` is the byte count that copyInto must read back from the temporary.
                if (const FileProblem p = copyInto(temporary.file, target.file, written);
                    p != FileProblem::None) {
                    return fail(p);
                }
                break;
            }
        }
        committed = true;
        temporary.discard();
        target.file.close();
        return FileProblem::None;
    }
};

OutputFile::OutputFile() : state_(std::make_unique<State>()) {}

OutputFile::OutputFile(const std::filesystem::path& target, ReaderWait wait) : OutputFile() {
    state_->start(native::openTarget(target, wait, state_->target));
}

OutputFile OutputFile::standardOutput() {
    OutputFile output;
    output.state_->start(native::openStandardOutput(output.state_->target));
    return output;
}

OutputFile::OutputFile(OutputFile&&) noexcept = default;
OutputFile& OutputFile::operator=(OutputFile&&) noexcept = default;
OutputFile::~OutputFile() = default;

FileProblem OutputFile::problem() const noexcept {
    return state_->problem;
}

FileProblem OutputFile::write(std::string_view bytes) {
    State& s = *state_;
    // After a problem or a commit nothing more is written, and the kept result is returned again.
    if (s.problem != FileProblem::None || s.committed) {
        return s.problem;
    }
    if (const FileProblem p = native::writeAll(s.destination(), bytes); p != FileProblem::None) {
        return s.fail(p);
    }
    s.written += bytes.size();
    return FileProblem::None;
}

FileProblem OutputFile::commit() {
    State& s = *state_;
    if (s.problem != FileProblem::None || s.committed) {
        return s.problem;
    }
    return s.finish();
}

FileProblem writeWholeFile(const std::filesystem::path& path, std::string_view bytes) {
    // The program's export does not wait: a pipe nobody reads is a failed export, not a hang.
    OutputFile file(path, ReaderWait::DoNotWait);
    // The write's result is not needed here: after a failed write, commit returns that kept
    // problem.
    file.write(bytes);
    return file.commit();
}

}  // namespace quillmora

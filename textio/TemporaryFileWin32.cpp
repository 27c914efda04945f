// The temporary file that takes a target's place on Windows: under a hidden name, pending
// deletion until it is put in place where it is to vanish by itself.

#include <windows.h>

#include <string>

#include "textio/InterruptsHeld.h"
#include "textio/NativeProblem.h"
#include "textio/TemporaryFile.h"

namespace quillmora::native {

namespace {

std::wstring hiddenName(ULONGLONG attempt) {
    const ULONGLONG seed = GetTickCount64() ^ (static_cast<ULONGLONG>(GetCurrentProcessId()) << 32);
    const ULONGLONG mixed = seed + attempt * 0x9E3779B97F4A7C15ULL;
    wchar_t name[40];
    wsprintfW(name, L".quillmora-%08lx%08lx.tmp", static_cast<unsigned long>(mixed >> 32),
              static_cast<unsigned long>(mixed));
    return name;
}

bool setDeletePending(HANDLE file, bool pending) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = pending ? TRUE : FALSE;
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                      sizeof disposition) != 0;
}

}  // namespace

void Temporary::discard() noexcept {
    // A file pending deletion goes with its handle; any other is deleted by name.
    file.close();
    if (!name.empty() && !vanishes) {
        DeleteFileW(name.c_str());
    }
    name.clear();
    vanishes = false;
}

FileProblem createTemporary(const Target& target, bool unnamed, Temporary& temporary) {
    const std::filesystem::path folder = target.path.parent_path();
    for (ULONGLONG attempt = 0; attempt < 100; ++attempt) {
        const std::wstring candidate = (folder / hiddenName(attempt)).native();
        const HANDLE h = CreateFileW(candidate.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0,
                                     nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            temporary.file = Handle(h);
            temporary.name = candidate;
            // Pending deletion until it is put in place: whatever ends the process, the
            // system removes the file with the process's last handle on it.
            temporary.vanishes = unnamed && setDeletePending(h, true);
            return FileProblem::None;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            return problemOf(error, FileProblem::WriteFailed);
        }
    }
    return FileProblem::WriteFailed;
}

FileProblem putInPlace(Target& target, Temporary& temporary) {
    if (temporary.vanishes) {
        if (!setDeletePending(temporary.file.get(), false)) {
            return problemOf(GetLastError(), FileProblem::WriteFailed);
        }
        temporary.vanishes = false;
    }
    if (!temporary.file.close()) {
        return FileProblem::WriteFailed;
    }
    target.file.close();
    const std::wstring& full = target.path.native();
    const std::wstring& replacement = temporary.name.native();
    if (target.kind == TargetKind::RegularFile) {
        // Keeps the target's attributes and security settings, unlike a plain move.
        if (!ReplaceFileW(full.c_str(), replacement.c_str(), nullptr,
                          REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
            return problemOf(GetLastError(), FileProblem::WriteFailed);
        }
    } else if (!MoveFileExW(replacement.c_str(), full.c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return problemOf(GetLastError(), FileProblem::WriteFailed);
    }
    temporary.name.clear();
    return FileProblem::None;
}

// Ctrl+C and Ctrl+Break are ignored meanwhile.
InterruptsHeld::InterruptsHeld() {
    held_ = SetConsoleCtrlHandler(nullptr, TRUE) ? 1U : 0U;
}

InterruptsHeld::~InterruptsHeld() {
    if (held_ != 0) {
        SetConsoleCtrlHandler(nullptr, FALSE);
    }
}

}  // namespace quillmora::native

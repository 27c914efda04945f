/*
 * Turns an errno value from the file calls into the FileProblem the user is told about, grouping
 * related codes (ENOSPC, EFBIG and EDQUOT all mean a full disk); a code not listed gives the
 * caller's `otherwise`, so one errno can mean WriteFailed after one call and ReadFailed after
 * another.
 */
#include "textio/NativeProblem.h"

#include <cerrno>

namespace quillmora::native {

FileProblem problemOf(int error, FileProblem otherwise) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return FileProblem::NotFound;
        case EACCES:
        case EPERM:
        case EROFS:
            return FileProblem::AccessDenied;
        case EISDIR:
            return FileProblem::IsDirectory;
        case ENAMETOOLONG:
        case EILSEQ:
        case EINVAL:
        case ELOOP:
            return FileProblem::InvalidName;
        case ENOMEM:
            return FileProblem::OutOfMemory;
        case ENOSPC:
        case EFBIG:
        case EDQUOT:
            return FileProblem::DiskFull;
        case ETXTBSY:
        case EWOULDBLOCK:
            return FileProblem::InUse;
        case EPIPE:
        case ECONNRESET:
            return FileProblem::ReaderGone;
        default:
            return otherwise;
    }
}

}  // namespace quillmora::native

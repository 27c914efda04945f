// What a replaced file keeps besides its content, on POSIX systems.

#include <sys/stat.h>
#include <unistd.h>
#if __has_include(<sys/xattr.h>)
#include <sys/xattr.h>
#endif

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "textio/FileAttributes.h"

namespace quillmora::native {

namespace {

#if __has_include(<sys/xattr.h>)
constexpr const char* kAccessControlList = "system.posix_acl_access";

// The user attributes and the access control list, as the file system stores them.
bool copyAttributes(int from, int to) {
    std::string names;
    for (;;) {
        const ssize_t size = ::flistxattr(from, nullptr, 0);
        if (size < 0) {
            return errno == ENOTSUP;  // a file system without attributes: nothing to give
        }
        names.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::flistxattr(from, names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<std::size_t>(got));
            break;
        }
        if (errno != ERANGE) {
            return false;
        }
    }
    bool hasList = false;
    std::string value;
    for (std::size_t at = 0; at < names.size(); at += std::strlen(names.c_str() + at) + 1) {
        const char* name = names.c_str() + at;
        const std::string_view view(name);
        const bool isList = view == kAccessControlList;
        if (!isList && !view.starts_with("user.")) {
            continue;  // the system's and the security module's own are set by the system
        }
        hasList = hasList || isList;
        const ssize_t size = ::fgetxattr(from, name, nullptr, 0);
        if (size < 0) {
            return false;
        }
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::fgetxattr(from, name, value.data(), value.size());
        if (got < 0 || ::fsetxattr(to, name, value.data(), static_cast<std::size_t>(got), 0) != 0) {
            return false;
        }
    }
    // A default list of the folder gave the new file one that the old file did not have.
    return hasList || ::fremovexattr(to, kAccessControlList) == 0 || errno == ENODATA ||
           errno == ENOTSUP;
}
#else
bool copyAttributes(int /*from*/, int /*to*/) {
    return true;
}
#endif

}  // namespace

bool giveAttributes(const Target& target, const Temporary& temporary) {
    struct stat old {};
    if (::fstat(target.file.get(), &old) != 0) {
        return false;
    }
    const int fd = temporary.file.get();
    // Only root may give a file away, and an owner only to a group of their own.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        return false;
    }
    if (!copyAttributes(target.file.get(), fd)) {
        return false;
    }
    // After the owner, whose change clears the set-ID bits. The system drops set-group-ID
    // where the group is not one of the user's.
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

}  // namespace quillmora::native

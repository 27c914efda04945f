#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

#include "ui/NativePlatform.h"
#include "ui/qt/QtPlatform.h"

namespace quillmora {

namespace {

bool isFolder(const std::filesystem::path& path) {
    std::error_code error;
    return path.is_absolute() && std::filesystem::is_directory(path, error);
}

// The home folder of the user the program runs as, from the password database.
std::filesystem::path accountHome() {
    const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr) {
        return {};
    }
    return found->pw_dir;
}

}  // namespace

std::unique_ptr<Platform> makeNativePlatform(int& argc, char** argv) {
    return std::make_unique<qt::QtPlatform>(argc, argv);
}

std::filesystem::path startFolder() {
    // HOME first, as every desktop program takes it; the account's own folder when HOME is
    // unset or names no folder.
    if (const char* home = std::getenv("HOME"); home != nullptr && isFolder(home)) {
        return home;
    }
    if (std::filesystem::path home = accountHome(); isFolder(home)) {
        return home;
    }
    return {};
}

}  // namespace quillmora

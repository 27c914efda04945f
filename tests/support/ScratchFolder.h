#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace quillmora::testing {

// A fresh folder of its own under the system's temporary folder, for the files of one test;
// removed at the end with everything in it, read-only entries included. Names are given in
// UTF-8 on Windows and as bytes elsewhere.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::random_device entropy;
        const auto base = std::filesystem::temp_directory_path();
        do {
            path_ = base / ("quillmora-" + std::to_string(entropy()) + std::to_string(entropy()));
        } while (!std::filesystem::create_directory(path_));
        // Open to every user, so that a child that dropped its rights still reaches the files.
        std::filesystem::permissions(path_, std::filesystem::perms::all);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        std::error_code ignored;
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
            if (!it->is_symlink(ignored)) {
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ignored);
            }
        }
        std::filesystem::remove_all(path_, ignored);
    }

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    [[nodiscard]] std::filesystem::path operator/(std::string_view name) const {
#ifdef _WIN32
        return path_ / std::filesystem::path(std::u8string(name.begin(), name.end()));
#else
        return path_ / name;
#endif
    }

    std::filesystem::path write(std::string_view name, std::string_view bytes) const {
        auto file = *this / name;
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

    // The names of everything in the folder, sorted, so a test sees that nothing was left.
    [[nodiscard]] std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            const std::u8string name = entry.path().filename().u8string();
            names.emplace_back(name.begin(), name.end());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    std::filesystem::path path_;
};

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file of `size` bytes that takes no room on disk: a hole with one byte at its start.
inline void makeSparseFile(const std::filesystem::path& file, std::uintmax_t size) {
    std::ofstream(file, std::ios::binary).put('x');
    std::filesystem::resize_file(file, size);
}

}  // namespace quillmora::testing

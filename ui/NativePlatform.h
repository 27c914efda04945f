#pragma once

#include <filesystem>
#include <memory>

#include "ui/Platform.h"

namespace quillmora {

// The platform of this build: Win32 on Windows, Qt on Linux. Each front end defines these.
std::unique_ptr<Platform> makeNativePlatform(int& argc, char** argv);

// The folder the program makes its current folder at start: where a relative path typed into
// a path box is found, and where the file dialogs open while they have no folder of their own.
// On Windows the folder that holds the executable, where the user put the program; on Linux
// the user's home folder, since the program is installed in a system folder (/usr/bin) where
// the user keeps no words and may not write. Empty: keep the folder the program started in.
std::filesystem::path startFolder();

}  // namespace quillmora

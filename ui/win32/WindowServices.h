#pragma once

#include <windows.h>

#include <functional>

#include "ui/Platform.h"

namespace quillmora::win32 {

// What a window and its controls take from the platform that made them: the module their
// classes and pictures come from, and the shell of the moment (none before it is set).
struct WindowServices {
    HINSTANCE instance = nullptr;
    std::function<PlatformEvents*()> events;
};

}  // namespace quillmora::win32

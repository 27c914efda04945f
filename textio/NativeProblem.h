#pragma once

#include "textio/FileProblem.h"

namespace quillmora::native {

#ifdef _WIN32
using ErrorCode = unsigned long;  // a DWORD, as GetLastError gives it
#else
using ErrorCode = int;  // an errno value
#endif

// What an error of the system's file calls means for the user; `otherwise` for one that says
// nothing more than that the call failed.
FileProblem problemOf(ErrorCode error, FileProblem otherwise);

}  // namespace quillmora::native

#include "textio/FileAttributes.h"

namespace quillmora::native {

// ReplaceFileW carries the old file's attributes, owner and access control list over.
bool giveAttributes(const Target& /*target*/, const Temporary& /*temporary*/) {
    return true;
}

}  // namespace quillmora::native

#pragma once

#include "textio/OutputTarget.h"
#include "textio/TemporaryFile.h"

namespace quillmora::native {

// Gives the new file what the old one has besides its content (owner and group, access control
// list, user attributes, mode). False when some of it cannot be given.
bool giveAttributes(const Target& target, const Temporary& temporary);

}  // namespace quillmora::native

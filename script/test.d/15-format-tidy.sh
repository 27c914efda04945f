# The shape of the code: every C++ file laid out as clang-format lays it out, and no finding
# of clang-tidy (script/tidy). QUILLMORA_TIDY_BASE=<commit> checks only what changed since.
set -euo pipefail
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run --Werror
script/tidy ${QUILLMORA_TIDY_BASE:-}

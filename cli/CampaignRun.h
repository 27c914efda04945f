#pragma once

#include "cli/CliOptions.h"
#include "core/RandomIndexSource.h"

namespace quillmora {

// The random source of a run: seeded with --seed when given, else from the clock.
RandomIndexSource randomSourceOf(const CliOptions& options);

// A run with a campaign's options (more lists, a joiner, match types, limits, exclusions, the
// rejects file, the summary, the forecast); gives the exit status. The phrases go out as they
// are made, as in the program's run.
int runCampaign(const CliOptions& options);

}  // namespace quillmora

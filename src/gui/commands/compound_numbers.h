// "Key the selected structure" of the Numbering panel: gives a structure a
// "[[cpd n]]" caption whose number comes from the field renumbering, and opens
// the caption in the in-place editor. Number Compounds and "Remove numbers" need
// no window (workspace/commands/compound_number_commands.h).
#pragma once

#include "workspace/commands/compound_number_commands.h"

void cmd_key_structure(AppState& app);

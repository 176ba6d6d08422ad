#include "workspace/state/records.h"
#include "workspace/commands/command.h"

#include "workspace/state/records.h"

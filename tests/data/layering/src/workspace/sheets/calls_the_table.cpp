#include "workspace/table.h"

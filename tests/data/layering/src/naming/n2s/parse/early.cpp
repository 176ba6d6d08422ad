#include "naming/n2s/base/name.h"
#include "naming/n2s/assembly/late.h"

#include "naming/n2s/base/name.h"
#include "naming/n2s/build/late.h"

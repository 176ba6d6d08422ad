#include "naming/n2s/base/patterns.h"

#include "naming/oc/base/oc.h"

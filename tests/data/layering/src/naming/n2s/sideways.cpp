#include "naming/oc/oc.h"

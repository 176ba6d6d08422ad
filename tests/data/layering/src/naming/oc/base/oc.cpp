#include "oc.h"

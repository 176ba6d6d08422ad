#include "core/graph.h"
#include "chem/rings.h"

#include "naming/n2s/name.h"

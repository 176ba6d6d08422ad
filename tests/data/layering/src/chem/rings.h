#pragma once
#include "core/graph.h"

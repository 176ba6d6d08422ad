// A window on top of every gui subfolder.
#pragma once

#include "gui/tools/tool.h"

#include "gui/canvas/canvas.h"
#include "gui/tools/tool.h"

#include "gui/tools/tool.h"
#include "gui/canvas/canvas.h"

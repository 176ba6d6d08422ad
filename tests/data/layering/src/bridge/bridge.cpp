#include "gui/canvas/canvas.h"
#include "edit/edit.h"

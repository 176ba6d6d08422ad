#include <imgui.h>

#include "gui/canvas/canvas.h"
#include "platform/ui/window.h"

#include "canvas.h"

#include <imgui.h>

#include "app/dialogs.h"
#include "platform/ui/window.h"

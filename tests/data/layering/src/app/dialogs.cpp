#include "app/dialogs.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "chem/rings.h"

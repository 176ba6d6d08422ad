#include "core/graph.h"

#  include <imgui.h>

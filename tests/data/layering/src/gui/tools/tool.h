// A tool, above the canvas.
#pragma once

#include "gui/canvas/canvas.h"

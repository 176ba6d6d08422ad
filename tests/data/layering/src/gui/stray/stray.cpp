// In no floor of the order.
#include "gui/canvas/canvas.h"

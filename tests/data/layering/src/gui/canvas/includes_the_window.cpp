#include "gui/window.h"

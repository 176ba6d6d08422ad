#include "platform/ui/window.h"

#include "rings.h"

#include "platform/ui/decode.h"

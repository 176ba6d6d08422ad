#include "platform/ui/decode.h"

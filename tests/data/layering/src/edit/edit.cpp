#include "edit/edit.h"

#include "app/dialogs.h"
#include "platform/ui/decode.h"

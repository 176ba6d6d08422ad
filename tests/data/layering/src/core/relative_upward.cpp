#include "../app/dialogs.h"

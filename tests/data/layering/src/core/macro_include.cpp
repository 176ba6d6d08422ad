// The header behind a macro would be whatever the build defines it as.
#define QV_CONFIG_HEADER "app/dialogs.h"
#include QV_CONFIG_HEADER

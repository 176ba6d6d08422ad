#include "edit/edit.h"

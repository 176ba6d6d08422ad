#pragma once
#include "edit/edit.h"

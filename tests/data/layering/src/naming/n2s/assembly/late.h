#pragma once
#include "naming/n2s/base/name.h"

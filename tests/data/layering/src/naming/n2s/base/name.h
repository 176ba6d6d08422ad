#pragma once
#include "chem/rings.h"

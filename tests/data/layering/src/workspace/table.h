#pragma once
#include "workspace/commands/command.h"

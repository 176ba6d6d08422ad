/*
 * Declares a command that receives the workspace's records by non-const reference.
 */
#pragma once
#include "workspace/state/records.h"
void run_command(Records&);

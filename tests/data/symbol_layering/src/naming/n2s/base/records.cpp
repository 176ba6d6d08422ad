/*
 * Defines the single Record member that base implements itself, returning 2.
 */
#include "naming/n2s/base/records.h"

int Record::early_member() const { return inline_helper(1); }

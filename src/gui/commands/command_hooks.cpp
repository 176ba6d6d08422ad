/*
 * Keeps one shared set of hooks, built on first use.
 */
#include "gui/commands/command_hooks.h"

CommandHooks& command_hooks() {
  static CommandHooks hooks;
  return hooks;
}

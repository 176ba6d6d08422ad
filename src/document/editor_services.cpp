/*
 * Keeps one shared EditorServices table, built on the first call.
 */
#include "document/editor_services.h"

namespace quorvane {

EditorServices& editor_services() {
  static EditorServices services;
  return services;
}

}  // namespace quorvane

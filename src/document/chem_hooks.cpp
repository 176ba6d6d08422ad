#include "document/chem_hooks.h"

namespace quorvane {

DocumentChemistry& document_chemistry() {
  static DocumentChemistry hooks;
  return hooks;
}

}  // namespace quorvane

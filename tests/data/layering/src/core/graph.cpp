#include "graph.h"

#include <coordgen/sketcherMinimizer.h>

#include "core/graph.h"
// #include "chem/rings.h"
/* #include <unistd.h>
   #include <imgui.h> */
#if 0
#include "app/dialogs.h"
#endif

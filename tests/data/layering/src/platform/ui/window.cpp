#include "platform/ui/window.h"

#include <GL/gl.h>
#include <SDL.h>
#include <backends/imgui_impl_sdl.h>

#include "platform/files.h"

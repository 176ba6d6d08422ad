// The floor under the editor's start-up on this machine: a bare program that starts
// SDL2's video, opens a window of the editor's size with an OpenGL 3.0 context as
// the editor does, clears it and presents one frame, printing the same trace lines
// as the editor's QUORVANE_STARTUP_TRACE (run by bench/startup_process_bench.py).
#include <GL/gl.h>
#include <SDL.h>

#include <chrono>
#include <cstdio>

namespace {

void trace(const char* step) {
  const double now =
      std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  std::fprintf(stderr, "[startup] %s %.6f\n", step, now);
  std::fflush(stderr);
}

}  // namespace

int main() {
  trace("main");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) return 1;
  trace("video");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window = SDL_CreateWindow("floor", 100, 100, 1280, 800,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return 1;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) return 1;
  SDL_GL_MakeCurrent(window, context);
  SDL_GL_SetSwapInterval(1);
  trace("window");
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
  glClearColor(0.94f, 0.94f, 0.94f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  trace("first_frame");
  return 0;
}

#include <sys/stat.h>
#include <SDL2/SDL.h>

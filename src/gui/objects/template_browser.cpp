#include "gui/objects/template_browser.h"

void poll_template_loader(AppState&) {}
void draw_template_browser(AppState&) {}

// The canvas calls a tool, a higher floor of gui, and the chemistry below gui.
int tool_frame(int tool);
int perceive_rings(int atoms);

int paint_canvas(int tool) { return tool_frame(tool) + perceive_rings(6); }

// The program's own files sit above every library.
int tool_frame(int tool);

int main() { return tool_frame(0); }

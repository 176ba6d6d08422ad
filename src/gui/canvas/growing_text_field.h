// Text fields over a std::string that grows with what is typed or pasted. A SMILES
// of a large structure runs to thousands of characters; a fixed buffer cut it short
// without a word, and the reader then saw a broken string.
#pragma once

#include <imgui.h>

#include <string>

// ImGui::InputTextWithHint over `text` (no hint when null); `also` sees every
// callback event the flags ask for besides the resize.
bool input_text_growing(const char* label, const char* hint, std::string& text, ImGuiInputTextFlags flags = 0,
                        ImGuiInputTextCallback also = nullptr);

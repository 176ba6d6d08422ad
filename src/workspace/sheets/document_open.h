// Opening a native document (.qvd) or the drawing of a .docx package into the editor, with a message that says why a
// file does not open: missing, a folder, not readable, or not a document at all.
#pragma once

#include <string>

struct AppState;

// "" when the file looks like a native document; else why it is not one ("no such
// file", "a folder, not a file", "not readable", "not a Quorvane document"). When
// text is given it receives the file's bytes.
std::string native_document_problem(const std::string& path, std::string* text = nullptr);
// Reads the document and installs it ("opened: " + path for 3 s, the path becomes
// the document's path); on failure "ERROR: could not read " + path + " (" + why +
// ")" for 4 s and the open document is untouched. A file that ends early shows
// what could be read with an "ERROR: " + path + " ends early" message and gets no
// document path, so that Save does not write the shortened document over it.
bool open_native_document(AppState& app, const std::string& path);
// Opens the drawings embedded in a .docx package as the document (the package is
// kept for writing back). Their structures without coordinates are laid out off
// the frame: the document is replaced once they are all placed.
bool cmd_open_docx_drawing(AppState& app, const std::string& path);

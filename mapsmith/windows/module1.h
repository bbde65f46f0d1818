#pragma once
// The editor's start procedure and the editor of the running program.
namespace mapsmith {
class Editor;
}

namespace Module1 {

// Shows the splash and nothing else: no file is read until it is clicked.
void Main();

// The editor of this run (created by Main).
mapsmith::Editor& editor();

// Destroys the editor and its windows (tests).
void unload();

} // namespace Module1

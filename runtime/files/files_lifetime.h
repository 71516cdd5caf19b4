// Start and end of the files subsystem. Nothing of it acts from a static
// destructor: the end of a run (a normal end, a signal, a lost display, a
// hand-over to another program) calls StopFiles at a moment it chooses.
#pragma once

namespace ravelin::files {

// Lets packed files be unpacked to disk again after a StopFiles (they are
// allowed from the start of the process; the private folder is made on first need).
void StartFiles();
// Closes every file channel, writes back a changed settings table and line
// table (the tables are then empty and nameless), and removes the private
// folder of unpacked files with everything in it.
// Safe to call again; touches neither the window nor the GL context.
void StopFiles();

}  // namespace ravelin::files

#pragma once

namespace ravelin::program {

// The work every waiting loop does on each pass, in one place: the subsystems
// that need regular attention (music restart check, network and video pumps),
// the window's events (with the program's message callback) and end requests
// from outside. May end the program.
void ServiceStep();

}  // namespace ravelin::program

#pragma once
// How long the process has been running, for start-up figures that include what happens before
// main (loading the libraries, static set-up).

namespace gw::app {

// Milliseconds since the kernel started this process; where the system does not say, since the
// first call of this function or of NoteProcessStart.
double MillisecondsSinceProcessStart();
// Takes the fallback's zero; call it first thing in main.
void NoteProcessStart();

} // namespace gw::app

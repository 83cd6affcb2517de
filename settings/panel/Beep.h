#ifndef SETTINGS_PANEL_BEEP_H
#define SETTINGS_PANEL_BEEP_H

#include <functional>

// The system beep the controls sound on a refused key or a corrected value.
void system_beep();

// Replaces what system_beep does (tests count the beeps); an empty function
// restores the toolkit's bell.
void set_beep_function(std::function<void()> beep);

#endif

#ifndef SETTINGS_PANEL_MODALCOUNTER_H
#define SETTINGS_PANEL_MODALCOUNTER_H

// Counts, for as long as it lives, one modal dialog or message box being
// shown; the count is the process's, one for both programs and the panel
// library. GUI thread only.
class ModalCounter
{
public:
   ModalCounter();
   ~ModalCounter();
   ModalCounter(ModalCounter const &) = delete;
   ModalCounter &operator=(ModalCounter const &) = delete;

   // Ends the count early; a second call does nothing.
   void release();

   static bool is_any_open();

private:
   bool released;
};

#endif

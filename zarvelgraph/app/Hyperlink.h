#ifndef ZARVELGRAPH_APP_HYPERLINK_H
#define ZARVELGRAPH_APP_HYPERLINK_H

#include "zarvelgraph/app/TransparentLabel.h"

// A label that opens its address in the default browser when the left button
// is released over it; blue, and red while the pointer is over it.
class Hyperlink: public TransparentLabel
{
public:
   Hyperlink(wxString const &url_, wxString const &label_, wxWindow *parent, wxWindowID id = wxID_ANY,
      wxPoint const &pos = wxDefaultPosition, wxSize const &size = wxDefaultSize, long style = 0,
      wxString const &name = "Hyperlink");

   wxString const &get_url() const
   { return url; }

protected:
   // The present foreground colour: blue, or red under the pointer.
   wxColour label_colour() const override;
   // Asks the system for a new browser window on the address.
   virtual void open_url();

private:
   void on_left_up(wxMouseEvent &event);
   void on_enter(wxMouseEvent &event);
   void on_leave(wxMouseEvent &event);
   void on_paint(wxPaintEvent &event);
   void on_erase_background(wxEraseEvent &event);

   wxString url;

   wxDECLARE_EVENT_TABLE();
};

#endif

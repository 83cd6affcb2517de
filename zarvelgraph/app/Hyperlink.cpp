/*
 * A label that opens its URL in a browser window when clicked, and is blue, or red while the
 * pointer is over it. The enter and leave handlers only set the foreground colour and ask for a
 * repaint.
 */
#include "zarvelgraph/app/Hyperlink.h"

#include <wx/dcclient.h>
#include <wx/utils.h>

wxBEGIN_EVENT_TABLE(Hyperlink, TransparentLabel)
   EVT_LEFT_UP(Hyperlink::on_left_up)
   EVT_ENTER_WINDOW(Hyperlink::on_enter)
   EVT_LEAVE_WINDOW(Hyperlink::on_leave)
   EVT_PAINT(Hyperlink::on_paint)
   EVT_ERASE_BACKGROUND(Hyperlink::on_erase_background)
wxEND_EVENT_TABLE()

Hyperlink::Hyperlink(wxString const &url_, wxString const &label_, wxWindow *parent, wxWindowID id,
   wxPoint const &pos, wxSize const &size, long style, wxString const &name):
   TransparentLabel(label_, parent, id, pos, size, style, name),
   url(url_)
{
   SetCursor(wxCursor(wxCURSOR_HAND));
   SetForegroundColour(*wxBLUE);
}

wxColour Hyperlink::label_colour() const
{ return GetForegroundColour(); }

void Hyperlink::open_url()
{ wxLaunchDefaultBrowser(url, wxBROWSER_NEW_WINDOW); }

void Hyperlink::on_left_up(wxMouseEvent &)
{ open_url(); }

void Hyperlink::on_enter(wxMouseEvent &)
{
   SetForegroundColour(*wxRED);
   Refresh();
}

void Hyperlink::on_leave(wxMouseEvent &)
{
   SetForegroundColour(*wxBLUE);
   Refresh();
}

// wxWidgets requires a paint handler to create a wxPaintDC, even if it draws nothing.
void Hyperlink::on_paint(wxPaintEvent &)
{
   wxPaintDC dc(this);
   render(dc);
}

void Hyperlink::on_erase_background(wxEraseEvent &)
{ }

/*
 * Draws the connection state as a coloured box with text in the last field of a status bar.
 * set_status() stores the state and the text, sizes the fields to fit and asks for a repaint;
 * DrawField() later paints from those stored values. The field's own text is left empty, so that
 * the base class has nothing to draw there. A left double click on the bar is passed to the
 * client.
 */
#include "zarvelgraph/app/MyStatusBar.h"

#include "settings/panel/logic/WidgetryStrings.h"

#include "core/LocalStringLoader.h"
#include "core/wx/OwxStringStream.h"

#include <wx/dcclient.h>

#include <vector>

namespace
{
   // the rows are the panel library's
   WidgetryContext const strings(WidgetryStrings::status_bar);

   std::uint32_t label_id(std::int32_t state)
   {
      switch(state)
      {
      case MyStatusBar::state_connecting:
         return 1;
      case MyStatusBar::state_connected:
         return 3;
      case MyStatusBar::state_disconnected:
         return 4;
      default:
         return 2;
      }
   }
}

wxBEGIN_EVENT_TABLE(MyStatusBar, wxStatusBarGeneric)
   EVT_SIZE(MyStatusBar::on_size)
   EVT_MOUSE_EVENTS(MyStatusBar::on_mouse)
wxEND_EVENT_TABLE()

MyStatusBar::MyStatusBar(wxWindow *parent, wxWindowID id, MyStatusBarClient *client_):
   wxStatusBarGeneric(parent, id, 0, "statusBar"),
   client(client_),
   state(state_connecting)
{
   // The status field must not be field 0, because set_status() gives that one the flexible width
   // -1.
   if(GetFieldsCount() < 2)
      SetFieldsCount(2);
   set_status(state_connecting, Qel::StrAsc());
}

wxColour MyStatusBar::box_colour(std::int32_t state)
{
   switch(state)
   {
   case state_connecting:
      return wxColour(0, 255, 255);
   case state_connected:
      return wxColour(0, 255, 0);
   default:
      return wxColour(255, 0, 0);
   }
}

wxColour MyStatusBar::text_colour(std::int32_t state)
{
   return state == state_disconnected ? wxColour(255, 255, 255) : wxColour(0, 0, 0);
}

void MyStatusBar::set_status(std::int32_t state_, Qel::StrAsc const &text_)
{
   state = state_;
   text = make_wxString(strings.get_string(label_id(state))) + " " + make_wxString(text_);
   int const count = GetFieldsCount();
   // The text goes into the field only so that the loop below can measure it; it is cleared again
   // once the widths are set.
   SetStatusText(text, count - 1);
   std::vector<int> widths(static_cast<std::size_t>(count));
   wxClientDC dc(this);
   dc.SetFont(GetFont());
   widths[0] = -1;
   for(int i = 1; i < count; ++i)
   {
      int width = 0;
      int height = 0;
      dc.GetTextExtent(GetStatusText(i), &width, &height);
      widths[static_cast<std::size_t>(i)] = width;
   }
   // Leaves room for the box edge and the text's indent of 5: a text 80 pixels wide gives a field
   // of 100 and a box of 98.
   widths[static_cast<std::size_t>(count - 1)] += 20;
   SetStatusWidths(count, widths.data());
   SetStatusText(wxString(), count - 1);
   Refresh();
}

void MyStatusBar::DrawField(wxDC &dc, int i, int text_height)
{
   wxStatusBarGeneric::DrawField(dc, i, text_height);
   if(i != GetFieldsCount() - 1)
      return;
   wxRect field;
   if(!GetFieldRect(i, field))
      return;
   wxColour const box = box_colour(state);
   dc.SetPen(wxPen(box, 1, wxPENSTYLE_SOLID));
   dc.SetBrush(wxBrush(box, wxBRUSHSTYLE_SOLID));
   dc.DrawRectangle(field.x + 1, field.y + 1, field.width - 2, field.height - 2);
   dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
   dc.SetTextForeground(text_colour(state));
   if(GetParent() != nullptr)
      dc.SetFont(GetParent()->GetFont());
   dc.DrawText(text, field.x + 5, field.y);
}

void MyStatusBar::on_size(wxSizeEvent &event)
{
   Refresh();
   event.Skip();
}

void MyStatusBar::on_mouse(wxMouseEvent &event)
{
   // The bar holds a plain pointer, so whether the client still exists is asked at each double
   // click, just before the call.
   if(client != nullptr && event.LeftDClick() && Qel::InstanceValidator::is_valid_instance<MyStatusBarClient>(client))
      client->on_status_double_click();
   event.Skip();
}

/*
 * Takes Tab away from cell navigation and uses it to leave the grid. The key handlers note which
 * modifiers are held, and a Tab without Alt or Control asks find_sibling() for the next window to
 * focus. Other keys are skipped on, so the toolkit still handles them.
 */
#include "settings/panel/MyGrid.h"

#include "settings/panel/FocusForwarding.h"

#include <algorithm>
#include <vector>

MyGrid::MyGrid(wxWindow *parent, wxWindowID id, wxPoint const &pos, wxSize const &size, long style,
   wxString const &name):
   wxGrid(parent, id, pos, size, style, name)
{
   // The cells' window is the one that takes the focus.
   forward_focus_changes(GetGridWindow(), this);
   Bind(wxEVT_KEY_DOWN, &MyGrid::on_key_down, this);
   Bind(wxEVT_KEY_UP, &MyGrid::on_key_up, this);
}

void MyGrid::on_key_down(wxKeyEvent &event)
{
   switch(event.GetKeyCode())
   {
   case WXK_SHIFT:
      shift_down = true;
      break;
   case WXK_ALT:
      alt_down = true;
      break;
   case WXK_CONTROL:
      control_down = true;
      break;
   case WXK_TAB:
      if(!alt_down && !control_down && !event.AltDown() && !event.ControlDown())
      {
         if(wxWindow *const sibling = find_sibling(shift_down || event.ShiftDown()))
            sibling->SetFocus();
         // Returning without Skip() keeps the toolkit from also moving the cell cursor, even when
         // no sibling was found.
         return;
      }
      break;
   default:
      break;
   }
   event.Skip();
}

void MyGrid::on_key_up(wxKeyEvent &event)
{
   switch(event.GetKeyCode())
   {
   case WXK_SHIFT:
      shift_down = false;
      break;
   case WXK_ALT:
      alt_down = false;
      break;
   case WXK_CONTROL:
      control_down = false;
      break;
   default:
      break;
   }
   event.Skip();
}

wxWindow *MyGrid::find_sibling(bool backwards) const
{
   wxWindow *const parent = GetParent();
   if(parent == nullptr)
      return nullptr;
   std::vector<wxWindow *> siblings(parent->GetChildren().begin(), parent->GetChildren().end());
   auto const self = std::find(siblings.begin(), siblings.end(), this);
   if(self == siblings.end())
      return nullptr;
   std::size_t const count = siblings.size();
   std::size_t const at = static_cast<std::size_t>(self - siblings.begin());
   // Stopping before count means the grid itself is never returned.
   for(std::size_t step = 1; step < count; ++step)
   {
      // Adding count first keeps the unsigned subtraction from wrapping below zero: with 4
      // siblings and the grid at 0, one step back gives (0 + 4 - 1) % 4 = 3.
      std::size_t const index = backwards ? (at + count - step) % count : (at + step) % count;
      wxWindow *const sibling = siblings[index];
      if(sibling->IsShown() && sibling->CanAcceptFocus())
         return sibling;
   }
   return nullptr;
}

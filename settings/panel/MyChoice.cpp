#include "settings/panel/MyChoice.h"

#include "settings/panel/FocusForwarding.h"

#include <algorithm>

MyChoice::MyChoice(wxWindow *parent, wxWindowID id, wxPoint const &pos, wxSize const &size,
   wxArrayString const &choices, long style, wxValidator const &validator, wxString const &name):
   wxChoice(parent, id, pos, size, choices, style, validator, name)
{
   forward_focus_changes(this);
   // the toolkit measured the control before this class could
   InvalidateBestSize();
}

void MyChoice::append_item(wxString const &text, std::int32_t key)
{
   Append(text);
   if(GetParent() != nullptr)
      GetParent()->Layout();
   keys.push_back(key);
}

std::int32_t MyChoice::get_selected_key() const
{
   int const selected = GetSelection();
   if(selected == wxNOT_FOUND || static_cast<std::size_t>(selected) >= keys.size())
      return -1;
   return keys[selected];
}

void MyChoice::select_key(std::int32_t key)
{
   int const index = find_value(key);
   if(index >= 0)
      SetSelection(index);
}

int MyChoice::find_value(std::int32_t key) const
{
   auto const it = std::find(keys.begin(), keys.end(), key);
   return it == keys.end() ? -1 : static_cast<int>(it - keys.begin());
}

void MyChoice::remove_item(unsigned index)
{
   if(index < keys.size())
      keys.erase(keys.begin() + index);
   if(index < GetCount())
      Delete(index);
}

void MyChoice::Clear()
{
   keys.clear();
   wxChoice::Clear();
}

wxSize MyChoice::DoGetBestSize() const
{
   int widest = -1;
   for(unsigned i = 0; i < GetCount(); ++i)
   {
      int width = 0;
      GetTextExtent(GetString(i), &width, nullptr);
      widest = std::max(widest, width);
   }
   // Before the control has a height of its own, the toolkit's serves.
   int height = GetSize().GetHeight();
   if(height <= 0)
      height = wxChoice::DoGetBestSize().GetHeight();
   // The toolkit's drop-down arrow here takes more than 25 pixels: never
   // narrower than its own measure, or the texts are cut.
   int const width = widest < 0 ? 0 : widest + 25;
   return wxSize(std::max(width, wxChoice::DoGetBestSize().GetWidth()), height);
}

#ifndef SETTINGS_PANEL_MYCHOICE_H
#define SETTINGS_PANEL_MYCHOICE_H

#include <wx/choice.h>

#include <cstdint>
#include <vector>

// The toolkit's choice with a signed 32-bit key per item, and focus changes
// told to its parent. Keys stay at their item's index.
class MyChoice: public wxChoice
{
public:
   // The key of an item appended without one.
   static constexpr std::int32_t no_key = 2147483647;

   MyChoice(wxWindow *parent, wxWindowID id, wxPoint const &pos = wxDefaultPosition,
      wxSize const &size = wxDefaultSize, wxArrayString const &choices = wxArrayString(), long style = 0,
      wxValidator const &validator = wxDefaultValidator, wxString const &name = wxChoiceNameStr);

   // Appends the item, has the parent lay itself out again, keeps the key.
   void append_item(wxString const &text, std::int32_t key);
   void append_text(wxString const &text)
   { append_item(text, no_key); }

   // -1 when nothing is selected.
   std::int32_t get_selected_key() const;
   // The first item with the key; nothing changes when none has it.
   void select_key(std::int32_t key);
   // -1 when no item has the key.
   int find_value(std::int32_t key) const;
   // An index beyond the keys leaves them; the toolkit is asked all the same.
   void remove_item(unsigned index);

   void Clear() override;

protected:
   // The widest item text plus 25 pixels, at the control's height.
   wxSize DoGetBestSize() const override;

private:
   std::vector<std::int32_t> keys;
};

#endif

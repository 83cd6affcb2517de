#ifndef TESTSUPPORT_WX_PAGECUTS_H
#define TESTSUPPORT_WX_PAGECUTS_H

// For display tests only: what a settings page cuts of its controls.

#include <wx/control.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include <string>
#include <vector>

namespace testsupport
{
   // Each control of the page that reaches past its right edge (the pages
   // scroll only downwards) and each one-line text field narrower than its
   // text; empty when the page shows everything whole.
   inline std::vector<std::string> page_cuts(wxWindow const &page)
   {
      std::vector<std::string> rtn;
      int const right = page.GetScreenRect().GetRight();
      auto walk = [&](wxWindow const &window, auto &self) -> void {
         for(wxWindow const *child: window.GetChildren())
         {
            if(dynamic_cast<wxControl const *>(child) != nullptr)
            {
               wxRect const rect = child->GetScreenRect();
               if(rect.GetRight() > right)
                  rtn.push_back(child->GetLabel().utf8_string() + " reaches past the page");
               auto const *text = dynamic_cast<wxTextCtrl const *>(child);
               if(text != nullptr && !text->IsMultiLine() &&
                  rect.GetWidth() < text->GetSizeFromTextSize(text->GetTextExtent(text->GetValue()).GetWidth()).GetWidth())
                  rtn.push_back("\"" + text->GetValue().utf8_string() + "\" does not show whole");
            }
            self(*child, self);
         }
      };
      walk(page, walk);
      return rtn;
   }
}

#endif

/*
 * Decodes the PNG images built into the program into bitmaps and gathers both sizes in one icon
 * bundle.
 */
#include "plotwell/app/wx/ProgramIcon.h"

#include "plotwell/app/wx/ProgramIconData.h"

#include <wx/icon.h>
#include <wx/image.h>
#include <wx/mstream.h>

namespace Plotwell
{
   namespace
   {
      template <std::size_t N>
      wxBitmap FromPng(unsigned char const (&bytes)[N])
      {
         // wxImage cannot read PNG without this handler; it takes ownership of the one added, and
         // the check avoids adding a second.
         if(wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
            wxImage::AddHandler(new wxPNGHandler);
         wxMemoryInputStream stream(bytes, N);
         return wxBitmap(wxImage(stream, wxBITMAP_TYPE_PNG));
      }
   }

   wxBitmap PlotwellIcon(int size)
   {
      return size == 48 ? FromPng(IconData::plotwell_48_png) : FromPng(IconData::plotwell_256_png);
   }

   wxIconBundle PlotwellIcons()
   {
      wxIconBundle rtn;
      for(int const size: {48, 256})
      {
         wxIcon icon;
         icon.CopyFromBitmap(PlotwellIcon(size));
         rtn.AddIcon(icon);
      }
      return rtn;
   }
}

/*
 * Builds a modal box of labels, a link and a button over a picture, and paints the picture and an
 * icon behind them. The constructor lays everything out first, because only the fitted window
 * tells whether the background must be stretched; the final picture then goes to each label as its
 * backdrop. Painting uses the same two bitmaps, and either may be invalid, in which case it is
 * left out. The button and the window's close box both end the modal loop with wxID_OK.
 */
#include "zarvelgraph/app/AboutBox.h"

#include "zarvelgraph/app/Hyperlink.h"
#include "zarvelgraph/app/Pictures.h"
#include "zarvelgraph/app/TransparentLabel.h"
#include "zarvelgraph/app/WidgetryStrings.h"

#include "core/LocalStringLoader.h"
#include "core/wx/OwxStringStream.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/mstream.h>
#include <wx/sizer.h>

#include <algorithm>
#include <vector>

namespace ZarvelGraph
{
   namespace
   {
      // The values are row numbers in the string table, so a name put in between would shift those
      // after it to other texts.
      enum strings_id_type : std::uint32_t
      {
         strid_title = 1,
         strid_version,
         strid_unknown,
         strid_web_site
      };

      // the rows are the panel library's
      ::WidgetryContext const strings(::WidgetryStrings::about);

      // In pixels from the top. The text row starts at 160, after a blank of 150 and a border of
      // 10, so the icon sits 10 below its top.
      int const icon_top = 170;
      int const icon_limit = 64;

      // Image handlers are registered for the whole process, so one is added only when none is
      // there yet. A picture that cannot be decoded gives an invalid bitmap, which the users of
      // the result test for.
      wxBitmap decode_background()
      {
         if(wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
            wxImage::AddHandler(new wxPNGHandler);
         wxMemoryInputStream input(Pictures::about_background_png(), Pictures::about_background_png_size());
         wxImage image(input, wxBITMAP_TYPE_PNG);
         return image.IsOk() ? wxBitmap(image) : wxBitmap();
      }

      // Width and height must be positive; the proportions are the caller's concern.
      wxBitmap scaled(wxBitmap const &picture, int width, int height)
      {
         wxImage image(picture.ConvertToImage());
         image.Rescale(width, height, wxIMAGE_QUALITY_HIGH);
         return wxBitmap(image);
      }
   }

   wxBEGIN_EVENT_TABLE(AboutBox, wxDialog)
      EVT_PAINT(AboutBox::on_paint)
      EVT_CLOSE(AboutBox::on_close)
   wxEND_EVENT_TABLE()

   AboutBox::AboutBox(Qel::StrAsc const &title, VersionNumber const &version, Qel::StrAsc const &notice,
      wxBitmap const &icon_, Qel::StrUni const &extra, wxWindow *parent):
      wxDialog(parent, wxID_ANY, make_wxString(strings.get_string(strid_title)), wxDefaultPosition, wxSize(400, 250),
         wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxCLIP_CHILDREN, "dialog"),
      icon(icon_),
      background(decode_background()),
      server_label(nullptr)
   {
      // Each side is limited on its own, so a 128 x 32 icon becomes 64 x 32.
      if(icon.IsOk() && (icon.GetWidth() > icon_limit || icon.GetHeight() > icon_limit))
         icon = scaled(icon, std::min(icon.GetWidth(), icon_limit), std::min(icon.GetHeight(), icon_limit));

      // Collects each label that needs the backdrop at the end; the dialog owns them as their
      // parent.
      std::vector<TransparentLabel *> labels;
      auto *const title_label = new TransparentLabel(make_wxString(title), this);
      wxFont font(title_label->GetFont());
      font.SetPointSize(18);
      font.SetWeight(wxFONTWEIGHT_NORMAL);
      font.SetStyle(wxFONTSTYLE_ITALIC);
      font.SetFamily(wxFONTFAMILY_SWISS);
      title_label->SetFont(font);
      title_label->text_colour = *wxBLACK;
      labels.push_back(title_label);

      font.SetWeight(wxFONTWEIGHT_NORMAL);
      font.SetStyle(wxFONTSTYLE_NORMAL);
      font.SetPointSize(10);
      wxColour const grey(115, 117, 119);
      auto plain_label = [&](wxString const &text) {
         auto *const label = new TransparentLabel(text, this);
         label->SetFont(font);
         label->text_colour = grey;
         labels.push_back(label);
         return label;
      };
      TransparentLabel *const version_label = plain_label(version_text(version));
      TransparentLabel *const notice_label = plain_label(make_wxString(notice));
      wxString const web_site(make_wxString(get_web_site()));
      auto *const link = new Hyperlink(web_site, web_site, this);
      // A copy, because the server's label is made after the link and must not be underlined.
      wxFont link_font(font);
      link_font.SetUnderlined(true);
      link->SetFont(link_font);
      labels.push_back(link);
      if(!extra.empty())
         server_label = plain_label(make_wxString(extra));
      // The dialog's own handling of wxID_OK closes the box, so the button needs no handler here.
      auto *const ok = new wxButton(this, wxID_OK, make_wxString(WidgetryStrings::common().get_string(WidgetryStrings::common_ok)),
         wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
      ok->SetDefault();

      auto *const inner = new wxBoxSizer(wxVERTICAL);
      inner->Add(title_label);
      inner->Add(version_label);
      inner->Add(10, 5);
      inner->Add(notice_label);
      inner->Add(10, 5);
      if(server_label != nullptr)
      {
         inner->Add(server_label);
         inner->Add(10, 5);
      }
      inner->Add(link);
      inner->Add(10, 10);

      int const icon_width = icon.IsOk() ? icon.GetWidth() : 0;
      int const icon_height = icon.IsOk() ? icon.GetHeight() : 0;
      auto *const row = new wxBoxSizer(wxHORIZONTAL);
      // The icon is painted and is no child window, so the sizer has to keep its place free. With
      // a 64 pixel icon the text starts at 10 + 128 = 138, clear of the icon, which covers 48 to
      // 112.
      row->Add(2 * icon_width, icon_height);
      row->Add(inner);
      row->Add(10, 10);

      wxSize const background_size(background.IsOk() ? background.GetSize() : wxSize(0, 0));
      auto *const outer = new wxBoxSizer(wxVERTICAL);
      outer->Add(background_size.GetWidth(), 150);
      outer->Add(row, 0, wxALL, 10);
      outer->AddStretchSpacer(10);
      outer->Add(ok, 0, wxALIGN_CENTRE_HORIZONTAL);
      outer->Add(40, 40);
      outer->SetMinSize(background_size);
      // Comes after the last item is added: the client size read below is final only from here on.
      SetSizerAndFit(outer);
      Centre(wxBOTH);

      wxSize const client(GetClientSize());
      // One side too large is enough to stretch both, so the picture covers the whole client area.
      if(background.IsOk() && (client.GetWidth() > background_size.GetWidth() || client.GetHeight() > background_size.GetHeight()))
         background = scaled(background, client.GetWidth(), client.GetHeight());
      for(TransparentLabel *label: labels)
         label->set_backdrop(background);
   }

   AboutBox::~AboutBox() = default;

   wxString AboutBox::version_text(VersionNumber const &version)
   {
      OwxStringStream text;
      text << strings.get_string(strid_version).c_str() << ' ';
      if(version.empty())
         text << strings.get_string(strid_unknown).c_str();
      else
      {
         // Parts 2, 6 and 15 give 2.06.15. The blank that follows is written even when there is no
         // trailing text.
         for(std::size_t i = 0; i < version.size(); ++i)
         {
            if(i == 0)
               text << version[i];
            else
            {
               text << '.';
               if(version[i] < 10)
                  text << '0';
               text << version[i];
            }
         }
         text << ' ' << version.get_remainder().c_str();
      }
      return text.str();
   }

   wxPoint AboutBox::get_icon_position() const
   {
      int const width = icon.IsOk() ? icon.GetWidth() : 0;
      // Three quarters of the width, with the quarter rounded down: 64 gives 48.
      return wxPoint(width - width / 4, icon_top);
   }

   Qel::StrAsc AboutBox::get_web_site()
   { return strings.get_string(strid_web_site); }

   void AboutBox::on_paint(wxPaintEvent &)
   {
      // A paint handler has to create a wxPaintDC even when nothing is drawn, or the system may
      // keep asking for a repaint.
      wxPaintDC dc(this);
      render(dc);
   }

   // The background goes first, since it would cover the icon.
   void AboutBox::render(wxDC &dc)
   {
      if(background.IsOk())
         dc.DrawBitmap(background, 0, 0, true);
      if(icon.IsOk())
         dc.DrawBitmap(icon, get_icon_position(), true);
   }

   // EndModal() is valid only while the box runs under ShowModal().
   void AboutBox::on_close(wxCloseEvent &)
   { EndModal(wxID_OK); }
}

/*
 * Builds the about box, fills it with the running program's details and shows it. A panel paints a
 * generated picture over the client area; the icon, text lines, link and button are its children
 * and are placed by hand, without sizers. Setting the address or loading the program's details
 * ends in LayOut, which measures the controls, has LayOutAboutBox work out the places and sizes
 * the window to fit. TQelAboutBox owns the form and drives it: Execute refreshes the texts,
 * positions the window and then shows it, in that order because centring needs the final size.
 */
#include "plotwell/app/wx/AboutBox.h"

#include "plotwell/app/wx/ProgramIcon.h"
#include "plotwell/app/wx/WebSite.h"
#include "plotwell/runtime/StringLookup.h"
#include "plotwell/runtime/TQelAppInfo.h"
#include "plotwell/runtime/Trace.h"
#include "plotwell/widgets/wx/GradientPanel.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/hyperlink.h>
#include <wx/generic/hyperlink.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <utility>

namespace Plotwell
{
   namespace
   {
      // Used both as the window's name and as the form name passed to getStr when the build text
      // is looked up.
      char const *const FormName = "AboutBoxForm";
      char const *const FontFace = "Arial";
      int const TextPixels = 11;
      int const ProductPixels = 19;
      // What the program would add below its build line: nothing.
      char const *const AdditionalText = "";

      wxColour const Cream(255, 251, 240);
      wxColour const LinkColour(0, 0, 255);
      wxColour const LinkHoverColour(255, 0, 0);
      // The picture's banner ends above the first line.
      int const BannerHeight = 112;

      wxFont TextFont(int pixels)
      {
         // A width of 0 leaves the width to the font; the height is fixed in pixels, not in
         // points.
         return wxFont(wxFontInfo(wxSize(0, pixels)).FaceName(FontFace));
      }

      // The background: a banner of blue with a faint grid and two traces,
      // as the program's icon has them, over cream. Drawn here.
      wxBitmap Picture(wxSize size)
      {
         // A bitmap needs at least one pixel each way, so a panel that has no size yet gets 1 by
         // 1.
         wxBitmap bitmap(std::max(size.GetWidth(), 1), std::max(size.GetHeight(), 1), 24);
         wxMemoryDC dc(bitmap);
         dc.SetBackground(wxBrush(Cream));
         dc.Clear();
         int const width = bitmap.GetWidth();
         dc.GradientFillLinear(wxRect(0, 0, width, BannerHeight), wxColour(26, 70, 136), wxColour(112, 160, 214),
            wxSOUTH);
         // Without a graphics context the grid and the traces are left out; the gradients come
         // from the plain device context and are drawn in any case.
         std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
         if(gc)
         {
            gc->SetPen(wxPen(wxColour(255, 255, 255, 48), 1));
            for(int x = 20; x < width; x += 20)
               gc->StrokeLine(x, 0, x, BannerHeight);
            for(int y = 20; y < BannerHeight; y += 20)
               gc->StrokeLine(0, y, width, y);
            // Joins points 4 pixels apart along two added sine waves. The curve strays from level
            // by at most 1.4 times the amplitude: the first trace stays within 58 ± 25.2 and the
            // second within 78 ± 15.4, so both remain inside the banner's 112 pixels.
            auto trace = [&](wxColour const &colour, double phase, double amplitude, double level) {
               wxGraphicsPath path = gc->CreatePath();
               for(int x = 0; x <= width; x += 4)
               {
                  double const y = level - amplitude * std::sin(x / 37.0 + phase) - amplitude * 0.4 * std::sin(x / 11.0);
                  if(x == 0)
                     path.MoveToPoint(x, y);
                  else
                     path.AddLineToPoint(x, y);
               }
               gc->SetPen(wxPen(colour, 2));
               gc->StrokePath(path);
            };
            trace(wxColour(255, 255, 255, 220), 0.0, 18.0, 58.0);
            trace(wxColour(250, 196, 80, 220), 1.7, 11.0, 78.0);
         }
         dc.GradientFillLinear(wxRect(0, BannerHeight, width, 4), wxColour(230, 168, 56), Cream, wxSOUTH);
         // The bitmap must be taken out of the memory context before it can be drawn through
         // another one, as the paint handler does.
         dc.SelectObject(wxNullBitmap);
         return bitmap;
      }

      // Fills the form and shows the picture; the lines are drawn on it.
      class TAboutPanel: public wxPanel
      {
      public:
         explicit TAboutPanel(wxWindow *parent): wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "Panel1")
         {
            // Tells wxWidgets that the paint handler covers the whole background, so it is not
            // erased first, which would flicker.
            SetBackgroundStyle(wxBG_STYLE_PAINT);
            SetBackgroundColour(Cream);
            Bind(wxEVT_PAINT, [this](wxPaintEvent &) {
               wxPaintDC dc(this);
               wxSize const size = GetClientSize();
               // The picture is kept between paints and made anew only when the client size no
               // longer matches it.
               if(!picture.IsOk() || picture.GetSize() != size)
                  picture = Picture(size);
               dc.DrawBitmap(picture, 0, 0);
            });
         }

      private:
         wxBitmap picture;
      };

      wxStaticText *Line(wxWindow *parent, char const *name, wxFont const &font)
      {
         // The style stops a new label from resizing the control, which would disturb the places
         // set by LayOut. The parent window owns the control, so callers do not delete it.
         auto *const line = new wxStaticText(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
            wxST_NO_AUTORESIZE, name);
         line->SetFont(font);
         line->SetForegroundColour(*wxBLACK);
         return line;
      }

      // A line's height, also when it is empty.
      int LineHeight(wxWindow &line)
      {
         wxClientDC dc(&line);
         dc.SetFont(line.GetFont());
         return dc.GetTextExtent("Xg").GetHeight();
      }

      TAboutItemSize SizeOf(wxWindow &control, bool visible)
      {
         // Lines placed by hand keep a best size from their former text.
         control.InvalidateBestSize();
         wxSize const best = control.GetBestSize();
         // The height is never less than a text line's, so a line with an empty label, such as the
         // server version, keeps its room while it is visible.
         return {best.GetWidth(), std::max(best.GetHeight(), LineHeight(control)), visible};
      }

      void Put(wxWindow &control, TFormBounds const &at)
      {
         control.SetSize(at.Left, at.Top, at.Width, at.Height);
      }
   }

   TFormAboutBox::TFormAboutBox(wxWindow *owner)
      : TQelForm<wxDialog>(owner, wxID_ANY, "About", wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU | wxFRAME_TOOL_WINDOW, FormName)
   {
      // The gradient panels draw their gradients from now on.
      StartGradientSupport();
      // LinkClick goes through this function object, so another opener can be put in its place. It
      // returns whether the address was opened.
      OpenAddress = [](std::string const &address) { return wxLaunchDefaultBrowser(wxString::FromUTF8(address)); };
      SetBackgroundColour(Cream);

      Panel = new TAboutPanel(this);
      IcoImage = new wxStaticBitmap(Panel, wxID_ANY, wxNullBitmap, wxDefaultPosition, wxSize(IconSize, IconSize), 0,
         "IcoImage");
      LblProduct = Line(Panel, "LblProduct", TextFont(ProductPixels).Bold().Italic());
      LblFileVersion = Line(Panel, "LblFileVersion", TextFont(TextPixels));
      LblAdditional = Line(Panel, "LblAdditional", TextFont(TextPixels));
      LblServerVersion = Line(Panel, "LblServerVersion", TextFont(TextPixels));
      LblCopyright = Line(Panel, "LblCopyright", TextFont(TextPixels));

      // The link control expects a label or an address when it is created, so it starts with a
      // blank and stays hidden until an address is set.
      LblWebsite = new wxGenericHyperlinkCtrl(Panel, wxID_ANY, " ", wxEmptyString, wxDefaultPosition, wxDefaultSize,
         wxHL_ALIGN_LEFT | wxBORDER_NONE, "LblWebsite");
      LblWebsite->SetFont(TextFont(TextPixels).Underlined());
      LblWebsite->SetNormalColour(LinkColour);
      // The same colour as for an unvisited link, so a click leaves its look unchanged.
      LblWebsite->SetVisitedColour(LinkColour);
      LblWebsite->SetHoverColour(LinkHoverColour);
      LblWebsite->SetBackgroundColour(Cream);
      LblWebsite->SetCursor(wxCursor(wxCURSOR_HAND));
      // Handling the event without skipping it keeps the control from starting the browser itself,
      // so a click opens the address once, through OpenAddress.
      LblWebsite->Bind(wxEVT_HYPERLINK, [this](wxHyperlinkEvent &) { LinkClick(); });
      LblWebsite->Hide();

      // With the id wxID_OK the dialog ends its modal loop by itself, so the button needs no
      // handler.
      BtnOK = new wxButton(Panel, wxID_OK, "OK", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "BtnOK");
      BtnOK->SetDefault();
      SetDefaultItem(BtnOK);

      LblServerVersion->SetLabel(wxEmptyString);
      LayOut();
   }

   void TFormAboutBox::SetWebSiteAddress(std::string const &address)
   {
      FWebSiteAddress = address;
      wxString const text = wxString::FromUTF8(address);
      // An empty address gives a blank label again, and the link is hidden below. LayOut must
      // follow, since it passes on whether the link is shown.
      LblWebsite->SetLabel(text.empty() ? wxString(" ") : text);
      LblWebsite->SetURL(text);
      LblWebsite->Show(!address.empty());
      LayOut();
   }

   void TFormAboutBox::LinkClick()
   {
      if(FWebSiteAddress.empty() || !OpenAddress)
         return;
      // A browser that does not start is only noted in the trace; the user sees no message.
      if(!OpenAddress(FWebSiteAddress))
         trace("About box: the browser did not open " + FWebSiteAddress);
   }

   void TFormAboutBox::LoadApplicationInfo()
   {
      TQelAppInfo info;
      std::error_code ignored;
      // On Linux this link names the running executable. With the error code passed in, a failure
      // does not throw but gives an empty path, which is then used as the file name.
      info.SetFileName(std::filesystem::read_symlink("/proc/self/exe", ignored).string());
      auto text = [&info](int index) { return wxString::FromUTF8(info.ReadInfo(index)); };
      wxString product = text(TQelAppInfo::ProductName);
      if(info.Valid())
         product += " " + text(TQelAppInfo::ProductVersion);
      LblProduct->SetLabel(product);
      LblFileVersion->SetLabel(
         info.Valid() ? wxString::FromUTF8(getStr("STR_Build", FormName, "Build ")) + text(TQelAppInfo::FileVersion)
                      : wxString());
      LblCopyright->SetLabel(text(TQelAppInfo::LegalCopyright));
      LblAdditional->SetLabel(wxString::FromUTF8(AdditionalText));
      LblAdditional->Show(*AdditionalText != '\0');

      wxImage icon = PlotwellIcon(256).ConvertToImage();
      // An icon that could not be converted is not rescaled, and the image control is then given a
      // null bitmap.
      if(icon.IsOk())
         icon.Rescale(IconSize, IconSize, wxIMAGE_QUALITY_HIGH);
      IcoImage->SetBitmap(icon.IsOk() ? wxBitmap(icon) : wxNullBitmap);
      LayOut();
   }

   void TFormAboutBox::LayOut()
   {
      // The order matters: position i is the index into sizes.Lines and, on the way back, into
      // FPlaces.Lines. Swapping two entries would give one line the place meant for another. The
      // link is not a wxStaticText and is handled apart, under alWebsite.
      wxStaticText *const lines[] = {LblProduct, LblFileVersion, LblAdditional, LblServerVersion, LblCopyright};
      TAboutBoxSizes sizes;
      for(std::size_t i = 0; i < std::size(lines); ++i)
         sizes.Lines[i] = SizeOf(*lines[i], lines[i]->IsShown());
      sizes.Lines[alWebsite] = SizeOf(*LblWebsite, LblWebsite->IsShown());
      sizes.IconSize = IconSize;
      wxSize const button = BtnOK->GetBestSize();
      sizes.Button = {button.GetWidth(), button.GetHeight(), true};
      sizes.PictureWidth = PictureWidth;

      FPlaces = LayOutAboutBox(sizes);
      for(std::size_t i = 0; i < std::size(lines); ++i)
         Put(*lines[i], FPlaces.Lines[i]);
      Put(*LblWebsite, FPlaces.Lines[alWebsite]);
      Put(*IcoImage, FPlaces.Icon);
      Put(*BtnOK, FPlaces.Button);
      // Sets the client area, so the title bar and borders come on top of it. The panel is then
      // stretched over the same area by hand.
      SetClientSize(FPlaces.ClientWidth, FPlaces.ClientHeight);
      Panel->SetSize(0, 0, FPlaces.ClientWidth, FPlaces.ClientHeight);
      // Asks for a repaint even if the panel kept its size, as the lines on the picture may have
      // moved.
      Panel->Refresh();
   }

   TQelAboutBox::TQelAboutBox(wxWindow *owner): FForm(new TFormAboutBox(owner)), FWebSiteAddress(PlotwellWebSite)
   {
      Refresh();
   }

   TQelAboutBox::~TQelAboutBox()
   {
      // Closing a modal dialog only hides it, so the form still exists and is deleted here.
      delete FForm;
   }

   void TQelAboutBox::SetWebSiteAddress(std::string address)
   {
      // Kept here as well as in the form, because Refresh writes it into the form again.
      FWebSiteAddress = std::move(address);
      FForm->SetWebSiteAddress(FWebSiteAddress);
   }

   void TQelAboutBox::Refresh()
   {
      // Comes first, so that the address and the program's details set below replace anything it
      // put in the same controls.
      fillForm(FForm, "");
      FForm->SetWebSiteAddress(FWebSiteAddress);
      FForm->LoadApplicationInfo();
      FForm->LblServerVersion->SetLabel(wxEmptyString);
   }

   void TQelAboutBox::Place()
   {
      auto centreIn = [this](wxRect const &area) {
         wxSize const size = FForm->GetSize();
         // Half the spare room goes on each side: a form 400 wide in an area 1000 wide that starts
         // at x = 100 is moved to 100 + (1000 - 400) / 2 = 400.
         FForm->Move(area.x + (area.width - size.GetWidth()) / 2, area.y + (area.height - size.GetHeight()) / 2);
      };
      wxWindow *const main = wxTheApp->GetTopWindow();
      // Without a main window, or when the form itself is the top window, this choice falls
      // through to centring on the screen.
      if(FormPosition == fpMainFormCenter && main != nullptr && main != FForm)
         centreIn(main->GetScreenRect());
      else if(FormPosition == fpDesktopCenter)
      {
         wxRect desktop;
         // Grows the rectangle round every display. Two displays 1920 wide side by side from x = 0
         // give a width of 3840, so the form's middle lands at 1920, where they meet. The union
         // with the empty starting rectangle is just the first display.
         for(TFormBounds const &d: DisplayBounds())
            desktop.Union(wxRect(d.Left, d.Top, d.Width, d.Height));
         centreIn(desktop);
      }
      else
         FForm->CentreOnScreen();
   }

   int TQelAboutBox::Execute()
   {
      // Placed once its texts have given it its size.
      Refresh();
      Place();
      // Waits until the dialog is closed. The form is kept afterwards, so Execute can be called
      // again and reads the texts anew.
      return FForm->ShowModal();
   }
}

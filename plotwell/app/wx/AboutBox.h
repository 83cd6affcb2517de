#ifndef PLOTWELL_APP_WX_ABOUTBOX_H
#define PLOTWELL_APP_WX_ABOUTBOX_H

#include "plotwell/app/AboutBoxLayout.h"
#include "plotwell/runtime/wx/QelForm.h"

#include <wx/dialog.h>

#include <functional>
#include <string>

class wxButton;
class wxGenericHyperlinkCtrl;
class wxPanel;
class wxStaticBitmap;
class wxStaticText;

namespace Plotwell
{
   // The about box's form: the program's icon, its product and version,
   // build and copyright lines and the link to the maker's site over a
   // picture of our own, and one "OK". Its texts and icon are loaded again
   // at every showing. Making the first one starts the gradient panels'
   // gradients. GUI thread.
   class TFormAboutBox: public TQelForm<wxDialog>
   {
   public:
      // The picture's width, which the client takes.
      static constexpr int PictureWidth = 400;
      static constexpr int IconSize = 96;

      explicit TFormAboutBox(wxWindow *owner);

      wxStaticBitmap *IcoImage = nullptr;
      wxStaticText *LblProduct = nullptr;
      wxStaticText *LblFileVersion = nullptr;
      wxStaticText *LblAdditional = nullptr;
      wxStaticText *LblServerVersion = nullptr;
      wxStaticText *LblCopyright = nullptr;
      wxGenericHyperlinkCtrl *LblWebsite = nullptr;
      wxButton *BtnOK = nullptr;

      // An address shows the link; none hides it. Lays the form out again.
      void SetWebSiteAddress(std::string const &address);
      std::string const &WebSiteAddress() const noexcept { return FWebSiteAddress; }

      // The running program's version record and icon, then the layout.
      void LoadApplicationInfo();
      // Horizontally, then vertically.
      void LayOut();
      TAboutBoxPlaces const &Places() const noexcept { return FPlaces; }

      // What a click on the link does with the address; by default the
      // desktop's browser opens it. False when it could not.
      std::function<bool(std::string const &address)> OpenAddress;

   private:
      void LinkClick();

      wxPanel *Panel = nullptr;
      std::string FWebSiteAddress;
      TAboutBoxPlaces FPlaces;
   };

   enum TFormPosition
   {
      fpScreenCenter,
      fpMainFormCenter,
      fpDesktopCenter
   };

   // The about box as the main window holds it: where the form opens and
   // the address it links to (the build's web site by default). It makes
   // its form with itself (a child of the owner) and frees it with itself.
   class TQelAboutBox
   {
   public:
      explicit TQelAboutBox(wxWindow *owner);
      ~TQelAboutBox();
      TQelAboutBox(TQelAboutBox const &) = delete;
      TQelAboutBox &operator=(TQelAboutBox const &) = delete;

      TFormPosition FormPosition = fpScreenCenter;
      std::string const &WebSiteAddress() const noexcept { return FWebSiteAddress; }
      void SetWebSiteAddress(std::string address);

      // Places the form, loads it again and shows it modally; its result.
      int Execute();

      TFormAboutBox *FormAboutBox() const noexcept { return FForm; }

   private:
      // Translation, the address, the application's information and the
      // empty server line, in that order.
      void Refresh();
      void Place();

      TFormAboutBox *FForm;
      std::string FWebSiteAddress;
   };
}

#endif

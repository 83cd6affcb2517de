#ifndef PLOTWELL_APP_WX_PREVIEWWINDOW_H
#define PLOTWELL_APP_WX_PREVIEWWINDOW_H

#include "plotwell/app/PageGeometry.h"
#include "plotwell/app/TPrintPreview.h"
#include "plotwell/runtime/wx/QelForm.h"

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/scrolwin.h>

#include <cstdint>
#include <functional>

class wxButton;
class wxStatusBar;

namespace Plotwell
{
   class iPrintSystem;
   class TQelNumberEdit;
   class TQelUpDown;

   // Shows the page component's current page at a zoom, in percent of its
   // size at the screen's resolution. A right drag moves the page with the
   // mouse. GUI thread only; the component must outlive it.
   class TRecordedPageCanvas: public wxScrolledCanvas
   {
   public:
      TRecordedPageCanvas(wxWindow *parent, TPrintPreview &component);

      // The component's current page drawn again (none: an empty page).
      void PageChanged();
      void SetZoom(int percent);
      int Zoom() const noexcept { return FZoom; }
      // Zooms so that the page's width, or the whole page, fits.
      void ZoomToWidth();
      void ZoomToPage();
      // The picture shown (empty when there is no page).
      wxBitmap const &Picture() const noexcept { return FPicture; }
      // Where the page's top left corner lies in the client area.
      wxPoint PageOrigin() const;
      // Moves the page by the distance, as far as the scroll bars go.
      void MovePageBy(wxSize distance);
      bool Panning() const noexcept { return FMouseDown; }

      std::function<void(bool shift)> OnLeftClick;

   private:
      void Redraw();
      void OnPaint(wxPaintEvent &event);
      void OnRightDown(wxMouseEvent &event);
      void OnMotion(wxMouseEvent &event);
      void OnButtonUp(wxMouseEvent &event);

      TPrintPreview &FComponent;
      int FZoom = 100;
      wxBitmap FPicture;
      bool FMouseDown = false;
      wxPoint FLast;
      // What a drag moved below one scroll step, kept for the next move.
      wxSize FRest;
   };

   // What both print preview windows are made of: a bar of page commands
   // with the page range, the page itself, and a status bar with the page
   // shown and the mouse's legend. A left click zooms in by ZoomStep, with
   // Shift out. GUI thread only.
   class TPreviewWindow: public TQelForm<wxDialog>
   {
   public:
      static constexpr int ZoomStep = 10;
      static constexpr int HelpContextOfPreview = 40;

      TPrintPreview &Component() noexcept { return FComponent; }

      virtual void FirstPage() = 0;
      virtual void PreviousPage() = 0;
      virtual void NextPage() = 0;
      virtual void LastPage() = 0;
      virtual void Print() = 0;
      virtual void PrintPage() = 0;
      virtual void SetPrintOrientation(TPrinterOrientation orientation) = 0;
      void PageWidth();
      void FullPage();

      wxButton *FirstPageButton = nullptr;
      wxButton *PreviousPageButton = nullptr;
      wxButton *NextPageButton = nullptr;
      wxButton *LastPageButton = nullptr;
      wxButton *PrintButton = nullptr;
      wxButton *PrintPageButton = nullptr;
      wxButton *PageWidthButton = nullptr;
      wxButton *FullPageButton = nullptr;
      wxButton *PortraitButton = nullptr;
      wxButton *LandscapeButton = nullptr;
      wxButton *HelpPageButton = nullptr;
      wxButton *CloseButton = nullptr;
      TQelNumberEdit *FromPageNumberEdit = nullptr;
      TQelUpDown *FromPageUpDown = nullptr;
      TQelNumberEdit *ToPageNumberEdit = nullptr;
      TQelUpDown *ToPageUpDown = nullptr;
      wxStatusBar *StatusBar1 = nullptr;
      TRecordedPageCanvas *PageCanvas = nullptr;

   protected:
      // client: the first client size (never below what the sizer needs);
      // toText: the To edit's first text.
      TPreviewWindow(wxWindow *owner, wxSize client, wxFont const &font, iPrintSystem &system, char const *toText);

      virtual void FromChanged() = 0;
      virtual void ToChanged() = 0;
      // Each time the window comes on screen, once it is laid out.
      virtual void Shown() {}
      // Panel 0: "Page n of count".
      void ShowPageStatus(std::int32_t page, std::int32_t count);

      TPrintPreview FComponent;
   };
}

#endif

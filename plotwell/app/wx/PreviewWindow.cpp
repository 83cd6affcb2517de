/*
 * Shows one recorded page at a time on a scrolling canvas, inside a dialog with paging, printing
 * and zoom controls. The canvas renders the current page to a bitmap at the current zoom and keeps
 * it; painting only copies that bitmap. Whoever changes the pages or the current page must
 * therefore call PageChanged. A left click zooms and a right drag pans, while the buttons and page
 * edits call methods that a derived form supplies. Canvas and dialog share the page component
 * FComponent, which the dialog owns.
 */
#include "plotwell/app/wx/PreviewWindow.h"

#include "plotwell/app/TViewPrinter.h"
#include "plotwell/app/wx/ViewPrintSystem.h"
#include "plotwell/runtime/wx/QelHelp.h"
#include "plotwell/widgets/wx/QelNumberEdit.h"
#include "plotwell/widgets/wx/QelUpDown.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace Plotwell
{
   namespace
   {
      // Zoom limits are in percent and the scroll step is in pixels.
      constexpr int MinZoom = 10;
      constexpr int MaxZoom = 800;
      constexpr int ScrollStep = 10;

      // Wide enough for the largest page number.
      void FitPageEdit(TQelNumberEdit &edit)
      {
         edit.SetMinSize(wxSize(edit.GetSizeFromTextSize(edit.GetTextExtent("32767")).GetWidth(), -1));
      }
   }

   TRecordedPageCanvas::TRecordedPageCanvas(wxWindow *parent, TPrintPreview &component):
      wxScrolledCanvas(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL | wxFULL_REPAINT_ON_RESIZE),
      FComponent(component)
   {
      SetBackgroundColour(wxColour(128, 128, 128));
      // Makes one scroll unit ScrollStep pixels on both axes; MovePageBy depends on this when it
      // turns pixels into units.
      SetScrollRate(ScrollStep, ScrollStep);
      Bind(wxEVT_PAINT, &TRecordedPageCanvas::OnPaint, this);
      Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent &event) {
         if(OnLeftClick)
            OnLeftClick(event.ShiftDown());
      });
      Bind(wxEVT_RIGHT_DOWN, &TRecordedPageCanvas::OnRightDown, this);
      Bind(wxEVT_MOTION, &TRecordedPageCanvas::OnMotion, this);
      Bind(wxEVT_RIGHT_UP, &TRecordedPageCanvas::OnButtonUp, this);
      Bind(wxEVT_LEFT_UP, &TRecordedPageCanvas::OnButtonUp, this);
      Bind(wxEVT_MIDDLE_UP, &TRecordedPageCanvas::OnButtonUp, this);
      // The system has already taken the capture away, so the drag just ends and nothing is
      // released.
      Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent &) { FMouseDown = false; });
   }

   void TRecordedPageCanvas::PageChanged()
   {
      Redraw();
   }

   // Values beyond the limits are pulled to the nearest one, so repeated clicks stop at 10 or 800
   // percent.
   void TRecordedPageCanvas::SetZoom(int percent)
   {
      FZoom = std::clamp(percent, MinZoom, MaxZoom);
      Redraw();
   }

   // The 20 added units are the 10-unit border on both sides. At 96 pixels per inch and normal
   // scaling, a page 850 hundredths wide takes 816 + 20 = 836 pixels; a window 1000 pixels wide
   // then gives 100000 / 836, cut to 119 percent.
   void TRecordedPageCanvas::ZoomToWidth()
   {
      int const ppi = std::max(1, FComponent.ScreenPPI());
      double const width = FComponent.PageWidth() * ppi / 100.0 + FromDIP(20);
      SetZoom(static_cast<int>(GetClientSize().GetWidth() * 100 / std::max(1.0, width)));
   }

   // Takes the smaller of the two ratios, so both directions fit. A page of 850 by 1100 needs 836
   // by 1076 pixels with its borders; a window of 1000 by 600 allows 119 percent across but only
   // 55 down, so 55 is used.
   void TRecordedPageCanvas::ZoomToPage()
   {
      int const ppi = std::max(1, FComponent.ScreenPPI());
      double const width = FComponent.PageWidth() * ppi / 100.0 + FromDIP(20);
      double const height = FComponent.PageHeight() * ppi / 100.0 + FromDIP(20);
      wxSize const client = GetClientSize();
      SetZoom(static_cast<int>(std::min(client.GetWidth() * 100 / std::max(1.0, width),
         client.GetHeight() * 100 / std::max(1.0, height))));
   }

   void TRecordedPageCanvas::Redraw()
   {
      std::int32_t const page = FComponent.CurrentPage();
      // While no page exists, or the component is in another mode, the bitmap is left invalid,
      // which OnPaint and the size below take as nothing to show.
      if(page < 1 || page > FComponent.TotalPages() || FComponent.Mode() != TPrintPreview::TMode::Recorded)
         FPicture = wxBitmap();
      else
         FPicture = RenderRecordedPage(FComponent, page, std::max(1, FComponent.ScreenPPI() * FZoom / 100));
      int const border = FromDIP(10);
      // The virtual size includes the border on every side, so a scrolled page still shows its
      // edge. An empty canvas gets 1 by 1 and thus no scroll bars.
      SetVirtualSize(FPicture.IsOk() ? wxSize(FPicture.GetWidth() + 2 * border, FPicture.GetHeight() + 2 * border) : wxSize(1, 1));
      Refresh();
   }

   // Gives the page's corner in window coordinates, with the scroll position taken off.
   // Unscrolled, a page 400 pixels wide in a window of 1000 starts at 300; one wider than the
   // window starts at the border.
   wxPoint TRecordedPageCanvas::PageOrigin() const
   {
      int const border = FromDIP(10);
      int const width = FPicture.IsOk() ? FPicture.GetWidth() : 0;
      // The page in the middle when it is narrower than the window.
      wxPoint const drawn(std::max(border, (GetClientSize().GetWidth() - width) / 2), border);
      return CalcScrolledPosition(drawn);
   }

   void TRecordedPageCanvas::OnPaint(wxPaintEvent &)
   {
      // Made even when nothing is drawn: a paint handler has to create it, or the system keeps
      // asking for the same repaint.
      wxPaintDC dc(this);
      if(!FPicture.IsOk())
         return;
      wxPoint const origin = PageOrigin();
      dc.DrawBitmap(FPicture, origin.x, origin.y);
   }

   void TRecordedPageCanvas::MovePageBy(wxSize distance)
   {
      // The page follows the mouse: the view goes the other way, a scroll
      // step at a time, the rest kept for the next move.
      FRest += distance;
      // A drag of 27 pixels gives 2 steps and leaves 7; 5 more make 12, which gives 1 step and
      // leaves 2. Division cuts toward zero, so -27 gives -2 steps and leaves -7.
      int const stepsX = FRest.GetWidth() / ScrollStep;
      int const stepsY = FRest.GetHeight() / ScrollStep;
      FRest -= wxSize(stepsX * ScrollStep, stepsY * ScrollStep);
      if(stepsX == 0 && stepsY == 0)
         return;
      // The view start comes in scroll steps but the virtual size in pixels, which is why the
      // limits below are divided by ScrollStep.
      int x = 0, y = 0, rangeX = 0, rangeY = 0;
      GetViewStart(&x, &y);
      GetVirtualSize(&rangeX, &rangeY);
      wxSize const client = GetClientSize();
      // Rounded up so that the last few pixels can be reached: a range of 836 in a window of 800
      // leaves 36, and (36 + 9) / 10 allows 4 steps. A page that fits gives 0.
      int const lastX = std::max(0, (rangeX - client.GetWidth() + ScrollStep - 1) / ScrollStep);
      int const lastY = std::max(0, (rangeY - client.GetHeight() + ScrollStep - 1) / ScrollStep);
      int const toX = std::clamp(x - stepsX, 0, lastX);
      int const toY = std::clamp(y - stepsY, 0, lastY);
      // At an edge nothing is kept for later.
      if(toX != x - stepsX)
         FRest.SetWidth(0);
      // Otherwise the unused distance would have to be dragged back before the page moved the
      // other way.
      if(toY != y - stepsY)
         FRest.SetHeight(0);
      Scroll(toX, toY);
   }

   // The capture keeps motion and release events coming when the pointer leaves the canvas. The
   // test avoids capturing twice.
   void TRecordedPageCanvas::OnRightDown(wxMouseEvent &event)
   {
      FMouseDown = true;
      FLast = event.GetPosition();
      FRest = wxSize();
      if(!HasCapture())
         CaptureMouse();
   }

   void TRecordedPageCanvas::OnMotion(wxMouseEvent &event)
   {
      if(!FMouseDown)
      {
         event.Skip();
         return;
      }
      wxPoint const point = event.GetPosition();
      MovePageBy(wxSize(point.x - FLast.x, point.y - FLast.y));
      // Moves on even when no whole step was scrolled, because the unused pixels are already in
      // FRest and would be counted twice.
      FLast = point;
   }

   // Serves all three buttons, so releasing any of them ends a drag. A plain left click arrives
   // here without the capture, and releasing one that is not held is an error, hence the test.
   void TRecordedPageCanvas::OnButtonUp(wxMouseEvent &event)
   {
      event.Skip();
      FMouseDown = false;
      if(HasCapture())
         ReleaseMouse();
   }

   TPreviewWindow::TPreviewWindow(wxWindow *owner, wxSize client, wxFont const &font, iPrintSystem &system,
      char const *toText):
      TQelForm<wxDialog>(owner, wxID_ANY, "Print Preview", wxDefaultPosition, wxDefaultSize,
         wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX),
      FComponent(TPrintPreview::TMode::Recorded, system.Measure(), system.ScreenPPI())
   {
      SetFont(font);
      SetHelpContext(this, HelpContextOfPreview);
      // Hundredths of an inch, which the zoom methods assume when they divide by 100.
      FComponent.SetUnits(TPrintPreview::TUnits::mmLoEnglish);

      wxBoxSizer *const top = new wxBoxSizer(wxVERTICAL);
      wxPanel *const bar = new wxPanel(this);
      wxBoxSizer *const tools = new wxBoxSizer(wxHORIZONTAL);
      // The work is copied into the handler because the parameter is gone once the button is made.
      // An empty one binds nothing.
      auto button = [&](char const *label, int id, std::function<void()> work) {
         wxButton *const made = new wxButton(bar, id, label, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
         made->SetToolTip(label);
         if(work)
            made->Bind(wxEVT_BUTTON, [work](wxCommandEvent &) { work(); });
         tools->Add(made, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
         return made;
      };
      // These buttons reach virtual methods through this at the time of the click, when the
      // derived form is complete.
      FirstPageButton = button("First Page", wxID_ANY, [this] { FirstPage(); });
      PreviousPageButton = button("Previous Page", wxID_ANY, [this] { PreviousPage(); });
      NextPageButton = button("Next Page", wxID_ANY, [this] { NextPage(); });
      LastPageButton = button("Last Page", wxID_ANY, [this] { LastPage(); });
      PrintButton = button("Print", wxID_ANY, [this] { Print(); });
      PrintPageButton = button("Print Page", wxID_ANY, [this] { PrintPage(); });
      // A sizer leaves no room for a hidden window, so the row closes up over this button.
      PrintPageButton->Hide();
      PageWidthButton = button("Page Width", wxID_ANY, [this] { PageWidth(); });
      FullPageButton = button("Full Page", wxID_ANY, [this] { FullPage(); });
      PortraitButton = button("Portrait", wxID_ANY, [this] { SetPrintOrientation(TPrinterOrientation::poPortrait); });
      LandscapeButton = button("Landscape", wxID_ANY, [this] { SetPrintOrientation(TPrinterOrientation::poLandscape); });
      HelpPageButton = button("Help Page", wxID_ANY, [] { HelpShowContext(HelpContextOfPreview); });
      SetHelpContext(HelpPageButton, HelpContextOfPreview);

      tools->AddSpacer(FromDIP(8));
      // Needs no handler of its own: a dialog treats a button with wxID_CANCEL as its way to
      // close, and Escape presses it too.
      CloseButton = button("&Close", wxID_CANCEL, {});
      CloseButton->SetToolTip("Close Print Preview");
      // Takes both pointers by reference so that it can fill the members. The limits are set
      // before the text, and the arrows start from the same number as the edit.
      auto pageEdit = [&](char const *label, char const *name, char const *text, TQelNumberEdit *&edit, TQelUpDown *&upDown) {
         tools->Add(new wxStaticText(bar, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(8));
         edit = new TQelNumberEdit(bar, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, name);
         edit->setAllowFloat(false);
         edit->setMinValue(0);
         edit->setMaxValue(32767);
         upDown = new TQelUpDown(bar);
         upDown->SetMin(0);
         upDown->SetMax(32767);
         upDown->SetWrap(false);
         upDown->SetAssociate(edit);
         upDown->SetPosition(static_cast<std::int16_t>(std::atoi(text)));
         edit->setText(text);
         FitPageEdit(*edit);
         tools->Add(edit, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
         tools->Add(upDown, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
      };
      pageEdit("From Page", "FromPageNumberEdit", "0", FromPageNumberEdit, FromPageUpDown);
      pageEdit("To Page", "ToPageNumberEdit", toText, ToPageNumberEdit, ToPageUpDown);
      // Connected only after both edits exist and have their first text, since a handler may
      // compare the two.
      FromPageNumberEdit->OnChange = [this](wxObject *) { FromChanged(); };
      ToPageNumberEdit->OnChange = [this](wxObject *) { ToChanged(); };
      bar->SetSizer(tools);
      top->Add(bar, 0, wxEXPAND);

      PageCanvas = new TRecordedPageCanvas(this, FComponent);
      PageCanvas->OnLeftClick = [this](bool shift) {
         // Works from the clamped zoom, so a click at a limit changes nothing.
         PageCanvas->SetZoom(PageCanvas->Zoom() + (shift ? -ZoomStep : ZoomStep));
      };
      top->Add(PageCanvas, 1, wxEXPAND);

      StatusBar1 = new wxStatusBar(this, wxID_ANY, 0);
      // Positive widths are pixels and negative ones are shares of what is left: the last field
      // gets twice the room of each middle one.
      int const widths[8] = {FromDIP(100), -1, -1, -1, -1, -1, -1, -2};
      StatusBar1->SetFieldsCount(8, widths);
      char const *const legend[8] = {"", "Zoom In", "Left Click", "Zoom Out", "Shift+Left Click", "Panning", "Right  Click", ""};
      for(int field = 1; field < 8; ++field)
         StatusBar1->SetStatusText(legend[field], field);
      top->Add(StatusBar1, 0, wxEXPAND);

      SetSizer(top);
      // The tool row decides the smallest width. A window asked to be narrower is widened, so that
      // no button is cut off.
      wxSize const best = top->GetMinSize();
      wxSize const wanted = FromDIP(client);
      SetClientSize(wxSize(std::max(wanted.GetWidth(), best.GetWidth()), std::max(wanted.GetHeight(), best.GetHeight())));
      SetMinClientSize(best);
      CentreOnScreen();

      // Measures again on each showing, and only ever enlarges the window, so a size the user has
      // chosen is kept if it suffices. Shown comes last, once the layout is final and the canvas
      // has its real size.
      Bind(wxEVT_SHOW, [this](wxShowEvent &event) {
         event.Skip();
         if(!event.IsShown())
            return;
         // The edits' borders are known once they are on screen.
         FitPageEdit(*FromPageNumberEdit);
         FitPageEdit(*ToPageNumberEdit);
         wxSize const needed = GetSizer()->GetMinSize();
         wxSize const now = GetClientSize();
         if(needed.GetWidth() > now.GetWidth() || needed.GetHeight() > now.GetHeight())
            SetClientSize(wxSize(std::max(needed.GetWidth(), now.GetWidth()), std::max(needed.GetHeight(), now.GetHeight())));
         SetMinClientSize(needed);
         Layout();
         Shown();
      });
   }

   void TPreviewWindow::PageWidth()
   {
      PageCanvas->ZoomToWidth();
   }

   void TPreviewWindow::FullPage()
   {
      PageCanvas->ZoomToPage();
   }

   // Writes only the first field; the others keep the mouse legend set at construction.
   void TPreviewWindow::ShowPageStatus(std::int32_t page, std::int32_t count)
   {
      StatusBar1->SetStatusText(wxString::Format("Page %d of %d", page, count), 0);
   }
}

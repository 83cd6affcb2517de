/*
 * Runs a graph window that shows the wind selections of a graph model as a wind rose. News from
 * the model enters through ObserverNotify and ends in UpdateWindRose, which refills the control's
 * counts from the model and repaints it. The tool commands change the selections, toggle the
 * gradient, copy, save or preview the rose. SetGraphModel has to supply the model first: until
 * then, updates and the selection command do nothing. The preview can call back into the window
 * while it is open, which FChangingPrintOrientation keeps track of.
 */
#include "plotwell/graphs/wx/WindroseForm.h"

#include "plotwell/interfaces/iBaseGraphModel.h"
#include "plotwell/interfaces/iViewController.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/graphs/StayOnTopLift.h"
#include "plotwell/graphs/WindRoseSelection.h"
#include "plotwell/graphs/chart/wx/DialogRunner.h"
#include "plotwell/graphs/wx/GraphToolPictures.h"
#include "plotwell/graphs/wx/PreviewFormFactory.h"
#include "plotwell/graphs/wx/WindRose.h"
#include "plotwell/graphs/wx/WindroseSelectorForm.h"
#include "plotwell/runtime/StringLookup.h"
#include "plotwell/runtime/wx/QelHelp.h"
#include "plotwell/runtime/wx/WxFormWalker.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include <algorithm>

namespace Plotwell
{
   namespace
   {
      char const *const FormContext = "WindroseForm";
      char const *const Context = "WindroseUnit";
      // The shared tool pictures this window shows.
      namespace Image
      {
         constexpr int GradientShown = 11, GradientHidden = 12;
      }

      // ToolButton1Click uses this to tell whether the model's first selection belongs to a wind
      // rose.
      bool IsWindType(TProcessType type)
      {
         return type == ptWindVector || type == ptWindSpeed || type == ptWindDirection;
      }
   }

   TWindroseForm::TWindroseForm(wxWindow *parent): TGraphFormBase(parent, "Wind Rose")
   {
      SetName(FormContext);
      Panel1 = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "Panel1");
      GraphToolBar = new wxToolBar(Panel1, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT,
         "GraphToolBar");
      // The shared commands less Undo Zoom (the rose does not zoom), then this.
      TGraphCommandRecord const own[] = {
         {.id = ToolButton1, .hint = {"ToolButton1", "Modify Selection"}, .picture = "ModifySelection", .tool = 55,
            .run = [this] { ToolButton1Click(); }},
      };
      int const left_out[] = {GraphCommand::UndoZoom};
      BuildCommands(FormContext, own, left_out, GraphToolBar);
      HelpButton = new wxBitmapButton(Panel1, wxID_HELP, wxArtProvider::GetBitmap(wxART_HELP, wxART_BUTTON),
         wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator, "HelpButton");
      auto *top = new wxBoxSizer(wxHORIZONTAL);
      top->Add(GraphToolBar, 1, wxEXPAND);
      top->Add(HelpButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(2));
      Panel1->SetSizer(top);

      WindRose = new TWindRose(this);
      WindRose->SetColor(clAppWorkSpace);
      WindRose->setBW(false);
      // Setting the units discards the counts, so it belongs here, before a model has filled them.
      WindRose->setUnits(unMetric);
      WindRose->SetShowGradient(true);
      wxStatusBar *const status = CreateStatusBar(1);
      status->SetName("StatusBar");

      auto *sizer = new wxBoxSizer(wxVERTICAL);
      sizer->Add(Panel1, 0, wxEXPAND);
      sizer->Add(WindRose, 1, wxEXPAND);
      SetSizer(sizer);

      SetHelpContext(this, HelpContext);
      SetHelpContext(HelpButton, HelpContext);
      HelpButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { HelpButtonClick(); });
      Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent &) { Destroy(); });
      // The window's first size holds what its sizer needs.
      SetClientSize(FromDIP(wxSize(712, 527)));
      wxSize const best = GetBestSize();
      wxSize const size = GetSize();
      // Takes the larger value of each side separately: a window of 712 x 560 whose sizer needs
      // 800 x 400 opens at 800 x 560. The sizer's need is also the least size the user can shrink
      // it to.
      SetSize(wxSize(std::max(size.GetWidth(), best.GetWidth()), std::max(size.GetHeight(), best.GetHeight())));
      SetMinSize(best);
   }

   TWindroseForm::~TWindroseForm()
   {
      // The preview goes first because its orientation callback points to this window. The model
      // pointer is then cleared before the rest, so a call arriving during the shutdown finds no
      // model and returns early.
      FPreview.reset();
      iBaseGraphModel *const model = std::exchange(FGraphModel, nullptr);
      if(model == nullptr)
         return;
      model->UnSubscribe(this);
      model->StopListening();
      if(iViewFile *const file = model->GetViewFile())
         file->UnSubscribe(this);
      // Asked before the closing is announced, so the choice to release rests on who held the
      // model until then. The release comes last because the calls above still use the model; when
      // the controller holds it, this window leaves it alone.
      bool const held = ControllerHolds(model);
      AnnounceClosing(model, ViewMessage::GraphWindowDestroyed);
      if(!held)
         model->Release();
   }

   // ---- the model

   void TWindroseForm::SetGraphModel(iBaseGraphModel *value)
   {
      FGraphModel = value;
      if(FGraphModel == nullptr)
         return;
      // Selections already in the model are handled as if just added, so a window opened late
      // shows the same rose. The list is a local one and stays unchanged if the model's own list
      // changes during the loop.
      TSelectionList const selections = FGraphModel->GetSelections();
      for(auto const &selection: selections)
         SelectionAdded(selection.get());
   }

   TMessageSet TWindroseForm::GetSubscribedMessages()
   {
      return {ViewMessage::HideGraphs, ViewMessage::ShowGraphs, ViewMessage::SelectionEdited, ViewMessage::SelectionAdded,
         ViewMessage::SelectionRemoved, ViewMessage::TopRowChanged, ViewMessage::SelectedSelectionChanged,
         ViewMessage::GraphWidthChanged, ViewMessage::GraphPropertiesApplied, ViewMessage::PlottingChanged};
   }

   void TWindroseForm::ObserverNotify(TObject *, std::uint32_t ObsMessage, TObserverTag tag)
   {
      // The boundary of the model's news: a failure is told, not thrown on.
      Guarded([&] {
         switch(ObsMessage)
         {
         case ViewMessage::HideGraphs:
            HideForm();
            return;
         case ViewMessage::ShowGraphs:
            ShowForm();
            return;
         case ViewMessage::SelectionEdited:
            UpdateWindRose();
            return;
         case ViewMessage::SelectionAdded:
            // Only for this message is the tag read as a selection; the other cases ignore it.
            SelectionAdded(TagInterface<iViewSelection>(tag));
            return;
         default:
            return;
         }
      });
   }

   // Serves only as a trigger: the selection decides whether to update, but the counts are then
   // rebuilt from the whole model and not added to. A selection with no process info and neither
   // of the two wind types changes nothing.
   void TWindroseForm::SelectionAdded(iViewSelection *selection)
   {
      if(selection == nullptr)
         return;
      // A speed or direction selection counts too: a rose of two columns
      // would otherwise stay empty until its range is changed.
      TProcessType const type = selection->GetProcessType();
      if(selection->GetProcessInfo() != nullptr || type == ptWindSpeed || type == ptWindDirection)
         UpdateWindRose();
   }

   void TWindroseForm::UpdateWindRose()
   {
      if(FGraphModel == nullptr)
         return;
      // The counts are filled in place through the control's accessor, which does not repaint by
      // itself. When FillWindRose returns false, no repaint is asked for.
      if(FillWindRose(FGraphModel, WindRose->Counts()))
         WindRose->Refresh();
   }

   // Looked up in the model at each call, so no selection pointer is kept here that could go
   // stale.
   iViewSelection *TWindroseForm::GetSpeedSelection() const
   {
      return WindSpeedSelectionOf(FGraphModel);
   }

   iViewSelection *TWindroseForm::GetDirectionSelection() const
   {
      return WindDirectionSelectionOf(FGraphModel);
   }

   // ---- input

   void TWindroseForm::CopyToClipboardClick()
   {
      WindRose->SaveToClipboard();
   }

   void TWindroseForm::GradientButtonClick()
   {
      WindRose->SetShowGradient(!WindRose->GetShowGradient());
      // FGradientImage is 10 with the gradient shown and 11 with it hidden, but the shared
      // pictures for these states sit at 11 and 12. The value is therefore mapped and must not be
      // used as an index itself.
      FGradientImage = WindRose->GetShowGradient() ? 10 : 11;
      GraphToolBar->SetToolNormalBitmap(GradientButton,
         GraphToolPictures()[static_cast<std::size_t>(FGradientImage == 10 ? Image::GradientShown : Image::GradientHidden)]);
   }

   void TWindroseForm::HelpButtonClick()
   {
      HelpShowContext(HelpContext);
   }

   void TWindroseForm::ToolButton1Click()
   {
      if(FGraphModel == nullptr)
         return;
      TSelectionList const &selections = FGraphModel->GetSelections();
      // An empty model may still open the selector, which then starts without preset selections.
      // Otherwise the first selection decides: if it is not of a wind type, the command does
      // nothing.
      bool const none = selections.empty();
      if(!none && !IsWindType(selections.front()->GetProcessType()))
         return;
      Lifted([&] {
         TWindroseSelectorForm selector(this);
         selector.SetGraphModel(FGraphModel);
         if(!none)
         {
            selector.SetWindSpeedSelection(GetSpeedSelection());
            selector.SetWindDirectionSelection(GetDirectionSelection());
         }
         selector.ShowModal();
      });
      // Runs however the dialog was closed, since the result of ShowModal is not read.
      UpdateWindRose();
   }

   void TWindroseForm::SaveDataButtonClick()
   {
      // The filter offers the two types that TWindRose::SaveToFile can write, and the extension of
      // the chosen name picks between them. A cancelled dialog gives no name and nothing is
      // written.
      Lifted([&] {
         std::optional<std::string> const name = Chart::DialogRunner::SaveFile(this,
            getStr("SaveWindRoseAs", Context, "Save wind rose as"), std::string(), std::string(), "JPeg|*.jpg|SVG|*.svg");
         if(name)
            WindRose->SaveToFile(*name);
      });
   }

   void TWindroseForm::OrientationChanged(TPreviewOrientation)
   {
      // Called from the open preview, this runs PrintPreviewButtonClick a second time, inside the
      // first one's ShowModal. The flag tells that inner run to leave the preview alive and the
      // stay-on-top state alone; both belong to the outer run. The old page is cleared before the
      // new one is drawn.
      FChangingPrintOrientation = true;
      if(FPreview)
         FPreview->PPreview1().Clear();
      PrintPreviewButtonClick();
      FChangingPrintOrientation = false;
   }

   void TWindroseForm::PrintPreviewButtonClick()
   {
      if(!FPreview)
         FPreview = CreatePreviewForm(this);
      // The program prints nothing without its preview window.
      if(!FPreview)
         return;
      // A window that stays on top could cover the preview, so the state is dropped for the
      // preview's duration. The decision is kept in a local, so only a state dropped here is
      // restored.
      bool const lift = !FChangingPrintOrientation && ViewControl() != nullptr && ViewControl()->GetStayOnTop();
      if(lift)
         SetStayOnTop(false);
      FPreview->OnOrientationChange = [this](TPreviewOrientation orientation) { OrientationChanged(orientation); };
      Chart::FontSpec font;
      font.Name = "Tahoma";
      // The rose is recorded anew at the size PrintPicture asks for, so it is replayed as drawing
      // calls and not stretched from the screen bitmap.
      PrintPicture(FPreview->PPreview1(), font, [this](unsigned width, unsigned height) {
         return WindRose->GetMetafile(width, height);
      });
      FPreview->SetProgressTotalNumberOfPages(1);
      // ShowModal blocks until the user closes the preview. In the inner run after an orientation
      // change the preview is already showing, so only its page is redrawn.
      if(!FPreview->IsShowing())
         FPreview->ShowModal();
      // Only the outer run gets here with the flag clear. It frees the preview, so the next click
      // builds a new one, and raises this window before staying on top is restored.
      if(!FChangingPrintOrientation)
      {
         FPreview.reset();
         BringToFront();
         if(lift)
            SetStayOnTop(true);
      }
   }
}

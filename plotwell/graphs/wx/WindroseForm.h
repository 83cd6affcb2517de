#ifndef PLOTWELL_GRAPHS_WX_WINDROSEFORM_H
#define PLOTWELL_GRAPHS_WX_WINDROSEFORM_H

#include "plotwell/graphs/PreviewForm.h"
#include "plotwell/graphs/wx/GraphFormBase.h"

#include <memory>

class wxBitmapButton;
class wxPanel;
class wxToolBar;

namespace Plotwell
{
   class TWindRose;

   // The wind rose window: one rose of its model's wind data (a wind-vector
   // output, or a speed and a direction column selection), with copy,
   // print, export, the gradient switch and "Modify Selection". The
   // controller makes it, makes its model (graph type 7), calls
   // SetGraphModel and shows it; closing destroys it. GUI thread only.
   class TWindroseForm: public TGraphFormBase
   {
   public:
      // The window's own command; the shared ones are the base's.
      enum TTool : int
      {
         ToolButton1 = GraphCommand::FirstOwn
      };
      static constexpr std::int32_t HelpContext = 500;

      explicit TWindroseForm(wxWindow *parent = nullptr);
      ~TWindroseForm() override;

      void SetGraphModel(iBaseGraphModel *value);
      iBaseGraphModel *GetGraphModel() const noexcept { return FGraphModel; }

      // iGraphForm: the rose has no chart.
      void ObserverNotify(TObject *Sender, std::uint32_t ObsMessage, TObserverTag tag) override;
      TMessageSet GetSubscribedMessages() override;

      void SelectionAdded(iViewSelection *selection);
      // The rose fed again from the model's rows.
      void UpdateWindRose();
      iViewSelection *GetSpeedSelection() const;
      iViewSelection *GetDirectionSelection() const;
      void OrientationChanged(TPreviewOrientation orientation);

      // The commands the rose does its own way, as the tools give them.
      void CopyToClipboardClick();
      void PrintPreviewButtonClick();
      void SaveDataButtonClick();
      void ToolButton1Click();
      void GradientButtonClick();
      void HelpButtonClick();
      // The rose has no graph settings: nothing happens.
      void GraphSettingsClick() {}

      // The gradient tool's image: 10 with the gradient, 11 without.
      int GradientImage() const noexcept { return FGradientImage; }
      bool ChangingPrintOrientation() const noexcept { return FChangingPrintOrientation; }

      TWindRose *WindRose = nullptr;
      wxPanel *Panel1 = nullptr;
      wxToolBar *GraphToolBar = nullptr;
      wxBitmapButton *HelpButton = nullptr;

   protected:
      iBaseGraphModel *ActivatedModel() override { return FGraphModel; }
      void CopyCommand() override { CopyToClipboardClick(); }
      void PrintCommand() override { PrintPreviewButtonClick(); }
      void ExportCommand() override { SaveDataButtonClick(); }
      void GradientCommand() override { GradientButtonClick(); }

   private:

      iBaseGraphModel *FGraphModel = nullptr;
      bool FChangingPrintOrientation = false;
      int FGradientImage = 10;
      std::unique_ptr<iPreviewForm> FPreview;
   };
}

#endif

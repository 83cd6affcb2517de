/*
 * Carries values both ways between one set of controls and a chart series. Handlers installed by
 * Bind ask for the current series at each event and copy the control's value into it; Reflect
 * fills the controls from a series. The control pointers have to be set before Bind. The handlers
 * capture this object's address, so it has to stay in place while the controls can fire.
 */
#include "plotwell/graphs/wx/XYSeriesLookControls.h"

#include "plotwell/widgets/wx/ChartLookGroups.h"
#include "plotwell/widgets/wx/SelectionFormParts.h"
#include "plotwell/widgets/wx/WinSpinEdit.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>

namespace Plotwell
{
   void TXYSeriesLookControls::Bind(wxWindow *dialog, std::function<Chart::Series *()> series,
      std::function<void()> color_chosen)
   {
      // Wraps an action so that it runs only when there is a series. The handler copies the series
      // function, since it outlives this call.
      auto on = [&series](wxWindow *control, auto const &type, std::function<void(Chart::Series &)> act) {
         control->Bind(type, [series, act = std::move(act)](wxEvent &) {
            if(Chart::Series *const shown = series())
               act(*shown);
         });
      };
      on(ColorButton, wxEVT_BUTTON, [this, dialog, color_chosen](Chart::Series &s) {
         if(std::optional<Chart::TColor> const picked = PickChartColor(dialog, s.Color.Get()))
         {
            SymbolColorChosen(s, *picked);
            if(color_chosen)
               color_chosen();
         }
      });
      // Bound without the helper because MarkColorChosen accepts null. The picker starts from the
      // swatch's colour, and the series is asked for only after a colour is picked.
      MarkColorButton->Bind(wxEVT_BUTTON, [this, dialog, series](wxCommandEvent &) {
         if(std::optional<Chart::TColor> const picked = PickChartColor(dialog, MarkColor->Color()))
            MarkColorChosen(series(), *picked);
      });
      // GetSelection gives -1 when nothing is chosen, so the index is checked before it reaches
      // Symbols.
      on(Symbol, wxEVT_CHOICE, [this](Chart::Series &s) {
         int const index = Symbol->GetSelection();
         if(index >= 0 && static_cast<std::size_t>(index) < Symbols.size())
            s.Pointer.Style = Symbols[static_cast<std::size_t>(index)].Style;
      });
      on(ShowMarks, wxEVT_CHECKBOX, [this](Chart::Series &s) { s.Marks.Visible = ShowMarks->GetValue(); });
      on(RoundFrame, wxEVT_CHECKBOX, [this](Chart::Series &s) {
         s.Marks.Shape = RoundFrame->GetValue() ? Chart::MarksShape::RoundRectangle : Chart::MarksShape::Rectangle;
      });
      on(Transparent, wxEVT_CHECKBOX, [this](Chart::Series &s) { s.Marks.Transparent = Transparent->GetValue(); });
      on(MarkStyle, wxEVT_CHOICE, [this](Chart::Series &s) {
         if(MarkStyle->GetSelection() >= 0)
            s.Marks.Style = XYSeries::MarkStyleOf(MarkStyle->GetSelection());
      });
      // Only a positive number is written: a reading of 5 sets the interval to 5, while 0 or no
      // reading keeps the old one.
      DrawEvery->OnChange = [this, series](wxObject *, int source) {
         Chart::Series *const shown = series();
         // An emptied field leaves the marks as they are.
         if(writing || shown == nullptr || DrawEvery->GetText().empty())
            return;
         if(std::optional<int> const every = SpinValue(*DrawEvery, source); every && *every > 0)
            shown->Marks.DrawEvery = *every;
      };
   }

   void TXYSeriesLookControls::Reflect(Chart::Series const &series)
   {
      // Keeps the spin field's handler from writing back while the fields are filled. The check
      // boxes and choices need no such guard, as wx sends no event when code sets them.
      writing = true;
      ShowMarks->SetValue(series.Marks.Visible.Get());
      RoundFrame->SetValue(series.Marks.Shape.Get() == Chart::MarksShape::RoundRectangle);
      Transparent->SetValue(series.Marks.Transparent.Get());
      DrawEvery->SetValue(series.Marks.DrawEvery.Get());
      // Takes the first entry with the series' style. A style that is not in the table leaves the
      // choice blank instead of showing a wrong symbol.
      std::optional<int> symbol;
      for(std::size_t i = 0; i < Symbols.size() && !symbol; ++i)
         if(Symbols[i].Style == series.Pointer.Style.Get())
            symbol = static_cast<int>(i);
      Symbol->SetSelection(symbol ? *symbol : wxNOT_FOUND);
      if(std::optional<int> const style = XYSeries::MarkStyleIndex(series.Marks.Style.Get()))
         MarkStyle->SetSelection(*style);
      MarkColor->SetColor(series.Marks.Color.Get());
      Color->SetColor(series.Color.Get());
      writing = false;
   }

   void TXYSeriesLookControls::SymbolColorChosen(Chart::Series &series, Chart::TColor color)
   {
      series.Color = color;
      Color->SetColor(color);
   }

   // The swatch is set before the null check, so it follows the pick even without a series.
   void TXYSeriesLookControls::MarkColorChosen(Chart::Series *series, Chart::TColor color)
   {
      MarkColor->SetColor(color);
      if(series != nullptr)
         series->Marks.Color = color;
   }
}

/*
 * Decides what a selection's panel row shows and moves the selected selection's value axis between
 * the left and right of the chart. The axis moves get their target from Moving, which returns null
 * when there is nothing to move, so each one stops there before it uses the model. Selections that
 * share an axis model compete for a side: a move to a side can hide the others there, and FindAxis
 * then reveals one on the side left behind.
 */
#include "plotwell/widgets/SelectionPanelRules.h"

#include "plotwell/datafiles/TColumnSettingsObject.h"
#include "plotwell/interfaces/iGraphModel.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/graphs/chart/Axis.h"
#include "plotwell/graphs/chart/Series.h"
#include "plotwell/runtime/Formatter.h"

#include <cmath>
#include <utility>

namespace Plotwell
{
   namespace
   {
      // File types not listed here get the general "%g" text in SelectionCursorText.
      bool FileFormatsItsColumns(TViewFileType type)
      {
         switch(type)
         {
         case ftTOB1:
         case ftTOB2:
         case ftTOB3:
         case ftFSF:
         case ftPRA:
         case ftTWDB:
            return true;
         default:
            return false;
         }
      }

      // Two selections that both lack an axis model do not count as sharing one.
      bool SameAxisModel(iViewSelection *a, iViewSelection *b)
      {
         return a->GetAxisModel() != nullptr && a->GetAxisModel() == b->GetAxisModel();
      }
   }

   bool SelectionPanelShowsRow(iViewSelection *selection)
   {
      iViewFile *const file = selection != nullptr ? selection->GetViewFile() : nullptr;
      if(file == nullptr)
         return false;
      // The type is looked up by column index, while SelectionCursorText finds the column settings
      // by start column.
      TColumnFormatType const type = file->GetFieldType(selection->GetColumnIndex());
      return type != cfDateTime && type != cfString;
   }

   std::string SelectionCursorText(iViewSelection *selection)
   {
      double const value = selection->GetCursorValue();
      if(std::isinf(value))
         return " **";
      iViewFile *const file = selection->GetViewFile();
      // Without settings for the start column, even these file types fall through to "%g".
      if(file != nullptr && FileFormatsItsColumns(file->GetFileType()))
         if(auto const *settings = static_cast<TColumnSettingsObject const *>(
               file->GetColumnSettings().GetObjectById(static_cast<std::int32_t>(selection->GetStartColumn()))))
            return FormatFloat(settings->GetFormatString(), value);
      return Format("%g", {value});
   }

   TSelectionPanelAxes::TSelectionPanelAxes(iGraphModel *model_, std::function<bool()> zoomed_):
      model(model_),
      zoomed(std::move(zoomed_))
   {
   }

   iViewSelection *TSelectionPanelAxes::Moving()
   {
      iViewSelection *const selected = model != nullptr ? model->GetSelectedSelection() : nullptr;
      // All three links are checked here, so a non-null result also tells callers that model is
      // set.
      if(selected == nullptr || selected->GetAxisModel() == nullptr || selected->GetAxisModel()->GetAxis() == nullptr)
         return nullptr;
      return selected;
   }

   void TSelectionPanelAxes::MoveToCommon(bool right)
   {
      iViewSelection *const moving = Moving();
      // Only a selection whose series is active changes to the common axis; otherwise nothing is
      // resized or reformatted.
      if(moving == nullptr || moving->GetSeries() == nullptr || !moving->GetSeries()->Active.Get())
         return;
      moving->SetUseRightAxis(right);
      model->ResizeAxes();
      model->ResetAxisFormat();
   }

   void TSelectionPanelAxes::MoveToLeftCommon()
   {
      MoveToCommon(false);
   }

   void TSelectionPanelAxes::MoveToRightCommon()
   {
      MoveToCommon(true);
   }

   void TSelectionPanelAxes::HideOthersOn(iViewSelection *moving, bool right)
   {
      for(IntfPtr<iViewSelection> const &other: model->GetSelections())
         if(other.get() != moving && SameAxisModel(other.get(), moving))
            if(Chart::Axis *const axis = other->GetAxis(); axis != nullptr && axis->OtherSide.Get() == right)
               axis->Visible = false;
   }

   void TSelectionPanelAxes::MoveToSide(bool right)
   {
      iViewSelection *const moving = Moving();
      Chart::Axis *const own = moving != nullptr ? moving->GetAxis() : nullptr;
      if(own == nullptr)
         return;
      // An inactive series hides nobody: the other axes on the target side stay as they are.
      if(moving->GetSeries() != nullptr && moving->GetSeries()->Active.Get())
         HideOthersOn(moving, right);
      // A zoomed chart shows only the bands it covers.
      if(!zoomed || !zoomed())
         own->Visible = true;
      // The side must change before FindAxis runs, because that search includes the moving
      // selection and could otherwise find this axis on the side it is leaving.
      own->OtherSide = right;
      // The grid is drawn for the left side only, so a move to the right turns it off.
      own->Grid.Visible = !right;
      model->ResizeAxes();
      FindAxis(!right);
   }

   void TSelectionPanelAxes::MoveToLeftSide()
   {
      MoveToSide(false);
   }

   void TSelectionPanelAxes::MoveToRightSide()
   {
      MoveToSide(true);
   }

   void TSelectionPanelAxes::MoveToOtherSide()
   {
      iViewSelection *const moving = Moving();
      Chart::Axis *const own = moving != nullptr ? moving->GetAxis() : nullptr;
      if(own == nullptr)
         return;
      // The target is the opposite of the current side, and others are hidden there first. Unlike
      // MoveToSide, this leaves the axis's own visibility and grid alone and does not resize.
      bool const other_side = !own->OtherSide.Get();
      HideOthersOn(moving, other_side);
      own->OtherSide = other_side;
   }

   void TSelectionPanelAxes::FindAxis(bool right)
   {
      iViewSelection *const moving = Moving();
      if(moving == nullptr)
         return;
      for(IntfPtr<iViewSelection> const &other: model->GetSelections())
         if(SameAxisModel(other.get(), moving))
            if(Chart::Axis *const axis = other->GetAxis(); axis != nullptr && axis->OtherSide.Get() == right)
            {
               axis->Visible = true;
               axis->Grid.Visible = true;
               // Stopping at the first match reveals a single axis; with no match nothing changes.
               return;
            }
   }

   void TSelectionPanelAxes::FindLeftAxis()
   {
      FindAxis(false);
   }

   void TSelectionPanelAxes::FindRightAxis()
   {
      FindAxis(true);
   }
}

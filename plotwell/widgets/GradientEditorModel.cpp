/*
 * Edits a gradient owned by the caller in place and can take the edits back. Begin copies the
 * gradient, the setters write straight through the pointer and set the shared mark, and Cancel
 * assigns the copy back only if that mark is set. Begin must therefore run before the first edit,
 * or Cancel would assign a backup that was never filled from the gradient.
 */
#include "plotwell/widgets/GradientEditorModel.h"

#include <utility>

namespace Plotwell
{
   using Chart::GradientDirection;

   // Only the address is kept, so the gradient must outlive the model.
   TGradientEditorModel::TGradientEditorModel(Chart::Gradient &gradient, bool onlyStart_)
      : edited(&gradient), onlyStart(onlyStart_)
   {
   }

   void TGradientEditorModel::Begin()
   {
      backup.Assign(*edited);
      modified = false;
   }

   void TGradientEditorModel::SetStartColor(Chart::TColor c)
   {
      modified = true;
      edited->StartColor = c;
   }

   void TGradientEditorModel::SetEndColor(Chart::TColor c)
   {
      modified = true;
      edited->EndColor = c;
   }

   void TGradientEditorModel::SetMidColor(Chart::TColor c)
   {
      modified = true;
      edited->MidColor = c;
   }

   void TGradientEditorModel::SetNoMiddle(bool checked)
   {
      modified = true;
      // Unchecking leaves an existing middle colour alone; white is put in only where there was
      // none.
      if(checked)
         edited->MidColor = Chart::clNone;
      else if(!edited->HasMidColor())
         edited->MidColor = Chart::clWhite;
   }

   void TGradientEditorModel::Swap()
   {
      modified = true;
      Chart::TColor const start = edited->StartColor;
      edited->StartColor = edited->EndColor.Get();
      edited->EndColor = start;
   }

   void TGradientEditorModel::SetBalance(int percent)
   {
      modified = true;
      edited->Balance = percent;
   }

   void TGradientEditorModel::SetRadialX(int offset)
   {
      modified = true;
      edited->RadialX = offset;
   }

   void TGradientEditorModel::SetRadialY(int offset)
   {
      modified = true;
      edited->RadialY = offset;
   }

   void TGradientEditorModel::SetVisible(bool visible)
   {
      modified = true;
      edited->Visible = visible;
   }

   void TGradientEditorModel::SetDirection(int index)
   {
      modified = true;
      edited->SetDirectionIndex(index);
   }

   // The mark is left as it was, so if another setter has already set it, Cancel undoes the preset
   // as well, because the whole backup is assigned.
   void TGradientEditorModel::ApplyPreset(TGradientPreset const &preset) { ApplyGradientPreset(*edited, preset); }

   void TGradientEditorModel::SetAngle(int degrees) { edited->Angle = degrees; }

   void TGradientEditorModel::Cancel()
   {
      if(!modified)
         return;
      // The mark stays set afterwards; only Begin clears it.
      edited->Assign(backup);
      edited->Changed();
   }

   // A start-only editor keeps its colour controls usable even while the gradient is invisible.
   bool TGradientEditorModel::ColoursEnabled() const noexcept { return onlyStart || edited->Visible; }

   bool TGradientEditorModel::MiddleEnabled() const noexcept
   {
      if(onlyStart)
         return true;
      GradientDirection const d = edited->Direction;
      return edited->Visible && d != GradientDirection::FromCenter && d != GradientDirection::Radial &&
         d != GradientDirection::FromTopLeft && d != GradientDirection::FromBottomLeft;
   }

   bool TGradientEditorModel::RadialEnabled() const noexcept
   {
      return edited->Direction == GradientDirection::Radial;
   }
}

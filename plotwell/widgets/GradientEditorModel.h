#ifndef PLOTWELL_WIDGETS_GRADIENTEDITORMODEL_H
#define PLOTWELL_WIDGETS_GRADIENTEDITORMODEL_H

#include "plotwell/graphs/chart/Gradient.h"
#include "plotwell/widgets/GradientPresets.h"

namespace Plotwell
{
   // What the gradient editor does to the gradient it edits in place, apart
   // from its window: the backup taken when editing starts, the "modified"
   // mark that decides whether Cancel gives the backup back, and which
   // controls the visibility and direction checks enable. GUI thread only.
   class TGradientEditorModel
   {
   public:
      TGradientEditorModel(Chart::Gradient &gradient, bool onlyStart);

      Chart::Gradient &TheGradient() noexcept { return *edited; }
      Chart::Gradient const &Backup() const noexcept { return backup; }
      bool OnlyStart() const noexcept { return onlyStart; }
      bool Modified() const noexcept { return modified; }

      // Editing starts: the backup is a fresh copy, nothing modified yet.
      void Begin();

      // The user's changes; each one marks the gradient modified.
      void SetStartColor(Chart::TColor c);
      void SetEndColor(Chart::TColor c);
      void SetMidColor(Chart::TColor c);
      // Checked: no middle colour. Unchecked: a middle colour, white when
      // the gradient had none.
      void SetNoMiddle(bool checked);
      void Swap();
      void SetBalance(int percent);
      void SetRadialX(int offset);
      void SetRadialY(int offset);
      void SetVisible(bool visible);
      void SetDirection(int index);
      // Not a modification: a preset picked alone survives Cancel.
      void ApplyPreset(TGradientPreset const &preset);
      // The angle is not marked modified, as the editor always had it.
      void SetAngle(int degrees);

      // Cancel: a modified gradient gets the backup back and signals once
      // more, so that whoever draws it redraws.
      void Cancel();

      // The visibility check: direction list, colour buttons, Swap and the
      // gallery.
      bool ColoursEnabled() const noexcept;
      // The direction check: No Middle and Middle.
      bool MiddleEnabled() const noexcept;
      // The radial offsets and their labels.
      bool RadialEnabled() const noexcept;

   private:
      Chart::Gradient *edited;
      Chart::Gradient backup;
      bool onlyStart;
      bool modified = false;
   };
}

#endif

/*
 * Holds a gradient's settings and passes each change first to its own listeners, then to its
 * owner. A sub-gradient has this gradient as its owner, so its changes travel up the same way.
 */
#include "plotwell/graphs/chart/Gradient.h"

namespace Plotwell::Chart
{
   Gradient::Gradient(ChartPart *owner): ChartPart(owner) {}

   Gradient::~Gradient() = default;

   Gradient &Gradient::SubGradient()
   {
      // Made on first request, which reports no change by itself.
      if(!sub)
         sub = std::make_unique<Gradient>(this);
      return *sub;
   }

   void Gradient::SetDirectionIndex(int index)
   {
      if(index >= 0 && index < GradientDirectionCount)
         Direction = static_cast<GradientDirection>(index);
   }

   void Gradient::Assign(Gradient const &other)
   {
      if(&other == this)
         return;
      Visible = other.Visible;
      StartColor = other.StartColor;
      MidColor = other.MidColor;
      EndColor = other.EndColor;
      Direction = other.Direction;
      Balance = other.Balance;
      RadialX = other.RadialX;
      RadialY = other.RadialY;
      Angle = other.Angle;
      Transparency = other.Transparency;
      if(other.sub)
         SubGradient().Assign(*other.sub);
      else if(sub)
      {
         // The sub-gradient is not a Property, so its removal has to be reported by hand.
         sub.reset();
         Changed();
      }
   }

   void Gradient::Changed()
   {
      signal.Emit();
      ChartPart::Changed();
   }
}

#ifndef PLOTWELL_GRAPHS_CHART_GRADIENT_H
#define PLOTWELL_GRAPHS_CHART_GRADIENT_H

#include "plotwell/graphs/chart/ChangeSignal.h"
#include "plotwell/graphs/chart/ChartPart.h"
#include "plotwell/graphs/chart/Colors.h"

#include <memory>

namespace Plotwell::Chart
{
   // The ten directions of a gradient fill; the first four are rectangular.
   enum class GradientDirection : std::uint8_t
   {
      TopBottom,
      BottomTop,
      LeftRight,
      RightLeft,
      FromCenter,
      FromTopLeft,
      FromBottomLeft,
      Radial,
      DiagonalUp,
      DiagonalDown
   };
   constexpr int GradientDirectionCount = 10;

   // A gradient of a panel, a wall or a legend. Changes go to its own
   // signal (the gradient editor previews through it) and to its owner.
   class Gradient: public ChartPart
   {
   public:
      explicit Gradient(ChartPart *owner = nullptr);
      ~Gradient() override;

      Property<bool> Visible{*this, false};
      Property<TColor> StartColor{*this, clWhite};
      // clNone: no middle colour, two-colour gradient.
      Property<TColor> MidColor{*this, clNone};
      Property<TColor> EndColor{*this, clYellow};
      Property<GradientDirection> Direction{*this, GradientDirection::TopBottom};
      // Where the middle colour sits, 0 to 100 per cent.
      Property<int> Balance{*this, 50};
      Property<int> RadialX{*this, 0};
      Property<int> RadialY{*this, 0};
      // The angle, the transparency and the sub-gradient are the editor's
      // to keep: the fill is made from the direction, colours, balance and
      // radial offsets alone, as the editor's own preview shows it.
      Property<int> Angle{*this, 0};
      Property<int> Transparency{*this, 0};

      Gradient &SubGradient();
      bool HasSubGradient() const noexcept { return sub != nullptr; }

      // A direction by its index; one outside 0 to 9 is ignored.
      void SetDirectionIndex(int index);
      bool HasMidColor() const noexcept { return MidColor.Get() != clNone; }

      void Assign(Gradient const &other);

      [[nodiscard]] ChangeSignal::Connection OnChange(std::function<void()> call) { return signal.Connect(std::move(call)); }
      void Changed() override;

   private:
      std::unique_ptr<Gradient> sub;
      ChangeSignal signal;
   };
}

#endif

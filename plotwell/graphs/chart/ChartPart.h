#ifndef PLOTWELL_GRAPHS_CHART_CHARTPART_H
#define PLOTWELL_GRAPHS_CHART_CHARTPART_H

#include <utility>

namespace Plotwell::Chart
{
   // A piece of a chart (a pen, a gradient, an axis, a series) that reports
   // every change of its settings up to the chart, which coalesces them into
   // one signal. Parts live where their owner put them and are not copied;
   // Assign copies settings.
   class ChartPart
   {
   public:
      explicit ChartPart(ChartPart *parent_) noexcept: parent(parent_) {}
      ChartPart(ChartPart const &) = delete;
      ChartPart &operator=(ChartPart const &) = delete;
      virtual ~ChartPart() = default;

      virtual void Changed()
      {
         if(parent != nullptr)
            parent->Changed();
      }

   protected:
      ChartPart *parent;
   };

   // One setting of a part: reads as its value, and an assignment that
   // changes the value reports the change.
   template<class T>
   class Property
   {
   public:
      Property(ChartPart &owner_, T initial): owner(&owner_), value(std::move(initial)) {}
      Property(Property const &) = delete;

      // Copies the value, not the owner.
      Property &operator=(Property const &other) { return *this = other.value; }
      Property &operator=(T const &next)
      {
         if(!(value == next))
         {
            value = next;
            owner->Changed();
         }
         return *this;
      }

      operator T const &() const noexcept { return value; }
      T const &Get() const noexcept { return value; }

      friend bool operator==(Property const &a, T const &b) { return a.value == b; }

   private:
      ChartPart *owner;
      T value;
   };
}

#endif

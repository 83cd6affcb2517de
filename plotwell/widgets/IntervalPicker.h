#ifndef PLOTWELL_WIDGETS_INTERVALPICKER_H
#define PLOTWELL_WIDGETS_INTERVALPICKER_H

#include "plotwell/widgets/TIntervalHolder.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace Plotwell
{
   struct TFieldRect
   {
      int Left = 0, Top = 0, Right = 0, Bottom = 0;
      bool Contains(int x, int y) const noexcept { return x >= Left && x < Right && y >= Top && y < Bottom; }
      int Width() const noexcept { return Right - Left; }
   };

   // The interval picker without its window: the value between a minimum and
   // a maximum, the shown units and the current one, what keys, clicks and
   // the up-down do, and where each field and caption is drawn. The window
   // paints from it and repaints on OnRepaint.
   class IntervalPicker: public iIntervalUnits
   {
   public:
      static constexpr std::int64_t DefaultMaxInterval = std::int64_t(1) << 62;

      // The keys the picker takes (the platform's key codes).
      enum TKey
      {
         VK_BACK = 8,
         VK_LEFT = 37,
         VK_UP = 38,
         VK_RIGHT = 39,
         VK_DOWN = 40,
         VK_DELETE = 46
      };

      IntervalPicker();
      IntervalPicker(IntervalPicker const &) = delete;
      IntervalPicker &operator=(IntervalPicker const &) = delete;

      TIntervalHolder &IntervalFields() noexcept { return FIntervalFields; }
      TIntervalHolder &minInterval() noexcept { return FMinInterval; }
      TIntervalHolder &maxInterval() noexcept { return FMaxInterval; }
      TIntervalHolder const &IntervalFields() const noexcept { return FIntervalFields; }

      std::int64_t getInterval() const noexcept { return FIntervalFields.Interval(); }
      void setInterval(std::int64_t milliseconds);
      // Nanoseconds: the interval times 1000000, held at the 64-bit ends.
      std::int64_t getQelTime() const noexcept;
      void setQelTime(std::int64_t nanoseconds);

      TTimeUnit CurrTimeUnit() const noexcept { return FCurrTimeUnit; }
      void setCurrTimeUnit(TTimeUnit unit);
      TTimeUnit minTimeUnit() const noexcept { return FMinTimeUnit; }
      TTimeUnit maxTimeUnit() const noexcept { return FMaxTimeUnit; }
      void setMinTimeUnit(TTimeUnit unit);
      void setMaxTimeUnit(TTimeUnit unit);
      TTimeUnitSet shownTimeUnits() const override { return FShownTimeUnits; }

      std::string const &Caption(TTimeUnit unit) const noexcept { return timeUnitCaptions[Index(unit)]; }
      void setCaptions(TTimeUnit unit, std::string const &caption);

      bool Wrap() const noexcept { return FWrap; }
      void setWrap(bool value);
      bool leadingZeros() const noexcept { return FLeadingZeros; }
      void setLeadingZeros(bool value);
      bool FollowThemes() const noexcept { return FFollowTheme; }
      void setFollowThemes(bool value);

      // Input. KeyDown answers whether it took the key.
      void AddToCurrField(int n);
      void changeTimeUnit(int d);
      bool KeyDown(int key);
      void KeyPress(char key);
      // A click: the first unit, from milliseconds up, under the point.
      bool SelectAt(int x, int y);
      void setCurrentFieldValue(std::int64_t f);

      // Layout: textWidth measures a text in the control's font.
      using TTextWidth = std::function<int(std::string const &)>;
      void updateTimeUnitRects(int height, TTextWidth const &textWidth);
      std::string FieldText(TTimeUnit unit) const;
      TFieldRect const &timeUnitRect(TTimeUnit unit) const noexcept { return timeUnitRects[Index(unit)]; }
      TFieldRect const &timeUnitCaptionRect(TTimeUnit unit) const noexcept { return timeUnitCaptionRects[Index(unit)]; }
      // Where the last caption ends.
      int FieldsRight() const noexcept;

      std::function<void()> OnChange;
      // The layout or the value changed: the window and its up-down repaint.
      std::function<void()> OnRepaint;
      // The layout must be measured again (captions, leading zeros, units).
      std::function<void()> OnRelayout;

   private:
      static int Index(TTimeUnit unit) noexcept { return static_cast<int>(unit); }
      void intervalChanged();
      void minChanged();
      void maxChanged();
      void unitsChanged();
      void Changed();
      void Repaint();
      void Relayout();

      TTimeUnit FCurrTimeUnit = TTimeUnit::tuDay;
      TTimeUnit FMinTimeUnit = TTimeUnit::tuMillisecond;
      TTimeUnit FMaxTimeUnit = TTimeUnit::tuDay;
      std::array<TFieldRect, TimeUnitCount> timeUnitRects{};
      std::array<TFieldRect, TimeUnitCount> timeUnitCaptionRects{};
      std::array<std::string, TimeUnitCount> timeUnitCaptions{"ms", "s", "m", "h", "d"};
      TTimeUnitSet FShownTimeUnits = TTimeUnitSet::All();
      TIntervalHolder FMinInterval;
      TIntervalHolder FIntervalFields;
      TIntervalHolder FMaxInterval;
      bool FWrap = true;
      bool FFollowTheme = true;
      bool FLeadingZeros = true;
   };
}

#endif

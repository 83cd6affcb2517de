#ifndef PLOTWELL_WIDGETS_VIEWGRIDGESTURES_H
#define PLOTWELL_WIDGETS_VIEWGRIDGESTURES_H

#include "plotwell/widgets/ViewGridModel.h"

#include "plotwell/runtime/TObject.h"

#include <cstdint>
#include <string>

namespace Plotwell
{
   enum class TGridButton : std::uint8_t
   {
      Left = 0,
      Right = 1,
      Middle = 2,
      None = 5
   };

   struct TGridModifiers
   {
      bool Shift = false, Ctrl = false, Alt = false;
   };

   // The base grid's own state while a gesture runs.
   enum class TGridState : std::uint8_t
   {
      Idle,
      RangeSelecting,
      Sizing
   };

   enum class TGridKey : std::uint8_t
   {
      Other,
      Space,
      Left,
      Right,
      Up,
      Down,
      Home,
      End,
      Shift
   };

   // The current range of the base grid, in grid rows and columns.
   struct TGridRange
   {
      std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
   };

   // What the gestures need of the grid window.
   class iGridGestureHost
   {
   public:
      virtual TGridState GridState() = 0;
      virtual std::int32_t ColumnCount() = 0;
      virtual void Repaint() = 0;
      virtual void SetHint(std::string const &text) = 0;
      // The base grid's key handling: moves the current cell, with Shift the
      // range; answers the range after it.
      virtual TGridRange BaseKey(TGridKey key, TGridModifiers modifiers) = 0;
      virtual TGridRange CurrentRange() = 0;
      virtual void SetLeftColumn(std::int32_t column) = 0;
      virtual void SetTopRow(std::int32_t row) = 0;
      // The sender of the news the gestures send.
      virtual TObject *GridObject() = 0;

   protected:
      ~iGridGestureHost() = default;
   };

   // The mouse and key gestures that make, extend and remove selections in
   // the data grid. Cells come in as (column, grid row), -1 outside every
   // cell. The selection being defined lives in the holder from the press
   // on; removing one from the holder discards it. GUI thread only.
   class ViewGridGestures
   {
   public:
      ViewGridGestures(ViewGridModel &model, iGridGestureHost &host) noexcept: FModel(model), FHost(host) {}
      ViewGridGestures(ViewGridGestures const &) = delete;
      ViewGridGestures &operator=(ViewGridGestures const &) = delete;

      // False when the press is ignored entirely, the base grid included.
      bool Press(TGridButton button, TGridModifiers modifiers, std::int32_t column, std::int64_t row);
      void Drag(TGridModifiers modifiers, std::int32_t column, std::int64_t row);
      void Release(TGridButton button, TGridModifiers modifiers, std::int32_t column, std::int64_t row);
      // Runs the base grid's key handling itself where it belongs.
      void KeyDown(TGridKey key, TGridModifiers modifiers);
      void KeyUp(TGridKey key);

      iViewSelection *TempSelection() const noexcept { return FTempSelection; }
      std::uint32_t LastClickedRow() const noexcept { return FLastClickedRow; }
      std::uint32_t LastClickedColumn() const noexcept { return FLastClickedColumn; }
      bool KeyDefine() const noexcept { return FKeyDefine; }
      bool IgnoreClick() const noexcept { return FIgnoreClick; }

   private:
      std::int64_t RecordOf(std::int64_t row) const;
      template <class F>
      void Bracketed(F &&call);
      // Removes from the holder and discards; the file forgets it as its
      // selected one.
      void Discard(iViewSelection *selection);
      void Defined(iViewSelection *selection);
      void Commit(TGridButton button, TGridModifiers modifiers, std::int32_t column);
      // A histogram, rainflow or FFT output over the column: the first or the last.
      iProcessFieldInfo *RowOutputAt(std::int64_t column, bool one_before, bool last) const;

      ViewGridModel &FModel;
      iGridGestureHost &FHost;
      iViewSelection *FTempSelection = nullptr;
      TGridButton FCurrentButton = TGridButton::None;
      std::uint32_t FLastClickedRow = 0;
      std::uint32_t FLastClickedColumn = 0;
      bool FIgnoreClick = false;
      bool FKeyDefine = false;
      bool FLeftButtonDown = false;
   };
}

#endif

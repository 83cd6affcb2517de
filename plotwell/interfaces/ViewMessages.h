#ifndef PLOTWELL_INTERFACES_VIEWMESSAGES_H
#define PLOTWELL_INTERFACES_VIEWMESSAGES_H

#include "plotwell/runtime/iObserver.h"

#include <cstdint>

namespace Plotwell
{
   // What a data file tells its observers (the sender is always the file).
   namespace ViewFileMessage
   {
      constexpr std::uint32_t Destroying = 70;        // data: the file's iViewFile
      constexpr std::uint32_t ConnectionLost = 96;
      constexpr std::uint32_t TopRowChanged = 184;    // data: the file's iViewFile
      constexpr std::uint32_t SelectionSelected = 188;   // data: the iViewSelection
      constexpr std::uint32_t LinesCounted = 195;     // data: the count
      constexpr std::uint32_t PositionChanged = 200;  // data: a TPositionUpdate during the call
      constexpr std::uint32_t Reloaded = 217;         // data: the file's iViewFile
      constexpr std::uint32_t HeaderUnreadable = 219; // data: UTF-8 text during the call
      constexpr std::uint32_t LoadingFinished = 220;  // data: the file object
      constexpr std::uint32_t IndexingStarted = 222;
      constexpr std::uint32_t ColumnsChanged = 225;   // data: the file's iViewFile
      constexpr std::uint32_t DuplicateTimeStamps = 227;
      constexpr std::uint32_t TableInformation = 228; // data: text during the call
      constexpr std::uint32_t ReadNotice = 233;       // data: UTF-8 text during the call; the file stays open
      constexpr std::uint32_t RowsArrived = 234;      // rows that showed as loading can be read; data: none
   }

   // The observer messages that files, holders, models, windows and the
   // controller exchange (the data of each in its comment; an interface is
   // passed as its own pointer, see InterfaceTag).
   namespace ViewMessage
   {
      constexpr std::uint32_t GraphWindowDestroyed = 54;       // the window, last step of its end
      constexpr std::uint32_t FileClosing = ViewFileMessage::Destroying;   // the file (a line graph window: itself)
      constexpr std::uint32_t ShowMainForm = 92;
      constexpr std::uint32_t HideGraphs = 93;
      constexpr std::uint32_t ShowGraphs = 94;
      constexpr std::uint32_t LabelFileChanged = 95;           // the array file
      constexpr std::uint32_t SelectionEdited = 181;           // the selection (none from the XY series dialog)
      constexpr std::uint32_t SelectionAdded = 182;            // the selection
      constexpr std::uint32_t SelectionRemoved = 183;          // the selection
      constexpr std::uint32_t TopRowChanged = ViewFileMessage::TopRowChanged;   // the file
      constexpr std::uint32_t GraphModelSelected = 185;        // the model
      constexpr std::uint32_t GraphActivated = 186;            // its model
      constexpr std::uint32_t SelectedSelectionChanged = ViewFileMessage::SelectionSelected;   // the selection or none
      constexpr std::uint32_t GraphWidthChanged = 189;
      constexpr std::uint32_t GraphWindowClosing = 190;        // its model
      constexpr std::uint32_t Redraw = 192;
      constexpr std::uint32_t GraphPropertiesApplied = 193;
      constexpr std::uint32_t PlottingChanged = 194;
      constexpr std::uint32_t LineCountChanged = ViewFileMessage::LinesCounted;   // the new total
      constexpr std::uint32_t CursorMoved = 196;               // the value index
      constexpr std::uint32_t ModelSelectionChanged = 197;     // the selection or none
      constexpr std::uint32_t ActiveFileChanged = 198;         // the file
      constexpr std::uint32_t MoveGridToRow = ViewFileMessage::PositionChanged;   // a TPositionUpdate
      constexpr std::uint32_t HolderCreated = 201;             // the selected model
      constexpr std::uint32_t AxesLaidOut = 203;
      constexpr std::uint32_t NewSelectionHolder = 204;        // the model
      constexpr std::uint32_t AxisFollowedGrid = 205;          // the axis model
      constexpr std::uint32_t ShowValuesChanged = 208;
      constexpr std::uint32_t SynchronizeOff = 210;
      constexpr std::uint32_t RebuildSeries = 215;             // the selection
      constexpr std::uint32_t SelectionResized = 216;          // the selection
      constexpr std::uint32_t FileReloaded = ViewFileMessage::Reloaded;
      constexpr std::uint32_t AxisTypeChanged = 218;           // the axis model
      constexpr std::uint32_t FileLoaded = ViewFileMessage::LoadingFinished;
      constexpr std::uint32_t SelectionDefined = 221;          // the selection
      constexpr std::uint32_t SelectionVisibilityChanged = 223;   // the selection
      constexpr std::uint32_t CloseGraphs = 224;
      constexpr std::uint32_t XYPairVisibilityChanged = 230;   // the pair
      constexpr std::uint32_t XYPairSelected = 231;            // the pair or none
   }

   // An interface as the data of a message, and back. The receiver turns
   // a tag back only into the interface the message number names.
   template <class I>
   TObserverTag InterfaceTag(I *intf) noexcept
   {
      return reinterpret_cast<TObserverTag>(intf);
   }
   template <class I>
   I *TagInterface(TObserverTag tag) noexcept
   {
      return reinterpret_cast<I *>(tag);
   }
}

#endif

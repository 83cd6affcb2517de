#ifndef PLOTWELL_APP_SHELLMESSAGES_H
#define PLOTWELL_APP_SHELLMESSAGES_H

#include "plotwell/runtime/WindowMessages.h"

#include <cstdint>

namespace Plotwell
{
   // The observer messages the shell's controller and windows exchange
   // beyond those the data files and graphs name (ViewMessage); the data of
   // each in its comment.
   namespace ShellMessage
   {
      constexpr std::uint32_t ArrayIdFound = 1;                // the array id (sender: the id finder)
      constexpr std::uint32_t PrintingCancelled = 202;         // 0 printing, 1 pagination
      constexpr std::uint32_t GraphStayOnTopToggled = 211;
      constexpr std::uint32_t TableStayOnTopToggled = 212;
      constexpr std::uint32_t TextViewActivated = 213;
      constexpr std::uint32_t DocumentWindowClosed = 214;      // the data of the window's 70
      constexpr std::uint32_t TextViewClicked = 216;
      constexpr std::uint32_t Closing = 226;
      constexpr std::uint32_t DataSourceAdded = 229;           // the data source
      constexpr std::uint32_t RowShadingChanged = 232;         // the new value
   }

   // Window messages of the shell's hidden windows.
   constexpr std::uint32_t WM_MAINFORMLOADED = WM_USER + 143;      // the main window's deferred start
   constexpr std::uint32_t WM_FILEOVERWRITTEN = WM_USER + 239;     // wparam: the file
   constexpr std::uint32_t WM_ARRAYCHOICE = WM_USER + 250;         // an array file's further ids are offered
}

#endif

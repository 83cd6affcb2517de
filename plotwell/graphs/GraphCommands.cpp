/*
 * Keeps a graph window's enabled flags and picture indexes by command id, and builds its command
 * table. Looking up an id that was not set gives a default, so a window's logic records just what
 * differs. The table starts from one static shared list, loses the ids the window leaves out and
 * gains the window's own rows at the end.
 */
#include "plotwell/graphs/GraphCommands.h"

#include <algorithm>

namespace Plotwell
{
   bool TGraphCommandState::Enabled(int id) const noexcept
   {
      auto const found = FEnabled.find(id);
      // An unknown id counts as enabled, so a new command works without a call of Enable.
      return found == FEnabled.end() || found->second;
   }

   void TGraphCommandState::Enable(int id, bool on)
   {
      FEnabled[id] = on;
   }

   int TGraphCommandState::Image(int id) const noexcept
   {
      auto const found = FImages.find(id);
      return found != FImages.end() ? found->second : -1;
   }

   void TGraphCommandState::SetImage(int id, int image)
   {
      FImages[id] = image;
   }

   std::span<TGraphCommandRecord const> SharedGraphCommands()
   {
      using namespace GraphCommand;
      static TGraphCommandRecord const table[] = {
         {.id = Export, .caption = {"Export1", "Export"}, .hint = {"SaveDataButton", "Export"}, .picture = "Export",
            .menu = ChartMenu, .tool = 30, .enabled = EnabledIn<Export>},
         {.id = Copy, .caption = {"CopytoClipboard1", "Copy to Clipboard"}, .hint = {"CopyToClipboard", "Copy To Clipboard"},
            .picture = "Copy", .menu = ChartMenu, .tool = 10, .enabled = EnabledIn<Copy>},
         {.id = Print, .caption = {"Print1", "Print"}, .hint = {"PrintPreviewButton", "Print"}, .picture = "Print",
            .menu = ChartMenu, .tool = 20, .enabled = EnabledIn<Print>},
         {.id = ShowTable, .hint = {"ShowTableButton", "Show Table"}, .picture = "ShowTable", .tool = 50,
            .enabled = EnabledIn<ShowTable>},
         {.id = Gradient, .hint = {"GradientButton", "Show/Hide Gradient"}, .picture = "GradientShown", .tool = 60,
            .enabled = EnabledIn<Gradient>},
         {.id = UndoZoom, .hint = {"UndoZoomButton", "Undo Zoom"}, .picture = "UndoZoom", .tool = 80,
            .enabled = EnabledIn<UndoZoom>},
      };
      // The table is static, so the span stays valid after the return.
      return table;
   }

   std::vector<TGraphCommandRecord> GraphCommandTable(std::span<TGraphCommandRecord const> own, std::span<int const> left_out)
   {
      std::vector<TGraphCommandRecord> rtn;
      for(TGraphCommandRecord const &shared: SharedGraphCommands())
         if(std::find(left_out.begin(), left_out.end(), shared.id) == left_out.end())
            rtn.push_back(shared);
      // Own rows are appended without comparing ids: one that replaces a shared command needs that
      // id in left_out, or both rows stand in the table.
      rtn.insert(rtn.end(), own.begin(), own.end());
      return rtn;
   }
}

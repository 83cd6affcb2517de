#ifndef PLOTWELL_GRAPHS_GRAPHCOMMANDS_H
#define PLOTWELL_GRAPHS_GRAPHCOMMANDS_H

#include "platform/CommandRecord.h"

#include <map>
#include <span>
#include <vector>

namespace Plotwell
{
   // What a graph window's commands show: enabled (the default) and, for a
   // tool that switches among pictures, the picture's index in the graph
   // tool set. The window's logic keeps it; the window shows it. GUI thread
   // only.
   class TGraphCommandState
   {
   public:
      bool Enabled(int id) const noexcept;
      void Enable(int id, bool on);
      // -1: the picture the command's record names.
      int Image(int id) const noexcept;
      void SetImage(int id, int image);
      std::map<int, int> const &Images() const noexcept { return FImages; }

   private:
      std::map<int, bool> FEnabled;
      std::map<int, int> FImages;
   };

   using TGraphCommandRecord = platform::CommandRecord<TGraphCommandState>;

   // The commands every graph window has, by id; a window's own start at
   // FirstOwn. The ids stand clear of the toolkit's own.
   namespace GraphCommand
   {
      enum : int
      {
         Copy = 6300,
         Print,
         Export,
         ShowTable,
         Gradient,
         UndoZoom,
         FirstOwn = 6320
      };
      // The pop-up menu of a window's chart, as a record's menu.
      constexpr int ChartMenu = 0;
      // Tool places of the shared commands, with room between them for a
      // window's own: Copy 10, Print 20, Export 30, Show Table 50,
      // Gradient 60, Undo Zoom 80.
   }

   // The gradient tool's two pictures in the graph tool set.
   constexpr int GradientShownPicture = 11;
   constexpr int GradientHiddenPicture = 12;

   // The rule of a command whose state its window's logic sets.
   template <int Id>
   bool EnabledIn(TGraphCommandState const &state)
   {
      return state.Enabled(Id);
   }

   // The shared commands: copy, print (its preview), export, show table,
   // gradient and undo zoom. The pop-up menu holds export, copy and print,
   // in that order; a window's own rows come after them there.
   std::span<TGraphCommandRecord const> SharedGraphCommands();

   // The shared commands less those a window lacks, then its own rows.
   std::vector<TGraphCommandRecord> GraphCommandTable(std::span<TGraphCommandRecord const> own, std::span<int const> left_out);
}

#endif

/*
 * Draws the tool bar's small pictures in memory and hands them out by index or by command name.
 * The first request makes the whole list by running Picture for each index in turn, and later
 * requests read that same list. A name is first turned into an index through a fixed table, so the
 * switch, the list and the table share one numbering and must change together.
 */
#include "plotwell/graphs/wx/GraphToolPictures.h"

#include <wx/dcmemory.h>

namespace Plotwell
{
   namespace
   {
      // The tool bar's pictures by image index, a few strokes each.
      wxBitmap Picture(int index)
      {
         // 32 bits and UseAlpha give the bitmap an alpha channel, so the clear with alpha 0 leaves
         // everything outside the strokes transparent.
         wxBitmap bitmap(GraphToolPictureSize, GraphToolPictureSize, 32);
         bitmap.UseAlpha();
         wxMemoryDC dc(bitmap);
         dc.SetBackground(wxBrush(wxColour(0, 0, 0, 0)));
         dc.Clear();
         dc.SetPen(wxPen(wxColour(40, 40, 40), 1));
         // Fills with the given colour but outlines with whatever pen is current, so a case that
         // sets a coloured pen does so after its boxes.
         auto box = [&dc](int x, int y, int w, int h, wxColour const &fill) {
            dc.SetBrush(wxBrush(fill));
            dc.DrawRectangle(x, y, w, h);
         };
         wxColour const paper = *wxWHITE, blue(60, 110, 200), red(200, 40, 40), green(30, 140, 60), gold(240, 200, 80);
         // Puts the thin dark pen back at the end, so a case may go on drawing as if the pen had
         // not changed.
         auto graph = [&](wxColour const &line) {
            box(1, 1, 18, 18, paper);
            dc.SetPen(wxPen(line, 2));
            wxPoint const points[] = {{3, 15}, {7, 8}, {11, 12}, {17, 4}};
            dc.DrawLines(4, points);
            dc.SetPen(wxPen(wxColour(40, 40, 40), 1));
         };
         switch(index)
         {
         // The three bars share one base line: 10 + 8, 5 + 13 and 8 + 10 all end at 18.
         case 0:   // statistics
            box(2, 10, 4, 8, blue);
            box(8, 5, 4, 13, blue);
            box(14, 8, 4, 10, blue);
            break;
         case 1:   // copy
            box(2, 2, 10, 12, paper);
            // Drawn second, so it covers the lower right part of the first sheet.
            box(7, 6, 10, 12, paper);
            break;
         case 2:   // print
            box(5, 1, 10, 7, paper);
            box(1, 7, 18, 8, wxColour(160, 160, 160));
            box(5, 12, 10, 7, paper);
            break;
         case 3:   // export
            box(2, 1, 12, 17, paper);
            dc.SetPen(wxPen(green, 2));
            // The shaft ends at (18, 10), where the two short strokes of the arrow head meet it.
            dc.DrawLine(9, 10, 18, 10);
            dc.DrawLine(15, 7, 18, 10);
            dc.DrawLine(15, 13, 18, 10);
            break;
         case 4:   // options
            dc.SetBrush(wxBrush(wxColour(150, 150, 150)));
            dc.DrawCircle(10, 10, 7);
            dc.SetBrush(wxBrush(paper));
            dc.DrawCircle(10, 10, 3);
            break;
         case 5:   // show table
            box(1, 2, 18, 16, paper);
            dc.DrawLine(1, 7, 19, 7);
            dc.DrawLine(1, 12, 19, 12);
            dc.DrawLine(7, 2, 7, 18);
            break;
         case 6:   // scrolling unlocked
         case 13:   // scrolling locked
            box(4, 9, 12, 9, gold);
            // DrawArc fills its sector with the current brush; the transparent one leaves just the
            // curve.
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.SetPen(wxPen(wxColour(40, 40, 40), 2));
            // Arcs run counter-clockwise from the first point to the second about the last.
            // Locked, the bow has radius 4 and both ends on the body's top at y 9; unlocked, it
            // moves 4 right and 3 up, clear of the body.
            if(index == 13)
               dc.DrawArc(14, 9, 6, 9, 10, 9);
            else
               dc.DrawArc(18, 6, 10, 6, 14, 6);
            break;
         case 7:   // undo zoom
            graph(blue);
            dc.SetPen(wxPen(red, 2));
            dc.DrawLine(4, 4, 9, 4);
            dc.DrawLine(4, 4, 4, 9);
            break;
         case 8:   // spare: help
            dc.SetBrush(wxBrush(blue));
            dc.DrawCircle(10, 10, 8);
            dc.SetTextForeground(*wxWHITE);
            dc.DrawText("?", 7, 2);
            break;
         case 9:   // cursor hidden
         case 10:   // cursor shown
            graph(blue);
            if(index == 10)
            {
               dc.SetPen(wxPen(green, 2));
               dc.DrawLine(10, 1, 10, 19);
            }
            break;
         case 11:   // gradient shown
         case 12:   // gradient hidden
         {
            wxRect const area(1, 1, 18, 18);
            if(index == 11)
               dc.GradientFillLinear(area, paper, blue, wxSOUTH);
            else
               box(1, 1, 18, 18, paper);
            // The gradient paints no frame, so the outline is drawn over it with a brush that
            // leaves the fill alone.
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawRectangle(area);
            break;
         }
         case 14:   // common axes
         case 15:   // independent axes
            box(1, 1, 18, 18, paper);
            dc.SetPen(wxPen(blue, 2));
            dc.DrawLine(4, 2, 4, 18);
            if(index == 15)
            {
               dc.SetPen(wxPen(red, 2));
               dc.DrawLine(16, 2, 16, 18);
            }
            break;
         case 16:   // not synchronized
         case 17:   // synchronized
            box(1, 2, 18, 7, paper);
            box(1, 11, 18, 7, paper);
            if(index == 17)
            {
               dc.SetPen(wxPen(green, 2));
               dc.DrawLine(10, 1, 10, 19);
            }
            break;
         case 18:   // modify selection
            box(1, 1, 18, 18, paper);
            box(3, 10, 3, 7, blue);
            box(8, 6, 3, 11, blue);
            dc.SetPen(wxPen(red, 2));
            dc.DrawLine(10, 16, 18, 4);
            break;
         case 19:   // combined axis
            box(1, 1, 18, 18, paper);
            box(3, 8, 3, 10, blue);
            box(6, 5, 3, 13, red);
            box(11, 10, 3, 8, blue);
            box(14, 7, 3, 11, red);
            break;
         default:
            break;
         }
         // The bitmap must be out of the device context before others draw with it or select it.
         dc.SelectObject(wxNullBitmap);
         return bitmap;
      }
   }

   std::vector<wxBitmap> const &GraphToolPictures()
   {
      // Built on the first call rather than at program start, since bitmaps need wxWidgets
      // running. The position in the list is the picture's index.
      static std::vector<wxBitmap> const pictures = [] {
         std::vector<wxBitmap> list;
         for(int i = 0; i < GraphToolPictureCount; ++i)
            list.push_back(Picture(i));
         return list;
      }();
      return pictures;
   }

   wxBitmap GraphToolPicture(std::string_view name)
   {
      struct TNamed
      {
         std::string_view Name;
         int Index;
      };
      // Where a command has two pictures, only one has a name: "Unlocked" gives 6, while its
      // counterpart 13 is reached through the list alone. Names must match exactly, case included.
      static constexpr TNamed Named[] = {{"Statistics", 0}, {"Copy", 1}, {"Print", 2}, {"Export", 3}, {"Options", 4},
         {"ShowTable", 5}, {"Unlocked", 6}, {"UndoZoom", 7}, {"CursorHidden", 9}, {"GradientShown", 11},
         {"CommonAxes", 14}, {"NotSynchronized", 16}, {"ModifySelection", 18}, {"Combine", 19}};
      for(TNamed const &named: Named)
         if(named.Name == name)
            return GraphToolPictures()[static_cast<std::size_t>(named.Index)];
      return wxBitmap();
   }
}

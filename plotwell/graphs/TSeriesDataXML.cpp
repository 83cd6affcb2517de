/*
 * Writes the chart as XML straight from the series instead of through the header and row cells of
 * the base class, so each series keeps its own point count and a short one gets no padding.
 * Attributes are appended to one string by a helper, with titles and labels escaped before they
 * reach it. The include flags choose the optional attributes, while the point count and each X are
 * written regardless.
 */
#include "plotwell/graphs/TSeriesDataXML.h"

#include "plotwell/graphs/chart/Series.h"
#include "plotwell/runtime/TBusyScope.h"

#include <cstdio>

namespace Plotwell
{
   namespace
   {
      char const *KindName(Chart::SeriesKind kind)
      {
         switch(kind)
         {
         case Chart::SeriesKind::FastLine: return "FastLine";
         case Chart::SeriesKind::Line: return "Line";
         case Chart::SeriesKind::Bar: return "Bar";
         case Chart::SeriesKind::Area: return "Area";
         case Chart::SeriesKind::Histogram: return "Histogram";
         case Chart::SeriesKind::Point: return "Point";
         case Chart::SeriesKind::Tower: return "Tower";
         }
         // Reached only by a value outside the enumerators above.
         return "Line";
      }

      std::string HexColor(Chart::TColor color)
      {
         Chart::TColor const rgb = Chart::ColorToRGB(color);
         // Room for the hash sign, six hex digits and the terminating zero, enough as long as each
         // channel is at most 255.
         char text[8];
         std::snprintf(text, sizeof text, "#%02x%02x%02x", Chart::RedOf(rgb), Chart::GreenOf(rgb), Chart::BlueOf(rgb));
         return text;
      }

      // Writes the value as it comes, so text that may hold quotes or markup characters must pass
      // through MarkupText first.
      void Attribute(std::string &out, char const *name, std::string const &value)
      {
         out += ' ';
         out += name;
         out += "=\"";
         out += value;
         out += '"';
      }
   }

   std::string TSeriesDataXML::SaveToString() const
   {
      std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<chart>\r\n";
      // Progress runs over all series together: with 3 and 5 points, the second series reports
      // steps 4 to 8.
      std::int64_t total = 0;
      for(Chart::Series const *series: FSeries)
         total += static_cast<std::int64_t>(series->Count());
      TBusyScope busy("", total);
      std::int64_t done = 0;
      for(Chart::Series const *series: FSeries)
      {
         out += "<series";
         if(IncludeHeader)
         {
            Attribute(out, "title", MarkupText(series->Title));
            Attribute(out, "kind", KindName(series->Kind()));
         }
         if(IncludeColors)
            Attribute(out, "color", HexColor(series->Color));
         out += ">\r\n<points";
         Attribute(out, "count", std::to_string(series->Count()));
         out += ">\r\n";
         bool const tower = ValueLists(*series) > 2;
         for(std::size_t i = 0; i < series->Count(); ++i)
         {
            out += "<point";
            if(IncludeIndex)
               Attribute(out, "index", std::to_string(i));
            if(IncludeLabels)
               Attribute(out, "label", MarkupText(series->Label(i)));
            Attribute(out, "X", ExportNumber(series->XValue(i)));
            // A null point keeps its X and its place in the count, but gets no Y or Z that could
            // be taken for data.
            if(series->IsNull(i))
               Attribute(out, "null", "true");
            else
            {
               Attribute(out, "Y", ExportNumber(series->YValue(i)));
               if(tower)
                  Attribute(out, "Z", ExportNumber(series->ZValue(i)));
            }
            if(IncludeColors && series->PointColor(i) != Chart::clDefault)
               Attribute(out, "color", HexColor(series->PointColor(i)));
            out += "/>\r\n";
            busy.Step(++done);
         }
         out += "</points>\r\n</series>\r\n";
      }
      out += "</chart>\r\n";
      return out;
   }
}

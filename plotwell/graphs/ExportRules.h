#ifndef PLOTWELL_GRAPHS_EXPORTRULES_H
#define PLOTWELL_GRAPHS_EXPORTRULES_H

#include <cstdint>
#include <string>

namespace Plotwell
{
   // The export dialog's rules without the dialog.
   enum class TExportPage : std::uint8_t
   {
      Picture,
      Data
   };

   // In the order of the data page's format list.
   enum class TDataFormat : std::uint8_t
   {
      ToaText,
      Xml,
      HtmlTable,
      Excel
   };

   enum class TDelimiter : std::uint8_t
   {
      Space,
      Tab,
      Comma,
      Semicolon,
      Custom
   };

   struct TExportButtons
   {
      bool Copy = false;
      bool Save = false;
      bool Send = false;
      bool IncludeGroup = false;   // index, labels and header boxes
      bool Colors = false;
   };

   // Exports are not mailed here: Send stays disabled.
   TExportButtons ExportButtonStates(TExportPage page, TDataFormat format, bool existData);

   // "Space" a blank, "Tab" character 9, "Comma", "Semicolon", "Custom" the
   // custom text's first character (a blank when it is empty).
   char ExportSeparator(TDelimiter delimiter, std::string const &custom);

   // With the aspect kept: the other side, nearest with ties to even; an
   // aspect of 0 keeps it.
   int HeightForWidth(int width, double aspect, int height);
   int WidthForHeight(int height, double aspect, int width);

   char const *ExportDataFilter();
}

#endif

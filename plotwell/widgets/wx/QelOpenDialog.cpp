/*
 * Keeps a filter string in step with the three settings that shape it and hands it to the file
 * dialog. Each setter rebuilds the filter and puts the index back to 0, so a caller's own filter
 * or index has to be set after them.
 */
#include "plotwell/widgets/wx/QelOpenDialog.h"

#include "plotwell/graphs/chart/wx/DialogRunner.h"
#include "plotwell/widgets/ProgramFileFilter.h"

#include <filesystem>

namespace Plotwell
{
   TQelOpenDialog::TQelOpenDialog(wxWindow *owner_): owner(owner_) { UpdateFilter(); }

   void TQelOpenDialog::SetShowObj(bool value)
   {
      FShowObj = value;
      UpdateFilter();
   }

   void TQelOpenDialog::SetShowWire(bool value)
   {
      FShowWire = value;
      UpdateFilter();
   }

   void TQelOpenDialog::SetStationType(std::int32_t value)
   {
      FStationType = value;
      UpdateFilter();
   }

   void TQelOpenDialog::UpdateFilter()
   {
      FFilter = ProgramFileFilter(FShowObj, FShowWire, FStationType);
      FFilterIndex = 0;
   }

   bool TQelOpenDialog::Execute()
   {
      std::string folder = InitialDir;
      // InitialDir wins; without it the dialog starts in the folder of the last FileName. A
      // cancelled dialog leaves FileName as it was.
      if(folder.empty() && !FileName.empty())
         folder = std::filesystem::path(FileName).parent_path().string();
      std::optional<std::string> const chosen =
         Chart::DialogRunner::OpenFile(owner, Title, folder, ToolkitFileFilter(FFilter), FFilterIndex);
      if(!chosen)
         return false;
      FileName = *chosen;
      return true;
   }
}

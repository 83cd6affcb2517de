/*
 * Keeps the grid's columns in step when a notification names an array file. Each handler reads the
 * tag as a file, asks a file name rule whether that file concerns this window, then resets the
 * column count from the window's own file. A zero tag, or a window without file or grid, changes
 * nothing.
 */
#include "plotwell/app/wx/MDIChild.h"

#include "plotwell/app/TableWindowRules.h"
#include "plotwell/datafiles/iCDFFile.h"
#include "plotwell/datafiles/iViewFile.h"
#include "plotwell/widgets/wx/TQelViewGrid.h"

namespace Plotwell
{
   void TMDIChild::LabelFileChanged(TObserverTag tag)
   {
      if(tag == 0 || FViewFile == nullptr || QelViewGrid == nullptr)
         return;
      iViewFile *const other = TagInterface<iViewFile>(tag);
      if(!TakesLabelFileOf(FViewFile->GetFilename(), FViewFile->GetFileType(), other->GetFilename()))
         return;
      // Either cast gives null for a file that is not an iCDFFile; the label name is then left
      // alone, but the columns are still reset.
      auto *const own = dynamic_cast<iCDFFile *>(FViewFile);
      auto *const theirs = dynamic_cast<iCDFFile *>(other);
      // The file that changed has its label file already.
      if(own != nullptr && theirs != nullptr && other != FViewFile)
         own->SetFSLFilename(theirs->GetFSLFilename());
      // Every column stays: the count alone would hide the last one.
      QelViewGrid->SetColCount(TableGridColumns(FViewFile->GetMaxColumns()));
      QelViewGrid->ColumnAutoSize();
   }

   void TMDIChild::ColumnsChanged(TObserverTag tag)
   {
      if(tag == 0 || FViewFile == nullptr || QelViewGrid == nullptr)
         return;
      if(FollowsColumnsOf(FViewFile->GetFilename(), TagInterface<iViewFile>(tag)->GetFilename()))
         QelViewGrid->SetColCount(TableGridColumns(FViewFile->GetMaxColumns()));
   }
}

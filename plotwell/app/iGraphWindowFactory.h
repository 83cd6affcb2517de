#ifndef PLOTWELL_APP_IGRAPHWINDOWFACTORY_H
#define PLOTWELL_APP_IGRAPHWINDOWFACTORY_H

#include "plotwell/interfaces/iGraphForm.h"
#include "plotwell/runtime/iSubject.h"

#include <string>

namespace Plotwell
{
   class iBaseGraphModel;
   class iGraphModel;
   class iViewFile;

   // The graph windows the controller makes.
   enum class TGraphKind : std::uint8_t
   {
      LineGraph,
      XYGraph,
      Histogram,
      FFT,
      Rainflow,
      Windrose
   };

   // A graph window as the controller fills it in. It announces 186 when it
   // is selected and 190 when it closes, with its model as data. Owned by
   // the window layer.
   class iGraphWindow: public virtual iGraphForm, public virtual iSubject
   {
   public:
      virtual void SetCaption(std::string const &caption) = 0;
      // Nothing for a window without a chart.
      virtual void SetChartTitle(std::string const &title) = 0;
      // The line graph's window takes no file.
      virtual void SetViewFile(iViewFile *file) = 0;
      virtual void SetGraphModel(iBaseGraphModel *model) = 0;

   protected:
      ~iGraphWindow() = default;
   };

   // Where the controller's graph windows, models and set-up dialogs come
   // from: the window layer implements it, tests give fakes. Errors pass
   // to the controller's caller. GUI thread only.
   class iGraphWindowFactory
   {
   public:
      // A new window of the kind, not yet shown. The FFT window of a new
      // histogram or FFT has that graph type; a zoomed one (zoomed true)
      // has none set.
      virtual iGraphWindow *CreateGraphWindow(TGraphKind kind, bool zoomed) = 0;
      // A model of that name, window and file with no selected selection;
      // the window observes the file, the model the controller.
      virtual iBaseGraphModel *GraphModelCreate(std::string const &name, iGraphForm *window, iViewFile *file) = 0;
      // The same for a line graph; the window observes the model too.
      virtual iGraphModel *LineGraphModelCreate(std::string const &name, iGraphForm *window, iViewFile *file) = 0;
      // The kind's set-up dialog for the model, shown modally; the line
      // graph and the XY plot have none.
      virtual void ShowSetupDialog(TGraphKind kind, iBaseGraphModel *model) = 0;

   protected:
      ~iGraphWindowFactory() = default;
   };
}

#endif

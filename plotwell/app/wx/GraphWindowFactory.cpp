/*
 * Makes the graph windows, graph models and set-up dialogs the controller asks for by kind.
 * TGraphWindow puts the controller's iGraphWindow interface over each form class and settles at
 * compile time where the forms differ: whether they take a file, which model they accept and how
 * they answer the closing of graphs. Set-up dialogs run modally over the window of the model they
 * are given, except the wind rose's, which its own window opens.
 */
#include "plotwell/app/wx/GraphWindowFactory.h"

#include "plotwell/graphs/TBaseGraphModel.h"
#include "plotwell/graphs/TGraphModel.h"
#include "plotwell/graphs/wx/FFTForm.h"
#include "plotwell/graphs/wx/GraphForm.h"
#include "plotwell/graphs/wx/ProcessSelectorForm.h"
#include "plotwell/graphs/wx/RainflowForm.h"
#include "plotwell/graphs/wx/WindroseForm.h"
#include "plotwell/graphs/wx/XYGraphForm.h"
#include "plotwell/interfaces/ViewMessages.h"

#include <stdexcept>
#include <type_traits>

namespace Plotwell
{
   namespace
   {
      // A graph window as the controller fills it in.
      template<class Form>
      class TGraphWindow final: public Form, public iGraphWindow
      {
      public:
         explicit TGraphWindow(wxWindow *owner): Form(owner) {}

         void SetCaption(std::string const &caption) override { Form::SetCaption(caption); }
         void SetChartTitle(std::string const &title) override { Form::SetChartTitle(title); }
         void SetViewFile(iViewFile *file) override
         {
            // The test is made at compile time for each form: one without a SetViewFile of its own
            // ignores the file, so the controller can make the same call for every kind.
            if constexpr(requires(Form &form) { form.SetViewFile(file); })
               Form::SetViewFile(file);
         }
         void SetGraphModel(iBaseGraphModel *model) override
         {
            if constexpr(std::is_same_v<Form, TGraphForm>)
            {
               // The cast gives null both for a null model and for a model of another kind. Only
               // the second is an error; a null model is passed on to the form.
               auto *const line = dynamic_cast<iGraphModel *>(model);
               if(model != nullptr && line == nullptr)
                  throw std::invalid_argument("a line graph window needs a line graph model");
               Form::SetGraphModel(line);
            }
            else
               Form::SetGraphModel(model);
         }

         // A wind rose has nothing left to show once its model's last
         // selection went with its file: it closes as the other kinds do.
         TMessageSet GetSubscribedMessages() override
         {
            // The form's own set is kept and extended. CloseGraphs has to be in it for the wind
            // rose, since ObserverNotify below acts on that message.
            TMessageSet messages = Form::GetSubscribedMessages();
            if constexpr(std::is_same_v<Form, TWindroseForm>)
               messages.Include(ViewMessage::CloseGraphs);
            return messages;
         }
         void ObserverNotify(TObject *sender, std::uint32_t message, TObserverTag tag) override
         {
            if constexpr(std::is_same_v<Form, TWindroseForm>)
               if(message == ViewMessage::CloseGraphs)
               {
                  // The forced close cannot be refused. The return keeps the message from the
                  // form's own handler once the window is on its way out.
                  Form::Close(true);
                  return;
               }
            Form::ObserverNotify(sender, message, tag);
         }
      };

      template<class Selector>
      void ShowProcessSetup(iBaseGraphModel *model)
      {
         // A model without a graph window gives the dialog no parent. The dialog lives on the
         // stack, so it is gone when this function returns.
         Selector form(model->GetGraphForm() != nullptr ? model->GetGraphForm()->GetWHandle() : nullptr);
         form.SetGraphModel(model);
         // Asked after SetGraphModel, as the entries depend on the model. Without entries the
         // dialog is dropped unseen.
         if(form.HasEntries())
            form.ShowModal();
      }
   }

   iGraphWindow *TGraphWindowFactory::CreateGraphWindow(TGraphKind kind, bool zoomed)
   {
      switch(kind)
      {
      case TGraphKind::LineGraph:
         return new TGraphWindow<TGraphForm>(FOwner);
      case TGraphKind::XYGraph:
         return new TGraphWindow<TXYGraphForm>(FOwner);
      case TGraphKind::Histogram:
      case TGraphKind::FFT:
      {
         auto *const window = new TGraphWindow<TFFTForm>(FOwner);
         // Both kinds share one form class, told apart by the graph type. A zoomed window keeps
         // the type the form starts with, whichever of the two kinds was asked for.
         if(!zoomed)
            window->SetGraphType(kind == TGraphKind::FFT ? ptFFT : ptHistogram);
         return window;
      }
      case TGraphKind::Rainflow:
         return new TGraphWindow<TRainflowForm>(FOwner);
      case TGraphKind::Windrose:
         return new TGraphWindow<TWindroseForm>(FOwner);
      }
      // Reached only by a value without a case above, as each case returns.
      throw std::invalid_argument("unknown graph kind");
   }

   iBaseGraphModel *TGraphWindowFactory::GraphModelCreate(std::string const &name, iGraphForm *window, iViewFile *file)
   {
      // The namespace must be spelled out: the bare name would find this method itself and call it
      // without end.
      return Plotwell::GraphModelCreate(name, window, file);
   }

   iGraphModel *TGraphWindowFactory::LineGraphModelCreate(std::string const &name, iGraphForm *window, iViewFile *file)
   {
      return Plotwell::LineGraphModelCreate(name, window, file);
   }

   void TGraphWindowFactory::ShowSetupDialog(TGraphKind kind, iBaseGraphModel *model)
   {
      if(model == nullptr)
         return;
      switch(kind)
      {
      case TGraphKind::FFT:
         ShowProcessSetup<TFFTSelectorForm>(model);
         return;
      case TGraphKind::Histogram:
         ShowProcessSetup<THistogramSelectorForm>(model);
         return;
      case TGraphKind::Rainflow:
         ShowProcessSetup<TRainflowSelectorForm>(model);
         return;
      case TGraphKind::Windrose:
         // The window's own selector: it keeps the rose in step.
         if(auto *const window = dynamic_cast<TWindroseForm *>(model->GetGraphForm()))
            window->ToolButton1Click();
         return;
      case TGraphKind::LineGraph:
      case TGraphKind::XYGraph:
         return;
      }
   }
}

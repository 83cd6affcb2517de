/*
 * Connects the selection dialogs to the registry in SelectionDialogs.h. Registration stores one
 * opener per process type and dialog kind; a later request runs that opener, which makes the form
 * on the stack, fills it from the request and shows it modally if there is something to edit.
 */
#include "plotwell/graphs/wx/SelectionDialogOpeners.h"

#include "plotwell/graphs/SelectionDialogs.h"
#include "plotwell/graphs/wx/FFTSelectionForm.h"
#include "plotwell/graphs/wx/ProcessSelectorForm.h"
#include "plotwell/graphs/wx/RainflowSelectionForm.h"

namespace Plotwell
{
   namespace
   {
      // The form class must offer SetGraphModel, SetNameSelection and HasEntries. HasEntries is
      // asked last because the form gets its model first.
      template<class Form>
      void OpenSetup(TSelectionDialogRequest const &request)
      {
         if(request.Model == nullptr)
            return;
         Form form;
         form.SetGraphModel(request.Model);
         form.SetNameSelection(request.NameSelection);
         if(form.HasEntries())
            form.ShowModal();
      }

      void OpenSpectrumProperties(TProcessType type, TSelectionDialogRequest const &request)
      {
         // The graph type and model are set before the selection, so the form knows both when the
         // selection arrives.
         TFFTSelectionForm form;
         form.SetGraphType(type);
         form.SetGraphModel(request.Model);
         form.SetViewSelection(request.Selection);
         if(form.GetViewSelection() != nullptr)
            form.ShowModal();
      }

      void OpenRainflowProperties(TSelectionDialogRequest const &request)
      {
         TRainflowSelectionForm form;
         form.SetViewSelection(request.Selection);
         if(form.GetViewSelection() != nullptr)
            form.ShowModal();
      }

      // Must list each type registered below, or its dialogs would stay registered after
      // UnregisterSelectionDialogs.
      constexpr TProcessType Kinds[] = {ptHistogram, ptRainflowHistogram, ptFFT};
   }

   void RegisterSelectionDialogs()
   {
      RegisterSelectionDialog(ptFFT, TSelectionDialog::Setup, &OpenSetup<TFFTSelectorForm>);
      RegisterSelectionDialog(ptHistogram, TSelectionDialog::Setup, &OpenSetup<THistogramSelectorForm>);
      RegisterSelectionDialog(ptRainflowHistogram, TSelectionDialog::Setup, &OpenSetup<TRainflowSelectorForm>);
      // FFT and histogram share one form, so the lambda carries the type along by value.
      for(TProcessType const type: {ptFFT, ptHistogram})
         RegisterSelectionDialog(type, TSelectionDialog::Properties,
            [type](TSelectionDialogRequest const &request) { OpenSpectrumProperties(type, request); });
      RegisterSelectionDialog(ptRainflowHistogram, TSelectionDialog::Properties, &OpenRainflowProperties);
   }

   void UnregisterSelectionDialogs()
   {
      // Registering nullptr takes an opener away.
      for(TProcessType const type: Kinds)
         for(TSelectionDialog const dialog: {TSelectionDialog::Setup, TSelectionDialog::Properties})
            RegisterSelectionDialog(type, dialog, nullptr);
   }
}

/*
 * Lets a caller log in through one form that is built on the first Execute and used again
 * afterwards. Settings made before that wait in the dialog's own fields and are copied into the
 * new form; from then on the getters ask the form for as long as it exists. A successful Execute
 * keeps a pointer to the form's data source, which the form owns, and a copy of its shown
 * connection.
 */
#include "plotwell/datafiles/database/wx/TQELDBLoginDialog.h"

namespace Plotwell
{
   TQELDBLoginDialog::TQELDBLoginDialog(wxWindow *Owner):
      owner(Owner), FShownDataSource(std::make_unique<TSQLServerCompactConnectionString>(""))
   {
   }

   // The weak reference turns null when the owner destroys the form, so the delete happens only
   // while the form still exists.
   TQELDBLoginDialog::~TQELDBLoginDialog()
   {
      // Without an owner nobody else frees the form.
      if(FormQELDBLogin)
         delete FormQELDBLogin.get();
   }

   bool TQELDBLoginDialog::Execute(bool AutoLogin)
   {
      if(!FormQELDBLogin)
      {
         auto *const form = new TQELDBLoginForm(owner);
         form->OnSelectedDataSource = [this](wxObject *sender, TQelDataSource &source) {
            DoOnSelectedDataSource(sender, source);
         };
         form->SetShownDataSource(*FShownDataSource);
         form->SetHelpContextID(FHelpContextID);
         // Fills the controls even if the form never appears, because an automatic login reads its
         // input from them.
         form->FormShow();
         form->SetRemember(FRemember);
         FormQELDBLogin = form;
      }
      TQELDBLoginForm &form = *FormQELDBLogin;
      if(AutoLogin)
      {
         // The form is not modal at this point, so a successful click hides it instead of ending a
         // modal loop.
         form.BtnOKClick();
         if(!form.OkClicked())
            form.ShowModal();
      }
      else
         form.ShowModal();
      if(!form.OkClicked())
         return false;
      form.ClearOkClicked();
      FSelectedDataSource = form.SelectedDataSource().get();
      SetShownDataSourceName(form.GetShownDataSource());
      return true;
   }

   void TQELDBLoginDialog::Close()
   {
      if(FormQELDBLogin)
         FormQELDBLogin->Close();
   }

   void TQELDBLoginDialog::Hide()
   {
      if(FormQELDBLogin)
         FormQELDBLogin->Hide();
   }

   bool TQELDBLoginDialog::GetRemember() const { return FormQELDBLogin ? FormQELDBLogin->GetRemember() : FRemember; }

   void TQELDBLoginDialog::SetRemember(bool Value)
   {
      FRemember = Value;
      if(FormQELDBLogin)
         FormQELDBLogin->SetRemember(Value);
   }

   std::int32_t TQELDBLoginDialog::GetHelpContextID() const
   {
      return FormQELDBLogin ? FormQELDBLogin->GetHelpContextID() : FHelpContextID;
   }

   void TQELDBLoginDialog::SetHelpContextID(std::int32_t Context)
   {
      FHelpContextID = Context;
      if(FormQELDBLogin)
         FormQELDBLogin->SetHelpContextID(Context);
   }

   TSQLConnectionString const &TQELDBLoginDialog::GetShownDataSource() const
   {
      return FormQELDBLogin ? FormQELDBLogin->GetShownDataSource() : *FShownDataSource;
   }

   void TQELDBLoginDialog::SetShownDataSourceName(TSQLConnectionString const &Shown)
   {
      // The copy is complete before the old connection is released, so Shown may be the very
      // object FShownDataSource holds, which GetShownDataSource returns while there is no form.
      auto copy = NewConnectionString(Shown.DBType, Shown.DataSource);
      Shown.Clone(copy);
      FShownDataSource = std::move(copy);
      SetRemember(FShownDataSource->AutoLogin);
   }

   void TQELDBLoginDialog::DoOnSelectedDataSource(wxObject *, TQelDataSource &DataSource)
   {
      if(OnSelectedDataSource)
         OnSelectedDataSource(*this, DataSource);
   }
}

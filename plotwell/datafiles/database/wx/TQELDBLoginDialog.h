#ifndef PLOTWELL_DATAFILES_DATABASE_WX_TQELDBLOGINDIALOG_H
#define PLOTWELL_DATAFILES_DATABASE_WX_TQELDBLOGINDIALOG_H

#include "plotwell/datafiles/database/wx/TQELDBLoginForm.h"

#include <wx/weakref.h>

#include <functional>
#include <memory>

namespace Plotwell
{
   // The login dialog the viewer uses: its form is made on the first
   // Execute, child of the owner, and keeps its input between calls.
   class TQELDBLoginDialog
   {
   public:
      explicit TQELDBLoginDialog(wxWindow *Owner);
      ~TQELDBLoginDialog();
      TQELDBLoginDialog(TQELDBLoginDialog const &) = delete;
      TQELDBLoginDialog &operator=(TQELDBLoginDialog const &) = delete;

      // True when a login succeeded: SelectedDataSource holds it, and
      // ShownDataSource and Remember describe it. With AutoLogin the
      // shown connection is tried first and the form shows only when that fails.
      bool Execute(bool AutoLogin);
      void Close();
      void Hide();

      bool GetRemember() const;
      void SetRemember(bool Value);
      std::int32_t GetHelpContextID() const;
      void SetHelpContextID(std::int32_t Context);
      TSQLConnectionString const &GetShownDataSource() const;
      // A copy becomes the shown connection; Remember follows its AutoLogin.
      void SetShownDataSourceName(TSQLConnectionString const &Shown);
      // The form's own data source; valid until the next Execute.
      TQelDataSource *SelectedDataSource() const noexcept { return FSelectedDataSource; }

      std::function<void(TQELDBLoginDialog &Sender, TQelDataSource &DataSource)> OnSelectedDataSource;
      void DoOnSelectedDataSource(wxObject *Sender, TQelDataSource &DataSource);

      // None before the first Execute.
      TQELDBLoginForm *Form() const noexcept { return FormQELDBLogin.get(); }

   private:
      wxWindow *owner;
      wxWeakRef<TQELDBLoginForm> FormQELDBLogin;
      TQelDataSource *FSelectedDataSource = nullptr;
      std::unique_ptr<TSQLConnectionString> FShownDataSource;
      bool FRemember = false;
      std::int32_t FHelpContextID = 400;
   };
}

#endif

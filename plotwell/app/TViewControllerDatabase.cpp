// The controller's database tables: the table window of a name that is no
// file, its reader, and the data sources with their logins and cache.
#include "plotwell/app/TViewController.h"

#include "plotwell/app/DatabaseLogins.h"
#include "plotwell/app/SameDataSource.h"
#include "plotwell/datafiles/DelimitedValues.h"
#include "plotwell/datafiles/database/TQelDBConnection.h"
#include "plotwell/datafiles/database/TQelDBFile.h"
#include "plotwell/datafiles/database/TQelDataSource.h"
#include "plotwell/runtime/AsciiText.h"
#include "plotwell/runtime/Exceptions.h"
#include "plotwell/runtime/PlainMessage.h"
#include "plotwell/runtime/StringLookup.h"
#include "plotwell/runtime/TBusyScope.h"
#include "plotwell/runtime/Trace.h"

#include <algorithm>
#include <stdexcept>

namespace Plotwell
{
   namespace
   {
      constexpr std::int32_t LoginHelpContext = 700;
      char const *const MetaTable = "TWDBTableMeta";

      // The data source of a connection text, "" when it names none.
      std::string DataSourceName(std::string_view Text)
      {
         return GetDelimitedValue("Data Source", Text);
      }

      // Whether the text names a data source to connect to. The driver
      // manager takes an empty name for a source of its own choosing, which
      // the user never chose; a text it cannot read names one for CanLogin
      // to refuse.
      bool NamesDataSource(std::string const &Text)
      {
         try
         {
            return !TQelDataSource(Text).GetConnectionString().DataSource.empty();
         }
         catch(EConvertError const &)
         {
            return true;
         }
      }

      // A connection without a prompt: whether it opened, and the tables it
      // lists when Tables is given. Closed again.
      bool TrialConnection(TQelDataSource const &Source, std::vector<std::string> *Tables)
      {
         TBusyScope const busy("Connecting to " + Source.GetName());
         TQelDBConnection connection(Source, false);
         connection.Open();
         if(!connection.Connected())
         {
            trace("Database: " + connection.LastErrorMessage());
            return false;
         }
         if(Tables != nullptr)
            connection.GetTables(*Tables, false);
         connection.Close();
         return true;
      }
   }

   void TViewController::OpenDatabaseTable(std::string &Name)
   {
      std::string const caption = Name.substr(0, Name.find(';'));
      std::string const &remembered = FSettings->GetConnectionString();
      if(FSettings->GetRememberConnection() && SameDataSource(remembered, Name))
         AddRememberedLogin(Name, remembered);
      iViewForm *const form = OpenTable(caption, {Name, {}, 0, ftTWDB, ',', 1, {}, 1});
      if(form == nullptr)
         return;
      if(auto *const table = dynamic_cast<iTableForm *>(form); table != nullptr && table->HasGrid())
         table->SetGridShowHeader(Options().ShowHeader);
   }

   iViewFile *TViewController::OpenDatabaseFile(std::string const &Filename)
   {
      auto *const reader = new TQelDBFile;
      reader->Subscribe(this);
      try
      {
         reader->IndexFile(Filename);
      }
      catch(...)
      {
         reader->Release();
         throw;
      }
      if(!reader->Connected())
      {
         reader->Release();
         ShowPlainMessage(getStr("vc_CannotConnect", "ViewController", "Can't connect to database."));
         return nullptr;
      }
      FViewFiles.push_back(reader);
      FActiveViewFile = reader;
      return reader;
   }

   TQelDataSource *TViewController::GetDataSource(std::string const &ConnectionText)
   {
      std::string request = ConnectionText;
      // No data source named (a first run stores none): the user chooses one.
      bool const chosen = !NamesDataSource(request);
      if(chosen)
      {
         if(FLoginPrompt == nullptr)
         {
            ShowPlainMessage(getStr("vc_NoDataSource", "ViewController",
               "No database is chosen: the connection names no data source."));
            return nullptr;
         }
         request = PromptForLoginInfo(request);
         if(request.empty())
            return nullptr;
      }

      bool const named = HasDelimitedItem("Data Source", request);
      std::string const wanted = DataSourceName(request);
      for(std::unique_ptr<TQelDataSource> const &cached: FDBConnections)
      {
         std::string const creation = cached->GetDataSourceCreationString();
         if(named && HasDelimitedItem("Data Source", creation) && SameText(DataSourceName(creation), wanted))
         {
            FSelectedDatasource = wanted;
            return cached.get();
         }
      }

      std::string candidate = request;
      // A login just chosen was tried by the dialog.
      if(!chosen && !CanLogin(request))
      {
         bool const remembered =
            FSettings->GetRememberConnection() && SameDataSource(FSettings->GetConnectionString(), request);
         if(!remembered)
            candidate = PromptForLoginInfo(request);
      }
      if(candidate.empty())
         return nullptr;

      auto source = std::make_unique<TQelDataSource>(candidate);
      std::vector<std::string> tables;
      if(TrialConnection(*source, &tables) && std::any_of(tables.begin(), tables.end(), [](std::string const &table) {
            return SameText(table, MetaTable);
         }))
      {
         FDBConnections.push_back(std::move(source));
         return FDBConnections.back().get();
      }
      FUncachedSource = std::move(source);
      return FUncachedSource.get();
   }

   bool TViewController::CanLogin(std::string const &ConnectionText)
   {
      std::unique_ptr<TQelDataSource> source;
      try
      {
         source = std::make_unique<TQelDataSource>(ConnectionText);
      }
      catch(EConvertError const &error)
      {
         // No connection can be made of it; asking for a login says why.
         trace(std::string("Database: ") + error.what());
         return false;
      }
      return TrialConnection(*source, nullptr);
   }

   std::string TViewController::PromptForLoginInfo(std::string const &ConnectionText)
   {
      std::unique_ptr<TSQLConnectionString> shown;
      TQelDataSource::BuildCreationString(shown, ConnectionText);
      if(FLoginPrompt == nullptr)
         return {};
      bool const remember = FSettings->GetRememberConnection();
      std::optional<TDatabaseLogin> login;
      {
         // Whatever is being opened waits for the user.
         TBusyPause const asking;
         login = FLoginPrompt->PromptForLogin(*shown, remember, LoginHelpContext);
      }
      if(!login)
         return {};
      FSettings->SetConnectionString(login->CreationString);
      if(login->Remember != remember)
         SetRememberConnection(login->Remember);
      return login->CreationString;
   }

   void TViewController::DataSourceAdded(TQelDataSource *source)
   {
      if(source == nullptr)
         return;
      std::string const creation = source->GetDataSourceCreationString();
      FSelectedDatasource = DataSourceName(creation);
      if(!HasDelimitedItem("User ID", creation) || !HasDelimitedItem("Password", creation))
         return;
      // The sender keeps its own: the cache holds a copy.
      auto copy = std::make_unique<TQelDataSource>(source->GetConnectionString());
      if(TrialConnection(*copy, nullptr))
         FDBConnections.push_back(std::move(copy));
   }
}

#ifndef TESTSUPPORT_SUMMARYFILES_H
#define TESTSUPPORT_SUMMARYFILES_H

// Description libraries and summary files for the tests of the summary
// windows; for tests that link settings_model.

#include "settings/model/LibraryManager.h"

#include "core/SharedPtr.h"
#include "core/html/Document.h"

#include "testsupport/Files.h"
#include "testsupport/ScratchDir.h"

#include <sstream>
#include <string>

namespace testsupport::summary_files
{
   // Two device types: "Wren" (type 7) with a text, a number, a password, a
   // read-only and a repeated setting; "Finch" (type 9) with one number.
   inline std::string const wren =
      "<device-description model-no=\"Wren\" device-type=\"7\"><setting-catalog major-version=\"1\">"
      "<setting id=\"1\" name=\"Station\"><string name=\"Station\" length=\"32\"/></setting>"
      "<setting id=\"2\" name=\"Gain\"><uint4 name=\"Gain\" min=\"0\" max=\"100\"/></setting>"
      "<setting id=\"3\" name=\"Secret\"><string name=\"Secret\" length=\"32\" password=\"true\"/></setting>"
      "<setting id=\"4\" name=\"Firmware\" read-only=\"true\"><string name=\"Firmware\" length=\"32\"/></setting>"
      "<setting id=\"5\" name=\"Channels\" repeat-count=\"3\"><uint4 name=\"Chan\" min=\"0\" max=\"100\"/></setting>"
      "<setting id=\"6\" name=\"Offset\"><uint4 name=\"Offset\" min=\"0\" max=\"100\"/></setting>"
      "</setting-catalog></device-description>";
   inline std::string const finch =
      "<device-description model-no=\"Finch\" device-type=\"9\"><setting-catalog major-version=\"1\">"
      "<setting id=\"2\" name=\"Gain\"><uint4 name=\"Gain\" min=\"0\" max=\"100\"/></setting>"
      "</setting-catalog></device-description>";

   // A summary file of the model holding the settings' elements.
   inline std::string summary_xml(std::string const &settings, std::string const &model = "Wren",
      std::string const &stamp = "20261215 10:20:30")
   {
      return "<?xml version=\"1.0\"?>\n<device-config model-no=\"" + model +
         "\" major-version=\"1\" minor-version=\"0\" serial-no=\"0\" timestamp=\"" + stamp + "\">" + settings +
         "</device-config>\n";
   }

   // One "setting" element with one component per value (all of level 0
   // unless levelled).
   inline std::string setting_xml(int id, std::string const &value, bool levelled = false)
   {
      std::string rtn = "<setting id=\"" + std::to_string(id) + "\">";
      if(!levelled)
         rtn += "<component>" + value + "</component>";
      else
      {
         int level = 0;
         std::istringstream in(value);
         std::string part;
         while(std::getline(in, part, ','))
            rtn += "<component repeat-count=\"" + std::to_string(level++) + "\">" + part + "</component>";
      }
      return rtn + "</setting>";
   }

   // A library of both models, and a folder for summary files beside it.
   struct Files
   {
      Files()
      {
         testsupport::write_file(library_dir / "wren.dd", wren);
         testsupport::write_file(library_dir / "finch.dd", finch);
         library.bind(new Qel::Prydon::LibraryManager(library_dir.str().c_str()));
      }

      std::string write(std::string const &name, std::string const &text) const
      {
         std::string const path = (dir / name).string();
         testsupport::write_file(path, text);
         return path;
      }

      testsupport::ScratchDir library_dir;
      testsupport::ScratchDir dir;
      Qel::SharedPtr<Qel::Prydon::LibraryManager> library;
   };

   // The line breaks the writer puts around block tags dropped; those
   // inside "pre" blocks are the text's own and stay.
   inline std::string compact(std::string const &text)
   {
      std::string rtn;
      bool in_pre = false;
      for(std::size_t i = 0; i < text.size(); ++i)
      {
         if(text.compare(i, 5, "<pre>") == 0)
            in_pre = true;
         else if(text.compare(i, 6, "</pre>") == 0)
            in_pre = false;
         if(text[i] != '\n' || in_pre)
            rtn += text[i];
      }
      return rtn;
   }

   inline std::string body_of(Qel::Html::Document &document)
   {
      std::ostringstream out;
      document.get_body()->format_children(out);
      return compact(out.str());
   }

   inline std::string page_of(Qel::Html::Document &document)
   {
      std::ostringstream out;
      document.format_start(out);
      document.format_children(out);
      document.format_end(out);
      return out.str();
   }
}

#endif

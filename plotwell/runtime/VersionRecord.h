#ifndef PLOTWELL_RUNTIME_VERSIONRECORD_H
#define PLOTWELL_RUNTIME_VERSIONRECORD_H

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace Plotwell
{
   // What a program says about itself: ten texts (CompanyName,
   // FileDescription, FileVersion, InternalName, LegalCopyright,
   // LegalTradeMarks, OriginalFilename, ProductName, ProductVersion,
   // Comments) and the four numbers of its file version. Executables here
   // carry no such block, so the program's CMake generates it at configure
   // time (plotwell_version_record in cmake/PlotwellVersion.cmake) and the
   // generated source installs it before main runs.
   struct TVersionRecord
   {
      std::array<std::string, 10> Texts;
      std::uint16_t Major = 0;
      std::uint16_t Minor = 0;
      std::uint16_t Release = 0;
      std::uint16_t Build = 0;
   };

   // The running program's record; none in a program built without one.
   std::optional<TVersionRecord> ProgramVersionRecord();

   // Installs the record (none takes it away again); for the generated
   // source and for tests.
   void SetProgramVersionRecord(std::optional<TVersionRecord> record);
}

#endif

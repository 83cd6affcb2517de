#ifndef PLOTWELL_DATAFILES_TQELDFTDLL_H
#define PLOTWELL_DATAFILES_TQELDFTDLL_H

#include "plotwell/datafiles/DftLibrary.h"
#include "plotwell/runtime/TObject.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace Plotwell
{
   // A failed seek of the data-file library: "DFT Seek Error : <asked>, <got>".
   class TDFTSeekException: public std::runtime_error
   {
   public:
      using std::runtime_error::runtime_error;
   };

   // The entry points of a data-file library. Ours is linked in; a test may
   // bind a stand-in.
   struct TDftExports
   {
      decltype(&Dft::dft_open_file) dft_open_file;
      decltype(&Dft::dft_close_file) dft_close_file;
      decltype(&Dft::dft_get_file_type) get_file_type;
      decltype(&Dft::dft_get_header_len) get_header_length;
      decltype(&Dft::dft_get_data_len) get_data_length;
      decltype(&Dft::dft_get_data_len_ex) get_data_length_ex;
      decltype(&Dft::dft_get_data_offset) get_data_offset;
      decltype(&Dft::dft_get_data_offset_ex) get_data_offset_ex;
      decltype(&Dft::dft_seek_data) seek_data;
      decltype(&Dft::dft_seek_data_ex) seek_data_ex;
      decltype(&Dft::dft_read_next_record) read_next_record;
      decltype(&Dft::dft_get_format_buffer) get_format_buffer;
      decltype(&Dft::dft_format_data_file_header) format_data_file_header;
      decltype(&Dft::dft_format_data_file_footer) format_data_File_footer;
      decltype(&Dft::dft_format_record) format_record;

      static TDftExports const &Ours() noexcept;
   };

   // The binding of the data-file library: each entry point wrapped so that
   // out-values and result codes become return values and exceptions. One
   // per user; a handle is used by one thread only. Loading always succeeds
   // (the library is part of the program).
   class TQELDFTDll: public TObject
   {
   public:
      explicit TQELDFTDll(TDftExports const &exports = TDftExports::Ours());

      // Whether a binding has loaded the library, process-wide.
      static bool DLL_Loaded() noexcept;
      void LoadDLL(std::string const &name);
      void CloseDLL() noexcept;

      // The handle; the outcome in OpenFileResult.
      Dft::THandle OpenFile(std::string const &FileName);
      void CloseFile(Dft::THandle handle);
      Dft::TDFTFileType GetFileType(Dft::THandle handle);
      // 0 when the library reports failure.
      std::uint32_t GetHeaderLength(Dft::THandle handle);
      std::uint32_t GetDataLength(Dft::THandle handle);
      std::int64_t GetDataLengthEx(Dft::THandle handle);
      std::uint32_t GetDataOffset(Dft::THandle handle);
      std::int64_t GetDataOffsetEx(Dft::THandle handle);
      // The new position; raises TDFTSeekException on failure.
      std::uint32_t SeekData(Dft::THandle handle, std::uint32_t offset);
      std::int64_t SeekDataEx(Dft::THandle handle, std::int64_t offset);
      // The record number when result is dftReadSuccess, else 0.
      std::uint32_t ReadNextRecord(Dft::THandle handle, std::int32_t &word1, std::int32_t &word2,
         std::int64_t &time_stamp, Dft::TRecordResult &result);
      // The buffer's length; buffer points into the library's memory.
      std::uint32_t GetFormatBuffer(Dft::THandle handle, char const *&buffer);
      Dft::TDFTFormatResult FormatDataFileHeader(Dft::THandle handle, Dft::TDFTOutputTypes output, std::uint32_t options);
      Dft::TDFTFormatResult FormatDataFileFooter(Dft::THandle handle, Dft::TDFTOutputTypes output, std::uint32_t options);
      Dft::TDFTFormatResult FormatRecord(Dft::THandle handle, Dft::TDFTOutputTypes output, std::uint32_t options);

      Dft::TDFTOpenFileResult OpenFileResult = Dft::dftOpenUnknownError;

   private:
      TDftExports exports;
   };
}

#endif

/*
 * Passes calls on to a data-file library through a table of function pointers, turning its
 * out-values into return values and failed seeks into exceptions. The table is chosen at
 * construction, which also sets a process-wide loaded flag. The binding keeps no handle: OpenFile
 * gives one to the caller, who passes it to the later calls and finally to CloseFile.
 */
#include "plotwell/datafiles/TQELDFTDll.h"

#include <atomic>

namespace Plotwell
{
   namespace
   {
      // Shared by the bindings of all threads, hence atomic; it is only ever set, never taken
      // back.
      std::atomic<bool> loaded{false};
   }

   TDftExports const &TDftExports::Ours() noexcept
   {
      // Filled by position, so the order must match the fields of TDftExports; two entries of the
      // same signature could be swapped without a compile error.
      static TDftExports const ours{Dft::dft_open_file, Dft::dft_close_file, Dft::dft_get_file_type,
         Dft::dft_get_header_len, Dft::dft_get_data_len, Dft::dft_get_data_len_ex, Dft::dft_get_data_offset,
         Dft::dft_get_data_offset_ex, Dft::dft_seek_data, Dft::dft_seek_data_ex, Dft::dft_read_next_record,
         Dft::dft_get_format_buffer, Dft::dft_format_data_file_header, Dft::dft_format_data_file_footer,
         Dft::dft_format_record};
      return ours;
   }

   // Copies the table, so the one passed in need not outlive the binding.
   TQELDFTDll::TQELDFTDll(TDftExports const &bound): exports(bound)
   {
      LoadDLL("qeldft.dll");
   }

   // False until the first binding is constructed, although the library is linked in.
   bool TQELDFTDll::DLL_Loaded() noexcept
   {
      return loaded.load();
   }

   // The name is ignored, and a repeated call changes nothing.
   void TQELDFTDll::LoadDLL(std::string const &)
   {
      // Linked in: nothing to look for, nothing that can be missing.
      loaded.store(true);
   }

   // Leaves the flag and the table as they are, so the binding still works afterwards.
   void TQELDFTDll::CloseDLL() noexcept
   {
   }

   // OpenFileResult is overwritten by each open, so read it before the next one. The handle stays
   // null if the library sets none.
   Dft::THandle TQELDFTDll::OpenFile(std::string const &FileName)
   {
      Dft::THandle handle = nullptr;
      OpenFileResult = exports.dft_open_file(handle, FileName.c_str());
      return handle;
   }

   // The caller's copy of the handle keeps its value and must not be used again.
   void TQELDFTDll::CloseFile(Dft::THandle handle)
   {
      exports.dft_close_file(handle);
   }

   Dft::TDFTFileType TQELDFTDll::GetFileType(Dft::THandle handle)
   {
      return exports.get_file_type(handle);
   }

   // A 0 may be a failure or a true length of 0; the result does not tell them apart.
   std::uint32_t TQELDFTDll::GetHeaderLength(Dft::THandle handle)
   {
      std::uint32_t value = 0;
      return exports.get_header_length(handle, value) ? value : 0;
   }

   std::uint32_t TQELDFTDll::GetDataLength(Dft::THandle handle)
   {
      std::uint32_t value = 0;
      return exports.get_data_length(handle, value) ? value : 0;
   }

   // The 64-bit form, for lengths that do not fit the 32 bits of GetDataLength.
   std::int64_t TQELDFTDll::GetDataLengthEx(Dft::THandle handle)
   {
      std::int64_t value = 0;
      return exports.get_data_length_ex(handle, value) ? value : 0;
   }

   std::uint32_t TQELDFTDll::GetDataOffset(Dft::THandle handle)
   {
      std::uint32_t value = 0;
      return exports.get_data_offset(handle, value) ? value : 0;
   }

   std::int64_t TQELDFTDll::GetDataOffsetEx(Dft::THandle handle)
   {
      std::int64_t value = 0;
      return exports.get_data_offset_ex(handle, value) ? value : 0;
   }

   // On failure the message carries the position as the library left it, 0 if it wrote none.
   std::uint32_t TQELDFTDll::SeekData(Dft::THandle handle, std::uint32_t offset)
   {
      std::uint32_t position = 0;
      if(!exports.seek_data(handle, offset, position))
         throw TDFTSeekException("DFT Seek Error : " + std::to_string(offset) + ", " + std::to_string(position));
      return position;
   }

   // The library gets the address of this call's own copy of the offset, so the caller's value
   // stays untouched.
   std::int64_t TQELDFTDll::SeekDataEx(Dft::THandle handle, std::int64_t offset)
   {
      std::int64_t position = 0;
      if(!exports.seek_data_ex(handle, &offset, position))
         throw TDFTSeekException("DFT Seek Error : " + std::to_string(offset) + ", " + std::to_string(position));
      return position;
   }

   // Check result before using the words or the time stamp: they go straight to the library and
   // are not reset here on failure.
   std::uint32_t TQELDFTDll::ReadNextRecord(Dft::THandle handle, std::int32_t &word1, std::int32_t &word2,
      std::int64_t &time_stamp, Dft::TRecordResult &result)
   {
      std::uint32_t number = 0;
      result = exports.read_next_record(handle, word1, word2, time_stamp, number);
      return result == Dft::dftReadSuccess ? number : 0;
   }

   // Length starts at 0 and buffer is not reset, so read no further than the length returned.
   std::uint32_t TQELDFTDll::GetFormatBuffer(Dft::THandle handle, char const *&buffer)
   {
      std::uint32_t length = 0;
      exports.get_format_buffer(handle, buffer, length);
      return length;
   }

   // The three format calls hand the library's result code back unchanged; a failure raises
   // nothing here.
   Dft::TDFTFormatResult TQELDFTDll::FormatDataFileHeader(Dft::THandle handle, Dft::TDFTOutputTypes output,
      std::uint32_t options)
   {
      return exports.format_data_file_header(handle, output, options);
   }

   Dft::TDFTFormatResult TQELDFTDll::FormatDataFileFooter(Dft::THandle handle, Dft::TDFTOutputTypes output,
      std::uint32_t options)
   {
      return exports.format_data_File_footer(handle, output, options);
   }

   Dft::TDFTFormatResult TQELDFTDll::FormatRecord(Dft::THandle handle, Dft::TDFTOutputTypes output,
      std::uint32_t options)
   {
      return exports.format_record(handle, output, options);
   }
}

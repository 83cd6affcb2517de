// The base library's readers beside the libraries of their kind, on the same
// generated inputs in one run: MB/s, ratios (ours / theirs) and peak heap.
// Each case first checks that both sides read the same thing, then times
// them turn about (warm memory, one processor), and takes medians over the
// rounds.
//
//   bench_readers [--rounds N] [--scale F] [--only xml|json|csv|utf8|crc]
//
// --scale multiplies every input size (0.1 for a quick look); --only runs
// one family of cases. The peers are
// linked here only.
#include "core/Checksums.h"
#include "core/CsvRec.h"
#include "core/IBuffStream.h"
#include "core/StrUni.h"
#include "core/json/Array.h"
#include "core/json/Boolean.h"
#include "core/json/Null.h"
#include "core/json/Number.h"
#include "core/json/Object.h"
#include "core/json/String.h"
#include "core/xml/Element.h"
#include "testsupport/Digest.h"
#include "testsupport/ReaderInputs.h"
#include "bench/OneCpu.h"

#include <csv.h>
#include <iconv.h>
#include <malloc.h>
#include <pugixml.hpp>
#include <rapidjson/document.h>
#include <unicode/ustring.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

// Heap accounting: every block counts its usable size plus the allocator's
// header, while counting is on.
namespace
{
   // Raised only by peak_heap_of around the measured work. The hooks below run for each replaced
   // new and delete, but leave the totals alone while this is false, so setup and checks don't
   // enter a measurement.
   bool counting = false;
   // Signed, because a block allocated before counting began and freed during it is subtracted
   // without having been added. The value is therefore growth since the start of counting and can
   // fall below zero.
   std::int64_t heap_live = 0;
   std::int64_t heap_peak = 0;

   void note_alloc(void *p)
   {
      if(counting && p != nullptr)
      {
         // The block's real size is asked of the allocator rather than taken from the request, so
         // rounding up counts too. On 64-bit glibc a request of 20 bytes has 24 usable, and with
         // the 8-byte header it adds 32.
         heap_live += static_cast<std::int64_t>(malloc_usable_size(p) + sizeof(std::size_t));
         heap_peak = std::max(heap_peak, heap_live);
      }
   }

   void note_free(void *p)
   {
      // The size is read from the block itself, so this has to run before the block goes back to
      // the allocator. It uses the same formula as note_alloc, so a block counted on both sides
      // cancels to zero.
      if(counting && p != nullptr)
         heap_live -= static_cast<std::int64_t>(malloc_usable_size(p) + sizeof(std::size_t));
   }

   void *counted_malloc(std::size_t n)
   {
      // malloc may answer a request for zero bytes with null, which checked_new would take for
      // exhausted memory. Asking for one byte gives a distinct, non-null pointer instead.
      void *p = std::malloc(n == 0 ? 1 : n);
      note_alloc(p);
      return p;
   }

   void counted_free(void *p)
   {
      // The order matters: note_free reads the block's usable size, which is no longer valid to
      // ask for once free has run.
      note_free(p);
      std::free(p);
   }

   void *checked_new(std::size_t n)
   {
      void *p = counted_malloc(n);
      if(p == nullptr)
         throw std::bad_alloc();
      return p;
   }
}

// These replace the global operators for the whole program, so containers, strings and the trees
// under test all pass through the counters. The nothrow forms hand back null on failure where the
// plain ones throw. Every block comes from malloc here, so the matching deletes must end in free.
void *operator new(std::size_t n) { return checked_new(n); }
void *operator new[](std::size_t n) { return checked_new(n); }
void *operator new(std::size_t n, std::nothrow_t const &) noexcept { return counted_malloc(n); }
void *operator new[](std::size_t n, std::nothrow_t const &) noexcept { return counted_malloc(n); }
void operator delete(void *p) noexcept { counted_free(p); }
void operator delete[](void *p) noexcept { counted_free(p); }
void operator delete(void *p, std::size_t) noexcept { counted_free(p); }
void operator delete[](void *p, std::size_t) noexcept { counted_free(p); }
void operator delete(void *p, std::nothrow_t const &) noexcept { counted_free(p); }
void operator delete[](void *p, std::nothrow_t const &) noexcept { counted_free(p); }

namespace
{
   using clock_type = std::chrono::steady_clock;

   // Calls work once and throws away whatever it returns, so a lambda that returns counts can be
   // timed as it is. Building and dropping that result falls inside the measured time.
   template <class Work>
   double seconds_of(Work &&work)
   {
      auto const start = clock_type::now();
      work();
      return std::chrono::duration<double>(clock_type::now() - start).count();
   }

   // Takes its list by value because it sorts it, leaving the caller's rounds in order. An even
   // count gives the mean of the middle two: 3, 1, 2, 10 sorts to 1, 2, 3, 10 and gives 2.5. An
   // empty list gives 0.
   double median(std::vector<double> values)
   {
      if(values.empty())
         return 0;
      std::sort(values.begin(), values.end());
      std::size_t const mid = values.size() / 2;
      return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
   }

   // Megabytes are decimal here: 50,000,000 bytes in 0.25 s is 200 MB/s. A time of zero gives 0
   // rather than a division by zero.
   double mb_per_s(std::size_t bytes, double secs)
   { return secs > 0 ? bytes / 1e6 / secs : 0; }

   // Page faults of this process so far: a timed part that reuses memory
   // has next to none.
   double page_faults()
   {
      // The kernel's totals run from the start of the process, so callers take one reading before
      // and one after and use the difference. Minor and major faults are added together.
      rusage usage{};
      getrusage(RUSAGE_SELF, &usage);
      return static_cast<double>(usage.ru_minflt + usage.ru_majflt);
   }

   // Peak heap growth while work runs, in bytes.
   template <class Work>
   std::int64_t peak_heap_of(Work &&work)
   {
      // Both totals restart at zero, so the result is growth caused by work and leaves out what
      // was already on the heap. The flag is one global, so calls must not be nested.
      heap_live = heap_peak = 0;
      counting = true;
      work();
      counting = false;
      return heap_peak;
   }

   // Does not return. In a measuring child the exit status of 1 reaches in_child, which then ends
   // the parent as well, so one disagreement stops the whole run before a table is printed.
   void fail(std::string const &what)
   {
      std::fprintf(stderr, "bench_readers: results disagree: %s\n", what.c_str());
      std::exit(1);
   }

   // Both values must have the same type, which is why callers cast differing integer types to a
   // common one first. The values also go into the message through std::to_string, so T has to be
   // a number.
   template <class T>
   void agree(char const *what, T ours, T theirs)
   {
      if(!(ours == theirs))
         fail(std::string(what) + ": ours " + std::to_string(ours) + ", theirs " + std::to_string(theirs));
   }

   double load_average()
   {
      // Stays 0 when the file can't be opened or doesn't begin with a number. Only the first
      // figure is read, the average over one minute.
      double rtn = 0;
      if(std::FILE *f = std::fopen("/proc/loadavg", "r"))
      {
         if(std::fscanf(f, "%lf", &rtn) != 1)
            rtn = 0;
         std::fclose(f);
      }
      return rtn;
   }

   // An output buffer in memory that both writers fill in the same way,
   // made at the size given before the clock starts.
   class MemorySink: public std::streambuf
   {
   public:
      // The capacity is at least one byte because overflow grows the buffer by doubling, and
      // doubling zero would never make room.
      explicit MemorySink(std::size_t capacity = 1 << 20):
         storage(std::max<std::size_t>(capacity, 1))
      { setp(storage.data(), storage.data() + storage.size()); }

      std::size_t size() const
      { return static_cast<std::size_t>(pptr() - pbase()); }
      char const *data() const
      { return pbase(); }

   protected:
      int_type overflow(int_type c) override
      {
         // The fill level has to be saved before the resize. Resizing may move the storage, and
         // setp puts the write position back to the start, so pbump then moves it past the bytes
         // already held. With 4 of 4 bytes used, the buffer becomes 8 long and writing goes on at
         // offset 4.
         std::size_t const used = size();
         storage.resize(storage.size() * 2);
         setp(storage.data(), storage.data() + storage.size());
         pbump(static_cast<int>(used));
         // An eof argument asks for room only, with nothing to store, which is how xsputn uses it.
         // not_eof turns that into some other value, since returning eof would tell the stream
         // that the write failed.
         if(!traits_type::eq_int_type(c, traits_type::eof()))
            sputc(traits_type::to_char_type(c));
         return traits_type::not_eof(c);
      }

      std::streamsize xsputn(char const *s, std::streamsize n) override
      {
         // One doubling may not be enough, so it repeats until the whole piece fits. An empty
         // 4-byte buffer given 20 bytes grows to 8, 16 and then 32, after which a single memcpy
         // takes it all.
         while(epptr() - pptr() < n)
            overflow(traits_type::eof());
         std::memcpy(pptr(), s, static_cast<std::size_t>(n));
         pbump(static_cast<int>(n));
         return n;
      }

   private:
      std::vector<char> storage;
   };

   // What the writer gave for the generated document before its rework,
   // by the document's size (--scale 0.1, 0.4, 1 and 1.6): indented with
   // CR LF and the declaration, and flat with LF.
   struct WrittenDigest
   {
      std::size_t input_bytes;
      char const *indented;
      char const *flat;
   };
   // A row applies only when the generated document has exactly its byte count. Any other size,
   // from another scale or a changed generator, finds no row, and the comparison is then skipped
   // and reported as such in the notes.
   WrittenDigest const written_digests[] = {
      { 5000578, "9b76c140cacb593ae7f891e077a638be", "df89d6b23adb4eb5e834a63e3ed1773e" },
      { 20000756, "3595d20c87d507ecec9ac53219a0d806", "3a9c05aabf09e09b832b85bc7c5ca036" },
      { 50000710, "a7d822af3cfc9c4b68b9801d7227aa0c", "e4cb5f5432ddbfabf137810f45e616d4" },
      { 80001005, "a814b70b78bb2f1d2725f927c376075b", "2427305a473f0872d58368306d29d02b" },
   };

   // Lets pugixml write into the same kind of sink that our writer reaches through an ostream, so
   // both pay for the same copying. It keeps a reference, so the sink must outlive the writer.
   struct PugiSinkWriter: pugi::xml_writer
   {
      MemorySink &sink;
      explicit PugiSinkWriter(MemorySink &sink_): sink(sink_) { }
      void write(void const *data, std::size_t size) override
      { sink.sputn(static_cast<char const *>(data), static_cast<std::streamsize>(size)); }
   };

   // What a reader made of a document, for the agreement checks.
   struct XmlCounts
   {
      // Text is measured in code points because the two trees store it differently: a character
      // beyond U+FFFF is two units in our UTF-16 text and four bytes in pugixml's UTF-8, but one
      // point in both. Text standing between child elements is not compared, only that of elements
      // without child elements.
      std::uint64_t elements = 0;
      std::uint64_t attributes = 0;
      std::uint64_t leaf_text_points = 0;
      std::uint64_t attribute_points = 0;
   };

   std::uint64_t points_of(Qel::StrUni const &text)
   {
      std::uint64_t rtn = 0;
      // Low surrogates are skipped, so a pair counts once through its high half. U+1F600 is held
      // as D83D DE00: the first unit adds 1, the second adds 0.
      for(wchar_t const unit : text)
         rtn += !(unit >= 0xDC00 && unit <= 0xDFFF);
      return rtn;
   }

   std::uint64_t points_of(char const *utf8)
   {
      std::uint64_t rtn = 0;
      // Continuation bytes have the form 10xxxxxx and are skipped, so each character counts by its
      // lead byte. For C3 A9, C3 masked with C0 gives C0 and counts, while A9 gives 80 and does
      // not. The text must end in a zero byte.
      for(; *utf8; ++utf8)
         rtn += (static_cast<unsigned char>(*utf8) & 0xC0) != 0x80;
      return rtn;
   }

   XmlCounts count_ours(Qel::Xml::Element const &root)
   {
      XmlCounts rtn;
      // A list of pending elements takes the place of recursion, so a deeply nested document can't
      // exhaust the call stack. Elements come off in no particular document order, which is
      // harmless because only sums are kept.
      std::vector<Qel::Xml::Element const *> pending{ &root };
      while(!pending.empty())
      {
         // The reference is to the element in the tree, not to the slot in pending, so it stays
         // valid when the slot is popped and when later pushes move the vector's storage.
         Qel::Xml::Element const &e = *pending.back();
         pending.pop_back();
         ++rtn.elements;
         rtn.attributes += e.get_attributes().size();
         for(auto const &attr : e.get_attributes())
            rtn.attribute_points += points_of(attr.second);
         if(e.empty())
            rtn.leaf_text_points += points_of(e.get_cdata_wstr());
         for(auto const &child : e)
            pending.push_back(child.get_rep());
      }
      return rtn;
   }

   XmlCounts count_pugi(pugi::xml_node const &root)
   {
      XmlCounts rtn;
      std::vector<pugi::xml_node> pending{ root };
      while(!pending.empty())
      {
         pugi::xml_node const e = pending.back();
         pending.pop_back();
         ++rtn.elements;
         for(pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute())
         {
            ++rtn.attributes;
            rtn.attribute_points += points_of(a.value());
         }
         // Only a child of element type makes this a parent. Text, comments and the like leave it
         // a leaf, to match the check for child elements on our side. child_value then gives the
         // first text child's content.
         bool leaf = true;
         for(pugi::xml_node c = e.first_child(); c; c = c.next_sibling())
         {
            if(c.type() == pugi::node_element)
            {
               leaf = false;
               pending.push_back(c);
            }
         }
         if(leaf)
            rtn.leaf_text_points += points_of(e.child_value());
      }
      return rtn;
   }

   void agree(XmlCounts const &ours, XmlCounts const &theirs, char const *what)
   {
      std::string const prefix = std::string(what) + " ";
      agree((prefix + "elements").c_str(), ours.elements, theirs.elements);
      agree((prefix + "attributes").c_str(), ours.attributes, theirs.attributes);
      agree((prefix + "leaf text").c_str(), ours.leaf_text_points, theirs.leaf_text_points);
      agree((prefix + "attribute values").c_str(), ours.attribute_points, theirs.attribute_points);
   }

   // string_bytes covers member names as well as string values, so a name cut short or wrongly
   // unescaped shows up too. number_sum stands in for comparing the numbers one by one and is
   // checked with a tolerance.
   struct JsonCounts
   {
      std::uint64_t objects = 0, arrays = 0, members = 0, numbers = 0, strings = 0, literals = 0;
      std::uint64_t string_bytes = 0;
      double number_sum = 0;
   };

   JsonCounts count_ours(Qel::Json::ValueBase const &root)
   {
      using namespace Qel::Json;
      JsonCounts rtn;
      std::vector<ValueBase const *> pending{ &root };
      while(!pending.empty())
      {
         ValueBase const *v = pending.back();
         pending.pop_back();
         switch(v->get_type())
         {
         case value_object:
            ++rtn.objects;
            for(auto const &member : static_cast<Object const &>(*v))
            {
               ++rtn.members;
               rtn.string_bytes += member.first.length();
               pending.push_back(member.second.get_rep());
            }
            break;
         case value_array:
            ++rtn.arrays;
            for(auto const &element : static_cast<Array const &>(*v))
               pending.push_back(element.get_rep());
            break;
         case value_number:
            ++rtn.numbers;
            rtn.number_sum += static_cast<Number const &>(*v).get_value();
            break;
         case value_string:
            ++rtn.strings;
            rtn.string_bytes += static_cast<String const &>(*v).get_value().length();
            break;
         // Whatever is not one of the four types above lands here, so true, false and null share
         // one tally. The RapidJSON walk does the same with its last else, and the two must stay
         // alike for the counts to agree.
         default:
            ++rtn.literals;
            break;
         }
      }
      return rtn;
   }

   JsonCounts count_rapidjson(rapidjson::Value const &root)
   {
      JsonCounts rtn;
      std::vector<rapidjson::Value const *> pending{ &root };
      while(!pending.empty())
      {
         rapidjson::Value const *v = pending.back();
         pending.pop_back();
         if(v->IsObject())
         {
            ++rtn.objects;
            for(auto m = v->MemberBegin(); m != v->MemberEnd(); ++m)
            {
               ++rtn.members;
               rtn.string_bytes += m->name.GetStringLength();
               pending.push_back(&m->value);
            }
         }
         else if(v->IsArray())
         {
            ++rtn.arrays;
            for(auto e = v->Begin(); e != v->End(); ++e)
               pending.push_back(&*e);
         }
         else if(v->IsNumber())
         {
            ++rtn.numbers;
            // GetDouble converts integers as well, so every number enters the sum as a double,
            // whichever form RapidJSON stored it in.
            rtn.number_sum += v->GetDouble();
         }
         else if(v->IsString())
         {
            ++rtn.strings;
            rtn.string_bytes += v->GetStringLength();
         }
         else
            ++rtn.literals;
      }
      return rtn;
   }

   struct CsvCounts
   {
      std::uint64_t records = 0, fields = 0, bytes = 0;
   };

   // libcsv calls this at the end of each field and passes on the pointer given as the last
   // argument of csv_parse or csv_fini, which must therefore be a CsvCounts. Only the length is
   // used; the text is not looked at.
   void csv_field(void *, std::size_t len, void *data)
   {
      auto &counts = *static_cast<CsvCounts *>(data);
      ++counts.fields;
      counts.bytes += len;
   }

   void csv_record(int, void *data)
   { ++static_cast<CsvCounts *>(data)->records; }

   void add_record(CsvCounts &counts, Qel::CsvRec const &rec)
   {
      ++counts.records;
      counts.fields += rec.size();
      for(auto const &field : rec)
         counts.bytes += field.length();
   }

   // Records until the end of input; the read that meets the end at once
   // gives one empty field, which is no record.
   template <class Source, class AtEnd>
   CsvCounts read_records(Source &source, AtEnd at_end)
   {
      CsvCounts rtn;
      // One record object serves the whole input, so its storage can be reused. The end is asked
      // about after each read, which keeps a last line without a line break: "a,b" meets the end
      // with two fields and is added, while "a,b" and a line break adds the record on the first
      // read and drops the single empty field of the second.
      Qel::CsvRec rec;
      while(true)
      {
         rec.read(source);
         if(at_end())
         {
            if(rec.size() > 1 || rec[0].length() > 0)
               add_record(rtn, rec);
            break;
         }
         add_record(rtn, rec);
      }
      return rtn;
   }

   CsvCounts libcsv_memory(std::string const &text)
   {
      CsvCounts rtn;
      csv_parser parser;
      if(csv_init(&parser, 0) != 0)
         fail("libcsv init");
      csv_parse(&parser, text.data(), text.size(), csv_field, csv_record, &rtn);
      // Reports a last field and record that no line break closed, so it has to come after all the
      // input and before csv_free. Without it such a record would be missing from the counts.
      csv_fini(&parser, csv_field, csv_record, &rtn);
      csv_free(&parser);
      return rtn;
   }

   CsvCounts libcsv_file(std::FILE *in)
   {
      CsvCounts rtn;
      csv_parser parser;
      if(csv_init(&parser, 0) != 0)
         fail("libcsv init");
      // Static, so that 64 KiB doesn't go on the stack. The parser keeps its state between calls,
      // so a field that straddles two blocks is still reported once, with its full length.
      static char block[1 << 16];
      std::size_t got;
      while((got = std::fread(block, 1, sizeof(block), in)) > 0)
         csv_parse(&parser, block, got, csv_field, csv_record, &rtn);
      csv_fini(&parser, csv_field, csv_record, &rtn);
      csv_free(&parser);
      return rtn;
   }

   void agree(CsvCounts const &ours, CsvCounts const &theirs, char const *what)
   {
      std::string const prefix = std::string(what) + " ";
      agree((prefix + "records").c_str(), ours.records, theirs.records);
      agree((prefix + "fields").c_str(), ours.fields, theirs.fields);
      agree((prefix + "bytes").c_str(), ours.bytes, theirs.bytes);
   }

   // One row of the table.
   struct Row
   {
      std::string name;
      std::string ours;
      std::string peer;
      std::string ratio;
      std::string goal;
      bool met;
   };

   std::string fixed(double value, int decimals)
   {
      char buffer[64];
      std::snprintf(buffer, sizeof(buffer), "%.*f", decimals, value);
      return buffer;
   }

   // The ratio is passed in rather than worked out from the two speeds, because it is the median
   // of the rounds' ratios and may differ slightly from the quotient of the medians shown. The
   // goal is tested on the unrounded value: 0.496 prints as 0.50 but misses a goal of 0.5.
   Row speed_row(std::string name, double ours, std::string peer_name, double peer, double ratio, double goal)
   {
      return { std::move(name), fixed(ours, 0) + " MB/s", peer_name + " " + fixed(peer, 0) + " MB/s",
         fixed(ratio, 2), "\xe2\x89\xa5 " + fixed(goal, goal < 1 ? 1 : 0), ratio >= goal };
   }

   using Times = std::vector<double>;

   // Runs work in a child process and hands back the numbers it gives, so
   // that every measurement starts from the same heap: one side's freed
   // blocks never slow the other's allocations. With warm_up set the work
   // runs once untimed first, so that the timed run reuses pages already
   // touched. A child that fails ends the benchmark.
   // The input of the case being measured. Each child works on a copy of
   // its own, so that it reads pages it has touched itself rather than the
   // parent's.
   std::string const *case_input = nullptr;
   // Filled only after the fork, so in the parent it stays empty. Work that calls input() is
   // meaningful only inside in_child, where the copy has the same length as the string case_input
   // points to.
   std::string child_copy;

   std::string const &input()
   { return child_copy; }

   Times in_child(std::function<Times()> const &work, bool warm_up)
   {
      int fds[2];
      if(pipe(fds) != 0)
         fail("no pipe");
      // Output still buffered at the fork would exist in both processes, and a child that ends
      // through fail would print it a second time.
      std::fflush(nullptr);
      pid_t const pid = fork();
      if(pid < 0)
         fail("no child process");
      if(pid == 0)
      {
         close(fds[0]);
         if(case_input != nullptr)
            child_copy = *case_input;
         if(warm_up)
            work();
         Times const rtn = work();
         // The result goes back as raw doubles, which works because both ends are the same
         // program. An empty result writes zero bytes and counts as success, which check_in_child
         // relies on.
         auto const bytes = static_cast<std::size_t>(rtn.size() * sizeof(double));
         if(write(fds[1], rtn.data(), bytes) != static_cast<ssize_t>(bytes))
            _exit(1);
         // Leaves without running exit handlers or static destructors, which belong to the
         // parent's run.
         _exit(0);
      }
      // The parent must give up its own writing end. While that stays open, the read loop below
      // would never see the end of the pipe and would wait for ever after the child has gone.
      close(fds[1]);
      Times rtn;
      double value;
      // Reads until the child closes its end, and only then waits for it. In the other order, a
      // child with more numbers than the pipe holds would block on writing while the parent
      // blocked on waiting.
      while(read(fds[0], &value, sizeof(value)) == static_cast<ssize_t>(sizeof(value)))
         rtn.push_back(value);
      close(fds[0]);
      int status = 0;
      waitpid(pid, &status, 0);
      if(WIFSIGNALED(status))
      {
         std::fprintf(stderr, "bench_readers: a measuring child died of signal %d\n", WTERMSIG(status));
         std::exit(1);
      }
      // A child that exits with an error through fail has already printed its reason, so the
      // parent stops without a message of its own.
      if(!WIFEXITED(status) || WEXITSTATUS(status) != 0)
         std::exit(1);
      return rtn;
   }

   // Rounds of both sides turn about, each timed in a child of its own.
   // ours[k] and peer[k] are the medians of the k-th number the work gives;
   // ratio(k) is the median over the rounds of peer time over our time (our
   // speed over theirs) for the k-th number.
   struct Paired
   {
      // Entry i of both lists comes from the same round. ratio_by depends on this, since it
      // compares the two sides within a round before taking the median, so a spell in which the
      // whole machine is slow weighs on both sides of one ratio.
      std::vector<Times> ours_runs, peer_runs;
      Times ours, peer;

      template <class Of>
      double ratio_by(Of of) const
      {
         Times r;
         for(std::size_t i = 0; i < ours_runs.size(); ++i)
            r.push_back(of(ours_runs[i], peer_runs[i]));
         return median(r);
      }
      // Peer time over our time, so above 1 means ours is faster: 0.5 s for ours against 0.25 s
      // for the peer gives 0.5, half the peer's speed. This suits only entries that are times;
      // written bytes and page faults need ratio_by or no ratio.
      double ratio(std::size_t k = 0) const
      { return ratio_by([k](Times const &a, Times const &b) { return b[k] / a[k]; }); }
   };

   // Needs at least one run, and every run as long as the first. main keeps rounds at 1 or more,
   // and each work returns a fixed number of values.
   Times column_medians(std::vector<Times> const &runs)
   {
      Times rtn;
      for(std::size_t k = 0; k < runs[0].size(); ++k)
      {
         Times column;
         for(Times const &run : runs)
            column.push_back(run[k]);
         rtn.push_back(median(column));
      }
      return rtn;
   }

   Paired paired(int rounds, bool warm_up, std::function<Times()> const &ours, std::function<Times()> const &peer)
   {
      Paired rtn;
      for(int i = 0; i < rounds; ++i)
      {
         rtn.ours_runs.push_back(in_child(ours, warm_up));
         rtn.peer_runs.push_back(in_child(peer, warm_up));
      }
      rtn.ours = column_medians(rtn.ours_runs);
      rtn.peer = column_medians(rtn.peer_runs);
      return rtn;
   }

   void check_in_child(std::function<void()> const &check)
   {
      // The check gets a heap and input copy of its own, and what it allocates is gone before
      // timing starts. It runs once, without warm-up, and a failure inside it ends the benchmark.
      in_child([&] {
         check();
         return Times();
      }, false);
   }

   std::string megabytes(std::size_t bytes)
   { return fixed(bytes / 1e6, 0) + " MB"; }
}

int main(int argc, char **argv)
{
   int rounds = 5;
   double scale = 1;
   std::string only;
   for(int i = 1; i < argc; ++i)
   {
      std::string const arg = argv[i];
      // Text that is not a number reads as 0 and becomes 1, so there is always a run to take
      // medians of. An option standing last without its value fails the test on argc and ends in
      // the usage message.
      if(arg == "--rounds" && i + 1 < argc)
         rounds = std::max(1, std::atoi(argv[++i]));
      else if(arg == "--scale" && i + 1 < argc)
         scale = std::max(0.001, std::atof(argv[++i]));
      else if(arg == "--only" && i + 1 < argc)
         only = argv[++i];
      else
      {
         std::fprintf(stderr, "usage: bench_readers [--rounds N] [--scale F] [--only xml|json|csv|utf8|crc]\n");
         return 2;
      }
   }
   // Warm memory on both sides: no block, however large, comes as pages of
   // its own (mmap), and what a round frees stays with the process, so that
   // the timed run reuses the pages its warm-up touched instead of faulting
   // in fresh ones (a peer's input copy, the writers' output buffers).
   mallopt(M_MMAP_MAX, 0);
   // Set in the parent before the first fork, so every child inherits both settings. Free memory
   // at the top of the heap goes back to the system only beyond 1 GiB.
   mallopt(M_TRIM_THRESHOLD, 1 << 30);
   std::string const cpu = bench::stay_on_one_cpu();
   // Without --only each family runs. A name that matches none is not rejected: no case runs, and
   // the table comes out empty with 0 of 0 goals met.
   auto wanted = [&only](char const *family) { return only.empty() || only == family; };
   // Gives the size to ask of a generator in bytes: 50 at scale 0.1 is 5,000,000. The document may
   // come out a little longer, which is why later sums use the string's own size.
   auto sized = [scale](double mb) { return static_cast<std::size_t>(mb * 1e6 * scale); };
   double const load_before = load_average();
   std::vector<Row> rows;
   std::vector<std::string> notes;

   // XML: parse to a tree, its heap, writing it, releasing it.
   if(wanted("xml"))
   {
      std::string const xml = testsupport::make_xml(sized(50));
      // Each family sets this before its first child and keeps the string alive until its last,
      // since in_child copies through the pointer after every fork.
      case_input = &xml;
      std::string const size_name = megabytes(xml.size());
      WrittenDigest const *recorded = nullptr;
      for(WrittenDigest const &digest : written_digests)
         recorded = digest.input_bytes == xml.size() ? &digest : recorded;
      check_in_child([&] {
         // written byte for byte as before, straight after reading (the
         // attributes still packed) and again once they have been looked at
         auto written_as_recorded = [&](Qel::Xml::Element &tree, char const *when) {
            for(bool const indented : { true, false })
            {
               MemorySink sink(2 * xml.size());
               std::ostream out(&sink);
               tree.output(out, indented, 0, indented, indented);
               if(testsupport::md5_hex(sink.data(), sink.size()) != (indented ? recorded->indented : recorded->flat))
                  fail(std::string("XML written ") + (indented ? "indented" : "flat") + " " + when +
                     " differs from what it was before");
            }
         };
         if(recorded != nullptr)
         {
            Qel::Xml::Element fresh;
            Qel::IBuffStream in(input().data(), xml.size());
            fresh.input(in);
            written_as_recorded(fresh, "after reading");
            count_ours(fresh);
            written_as_recorded(fresh, "after a look at every element");
         }
         Qel::Xml::Element ours;
         Qel::IBuffStream in(input().data(), xml.size());
         ours.input(in);
         pugi::xml_document peer;
         if(!peer.load_buffer(input().data(), xml.size()))
            fail("pugixml cannot read the generated document");
         agree(count_ours(ours), count_pugi(peer.document_element()), "XML read:");

         // Starts at the default 1 MiB and grows as needed, which is fine here because nothing is
         // timed. The timed runs ask for twice the input's size so that growing the buffer stays
         // out of the writing time.
         MemorySink sink;
         std::ostream out(&sink);
         ours.output(out, true, 0, true, true);
         pugi::xml_document reread;
         // Reading our output back with pugixml shows that an independent parser finds the same
         // tree in it, so an error our own reader and writer had in common would not go unseen.
         if(!reread.load_buffer(sink.data(), sink.size()))
            fail("pugixml cannot read our written document");
         agree(count_ours(ours), count_pugi(reread.document_element()), "XML written:");
      });

      // parse, write, free, bytes written
      Paired const p = paired(rounds, true,
         [&] {
            // Held by pointer so that reset can be timed as the freeing of the tree. The stream,
            // sink and first fault reading all come before the first clock start, and the five
            // results keep fixed places that the rows below index: parse, write, release, bytes,
            // faults.
            auto ours = std::make_unique<Qel::Xml::Element>();
            Qel::IBuffStream in(input().data(), xml.size());
            MemorySink sink(2 * xml.size());
            std::ostream out(&sink);
            double const faults = page_faults();
            double const parse = seconds_of([&] { ours->input(in); });
            double const write = seconds_of([&] { ours->output(out, true, 0, true, true); });
            double const release = seconds_of([&] { ours.reset(); });
            return Times{ parse, write, release, static_cast<double>(sink.size()), page_faults() - faults };
         },
         [&] {
            auto peer = std::make_unique<pugi::xml_document>();
            MemorySink sink(2 * xml.size());
            PugiSinkWriter writer(sink);
            double const faults = page_faults();
            double const parse = seconds_of([&] { peer->load_buffer(input().data(), xml.size()); });
            double const write = seconds_of([&] { peer->save(writer, "  "); });
            double const release = seconds_of([&] { peer.reset(); });
            return Times{ parse, write, release, static_cast<double>(sink.size()), page_faults() - faults };
         });

      // Peak heap is taken once, in a child without warm-up, apart from the timed runs. The tree
      // is declared outside the measured lambda, so it is still whole when counting stops and its
      // destruction is not part of the measurement.
      Times const ours_heap = in_child([&] {
         std::unique_ptr<Qel::Xml::Element> ours;
         return Times{ static_cast<double>(peak_heap_of([&] {
            ours = std::make_unique<Qel::Xml::Element>();
            Qel::IBuffStream in(input().data(), xml.size());
            ours->input(in);
         })) };
      }, false);
      Times const peer_heap = in_child([&] {
         // pugixml takes its memory from malloc by default and would bypass the counted operators.
         // The functions must be set before the document allocates anything, and as this happens
         // in a child, the timed runs keep the library's defaults.
         pugi::set_memory_management_functions(counted_malloc, counted_free);
         std::unique_ptr<pugi::xml_document> peer;
         return Times{ static_cast<double>(peak_heap_of([&] {
            peer = std::make_unique<pugi::xml_document>();
            peer->load_buffer(input().data(), xml.size());
         })) };
      }, false);

      rows.push_back(speed_row("XML parse to a tree, " + size_name, mb_per_s(xml.size(), p.ours[0]), "pugixml",
         mb_per_s(xml.size(), p.peer[0]), p.ratio(), 0.5));
      // Ours over the peer's, the other way round from the speed ratios, because less is better
      // here. The goal is accordingly an upper limit.
      double const heap_r = ours_heap[0] / peer_heap[0];
      rows.push_back({ "XML peak memory for that tree", megabytes(static_cast<std::size_t>(ours_heap[0])),
         "pugixml " + megabytes(static_cast<std::size_t>(peer_heap[0])), fixed(heap_r, 1) + " \xc3\x97",
         "\xe2\x89\xa4 2 \xc3\x97", heap_r <= 2 });
      // each side's speed over the bytes it wrote
      double const write_r = p.ratio_by([](Times const &a, Times const &b) { return a[3] / a[1] / (b[3] / b[1]); });
      // The two writers may produce different amounts, so time alone would mislead. With 60 MB in
      // 0.3 s for ours and 50 MB in 0.2 s for the peer, the speeds are 200 and 250 MB/s and the
      // ratio is 0.8.
      rows.push_back(speed_row("XML write of the tree", p.ours[3] / 1e6 / p.ours[1], "pugixml",
         p.peer[3] / 1e6 / p.peer[1], write_r, 0.5));
      // Judged on our time alone against a fixed limit, so the ratio column holds only a dash. The
      // peer's time is shown for comparison.
      rows.push_back({ "freeing the " + size_name + " tree", fixed(p.ours[2], 3) + " s",
         "pugixml " + fixed(p.peer[2], 4) + " s", "\xe2\x80\x93", "\xe2\x89\xa4 0.05 s", p.ours[2] <= 0.05 });
      notes.push_back("XML timed parts (parse, write, free): page faults ours " + fixed(p.ours[4], 0) +
         ", pugixml " + fixed(p.peer[4], 0) + " (medians)");
      notes.push_back(recorded != nullptr ?
            "XML written byte for byte as before the writer's rework (recorded digests of both layouts)" :
            "XML written output not compared: no digest recorded for " + std::to_string(xml.size()) + " bytes");
   }

   // JSON
   if(wanted("json"))
   {
      std::string const json = testsupport::make_json(sized(20));
      case_input = &json;
      check_in_child([&] {
         Qel::Json::Object ours;
         Qel::IBuffStream in(input().data(), json.size());
         int row = 1, column = 0;
         ours.parse(in, 0, &row, &column);
         rapidjson::Document peer;
         peer.Parse(input().c_str());
         if(peer.HasParseError())
            fail("RapidJSON cannot read the generated document");
         JsonCounts const a = count_ours(ours), b = count_rapidjson(peer);
         agree("JSON objects", a.objects, b.objects);
         agree("JSON arrays", a.arrays, b.arrays);
         agree("JSON members", a.members, b.members);
         agree("JSON numbers", a.numbers, b.numbers);
         agree("JSON strings", a.strings, b.strings);
         agree("JSON literals", a.literals, b.literals);
         agree("JSON string bytes", a.string_bytes, b.string_bytes);
         // The two walks may meet the numbers in a different order, and rounding in floating-point
         // sums depends on order, so equality is not demanded. The margin is relative, 0.001 for a
         // sum of 1,000,000, and the floor of 1 keeps it from vanishing when the sum is near zero.
         if(std::fabs(a.number_sum - b.number_sum) > 1e-9 * std::max(1.0, std::fabs(b.number_sum)))
            fail("JSON sum of the numbers");
      });
      Paired const p = paired(rounds, true,
         [&] {
            // Made before the clock starts and destroyed after the time is taken, so freeing the
            // tree is not counted. The peer's document below is handled the same way.
            Qel::Json::Object ours;
            Qel::IBuffStream in(input().data(), json.size());
            int row = 1, column = 0;
            return Times{ seconds_of([&] { ours.parse(in, 0, &row, &column); }) };
         },
         [&] {
            rapidjson::Document peer;
            return Times{ seconds_of([&] { peer.Parse(input().c_str()); }) };
         });
      rows.push_back(speed_row("JSON parse, " + megabytes(json.size()), mb_per_s(json.size(), p.ours[0]),
         "RapidJSON", mb_per_s(json.size(), p.peer[0]), p.ratio(), 0.5));
   }

   // CSV, from memory and from a file
   if(wanted("csv"))
   {
      std::string const csv = testsupport::make_csv(sized(100));
      case_input = &csv;
      // The file is read through the page cache; each child opens it afresh.
      char path[] = "/tmp/bench_readers-XXXXXX";
      // mkstemp replaces the X's in path with the name it made, which the lambdas below then open.
      // The conditions run from left to right, so the file is closed only after a full write, and
      // a partial write counts as failure.
      int const fd = mkstemp(path);
      if(fd < 0 || write(fd, csv.data(), csv.size()) != static_cast<ssize_t>(csv.size()) || close(fd) != 0)
         fail("cannot write the CSV file");
      auto ours_memory = [&] {
         Qel::IBuffStream in(input().data(), csv.size());
         return read_records(in, [&] { return in.eof(); });
      };
      auto from_file = [&](auto read) {
         std::FILE *file = std::fopen(path, "rb");
         if(file == nullptr)
            fail("cannot open the CSV file");
         // Both sides read the file 64 KiB at a time: libcsv's loop freads
         // blocks of that size past the FILE's buffer, ours reads through
         // the buffer, which by itself would be 4 KiB (a read call each).
         static char buffer[1 << 16];
         // The buffer has to be set before the first read and must last until fclose. Being static
         // it does, and it stays off the stack.
         if(std::setvbuf(file, buffer, _IOFBF, sizeof buffer) != 0)
            fail("cannot set the CSV file's buffer");
         CsvCounts const rtn = read(file);
         std::fclose(file);
         return rtn;
      };
      auto ours_file = [&] {
         return from_file([](std::FILE *file) { return read_records(file, [file] { return std::feof(file) != 0; }); });
      };
      auto peer_file = [&] { return from_file(libcsv_file); };
      check_in_child([&] {
         // libcsv reading from memory is the reference for the other three. Comparing libcsv's own
         // file reading with it also checks the block loop in libcsv_file, so that both sides of
         // the file case are known to read everything.
         CsvCounts const expected = libcsv_memory(input());
         agree(ours_memory(), expected, "CSV from memory:");
         agree(ours_file(), expected, "CSV from a file:");
         agree(peer_file(), expected, "libcsv from a file:");
      });
      Paired const m = paired(rounds, true, [&] { return Times{ seconds_of(ours_memory) }; },
         [&] { return Times{ seconds_of([&] { libcsv_memory(input()); }) }; });
      rows.push_back(speed_row("CSV records from memory, " + megabytes(csv.size()), mb_per_s(csv.size(), m.ours[0]),
         "libcsv", mb_per_s(csv.size(), m.peer[0]), m.ratio(), 1));
      // Opening the file, setting its buffer and closing it fall inside the time on both sides, as
      // from_file does all of it within the timed call.
      Paired const f = paired(rounds, true, [&] { return Times{ seconds_of(ours_file) }; },
         [&] { return Times{ seconds_of(peer_file) }; });
      rows.push_back(speed_row("CSV records from a FILE*", mb_per_s(csv.size(), f.ours[0]), "libcsv",
         mb_per_s(csv.size(), f.peer[0]), f.ratio(), 1));
      // Runs only after the last child has finished, since each one opens the file by name.
      unlink(path);
   }

   // UTF-8 to UTF-16, each into a buffer it keeps from round to round
   if(wanted("utf8"))
   {
      std::string const text = testsupport::make_utf8(sized(100));
      case_input = &text;
      auto const count = static_cast<std::uint32_t>(text.size());
      auto ours = [&](Qel::StrUni &wide) {
         wide.clear();
         wide.append_utf8(input().data(), count);
      };
      auto icu = [&](std::vector<UChar> &units) {
         // One UTF-16 unit per input byte is enough: sequences of one, two or three bytes give one
         // unit and four bytes give two. The extra unit leaves room for the closing zero. Once
         // sized, the vector is not reallocated by later calls in the same child.
         units.resize(text.size() + 1);
         UErrorCode status = U_ZERO_ERROR;
         std::int32_t length = 0;
         u_strFromUTF8(units.data(), static_cast<std::int32_t>(units.size()), &length, input().data(),
            static_cast<std::int32_t>(text.size()), &status);
         if(U_FAILURE(status))
            fail("ICU cannot decode the generated text");
         return static_cast<std::size_t>(length);
      };
      auto by_iconv = [&](std::vector<char> &bytes) {
         bytes.resize(2 * text.size() + 16);
         // Naming the byte order keeps iconv from putting a byte order mark in front, which would
         // shift every unit against the other two results.
         iconv_t const cd = iconv_open("UTF-16LE", "UTF-8");
         if(cd == reinterpret_cast<iconv_t>(-1))
            fail("iconv cannot convert UTF-8 to UTF-16LE");
         // iconv moves the pointers and lowers the counts as it goes, so it gets copies of them.
         // The const is cast away only to suit its signature; the input is read, not written.
         char *from = const_cast<char *>(input().data());
         std::size_t from_left = text.size();
         char *to = bytes.data();
         std::size_t to_left = bytes.size();
         if(iconv(cd, &from, &from_left, &to, &to_left) == static_cast<std::size_t>(-1))
            fail("iconv cannot decode the generated text");
         iconv_close(cd);
         // to_left is what remains unused, so the difference is the bytes written, at two to a
         // unit.
         return (bytes.size() - to_left) / 2;
      };
      check_in_child([&] {
         Qel::StrUni wide;
         std::vector<UChar> units;
         std::vector<char> bytes;
         ours(wide);
         agree("UTF-16 units (ICU)", static_cast<std::uint64_t>(wide.length()),
            static_cast<std::uint64_t>(icu(units)));
         agree("UTF-16 units (iconv)", static_cast<std::uint64_t>(wide.length()),
            static_cast<std::uint64_t>(by_iconv(bytes)));
         // The lengths were found equal just above, so one index is valid in all three. iconv's
         // bytes are joined low byte first: 3D followed by D8 becomes D83D.
         for(std::uint32_t i = 0; i < wide.length(); ++i)
         {
            auto const unit = static_cast<std::uint32_t>(wide.c_str()[i]);
            auto const from_iconv = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[2 * i])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[2 * i + 1])) << 8;
            if(unit != units[i] || unit != from_iconv)
               fail("UTF-16 unit " + std::to_string(i));
         }
      });
      // warmed by the untimed run: the buffers live through both runs
      Qel::StrUni wide;
      // The lambdas refer to these variables, but each child changes only its own copy after the
      // fork. In the parent they stay empty, so every child begins alike and its warm-up run is
      // what sizes them.
      std::vector<UChar> units;
      std::vector<char> bytes;
      Paired const with_icu = paired(rounds, true, [&] { return Times{ seconds_of([&] { ours(wide); }) }; },
         [&] { return Times{ seconds_of([&] { icu(units); }) }; });
      Paired const with_iconv = paired(rounds, true, [&] { return Times{ seconds_of([&] { ours(wide); }) }; },
         [&] { return Times{ seconds_of([&] { by_iconv(bytes); }) }; });
      // Our side was measured in both pairings, and the median of two values is their mean, so
      // neither peer's rounds are favoured. The ratios still come from each pairing by itself.
      double const ours_mb = mb_per_s(text.size(), median({ with_icu.ours[0], with_iconv.ours[0] }));
      rows.push_back({ "UTF-8 \xe2\x86\x92 UTF-16, " + megabytes(text.size()), fixed(ours_mb, 0) + " MB/s",
         "ICU " + fixed(mb_per_s(text.size(), with_icu.peer[0]), 0) + ", iconv " +
            fixed(mb_per_s(text.size(), with_iconv.peer[0]), 0) + " MB/s",
         fixed(with_icu.ratio(), 2) + " / " + fixed(with_iconv.ratio(), 2), "\xe2\x89\xa5 0.8 ICU",
         with_icu.ratio() >= 0.8 });
   }

   // CRC-32
   if(wanted("crc"))
   {
      std::string const bytes = testsupport::make_bytes(sized(100));
      case_input = &bytes;
      auto const count = static_cast<std::uint32_t>(bytes.size());
      check_in_child([&] {
         // The unqualified call with a pointer and a count is the base library's; the qualified
         // one is zlib's, started from 0. Both must give the same checksum before either is timed.
         agree("CRC-32", static_cast<std::uint64_t>(crc32(static_cast<void const *>(input().data()), count)),
            static_cast<std::uint64_t>(::crc32(0uL, reinterpret_cast<Bytef const *>(input().data()), count)));
      });
      // Writing each result to a volatile keeps the compiler from dropping a checksum whose value
      // nobody reads, which would leave the timed pass empty.
      volatile std::uint64_t sink = 0;
      // Ours is zlib's call on the whole block, so the ratio is the
      // overhead around it; a pass takes some 20 ms, so each side keeps its
      // best of a few passes, which a moment of another process's work
      // cannot spoil.
      auto best_pass = [](auto work) {
         // Starts far above any real pass, so the first pass always replaces it. The smallest of
         // the five is the single number this child reports, and medians over the rounds are taken
         // from those.
         double best = 1e9;
         for(int pass = 0; pass < 5; ++pass)
            best = std::min(best, seconds_of(work));
         return best;
      };
      Paired const p = paired(rounds, true,
         [&] { return Times{ best_pass([&] { sink = crc32(static_cast<void const *>(input().data()), count); }) }; },
         [&] {
            return Times{ best_pass(
               [&] { sink = ::crc32(0uL, reinterpret_cast<Bytef const *>(input().data()), count); }) };
         });
      rows.push_back(speed_row("CRC-32, " + megabytes(bytes.size()), mb_per_s(bytes.size(), p.ours[0]), "zlib",
         mb_per_s(bytes.size(), p.peer[0]), p.ratio(), 0.8));
   }

   // Read before anything is printed, so that with load_before it frames the measurements. A high
   // value on either side hints that other work disturbed them.
   double const load_after = load_average();
   std::printf("| case | ours | peer | ratio | goal | met |\n|---|---|---|---|---|---|\n");
   int met = 0;
   for(Row const &row : rows)
   {
      std::printf("| %s | %s | %s | %s | %s | %s |\n", row.name.c_str(), row.ours.c_str(), row.peer.c_str(),
         row.ratio.c_str(), row.goal.c_str(), row.met ? "yes" : "no");
      met += row.met;
   }
   std::printf("\n%d of %zu goals met; median of %d rounds; %s; load average %.1f before, %.1f after\n", met,
      rows.size(), rounds, cpu.c_str(), load_before, load_after);
   for(std::string const &note : notes)
      std::printf("%s\n", note.c_str());
   // A missed goal shows only in the table and doesn't change the status. Status 1 means that
   // results disagreed or a step failed, and 2 that the arguments were wrong.
   return 0;
}

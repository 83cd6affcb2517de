#ifndef CORE_DYNBUFF_H
#define CORE_DYNBUFF_H

#include "core/Ascii.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace Qel
{
   // Thrown when a buffer cannot grow, and by insert() past the end: callers
   // catch it as std::bad_alloc.
   class BadAllocation: public std::bad_alloc
   {
   public:
      char const *what() const noexcept override
      { return "bad allocation"; }
   };

   namespace BuffHelpers
   {
      // Only a to z fold, whatever locale the program has set: the strings'
      // ordering must not change under the user's locale.
      template <class T>
      inline T fold_case(T c)
      { return Ascii::to_upper(c); }

      // Narrow characters order as signed bytes, wide units as unsigned values.
      template <class T>
      inline auto ordinal(T c)
      {
         if constexpr(std::is_same_v<T, char>)
            return static_cast<int>(static_cast<signed char>(c));
         else
            return static_cast<std::uint32_t>(c);
      }

      template <class T>
      inline int compare_elements(T a, T b, bool case_sensitive)
      {
         if(!case_sensitive)
         {
            a = fold_case(a);
            b = fold_case(b);
         }
         auto const oa = ordinal(a);
         auto const ob = ordinal(b);
         return oa < ob ? -1 : (oa > ob ? 1 : 0);
      }

      // Three-way comparison of two runs (-1, 0 or 1).
      template <class T>
      int compare_runs(
         T const *a, std::uint32_t a_len, T const *b, std::uint32_t b_len, bool case_sensitive)
      {
         if(a_len == 0 || b_len == 0)
            return a_len == b_len ? 0 : (a_len == 0 ? -1 : 1);
         std::uint32_t const common = a_len < b_len ? a_len : b_len;
         for(std::uint32_t i = 0; i < common; ++i)
         {
            int const rcd = compare_elements(a[i], b[i], case_sensitive);
            if(rcd != 0)
               return rcd;
         }
         if(a_len == b_len)
            return 0;
         return a_len > b_len ? 1 : -1;
      }

      template <class T>
      bool matches_at(T const *text, T const *pattern, std::uint32_t count, bool case_sensitive)
      {
         for(std::uint32_t i = 0; i < count; ++i)
         {
            if(compare_elements(text[i], pattern[i], case_sensitive) != 0)
               return false;
         }
         return true;
      }

      // First position at or after start where the pattern occurs, else len.
      template <class T>
      std::uint32_t find_run(
         T const *text, std::uint32_t len, T const *pattern, std::uint32_t pattern_len,
         std::uint32_t start, bool case_sensitive)
      {
         if(pattern_len == 0 || start > len || pattern_len > len - start)
            return len;
         for(std::uint32_t pos = start; pos <= len - pattern_len; ++pos)
         {
            if(matches_at(text + pos, pattern, pattern_len, case_sensitive))
               return pos;
         }
         return len;
      }

      // Last occurrence lying wholly before end (clipped to len), else len.
      template <class T>
      std::uint32_t rfind_run(
         T const *text, std::uint32_t len, T const *pattern, std::uint32_t pattern_len,
         std::uint32_t end, bool case_sensitive)
      {
         std::uint32_t const e = end < len ? end : len;
         if(pattern_len == 0 || pattern_len > e)
            return len;
         for(std::uint32_t pos = e - pattern_len + 1; pos-- > 0;)
         {
            if(matches_at(text + pos, pattern, pattern_len, case_sensitive))
               return pos;
         }
         return len;
      }

      template <class T>
      std::uint32_t measure(T const *s)
      {
         std::uint32_t rtn = 0;
         if(s != nullptr)
         {
            while(s[rtn] != T(0))
               ++rtn;
         }
         return rtn;
      }
   }

   // A growable run of elements that serves its first 16 elements from an
   // inline array. Storage never shrinks; the storage pointer is never null.
   template <class T>
   class DynBuff
   {
   public:
      typedef T value_type;
      static constexpr std::uint32_t inline_count = 16;

      DynBuff():
         length_(0),
         capacity_(inline_count),
         storage_(inline_),
         inline_()
      { }

      DynBuff(DynBuff const &other):
         DynBuff()
      { assign(other.storage_, other.length_); }

      DynBuff &operator=(DynBuff const &other)
      {
         if(other.storage_ != storage_)
            DynBuff::assign(other.storage_, other.length_);
         return *this;
      }

      // A move takes the other's heap storage (inline elements are copied);
      // the other is left empty and usable.
      DynBuff(DynBuff &&other) noexcept:
         DynBuff()
      { take(other); }

      DynBuff &operator=(DynBuff &&other) noexcept
      {
         if(&other != this)
            take(other);
         return *this;
      }

      virtual ~DynBuff()
      {
         if(storage_ != inline_)
            delete[] storage_;
      }

      std::uint32_t length() const
      { return length_; }
      std::uint32_t capacity() const
      { return capacity_; }
      bool empty() const
      { return length_ == 0; }
      T *contents()
      { return storage_; }
      T const *contents() const
      { return storage_; }
      T *begin()
      { return storage_; }
      T *end()
      { return storage_ + length_; }
      T const *begin() const
      { return storage_; }
      T const *end() const
      { return storage_ + length_; }

      // True while the elements still live in the inline array.
      bool uses_inline_storage() const
      { return storage_ == inline_; }

      // Makes room for n more elements (plus extra_count()); at least doubles
      // the capacity when it has to grow. Throws BadAllocation and leaves the
      // buffer as it was when the storage cannot be had.
      void reserve(std::uint32_t n)
      {
         if(n == 0)
            return;
         std::uint64_t const extra = extra_count();
         std::uint64_t const needed = std::uint64_t(length_) + n + extra;
         if(needed <= capacity_)
            return;
         std::uint64_t const grow = capacity_ > n + extra ? capacity_ : n + extra;
         std::uint64_t const new_capacity = capacity_ + grow;
         if(new_capacity > UINT32_MAX || new_capacity > SIZE_MAX / sizeof(T))
            throw BadAllocation();
         T *new_storage = nullptr;
         try
         {
            new_storage = new T[static_cast<std::size_t>(new_capacity)];
         }
         catch(std::bad_alloc &)
         {
            throw BadAllocation();
         }
         if(length_ > 0)
            copy_elements(new_storage, storage_, length_);
         if(storage_ != inline_)
            delete[] storage_;
         storage_ = new_storage;
         capacity_ = static_cast<std::uint32_t>(new_capacity);
         terminate();
      }

      void append(T const *source, std::uint32_t count)
      {
         if(count == 0 || source == nullptr)
            return;
         if(overlaps_storage(source))
         {
            DynBuff copy;
            copy.append(source, count);
            append(copy.storage_, count);
            return;
         }
         reserve(count);
         copy_elements(storage_ + length_, source, count);
         length_ += count;
         terminate();
      }

      void append_char(T element)
      { append(&element, 1); }

      // Replaces the contents with exactly count elements.
      void assign(T const *source, std::uint32_t count)
      {
         if(source == storage_ && source != nullptr && count != 0)
            return;
         if(source == nullptr || count == 0)
         {
            clear();
            return;
         }
         if(overlaps_storage(source))
         {
            DynBuff copy;
            copy.append(source, count);
            assign(copy.storage_, count);
            return;
         }
         std::uint32_t const old_length = length_;
         length_ = 0;
         try
         {
            reserve(count);
         }
         catch(...)
         {
            length_ = old_length;
            throw;
         }
         copy_elements(storage_, source, count);
         length_ = count;
         terminate();
      }

      void clear()
      {
         length_ = 0;
         terminate();
      }

      void fill(T element, std::uint32_t count)
      {
         clear();
         reserve(count);
         for(std::uint32_t i = 0; i < count; ++i)
            storage_[i] = element;
         length_ = count;
         terminate();
      }

   protected:
      // Runs after every change of contents.
      virtual void terminate()
      { }

      // Elements held free beyond the length when reserving.
      virtual std::uint32_t extra_count() const
      { return 0; }

      // Front to back, so a move down within the storage is safe.
      virtual void copy_elements(T *dest, T const *source, std::uint32_t count)
      {
         for(std::uint32_t i = 0; i < count; ++i)
            dest[i] = source[i];
      }

      // The whole inline array moves, so a terminator inside it moves along;
      // the other's first inline element becomes its terminator.
      void take(DynBuff &other) noexcept
      {
         if(storage_ != inline_)
            delete[] storage_;
         if(other.storage_ == other.inline_)
         {
            for(std::uint32_t i = 0; i < inline_count; ++i)
               inline_[i] = other.inline_[i];
            storage_ = inline_;
            capacity_ = inline_count;
         }
         else
         {
            storage_ = other.storage_;
            capacity_ = other.capacity_;
            other.storage_ = other.inline_;
            other.capacity_ = inline_count;
         }
         length_ = other.length_;
         other.length_ = 0;
         other.inline_[0] = T();
      }

      bool overlaps_storage(T const *p) const
      {
         std::less_equal<T const *> le;
         return le(storage_, p) && !le(storage_ + capacity_, p);
      }

      std::uint32_t length_;
      std::uint32_t capacity_;
      T *storage_;
      T inline_[inline_count];
   };

   // A buffer that always holds one zero element after its contents.
   template <class T>
   class TermStr: public DynBuff<T>
   {
   public:
      TermStr()
      { terminate(); }

      TermStr(TermStr const &other):
         DynBuff<T>()
      {
         terminate();
         DynBuff<T>::assign(other.storage_, other.length_);
      }

      TermStr &operator=(TermStr const &other) = default;

      TermStr(TermStr &&other) noexcept:
         DynBuff<T>(std::move(other))
      { }

      TermStr &operator=(TermStr &&other) noexcept = default;

      // Short appends that fit are copied in place, without the general
      // path's calls; anything else takes it.
      void append(T const *source, std::uint32_t count)
      {
         if(fits_apart(source, count))
         {
            std::memcpy(this->storage_ + this->length_, source, sizeof(T) * count);
            this->length_ += count;
            this->storage_[this->length_] = T(0);
            return;
         }
         DynBuff<T>::append(source, count);
      }

      void append_char(T element)
      {
         if(std::uint64_t(this->length_) + 2 <= this->capacity_)
         {
            this->storage_[this->length_++] = element;
            this->storage_[this->length_] = T(0);
            return;
         }
         DynBuff<T>::append(&element, 1);
      }

   protected:
      void terminate() override
      { this->storage_[this->length_] = T(0); }

      std::uint32_t extra_count() const override
      { return 1; }

      // memmove tolerates the overlap that cut() relies on.
      void copy_elements(T *dest, T const *source, std::uint32_t count) override
      {
         if(count > 0)
            std::memmove(dest, source, sizeof(T) * count);
      }

      // Room for count more and the terminator, and the source outside the
      // storage.
      bool fits_apart(T const *source, std::uint32_t count) const
      {
         if(count == 0 || source == nullptr || std::uint64_t(this->length_) + count + 1 > this->capacity_)
            return false;
         auto const from = reinterpret_cast<std::uintptr_t>(source);
         auto const begin = reinterpret_cast<std::uintptr_t>(this->storage_);
         auto const end = reinterpret_cast<std::uintptr_t>(this->storage_ + this->capacity_);
         return from + sizeof(T) * count <= begin || from >= end;
      }

      // The string operations shared by the narrow and the wide string.

      // At most count elements, stopping at the first zero of the source.
      void assign_upto_zero(T const *source, std::uint32_t count)
      {
         std::uint32_t len = 0;
         if(source != nullptr)
         {
            while(len < count && source[len] != T(0))
               ++len;
         }
         DynBuff<T>::assign(source, len);
      }

      // The terminator lies at length() but is not an element.
      T &checked_at(std::uint32_t index) const
      {
         if(index >= this->length_)
            throw std::out_of_range("subscript out of range");
         return this->storage_[index];
      }

      int compare_impl(T const *source, std::uint32_t count, bool case_sensitive) const
      { return BuffHelpers::compare_runs(this->storage_, this->length_, source, count, case_sensitive); }

      std::uint32_t find_impl(
         T const *pattern, std::uint32_t pattern_len, std::uint32_t start, bool case_sensitive) const
      {
         return BuffHelpers::find_run(
            this->storage_, this->length_, pattern, pattern_len, start, case_sensitive);
      }

      std::uint32_t rfind_impl(
         T const *pattern, std::uint32_t pattern_len, std::uint32_t end, bool case_sensitive) const
      {
         return BuffHelpers::rfind_run(
            this->storage_, this->length_, pattern, pattern_len, end, case_sensitive);
      }

      void insert_impl(T const *source, std::uint32_t count, std::uint32_t position)
      {
         if(position > this->length_)
            throw BadAllocation();
         if(count == 0 || source == nullptr)
            return;
         if(position == this->length_)
         {
            this->append(source, count);
            return;
         }
         if(this->overlaps_storage(source))
         {
            TermStr copy;
            copy.append(source, count);
            insert_impl(copy.storage_, count, position);
            return;
         }
         this->reserve(count);
         T *const s = this->storage_;
         // move the tail up from its last element (the terminator) down
         for(std::uint32_t i = this->length_ + 1; i-- > position;)
            s[i + count] = s[i];
         for(std::uint32_t i = 0; i < count; ++i)
            s[position + i] = source[i];
         this->length_ += count;
         terminate();
      }

      void cut_impl(std::uint32_t start, std::uint32_t count)
      {
         if(start >= this->length_ || count == 0)
            return;
         if(count > this->length_ - start)
            count = this->length_ - start;
         std::uint32_t const tail = this->length_ - start - count;
         copy_elements(this->storage_ + start, this->storage_ + start + count, tail);
         this->length_ -= count;
         terminate();
      }

      void sub_impl(TermStr &dest, std::uint32_t start, std::uint32_t count) const
      {
         if(&dest == this)
         {
            TermStr copy(*this);
            copy.sub_impl(dest, start, count);
            return;
         }
         dest.clear();
         if(start >= this->length_ || count == 0)
            return;
         if(count > this->length_ - start)
            count = this->length_ - start;
         dest.append(this->storage_ + start, count);
      }

      std::uint32_t replace_impl(
         T const *pattern, T const *replacement, std::uint32_t start,
         std::uint32_t max_count, bool case_sensitive)
      {
         std::uint32_t const pattern_len = BuffHelpers::measure(pattern);
         std::uint32_t const replacement_len = BuffHelpers::measure(replacement);
         if(pattern_len == 0)
            return 0;
         // the pattern or replacement may live in this string
         TermStr pattern_copy, replacement_copy;
         pattern_copy.append(pattern, pattern_len);
         replacement_copy.append(replacement, replacement_len);
         std::uint32_t rtn = 0;
         std::uint32_t pos = start;
         while(max_count > 0)
         {
            pos = find_impl(pattern_copy.storage_, pattern_len, pos, case_sensitive);
            if(pos >= this->length_)
               break;
            cut_impl(pos, pattern_len);
            if(replacement_len > 0)
               insert_impl(replacement_copy.storage_, replacement_len, pos);
            pos += replacement_len;
            ++rtn;
            --max_count;
         }
         return rtn;
      }
   };

   // Compiled once, in DynBuff.cpp.
   extern template class DynBuff<char>;
   extern template class DynBuff<unsigned char>;
   extern template class DynBuff<wchar_t>;
   extern template class TermStr<char>;
   extern template class TermStr<wchar_t>;
}

#endif

/*
 * Holds the settings of one spectrum behind an abstract interface. Callers read and change them
 * through iFFTInfo, while TFFTInfo keeps each value in a private field of its own. The setters
 * neither check nor adjust a value, and no field is derived from another, so values that depend on
 * each other are the caller's to keep in step. The setters may be called in any order. These
 * accessors take no lock, so threads sharing an object must arrange their own.
 */
#ifndef PLOTWELL_DATAFILES_TFFTINFO_H
#define PLOTWELL_DATAFILES_TFFTINFO_H

#include "plotwell/interfaces/TProcessFieldInfo.h"

namespace Plotwell
{
   // The values are consecutive numbers, not bits, so options can't be combined: 1 or'ed with 2
   // gives 3, which is the power spectrum. Each number is written out, so an entry inserted
   // between others leaves theirs unchanged.
   enum TFFTOption : std::uint8_t
   {
      FFTOption_FFT = 0,
      FFTOption_AmplitudeSpectrum = 1,
      FFTOption_AmplitudePhase = 2,
      FFTOption_PowerSpectrum = 3,
      FFTOption_PowerSpectralDensity = 4,
      FFTOption_InverseFFT = 5,
      FFTOption_RMSAmplitude = 6,
      FFTOption_Decibels = 7
   };

   enum TFFTType : std::uint8_t
   {
      ftFFT = 0,
      ftFTS = 1
   };

   enum TFTSWindow : std::uint8_t
   {
      fwNone = 0,
      fwHanning = 1,
      fwHamming = 2,
      fwBlackmanHarris = 3,
      fwKaiserBessel = 4
   };

   // Virtual inheritance lets an implementing class share one iProcessFieldInfo with its other
   // bases, provided they inherit it virtually too.
   class iFFTInfo: public virtual iProcessFieldInfo
   {
   public:
      virtual TFFTType GetFFTType() const = 0;
      virtual TFTSWindow GetFTSWindow() const = 0;
      virtual std::int32_t GetNumberOfPoints() const = 0;
      virtual std::int32_t GetNumberOfBins() const = 0;
      virtual TFFTOption GetOption() const = 0;
      virtual double GetSampleInterval() const = 0;
      virtual std::int32_t GetFRef() const = 0;
      virtual std::int32_t GetSBin() const = 0;
      virtual std::int32_t GetiLow() const = 0;
      virtual std::int32_t GetiHigh() const = 0;
      virtual std::uint8_t GetSpecOption() const = 0;
      virtual void SetNumberOfPoints(std::int32_t value) = 0;
      virtual void SetNumberOfBins(std::int32_t value) = 0;
      // Replaces the one option held, despite the plural; GetOption reads it back.
      virtual void SetOptions(TFFTOption value) = 0;
      virtual void SetSampleInterval(double value) = 0;
      virtual void SetFTSWindow(TFTSWindow value) = 0;
      virtual void SetFFTType(TFFTType value) = 0;
      virtual void SetFRef(std::int32_t value) = 0;
      virtual void SetSBin(std::int32_t value) = 0;
      virtual void SetiLow(std::int32_t value) = 0;
      virtual void SetiHigh(std::int32_t value) = 0;
      // A plain byte in its own field, independent of the TFFTOption that SetOptions stores.
      virtual void SetSpecOption(std::uint8_t value) = 0;
      virtual std::uint8_t GetWeightingFunction() const = 0;
      virtual void SetWeightingFunction(std::uint8_t value) = 0;

   protected:
      // Protected, so outside code can't delete an object through an iFFTInfo pointer; its owner
      // must hold it by another type.
      ~iFFTInfo() = default;
   };

   // An FFT or FTS spectrum; everything zero when made.
   class TFFTInfo: public TProcessFieldInfo, public iFFTInfo
   {
   public:
      // The base gets ptFFT whichever kind of spectrum this becomes: SetFFTType later changes only
      // the field here.
      TFFTInfo(): TProcessFieldInfo(ptFFT) {}

      TFFTType GetFFTType() const override { return FFFTType; }
      TFTSWindow GetFTSWindow() const override { return FFTSWindow; }
      std::int32_t GetNumberOfPoints() const override { return FNumberOfPoints; }
      std::int32_t GetNumberOfBins() const override { return FNumberOfBins; }
      TFFTOption GetOption() const override { return FOption; }
      double GetSampleInterval() const override { return FSampleInterval; }
      std::int32_t GetFRef() const override { return FFRef; }
      std::int32_t GetSBin() const override { return FSBin; }
      std::int32_t GetiLow() const override { return FiLow; }
      std::int32_t GetiHigh() const override { return FiHigh; }
      std::uint8_t GetSpecOption() const override { return FSpecOption; }
      void SetNumberOfPoints(std::int32_t value) override { FNumberOfPoints = value; }
      void SetNumberOfBins(std::int32_t value) override { FNumberOfBins = value; }
      void SetOptions(TFFTOption value) override { FOption = value; }
      void SetSampleInterval(double value) override { FSampleInterval = value; }
      void SetFTSWindow(TFTSWindow value) override { FFTSWindow = value; }
      void SetFFTType(TFFTType value) override { FFFTType = value; }
      void SetFRef(std::int32_t value) override { FFRef = value; }
      void SetSBin(std::int32_t value) override { FSBin = value; }
      void SetiLow(std::int32_t value) override { FiLow = value; }
      void SetiHigh(std::int32_t value) override { FiHigh = value; }
      void SetSpecOption(std::uint8_t value) override { FSpecOption = value; }
      std::uint8_t GetWeightingFunction() const override { return FWeightingFunction; }
      void SetWeightingFunction(std::uint8_t value) override { FWeightingFunction = value; }

   private:
      std::int32_t FNumberOfPoints = 0, FNumberOfBins = 0;
      // Stays 0 until set, so code that divides by it must check it first.
      double FSampleInterval = 0;
      TFFTOption FOption = FFTOption_FFT;
      TFFTType FFFTType = ftFFT;
      TFTSWindow FFTSWindow = fwNone;
      std::int32_t FFRef = 0, FSBin = 0, FiLow = 0, FiHigh = 0;
      std::uint8_t FSpecOption = 0, FWeightingFunction = 0;
   };
}

#endif

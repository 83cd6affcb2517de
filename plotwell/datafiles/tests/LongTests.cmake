# Read by ctest after the discovered tests.
set_tests_properties(
  CSV.TwoMillionLinesOfVaryingLengthReadBackExactly
  TOA5.TwoMillionLinesOpenAtOnceAndCountInTheBackground
  PROPERTIES TIMEOUT 900)

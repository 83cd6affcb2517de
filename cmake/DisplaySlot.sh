#!/bin/sh
# The launcher of every display test: ctest names the virtual display it
# reserved for the test (one of the displays in the resource file scripts/test writes, id "dN"
# for display :N), so tests that run at once never share a screen, pointer or
# focus. Without a reservation (no resource file given) the inherited DISPLAY stays.
case "${CTEST_RESOURCE_GROUP_0_DISPLAYS:-}" in
  id:d*)
    slot=${CTEST_RESOURCE_GROUP_0_DISPLAYS#id:d}
    DISPLAY=:${slot%%,*}
    export DISPLAY
    ;;
esac
exec "$@"

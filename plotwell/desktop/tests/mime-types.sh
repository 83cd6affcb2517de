#!/usr/bin/env bash
# The MIME package alone in a data folder of its own: the type the desktop
# gives each generated file, from its first bytes (no name ends in a glob).
#   mime-types.sh DATAGEN PACKAGE
set -euo pipefail
datagen=$1
package=$2

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/mime/packages"
cp "$package" "$scratch/mime/packages/"
out=$(update-mime-database "$scratch/mime" 2>&1) || { echo "$out"; exit 1; }
export XDG_DATA_HOME="$scratch" XDG_DATA_DIRS=/usr/share GIO_USE_VFS=local

# a name that only begins with a known one
printf '"TOA50","Station","CR1000"\r\n' >"$scratch/toa50.dat"

failed=0
# expected type, file name, then what datagen writes there ("-": written above)
while read -r expected name args; do
  if [ "$args" != - ]; then
    # shellcheck disable=SC2086
    "$datagen" $args "$scratch/$name" >/dev/null
  fi
  got=$(gio info -a standard::content-type "$scratch/$name" | sed -n 's/^ *standard::content-type: //p')
  if [ "$got" != "$expected" ]; then
    echo "$name ($args): $got, expected $expected"
    failed=1
  fi
done <<'CASES'
application/x-toa5   table.dat    toa5
application/x-toa5   bom.dat      toa5 --flaw bom
application/x-toaci1 ci.dat       toaci1
application/x-tob1   tob1.dat     tob1
application/x-tob2   tob2.dat     tob2
application/x-tob3   tob3.dat     tob3
text/plain           plain.dat    csv
text/plain           toa50.dat    -
CASES
exit $failed

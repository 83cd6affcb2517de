#!/usr/bin/env bash
# Plotwell installed into a prefix of its own: the program with its help
# book beside it, its desktop entry, icons and MIME package; a desktop that
# reads that prefix gives a generated file its type and offers Plotwell
# for every type the entry names.
#   install.sh CMAKE BUILD_DIR DATAGEN
set -euo pipefail
cmake=$1
build=$2
datagen=$3

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" --component plotwell >/dev/null

failed=0
for file in bin/plotwell bin/Plotwell.htb share/applications/plotwell.desktop share/mime/packages/plotwell.xml \
            share/icons/hicolor/48x48/apps/plotwell.png share/icons/hicolor/256x256/apps/plotwell.png; do
  if [ ! -s "$prefix/$file" ]; then
    echo "not installed: $file"
    failed=1
  fi
done
[ $failed -eq 0 ] || exit 1
"$prefix/bin/plotwell" --help | grep -q '^Usage: plotwell' || { echo "the installed plotwell does not start"; exit 1; }

out=$(update-mime-database "$prefix/share/mime" 2>&1) || { echo "$out"; exit 1; }
update-desktop-database "$prefix/share/applications"
export XDG_DATA_HOME="$prefix/share" XDG_DATA_DIRS=/usr/share GIO_USE_VFS=local PATH="$prefix/bin:$PATH"
"$datagen" toa5 "$prefix/table.dat" >/dev/null
got=$(gio info -a standard::content-type "$prefix/table.dat" | sed -n 's/^ *standard::content-type: //p')
if [ "$got" != application/x-toa5 ]; then
  echo "table.dat: $got, expected application/x-toa5"
  failed=1
fi
for type in application/x-toa5 application/x-toaci1 application/x-tob1 application/x-tob2 application/x-tob3 text/csv; do
  if ! gio mime "$type" | sed -n '/^Registered applications:/,/^[^[:space:]]/p' | grep -qx '[[:space:]]*plotwell.desktop'; then
    echo "$type: plotwell.desktop is not among its applications"
    gio mime "$type"
    failed=1
  fi
done
exit $failed

#!/bin/sh
# CheckUnityNames.sh OBJECT...: fails when one object of a unity build holds
# file-local functions of one name (anonymous namespace or static) from two
# of its sources. Two such functions of one signature would not compile; of
# two signatures they overload each other, and a call in the later source may
# quietly pick the earlier source's function. The object's debug information
# tells which source each function came from.
status=0
for obj in "$@"; do
  [ -f "$obj" ] || { echo "no object $obj" >&2; status=1; continue; }
  nm -C -l --defined-only "$obj" | awk -F '\t' -v obj="$obj" '
    {
      split($1, head, " ")
      if (head[2] != "t" || NF < 2) next
      file = $2
      sub(/:[0-9]+$/, "", file)
      if (file !~ /\.cpp$/) next
      name = substr($1, length(head[1]) + length(head[2]) + 3)
      if (name ~ /^(_GLOBAL__|__static_initialization|__cxx_global)/ || name ~ /\{/) next
      gsub(/\(anonymous namespace\)/, "@anon", name)
      while (gsub(/<[^<>]*>/, "", name)) {}
      key = name
      sub(/\(.*$/, "", key)
      if (match(key, /[^ ]*operator/)) key = substr(key, RSTART)
      else sub(/^.* /, "", key)
      if (!((key, file) in seen)) {
        seen[key, file] = 1
        if (count[key]++) files[key] = files[key] "\n    " file
        else files[key] = file
      }
    }
    END {
      bad = 0
      for (key in count) {
        if (count[key] > 1) {
          gsub(/@anon/, "(anonymous namespace)", key)
          printf "%s: %s is defined file-locally in\n    %s\n", obj, key, files[key]
          bad = 1
        }
      }
      exit bad
    }' || status=1
done

exit $status

# Sourced by scripts/test and scripts/fuzz: the time of each stage and the
# ccache hit rate of each build, printed at the end and, when .ci/run sets
# QEL_CI_SUMMARY, added to its summary file.

declare -a stage_names=() stage_secs=() stage_notes=()
stage() {
  local name=$1; shift
  local t0=$SECONDS
  echo "== $name"
  local rc=0
  "$@" || rc=$?
  stage_names+=("$name"); stage_secs+=($((SECONDS - t0))); stage_notes+=("")
  return $rc
}

# stage_note TEXT: printed now and beside the last stage's time.
stage_note() {
  echo "   $1"
  stage_notes[$((${#stage_names[@]} - 1))]=$1
}

# report TITLE: the table of the stages run so far.
report() {
  local i
  {
    echo "== stage times ($1)"
    for i in "${!stage_names[@]}"; do
      printf '   %-22s %5ss%s\n' "${stage_names[$i]}" "${stage_secs[$i]}" \
        "${stage_notes[$i]:+  (${stage_notes[$i]})}"
    done
    if [ -n "$ccache_line" ]; then
      echo "   $ccache_line"
    fi
  } | if [ -n "${QEL_CI_SUMMARY:-}" ]; then tee -a "$QEL_CI_SUMMARY"; else cat; fi
}

# cached_build COMMAND...: runs a build and keeps the hit rate of its own
# compiler calls, from a stats log of this build alone: the cache's counters
# (ccache -s) are shared with every other build using the cache meanwhile.
ccache_line=
cached_build() {
  local log rc=0
  log=$(mktemp)
  CCACHE_STATSLOG=$log "$@" || rc=$?
  ccache_line="ccache: $(awk '
    /^# / { calls++ }
    $0 == "direct_cache_hit" || $0 == "preprocessed_cache_hit" { hits++ }
    $0 == "cache_miss" { misses++ }
    END {
      rate = hits + misses ? sprintf("%.1f%%", 100 * hits / (hits + misses)) : "-"
      printf "%d compiler calls, %d hits, %d misses (hit rate %s), %d not cacheable",
        calls, hits, misses, rate, calls - hits - misses
    }' "$log")"
  echo "   $ccache_line"
  rm -f "$log"
  return $rc
}

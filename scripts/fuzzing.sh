# The fuzz targets' bounded run, for scripts/test. Sourced.

# run_fuzzing FUZZ_BUILD JOBS: the targets listed in FUZZ_BUILD/fuzz-targets.txt run side by
# side, JOBS at once, each for its share of 30 s; their faults are reported once all have
# ended, each with the end of its own log. A list with no target is a fault of the build.
run_fuzzing() {
  local build=$1 jobs=$2 targets waves per running t name rc=0
  mapfile -t targets < <(grep -v '^$' "$build/fuzz-targets.txt" 2>/dev/null || true)
  if [ ${#targets[@]} -eq 0 ]; then
    echo "fuzzing: no fuzz target listed in $build/fuzz-targets.txt"
    return 1
  fi
  waves=$(( (${#targets[@]} + jobs - 1) / jobs ))
  per=$(( 30 / waves )); [ $per -ge 3 ] || per=3
  fuzz_one() {
    local name=$1 corpus=$2 work
    work=$(mktemp -d)
    [ -n "$corpus" ] && [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
    "$build/bin/$name" -max_total_time=$per -rss_limit_mb=2048 -print_final_stats=0 "$work" >"$build/$name.log" 2>&1
    echo $? >"$build/$name.rc"
    rm -rf "$work"
  }
  running=0
  for t in "${targets[@]}"; do
    if [ $running -ge "$jobs" ]; then wait -n; running=$((running - 1)); fi
    fuzz_one "${t%%|*}" "${t#*|}" &
    running=$((running + 1))
  done
  wait
  for t in "${targets[@]}"; do
    name=${t%%|*}
    if [ "$(cat "$build/$name.rc" 2>/dev/null)" = 0 ]; then
      echo "fuzz $name: no fault in ${per} s"
    else
      echo "fuzz $name: FAULT (see $build/$name.log)"; tail -40 "$build/$name.log"; rc=1
    fi
  done
  return $rc
}

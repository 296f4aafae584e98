#!/usr/bin/env bash
# Runs one Windows test program under Wine for ctest. Under load, Wine 8's
# own process sometimes dies of SIGSEGV (status 139) as the program exits,
# after it has printed its result; that is Wine's fault, not the program's,
# so such a run is tried again, at most twice, and said so. Any other status,
# including every Windows exception inside the program, counts as it is.
attempt=1
while :; do
  wine "$@"
  status=$?
  if [ $status -ne 139 ] || [ $attempt -ge 3 ]; then
    exit $status
  fi
  echo "(wine itself died of SIGSEGV; running again, attempt $((attempt + 1)) of 3)" >&2
  attempt=$((attempt + 1))
done

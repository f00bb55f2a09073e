#!/usr/bin/env bash
# scripts/setup against stand-ins of dpkg-query and apt-get on PATH: a package that was never
# installed is asked for (dpkg-query then exits 1, as the real one does) and the script
# succeeds; with everything installed nothing is asked for; when dpkg-query fails for another
# reason (a damaged status file, exit 2; a status file it may not read, exit 1 as for a missing
# package) the script stops with its message and nothing is installed.
set -uo pipefail
setup="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

# Reads the package list from the script itself, so the stand-in knows every name it is asked.
run_case() {
  local name=$1 missing=$2 damaged=${3:-} damagedCode=${4:-2}
  local bin="$work/$name/bin" log="$work/$name/apt.log"
  mkdir -p "$bin"
  : >"$log"
  cat >"$bin/dpkg-query" <<STUB
#!/usr/bin/env bash
# Prints an "installed" line for every named package but the missing one; like the real
# dpkg-query it says so on stderr and exits 1 when one was never installed.
if [ -n "$damaged" ]; then echo "dpkg-query: error: $damaged" >&2; exit $damagedCode; fi
rc=0
for a in "\$@"; do
  case "\$a" in -*) continue ;; esac
  if [ "\$a" = "$missing" ]; then echo "dpkg-query: no packages found matching \$a" >&2; rc=1
  else echo "\$a install ok installed"; fi
done
exit \$rc
STUB
  cat >"$bin/apt-get" <<STUB
#!/usr/bin/env bash
echo "apt-get \$*" >>"$log"
STUB
  # A user who is not root goes through sudo: the stand-in only runs what it is given.
  printf '#!/usr/bin/env bash\nexec "$@"\n' >"$bin/sudo"
  chmod +x "$bin"/*
  local out rc
  out=$(PATH="$bin:$PATH" bash "$setup" 2>&1); rc=$?
  if [ -n "$damaged" ]; then
    if [ $rc -eq 0 ]; then echo "FAIL $name: setup succeeded although dpkg-query failed: $out"; fail=1; fi
    if [[ "$out" != *"$damaged"* ]]; then echo "FAIL $name: dpkg-query's reason was not shown: $out"; fail=1; fi
    if [ -s "$log" ]; then echo "FAIL $name: apt-get ran on a guess: $(cat "$log")"; fail=1; fi
  elif [ -n "$missing" ]; then
    if [ $rc -ne 0 ]; then echo "FAIL $name: setup exited $rc: $out"; fail=1; fi
    if ! grep -q "^apt-get install .* $missing\$\|^apt-get install .* $missing " "$log"; then
      echo "FAIL $name: $missing was not asked for; apt-get saw: $(cat "$log")"; fail=1
    fi
    if grep "^apt-get install" "$log" | grep -q " cmake "; then
      echo "FAIL $name: an installed package was asked for again: $(cat "$log")"; fail=1
    fi
  else
    if [ $rc -ne 0 ]; then echo "FAIL $name: setup exited $rc: $out"; fail=1; fi
    if [ -s "$log" ]; then echo "FAIL $name: apt-get ran with everything installed: $(cat "$log")"; fail=1; fi
  fi
  echo "case $name: exit $rc, apt-get: $(tr '\n' ';' <"$log")"
}

run_case one_missing cabextract
run_case none_missing ""
run_case damaged_status "" "parsing file '/var/lib/dpkg/status' near line 7: missing 'Status' field"
run_case unreadable_status "" "cannot open /var/lib/dpkg/status: Permission denied" 1
exit $fail

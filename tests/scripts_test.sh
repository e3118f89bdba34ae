#!/usr/bin/env bash
# Checks of the set-up and test scripts' own decisions: where setup takes the backports
# suite from, and that a test run with nothing to run fails rather than passes.
# Usage: scripts_test.sh SOURCE_DIR CTEST
set -u
src=$1 ctest=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
check() {  # check WHAT EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    printf 'FAILED: %s\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3"
    failed=1
  fi
}
. "$src/scripts/apt-sources.sh"

# A machine on a mirror of its own, one-line format: the release's line with its options is
# the model; security, source and commented lines, and setup's own file, are not.
etc=$work/list
mkdir -p "$etc/sources.list.d"
cat >"$etc/sources.list" <<'EOF'
# deb http://deb.debian.org/debian bookworm main
deb-src http://mirror.example.org/debian bookworm main
deb http://security.example.org/debian-security bookworm-security main
deb [ arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg ] http://mirror.example.org/debian bookworm main contrib # near
EOF
echo "deb http://deb.debian.org/debian bookworm-backports main" >"$etc/sources.list.d/vornix-backports.list"
check "one-line: the source of the release" \
  "deb [ arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg ] http://mirror.example.org/debian bookworm-backports main" \
  "$(vx_apt_suite_source "$etc" bookworm bookworm-backports)"
vx_apt_has_suite "$etc" bookworm-backports && check "one-line: setup's own file is not the machine's" no yes

# deb822 through a local proxy, Debian 12's own layout: two suites in one stanza, a comment
# and a key over several lines in it, a disabled stanza before it.
etc=$work/deb822
mkdir -p "$etc/sources.list.d"
cat >"$etc/sources.list.d/debian.sources" <<'EOF'
Types: deb
URIs: http://old.example.org/debian
Suites: bookworm
Components: main
Enabled: no

Types: deb deb-src
# the proxy in front of the mirror
URIs: http://127.0.0.1:3142/debian
Suites: bookworm bookworm-updates
Components: main non-free-firmware
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBGPL0BUBEADmW5NdOOHwPIJlgPu6JDcKw/NZJPR8lsD9K7UgrF6nzn8JibVw
 -----END PGP PUBLIC KEY BLOCK-----

Types: deb
URIs: http://127.0.0.1:3142/debian-security
Suites: bookworm-security
Components: main
EOF
check "deb822: the stanza of the release" "Types: deb
URIs: http://127.0.0.1:3142/debian
Suites: bookworm-backports
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBGPL0BUBEADmW5NdOOHwPIJlgPu6JDcKw/NZJPR8lsD9K7UgrF6nzn8JibVw
 -----END PGP PUBLIC KEY BLOCK-----" "$(vx_apt_suite_source "$etc" bookworm bookworm-backports)"
printf 'Types: deb\nURIs: http://127.0.0.1:3142/debian\nSuites: bookworm-backports\nComponents: main\n' \
  >"$etc/sources.list.d/backports.sources"
vx_apt_has_suite "$etc" bookworm-backports || check "deb822: backports already given" yes no
vx_apt_suite_source "$etc" trixie trixie-backports >/dev/null && check "no source of the release: a failure" fails passes

# Nothing to run is a failure: CTest over an empty build folder, the fuzzing with no target.
mkdir -p "$work/tree"
cp "$src/CMakePresets.json" "$work/tree/"
for preset in host win32; do
  out=$(cd "$work/tree" && "$ctest" --preset $preset 2>&1)
  check "ctest --preset $preset with no tests (exit status)" 8 $?
done
. "$src/scripts/fuzzing.sh"
mkdir -p "$work/fuzz"
: >"$work/fuzz/fuzz-targets.txt"
out=$(run_fuzzing "$work/fuzz" 2)
check "fuzzing with no target ($out)" 1 $?
exit $failed

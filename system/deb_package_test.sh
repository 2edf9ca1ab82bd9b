#!/usr/bin/env bash
# cpack -G DEB gives a Debian package that holds the program in /usr/games
# and its compressed manual page, says what it needs and recommends, and,
# installed by dpkg into a private root with a database of its own (nothing
# is installed on the machine), runs in a terminal and is removed again.
# usage: deb_package_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
socket=quartok-deb-$$
cleanup() {
  tmux -L "$socket" -f /dev/null kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for tool in dpkg dpkg-deb dpkg-shlibdeps file tmux; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/install-deps.sh test installs it)"; exit 1; }
done

# The package is made in the work directory, so the build directory keeps
# no package and no staging tree from the test.
(cd "$build" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; echo "cpack failed"; exit 1; }
arch=$(dpkg --print-architecture)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
deb="$work/out/quartok_${version}-1_${arch}.deb"
[[ -f $deb ]] || { ls "$work/out"; echo "no package at $deb"; exit 1; }

# The control fields: name, version, section and dpkg's own architecture;
# CUPS recommended, never required; the C library from the program's links.
field() { dpkg-deb --field "$deb" "$1"; }
while IFS='|' read -r name pattern; do
  value=$(field "$name")
  [[ $value =~ $pattern ]] || fail "$name is '$value', expected /$pattern/"
done <<EOF
Package|^quartok$
Version|^${version//./\\.}-1$
Architecture|^${arch}$
Section|^games$
Priority|^optional$
Recommends|(^|, )libcups2($|[ ,])
Depends|(^|, )libc6( \\(>= [0-9.]+\\))?($|,)
Maintainer|^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$
Description|^character generator
EOF
[[ $(field Depends) != *cups* ]] || fail "Depends names CUPS: $(field Depends)"
(( $(dpkg-deb --field "$deb" Description | wc -l) > 1 )) || fail "the description has no long text"

# The files, owned by root, with the modes Debian wants; nothing else.
dpkg-deb --contents "$deb" >"$work/contents"
awk '$1 !~ /^d/ {print $1, $2, $6}' "$work/contents" | sort >"$work/files"
sort >"$work/expected-files" <<EOF
-rwxr-xr-x root/root ./usr/games/quartok
-rw-r--r-- root/root ./usr/share/man/man6/quartok.6.gz
EOF
diff -u "$work/expected-files" "$work/files" || fail "the package holds other files than the program and its page"
awk '$1 ~ /^d/ && $2 != "root/root"' "$work/contents" | grep . && fail "directories not owned by root"
grep '\./usr/bin/' "$work/contents" && fail "a /usr/bin in the package (games go to /usr/games)"

# dpkg's own install into the private root. Its database knows no other
# package, so the C library the package depends on is taken as there.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info"
touch "$root/var/lib/dpkg/status"
private_dpkg() { dpkg --root="$root" --force-not-root --log=/dev/null "$@"; }
private_dpkg --force-depends -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg could not install the package"; }
dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' quartok 2>/dev/null | grep -q 'install ok installed' ||
  fail "dpkg does not list the package as installed"
program="$root/usr/games/quartok"
page="$root/usr/share/man/man6/quartok.6.gz"

# The page compressed at the highest level without a name or a time stamp,
# the same text as the source's.
gzip -9nc "$source/man/quartok.6" | cmp -s - "$page" || fail "the page is not the source's page compressed with gzip -9n"
if command -v man >/dev/null; then
  MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q 'EXIT STATUS' || fail "the packaged page does not render"
fi

# The program stripped, and not linked against CUPS (it loads the library
# only to print, which is why the package only recommends it).
if command -v readelf >/dev/null; then
  readelf -d "$program" | grep -i 'NEEDED.*cups' && fail "the program is linked against CUPS"
  readelf -S "$program" | grep -E '\.symtab|\.debug_' >/dev/null && fail "the program is not stripped"
fi

# The installed program in a terminal: the main menu, 8 for the quit
# screen, a key to end with status 0.
cat >"$work/run.sh" <<EOF
cd '$work' || exit 99
'$program'
echo \$? > '$work/status.tmp'
mv '$work/status.tmp' '$work/status'
exec sleep 1000000
EOF
terminal() { env TMUX= TERM=xterm-256color tmux -L "$socket" -f /dev/null "$@"; }
terminal new-session -d -s quartok -x 80 -y 25 "sh '$work/run.sh'"
shows() { terminal capture-pane -p -t quartok | grep "$1" >/dev/null; }
within5s() {
  for _ in $(seq 50); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
if ! within5s shows "8) QUIT"; then
  fail "the installed program shows no main menu:"$'\n'"$(terminal capture-pane -p -t quartok)"
else
  terminal send-keys -t quartok 8
  within5s shows "PRESS ANY KEY" || fail "no quit screen after 8"
  terminal send-keys -t quartok x
  within5s test -f "$work/status" || fail "the program did not end after the quit screen"
  [[ $(cat "$work/status" 2>/dev/null) == 0 ]] || fail "the program ended with status $(cat "$work/status" 2>/dev/null)"
fi

# Removed by dpkg, it leaves none of its files behind.
private_dpkg -r quartok >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg could not remove the package"; }
[[ -e $program || -e $page ]] && fail "removing the package left its files"

# Debian's own checks where lintian is installed. A copyright file and a
# Debian changelog are not shipped yet (the project states no licence).
if command -v lintian >/dev/null; then
  lintian --suppress-tags no-copyright-file,no-changelog "$deb" 2>/dev/null >"$work/lintian" || true
  grep '^E:' "$work/lintian" && fail "lintian reports errors"
fi

(( failures == 0 )) || exit 1
echo "the Debian package holds a working program and its manual page"

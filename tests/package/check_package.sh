#!/usr/bin/env bash
# The Debian package, built by scripts/package and unpacked into a temporary
# folder: the programs run from there and find their data beside them, Qt
# comes from the system, lintian reports no error, the desktop entry is valid.
#
# It builds a Release tree of its own (minutes), so it runs only when
# VANTOR8_PACKAGE_TEST=1 (scripts/test's package stage); else it is skipped.
# VANTOR8_PACKAGE_DEB=FILE checks that package instead of building one.
set -uo pipefail
if [ "${VANTOR8_PACKAGE_TEST:-0}" != 1 ]; then
  echo "skipped: set VANTOR8_PACKAGE_TEST=1 to build and check the package"
  exit 77
fi
top=$(cd "$(dirname "$0")/../.." && pwd)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

deb=${VANTOR8_PACKAGE_DEB:-$("$top/scripts/package" | tail -n 1)}
if [ ! -f "$deb" ]; then
  echo "FAIL: scripts/package printed no package ('$deb')"
  exit 1
fi
echo "package: $deb"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
dpkg-deb -x "$deb" "$root" || { echo "FAIL: dpkg-deb -x"; exit 1; }
# The programs' settings and logs go to a folder of this test, not the user's.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_RUNTIME_DIR=$work/runtime LC_ALL=C.UTF-8
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset VANTOR8_PORTS
bin=$root/usr/bin

for f in usr/bin/vantor8 usr/bin/vantor8-cli usr/bin/vantor8dump usr/share/vantor8/Vt8Text.ger \
         usr/share/vantor8/Vt8Text.usa \
         usr/share/applications/vantor8.desktop usr/share/mime/packages/vantor8.xml \
         usr/share/icons/hicolor/scalable/apps/vantor8.svg \
         usr/share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/vantor8.png \
         usr/share/man/man1/vantor8.1.gz usr/share/man/man1/vantor8-cli.1.gz usr/share/man/man1/vantor8dump.1.gz \
         usr/share/bash-completion/completions/vantor8-cli \
         usr/lib/systemd/system/vantor8-record@.service usr/lib/sysusers.d/vantor8.conf \
         usr/share/doc/vantor8/examples/record.conf \
         usr/share/doc/vantor8/copyright usr/share/doc/vantor8/changelog.gz; do
  [ -f "$root/$f" ] || fail "the package lacks /$f"
done
for f in "$top"/help/*; do
  [ -f "$f" ] || continue
  [ -f "$root/usr/share/vantor8/$(basename "$f")" ] || fail "the package lacks the help file $(basename "$f")"
done

version=$(sed -n 's/^project(Vantor8 VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
out=$("$bin/vantor8-cli" --version)
[ "$out" = "vantor8-cli $version" ] && pass "--version" || fail "vantor8-cli --version printed '$out'"

# The catalogue comes from ../share/vantor8/ beside the unpacked program.
out=$("$bin/vantor8-cli" text --lang usa 1197 2>&1)
[ "$out" = "lg8" ] && pass "catalogue found" || fail "vantor8-cli text 1197 printed '$out'"

out=$(timeout 60 "$bin/vantor8-cli" demo --duration 3 2>&1)
rc=$?
telegrams=$(grep -cE '^[ES][12] ' <<<"$out")
if [ $rc -eq 0 ] && [ "$telegrams" -gt 0 ]; then pass "demo: $telegrams telegrams"
else fail "demo exit $rc, $telegrams telegrams:"; echo "$out" | tail -n 20; fi

# Wireshark's folders: the extcap program (a link to bin/, so that it finds
# its data) and the dissector. Wireshark is suggested, never required.
wireshark=$(ls -d "$root"/usr/lib/*/wireshark 2>/dev/null | head -n 1)
extcap=$wireshark/extcap/vantor8dump
if [ -L "$extcap" ] && [ "$(readlink -f "$extcap")" = "$(readlink -f "$bin/vantor8dump")" ]; then
  pass "vantor8dump in Wireshark's extcap folder ${wireshark#$root}/extcap"
else fail "no link to vantor8dump in Wireshark's extcap folder ('$extcap')"; fi
[ -f "$wireshark/plugins/vantor8.lua" ] && pass "dissector in Wireshark's plugin folder" \
  || fail "the package lacks the dissector in Wireshark's plugin folder"
fields=$(dpkg-deb -f "$deb" Depends Suggests)
if grep -q '^Suggests:.*wireshark' <<<"$fields" && ! grep -qE '^Depends:.*(wireshark|tshark)' <<<"$fields"; then
  pass "Wireshark suggested, not required"
else fail "package relations:"; echo "$fields"; fi
out=$("$extcap" --extcap-interfaces 2>&1)
grep -q '^interface {value=vantor8-demo}' <<<"$out" && pass "vantor8dump lists its interfaces" \
  || { fail "vantor8dump --extcap-interfaces:"; echo "$out"; }
out=$("$extcap" --extcap-interface vantor8-demo --extcap-config 2>&1)
grep -q '{call=--log}' <<<"$out" && pass "vantor8dump finds its catalogue through the link" \
  || { fail "vantor8dump --extcap-config:"; echo "$out"; }
if command -v tshark >/dev/null; then
  # A user's own extcap folder (4.2 and later name theirs; 4.0 looks in its configuration folder).
  personal=$(tshark -G folders 2>/dev/null | sed -n 's/^Personal Extcap path:[[:space:]]*//p')
  personal=${personal:-$XDG_CONFIG_HOME/wireshark/extcap}
  mkdir -p "$personal" && ln -s "$extcap" "$personal/vantor8dump"
  out=$(timeout 120 tshark -i vantor8-demo -a duration:2 -X "lua_script:$wireshark/plugins/vantor8.lua" 2>&1)
  frames=$(grep -c 'Vantor8' <<<"$out")
  [ "$frames" -gt 0 ] && pass "tshark captures the demo link: $frames frames" \
    || { fail "tshark -i vantor8-demo:"; echo "$out" | tail -n 20; }
  rm "$personal/vantor8dump"
else
  echo "skipped: tshark is not installed"
fi

# The recorder service: its unit verifies clean against the system's units,
# for a device and for a port number; it comes disabled.
units=$work/units
mkdir -p "$units/usr/lib/systemd/system" "$units/usr/bin"
cp -r /usr/lib/systemd/system/. "$units/usr/lib/systemd/system/"
cp "$root/usr/lib/systemd/system/vantor8-record@.service" "$units/usr/lib/systemd/system/"
cp "$bin/vantor8-cli" "$units/usr/bin/"
for instance in ttyUSB0 33; do
  if out=$(systemd-analyze verify --man=no --root="$units" "vantor8-record@$instance.service" 2>&1) && [ -z "$out" ]
  then pass "systemd-analyze verify vantor8-record@$instance.service"
  else fail "systemd-analyze verify vantor8-record@$instance.service:"; echo "$out"; fi
done
if [ -d "$root/etc/systemd" ] || dpkg-deb -I "$deb" postinst 2>/dev/null | grep -qE 'systemctl|enable'; then
  fail "the recorder service is enabled by the package"
else pass "the recorder service comes disabled"; fi
if out=$(systemd-sysusers --dry-run "$root/usr/lib/sysusers.d/vantor8.conf" 2>&1); then
  pass "the system user's sysusers.d entry reads"
else fail "systemd-sysusers --dry-run:"; echo "$out"; fi

# Qt from the system, no search path into a build tree.
for p in vantor8 vantor8-cli vantor8dump; do
  if readelf -d "$bin/$p" | grep -qE 'RPATH|RUNPATH'; then fail "$p carries a library search path"; fi
done
qt=$(ldd "$bin/vantor8" | grep -E 'libQt6(Core|Gui|Widgets|PrintSupport)')
if [ "$(grep -c . <<<"$qt")" -eq 4 ] && ! grep -vqE '=> /(usr/)?lib/' <<<"$qt"; then pass "Qt from the system"
else fail "Qt libraries of vantor8:"; echo "$qt"; fi

if QT_QPA_PLATFORM=offscreen "$bin/vantor8" --help 2>/dev/null | grep -q -- --help-section; then
  for section in 5400 140; do
    for language in usa ger; do
      if QT_QPA_PLATFORM=offscreen timeout 60 "$bin/vantor8" --help-section $section --language $language --quit \
           >"$work/gui.out" 2>&1; then pass "help section $section ($language)"
      else fail "vantor8 --help-section $section --language $language:"; tail -n 20 "$work/gui.out"; fi
    done
  done
else
  echo "skipped: vantor8 has no --help-section yet"
fi

if lintian --fail-on error "$deb" >"$work/lintian.out" 2>&1; then pass "lintian: no error"
else fail "lintian:"; fi
cat "$work/lintian.out"

desktop-file-validate "$root/usr/share/applications/vantor8.desktop" && pass "desktop entry valid" \
  || fail "desktop-file-validate"

echo "package: $failures failure(s)"
[ $failures -eq 0 ]

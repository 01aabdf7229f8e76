#!/usr/bin/env bash
# Builds the programs for installation, the Debian package from that install, and
# checks them: the package's contents, the desktop entry, the AppStream metadata,
# the tools' --version, an install with apt, and the installed application run
# from a read-only copy keeping its settings in the user's configuration folder.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

# -O2, as Debian builds its packages.
cmake -S . -B build-pkg -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DVARNEL_BUILD_TESTS=OFF -DVARNEL_UNITY=ON > /dev/null
cmake --build build-pkg -j "$jobs"
rm -f build-pkg/varnelserie_*.deb
(cd build-pkg && cpack -G DEB)
deb=$(ls build-pkg/varnelserie_*.deb)
echo "package: $deb"

listing=$(dpkg-deb -c "$deb")
echo "$listing"
for f in usr/bin/varnelserie usr/bin/varnel-sim usr/bin/varnel-picture \
         usr/share/applications/org.varnelserie.VarnelSerie.desktop \
         usr/share/icons/hicolor/scalable/apps/org.varnelserie.VarnelSerie.svg \
         usr/share/metainfo/org.varnelserie.VarnelSerie.metainfo.xml \
         usr/share/man/man1/varnelserie.1 usr/share/man/man1/varnel-sim.1 usr/share/man/man1/varnel-picture.1; do
  grep -q " \./$f\$" <<<"$listing" || { echo "missing from the package: $f" >&2; exit 1; }
done
depends=$(dpkg-deb -f "$deb" Depends)
echo "depends: $depends"
grep -q "libqt6widgets6" <<<"$depends" || { echo "the package does not depend on Qt Widgets" >&2; exit 1; }

desktop-file-validate packaging/org.varnelserie.VarnelSerie.desktop
appstreamcli validate --no-net build-pkg/packaging/org.varnelserie.VarnelSerie.metainfo.xml

version=$(sed -n 's/^project(VarnelSerie VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
for tool in varnel-sim varnel-picture; do
  shown=$(build-pkg/bin/$tool --version)
  [ "$shown" = "$tool $version" ] || { echo "$tool --version says '$shown'" >&2; exit 1; }
done

# Installed with apt, as an operator would; removed again afterwards.
if [ "$(id -u)" -eq 0 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$deb" > /dev/null
  [ "$(varnel-sim --version)" = "varnel-sim $version" ]
  test -x /usr/bin/varnelserie
  DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq varnelserie > /dev/null
fi

# The installed application under a prefix it cannot write to keeps its
# settings in the user's configuration folder.
root=$(mktemp -d)
trap 'chmod -R u+w "$root"; rm -rf "$root"' EXIT
chmod 755 "$root"
cmake --install build-pkg --prefix "$root/usr" > /dev/null
chmod -R a-w "$root/usr"
home="$root/home"
mkdir -p "$home"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$home"
  # Root writes anywhere: run as a user who cannot (setpriv execs, so the
  # signal below reaches the application itself).
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
"${as_user[@]}" env -i HOME="$home" XDG_CONFIG_HOME="$home/.config" QT_QPA_PLATFORM=offscreen \
  "$root/usr/bin/varnelserie" > "$root/app.log" 2>&1 &
app=$!
sleep 4
kill -TERM "$app"
wait "$app" || { echo "the installed application did not close cleanly:" >&2; cat "$root/app.log" >&2; exit 1; }
test -f "$home/.config/VarnelSerie/VarnelSerie.ini" || { echo "no settings in the user's configuration folder" >&2; exit 1; }
test ! -e "$root/usr/bin/VarnelSerie.ini"
echo "package checks passed"

#!/usr/bin/env bash
# The packing again of cpack's packages: the same tree, made twice in unlike ways (another folder,
# another umask, another order of creation, other times) and packed in unlike ways, must come out as
# the same bytes, with the entries' times, owners, modes and order fixed.
#   reproducible_packages_test.sh cmake/reproducible_packages.cmake
set -euo pipefail
for tool in tar gzip zip dpkg-deb od; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The script with the files it includes, where another user may read them too.
mkdir "$work/cmake"
cp "$(dirname "$1")"/*.cmake "$work/cmake/"
script="$work/cmake/$(basename "$1")"
epoch=1700000000  # 2023-11-14 22:13:20 UTC
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# A package's files under $1, the names made in the order $2 (forward or backward), mode bits
# from umask $3, each file's time a different day from $4.
make_files() {
  local root=$1 order=$2 day=$4 names=(a b README) name
  [ "$order" = forward ] || names=(README b a)
  (
    umask "$3"
    mkdir -p "$root/bin" "$root/share/doc/pkg"
    head -c 3000 /dev/zero | tr '\0' x >"$root/bin/prog"
    chmod 755 "$root/bin/prog"  # as an installed program
    for name in "${names[@]}"; do
      case $name in
        a) head -c 1025 /dev/zero >"$root/share/doc/pkg/a" ;;
        b) : >"$root/share/doc/pkg/b" ;;
        README) echo "read me" >"$root/share/doc/pkg/README" ;;
      esac
      chmod 644 "$root/share/doc/pkg/$name"
    done
  )
  find "$root" -exec touch -d "@$((day * 86400))" {} +
}

# The three kinds of package as cpack may leave them, in folder $1.
make_packages() {
  local folder=$1 top=pkg-1.0-test
  mkdir -p "$folder/tree" "$folder/deb"
  make_files "$folder/tree/$top" "$2" "$3" "$4"
  tar -C "$folder/tree" -czf "$folder/$top.tar.gz" "$top"
  (cd "$folder/tree" && zip -q -r "../$top.zip" "$top")
  make_files "$folder/deb/usr" "$2" "$3" "$4"
  mkdir -p "$folder/deb/DEBIAN"
  printf '%s\n' "Package: pkg" "Version: 1.0" "Architecture: all" "Maintainer: nobody" \
    "Installed-Size: 4096" "Description: a test" >"$folder/deb/DEBIAN/control"
  chmod 755 "$folder/deb/DEBIAN"
  dpkg-deb -Zxz --build "$folder/deb" "$folder/pkg_1.0_all.deb" >/dev/null
}

# Packs the packages in folder $1 again, with SOURCE_DATE_EPOCH $2, in time zone $3 (UTC when
# not given), as the user that owns the folder.
repack() {
  local folder=$1 zone=${3:-UTC0} as_owner=() packages
  [ "$(stat -c %u "$folder")" = "$(id -u)" ] || as_owner=(setpriv --clear-groups
    "--reuid=$(stat -c %u "$folder")" "--regid=$(stat -c %g "$folder")")
  packages="$folder/pkg-1.0-test.tar.gz;$folder/pkg-1.0-test.zip;$folder/pkg_1.0_all.deb"
  "${as_owner[@]}" env SOURCE_DATE_EPOCH=$2 TZ="$zone" cmake "-DCPACK_BRINDLEX_SOURCE_DIR=$work" \
    "-DCPACK_PACKAGE_FILES=$packages" -P "$script" >"$folder/repack.log" 2>&1 ||
    { cat "$folder/repack.log"; return 1; }
}

make_packages "$work/one" forward 022 10
make_packages "$work/two-other" backward 077 20
# Files of a user other than root, as most builders are; as root, those of nobody.
if [ "$(id -u)" = 0 ]; then
  chmod 755 "$work"
  chown -R 65534:65534 "$work/two-other"
fi
repack "$work/one" "$epoch"
repack "$work/two-other" "$epoch" EAST-9  # 9 hours ahead: zip stores local times

for name in pkg-1.0-test.tar.gz pkg-1.0-test.zip pkg_1.0_all.deb; do
  cmp -s "$work/one/$name" "$work/two-other/$name" || fail "$name differs between the two trees"
done

# What the entries hold, tar's listing: mode, owner, time, name, in the archive's order.
expected_tar=$(cat <<LIST
drwxr-xr-x 0/0 2023-11-14 22:13:20 pkg-1.0-test/
drwxr-xr-x 0/0 2023-11-14 22:13:20 pkg-1.0-test/bin/
-rwxr-xr-x 0/0 2023-11-14 22:13:20 pkg-1.0-test/bin/prog
drwxr-xr-x 0/0 2023-11-14 22:13:20 pkg-1.0-test/share/
drwxr-xr-x 0/0 2023-11-14 22:13:20 pkg-1.0-test/share/doc/
drwxr-xr-x 0/0 2023-11-14 22:13:20 pkg-1.0-test/share/doc/pkg/
-rw-r--r-- 0/0 2023-11-14 22:13:20 pkg-1.0-test/share/doc/pkg/README
-rw-r--r-- 0/0 2023-11-14 22:13:20 pkg-1.0-test/share/doc/pkg/a
-rw-r--r-- 0/0 2023-11-14 22:13:20 pkg-1.0-test/share/doc/pkg/b
LIST
)
listing() { TZ=UTC0 tar -tv --numeric-owner --full-time "$@" | awk '{ print $1, $2, $4, $5, $6 }'; }
actual_tar=$(listing -zf "$work/two-other/pkg-1.0-test.tar.gz")
[ "$actual_tar" = "$expected_tar" ] || fail "tar.gz entries:"$'\n'"$actual_tar"

# gzip's header: no time (bytes 4 to 7) and no name (flag 8 of byte 3).
header=($(od -An -tu1 -N8 "$work/two-other/pkg-1.0-test.tar.gz"))
[ "${header[3]}" = 0 ] && [ "${header[*]:4:4}" = "0 0 0 0" ] ||
  fail "gzip header with a name or a time: ${header[*]}"

expected_deb=$(echo "$expected_tar" | sed -e 's| pkg-1.0-test/| ./usr/|' |
  sed -e '1i drwxr-xr-x 0/0 2023-11-14 22:13:20 ./')
actual_deb=$(dpkg-deb --fsys-tarfile "$work/two-other/pkg_1.0_all.deb" | listing -f -)
[ "$actual_deb" = "$expected_deb" ] || fail "deb entries:"$'\n'"$actual_deb"
# 3000 bytes: 3 KiB; 1025: 2; 8: 1; 0: 0; and one for each of 5 folders.
size=$(dpkg-deb --field "$work/two-other/pkg_1.0_all.deb" Installed-Size)
[ "$size" = 11 ] || fail "Installed-Size $size, not 11"
# The ar members' times.
ar_times=$(TZ=UTC0 ar tv "$work/two-other/pkg_1.0_all.deb" | awk '{ print $4, $5, $6, $7 }' |
  sort -u)
[ "$ar_times" = "Nov 14 22:13 2023" ] || fail "deb members' times: $ar_times"

# The zip: files only, in name order, each with mode bits and no extra field (no owner, no
# further times): the first local header's extra length (bytes 28 and 29) is 0.
actual_zip=$(cmake -E tar tf "$work/two-other/pkg-1.0-test.zip")
expected_zip=$(echo "$expected_tar" | awk '$1 !~ /^d/ { print $5 }')
[ "$actual_zip" = "$expected_zip" ] || fail "zip entries:"$'\n'"$actual_zip"
extra=$(od -An -tu1 -j28 -N2 "$work/two-other/pkg-1.0-test.zip" | tr -s ' ')
[ "$extra" = " 0 0" ] || fail "zip entry with an extra field:$extra"

# Another time gives other bytes: the time reaches every kind of package.
repack "$work/one" $((epoch + 86400))
for name in pkg-1.0-test.tar.gz pkg-1.0-test.zip pkg_1.0_all.deb; do
  ! cmp -s "$work/one/$name" "$work/two-other/$name" ||
    fail "$name takes no time from SOURCE_DATE_EPOCH"
done

# Refusals: a time that is not a number of seconds; no time and no git checkout to take it from;
# an archive with more than the one folder (the rest would be lost); a kind of package that is
# not packed again.
refused() {  # $1: what is refused; $2: the message; the rest: the command
  local what=$1 message=$2
  shift 2
  if "$@" >"$work/refused.log" 2>&1; then
    fail "$what was not refused"
  elif ! grep -qF "$message" "$work/refused.log"; then
    fail "$what: not \"$message\""; cat "$work/refused.log"
  fi
}
refused "SOURCE_DATE_EPOCH='1; touch x'" "must be a number of seconds" \
  env "SOURCE_DATE_EPOCH=1; touch x" cmake "-DCPACK_PACKAGE_FILES=$work/one/pkg-1.0-test.tar.gz" \
  -P "$script"
refused "no time outside git" "Set SOURCE_DATE_EPOCH" \
  env -u SOURCE_DATE_EPOCH cmake "-DCPACK_BRINDLEX_SOURCE_DIR=$work" \
  "-DCPACK_PACKAGE_FILES=$work/one/pkg-1.0-test.tar.gz" -P "$script"
(cd "$work/one/tree" && touch stray && tar -czf ../pkg-1.0-test.tar.gz pkg-1.0-test stray)
refused "a tar.gz with more than its folder" "does not hold the one folder" \
  env SOURCE_DATE_EPOCH=$epoch cmake "-DCPACK_PACKAGE_FILES=$work/one/pkg-1.0-test.tar.gz" \
  -P "$script"
: >"$work/one/pkg.rpm"
refused "an rpm" "no reproducible packing" \
  env SOURCE_DATE_EPOCH=$epoch cmake "-DCPACK_PACKAGE_FILES=$work/one/pkg.rpm" -P "$script"

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
echo "the packages of two unlike trees are the same bytes"

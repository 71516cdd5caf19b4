#!/bin/sh
# Checks tests/data against its MANIFEST.sha256: every listed file has its
# listed hash, and every file in the folder (but the manifest and SOURCES.md)
# is listed. Usage: tools/check-test-data.sh [data folder]
set -u
dir=${1:-$(dirname "$0")/../tests/data}
cd "$dir" || { echo "no test data folder: $dir"; exit 1; }
[ -s MANIFEST.sha256 ] || { echo "MANIFEST.sha256 is missing or empty in $dir"; exit 1; }
status=0
sha256sum --check --strict --quiet MANIFEST.sha256 || status=1
listed=$(mktemp) && present=$(mktemp) || exit 1
trap 'rm -f "$listed" "$present"' EXIT
sed 's/^[0-9a-f]\{64\}  //' MANIFEST.sha256 | sort > "$listed"
find . -type f ! -name MANIFEST.sha256 ! -name SOURCES.md | sort > "$present"
unlisted=$(comm -13 "$listed" "$present")
if [ -n "$unlisted" ]; then
  echo "files missing from MANIFEST.sha256:"
  echo "$unlisted"
  status=1
fi
exit $status

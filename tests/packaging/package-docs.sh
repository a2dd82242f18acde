#!/usr/bin/env bash
# Every package carries Debian's documents: its copyright, a changelog whose newest entry is the
# package's version, and a man page for each program it installs. With lintian installed, the
# packages must also pass it without errors.
#
#   tests/packaging/package-docs.sh PATH/*.deb
set -euo pipefail
(( $# > 0 )) || { echo "package-docs: no package given" >&2; exit 2; }
failed=0
fail() { echo "package-docs: FAILED: $*" >&2; failed=1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/omb-package-docs-XXXXXX")
trap 'rm -rf "$work"' EXIT
for deb in "$@"; do
  package=$(dpkg-deb -f "$deb" Package)
  version=$(dpkg-deb -f "$deb" Version)
  root=$work/$package
  dpkg-deb -x "$deb" "$root"
  doc=$root/usr/share/doc/$package
  [[ -s "$doc/copyright" ]] || fail "$package has no $doc/copyright"
  if [[ -f "$doc/changelog.gz" ]]; then
    newest=$(gzip -dc "$doc/changelog.gz" | dpkg-parsechangelog -l - -S Version)
    [[ "$newest" == "$version" ]] || fail "$package $version: its changelog's newest entry is $newest"
  else
    fail "$package has no changelog.gz"
  fi
  for program in "$root"/usr/bin/* "$root"/usr/games/*; do
    [[ -e "$program" ]] || continue
    name=$(basename "$program")
    compgen -G "$root/usr/share/man/man[1-9]/$name.[1-9].gz" >/dev/null || fail "$package: $name has no man page"
  done
done

if command -v lintian >/dev/null; then
  # Known choices are overridden in the packages themselves (/usr/share/lintian/overrides).
  if ! lintian --fail-on error,warning "$@" >"$work/lintian.txt" 2>&1; then
    cat "$work/lintian.txt" >&2
    fail "lintian found errors"
  else
    grep -v '^running with root privileges' "$work/lintian.txt" | sed 's/^/package-docs: lintian: /' || true
  fi
else
  echo "package-docs: lintian is not installed; its checks were skipped"
fi
(( failed == 0 )) && echo "package-docs: $# packages carry their copyright, changelog and man pages"
exit "$failed"

#!/usr/bin/env bash
# Each program's man page keeps up with its --help: every long option the program lists is in the
# page, and the page names no option the program has dropped.
#
#   tests/packaging/man-pages.sh MAN_DIR PROGRAM...   (MAN_DIR holds NAME.SECTION, maybe gzipped)
set -euo pipefail
man_dir=${1:?the folder of the man pages}
shift
(( $# > 0 )) || { echo "man-pages: no program given" >&2; exit 2; }
failed=0
fail() { echo "man-pages: FAILED: $*" >&2; failed=1; }
# The long options of a text, one a line ("--max-body"), from roff source too ("\-\-max\-body").
options() { sed 's/\\-/-/g' | grep -oE -- '--[a-z][a-z0-9-]*[a-z0-9]' | sort -u; }

for program in "$@"; do
  name=$(basename "$program")
  page=""
  for file in "$man_dir/$name".[1-9] "$man_dir/$name".[1-9].gz; do
    [[ -f "$file" ]] || continue
    page=$(if [[ "$file" == *.gz ]]; then gzip -dc "$file"; else cat "$file"; fi)
    section=${file#"$man_dir/$name".}
    section=${section%.gz}
    break
  done
  if [[ -z "$page" ]]; then
    fail "$name has no man page in $man_dir"
    continue
  fi
  grep -q "^\.TH ${name^^} $section " <<<"$page" || fail "$name: the page's title is not ${name^^}($section)"
  help=$("$program" --help 2>&1) || fail "$name --help failed"
  in_help=$(options <<<"$help")
  in_page=$(options <<<"$page")
  missing=$(comm -23 <(echo "$in_help") <(echo "$in_page") | tr '\n' ' ')
  stale=$(comm -13 <(echo "$in_help") <(echo "$in_page") | grep -vx -- '--help' | tr '\n' ' ' || true)
  [[ -z "${missing// /}" ]] || fail "$name: its --help lists $missing but the man page does not"
  [[ -z "${stale// /}" ]] || fail "$name: the man page names $stale which its --help does not"
done
(( failed == 0 )) && echo "man-pages: $# pages match their programs' --help"
exit "$failed"

#!/bin/sh
# Holds the tree to its layer map: fails when a source includes a header of a layer it
# may not depend on, or when a target links a library of such a layer. Each layer may
# use itself and the layers listed for it:
#   platform       -
#   print          platform
#   format         platform
#   core           format platform
#   files, screen, report
#                  core format platform
#   schema         files core format platform
#   app            schema files screen report print core format platform
#   tools          schema files screen report print core format platform (not app)
#   bench, fuzz    everything
# Tests in tests/<layer>/ (tests/tools/<tool>/) may use what their layer may, tests/
# and the schema (the application's records serve as fixtures). Headers are included
# by their path from the top of the tree; a relative path ("../x.h") is refused too.
#
#   checks/layers.sh [SOURCE [LINK_GRAPH]]
# LINK_GRAPH is the build's link_graph.txt (checks/link_graph.cmake writes it); without
# it only the includes are checked.
cd "${1:-$(dirname "$0")/..}" || exit 2
graph=${2:-}
if [ -n "$graph" ] && [ ! -r "$graph" ]; then
  echo "no link graph: $graph"
  exit 2
fi

allowed() {
  case "$1" in
    platform) echo "platform" ;;
    print) echo "print platform" ;;
    format) echo "format platform" ;;
    core) echo "core format platform" ;;
    files | screen | report) echo "$1 core format platform" ;;
    schema) echo "schema files core format platform" ;;
    app) echo "app schema files screen report print core format platform" ;;
    tools) echo "tools schema files screen report print core format platform" ;;
    bench | fuzz) echo "$1 tools app schema files screen report print core format platform" ;;
  esac
}

# The layer of a file or folder from the top of the tree, and what it may use beside
# its layer's list (for tests).
layer_of() {
  case "$1" in
    tests/*) echo "$1" | cut -d/ -f2 ;;
    *) echo "${1%%/*}" ;;
  esac
}
extra_of() {
  case "$1" in
    tests/*) echo "tests schema" ;;
    *) echo "" ;;
  esac
}

includes=$(
  for f in $(git ls-files '*.cpp' '*.h'); do
    layer=$(layer_of "$f")
    extra=$(extra_of "$f")
    ok=" $(allowed "$layer") $extra "
    [ "$ok" = " $extra " ] && continue
    grep -n '^#include "' "$f" | while IFS= read -r line; do
      inc=${line#*\"}
      inc=${inc%%\"*}
      top=${inc%%/*}
      [ "$top" = "$inc" ] && continue
      case "$ok" in
        *" $top "*) ;;
        *) echo "$f:${line%%:*}: $layer may not include \"$inc\"" ;;
      esac
    done
  done
)

links=$(
  [ -n "$graph" ] && grep -v '^#' "$graph" | while read -r from target to linked; do
    [ -n "$linked" ] || continue
    layer=$(layer_of "$from")
    if [ -z "$(allowed "$layer")" ]; then
      echo "$from: $target is in no layer of the map"
      continue
    fi
    ok=" $(allowed "$layer") $(extra_of "$from") "
    case "$ok" in
      *" $(layer_of "$to") "*) ;;
      *) echo "$from: $target ($layer) may not link $linked ($to)" ;;
    esac
  done
)

if [ -n "$includes$links" ]; then
  [ -n "$includes" ] && echo "$includes"
  [ -n "$links" ] && echo "$links"
  exit 1
fi
exit 0

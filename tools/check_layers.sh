#!/bin/sh
# Fails when a source includes a header of a layer it may not depend on. Each layer
# may include itself and the layers listed for it:
#   platform       -
#   print          platform
#   format         platform
#   core           format platform
#   files, screen, report
#                  core format platform
#   schema         files core format platform
#   app            schema files screen report print core format platform
#   tools, bench, fuzz
#                  everything
# Tests in tests/<layer>/ may include what their layer may, tests/ and the schema
# (the application's records serve as fixtures). Headers are included by their path
# from the top of the tree; a relative path ("../x.h") is refused too.
cd "${1:-$(dirname "$0")/..}" || exit 2

allowed() {
  case "$1" in
    platform) echo "platform" ;;
    print) echo "print platform" ;;
    format) echo "format platform" ;;
    core) echo "core format platform" ;;
    files | screen | report) echo "$1 core format platform" ;;
    schema) echo "schema files core format platform" ;;
    app) echo "app schema files screen report print core format platform" ;;
    tools | bench | fuzz) echo "$1 tools app schema files screen report print core format platform" ;;
  esac
}

violations=$(
  for f in $(git ls-files '*.cpp' '*.h'); do
    layer=${f%%/*}
    extra=""
    if [ "$layer" = tests ]; then
      layer=$(echo "$f" | cut -d/ -f2)
      extra="tests schema"
    fi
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
if [ -n "$violations" ]; then
  echo "$violations"
  exit 1
fi

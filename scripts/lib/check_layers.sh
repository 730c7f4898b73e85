#!/usr/bin/env bash
# Checks the layering of the source tree under <root> (default: this repository):
#   engine/            includes engine/ only
#   ui/                includes engine/ and ui/
#   layout_generator/  includes engine/ and layout_generator/
# Every quoted include whose first folder is another folder of the project is reported,
# and the check fails. Angle-bracket includes (the system's and packages') are not ours.
set -uo pipefail
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
project_folders="engine ui layout_generator framework simulation screens world touch app tools tests bench"

status=0
check_layer() {
  local layer=$1
  shift
  local allowed=" $* "
  [ -d "$root/$layer" ] || return 0
  local file line path first
  while IFS= read -r match; do
    file=${match%%:*}
    line=${match#*:}
    line=${line%%:*}
    path=$(sed -n "${line}p" "$file" | sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/')
    first=${path%%/*}
    [ "$first" = "$path" ] && continue  # a file next to the includer
    case " $project_folders " in *" $first "*) ;; *) continue ;; esac
    if [[ "$allowed" != *" $first "* ]]; then
      echo "${file#"$root"/}:$line: $layer/ must not include \"$path\"" >&2
      status=1
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$root/$layer" --include='*.h' --include='*.cpp' | cut -d: -f1,2)
}

check_layer engine engine
check_layer ui engine ui
check_layer layout_generator engine layout_generator

if [ "$status" -ne 0 ]; then
  echo "Layering check failed under $root" >&2
fi
exit "$status"

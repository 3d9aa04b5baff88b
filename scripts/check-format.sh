#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from what clang-format makes of it with the
# repository's .clang-format. `scripts/check-format.sh --fix` rewrites the files instead.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null 2>&1; then
  echo "check-format: clang-format is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi

mapfile -t files < <(find src sim apps tests bench fuzz -name '*.cpp' -o -name '*.h' | sort)

if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi

# One clang-format call for every file: it names each file that differs in its diagnostics
# ("FILE:LINE:COL: error: code should be clang-formatted"); a file it cannot read fails it too.
report=$(clang-format --dry-run -Werror "${files[@]}" 2>&1) && status=0 || status=$?
mapfile -t different < <(printf '%s\n' "$report" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*clang-format.*/\1/p' | sort -u)
if [ "$status" -ne 0 ] && [ ${#different[@]} -eq 0 ]; then
  echo "check-format: clang-format failed:" >&2
  printf '%s\n' "$report" >&2
  exit 1
fi
if [ ${#different[@]} -gt 0 ]; then
  echo "check-format: ${#different[@]} file(s) differ from .clang-format; run scripts/check-format.sh --fix:" >&2
  printf '  %s\n' "${different[@]}" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files formatted"

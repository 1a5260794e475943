#!/usr/bin/env bash
# Each developer script answers -h and --help at once with its usage, and does nothing else: no build, no check, no
# benchmark run. `scripts/play` is left out, as its options, --help among them, go to the game that it builds first.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
failures=0
for script in "$root"/scripts/*; do
    name=$(basename "$script")
    [[ $name != play ]] || continue
    for option in -h --help; do
        started=$SECONDS
        output=$(cd "$root" && timeout 20 "$script" "$option" 2>&1)
        status=$?
        if ((status != 0)); then
            echo "scripts/$name $option: exit status $status" >&2
            failures=$((failures + 1))
        elif ! grep -qi usage <<<"$output"; then
            echo "scripts/$name $option: no usage in what it printed:" >&2
            echo "$output" | head -5 >&2
            failures=$((failures + 1))
        elif ((SECONDS - started > 5)); then
            echo "scripts/$name $option: took $((SECONDS - started)) s, as though it did its work" >&2
            failures=$((failures + 1))
        fi
    done
done
exit $((failures > 0))

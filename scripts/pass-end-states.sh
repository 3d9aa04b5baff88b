#!/bin/sh
# Counts the states the direct-pass judge ended its samples in, from the trainer's standard
# output of a series run with the commentary on (-q 0, the default), and prints each state's
# count and share. A sample ends in a final state ("Estado final alcançado.") or in a state
# that makes the scene unusable ("Estado inválido alcançado."); its state is the one of the
# last "ValidandoEstado:" line before. Samples dropped before the observation (no player for
# a role) are counted apart.
#
#   scripts/pass-end-states.sh coach.out [more outputs...]
set -eu
[ $# -ge 1 ] || { echo "usage: $0 TRAINER_OUTPUT..." >&2; exit 2; }
awk '
  /^ValidandoEstado:/ { state = substr($0, length("ValidandoEstado:") + 1) }
  /^Estado final alcançado\./ { count[state]++; total++; judged = 1 }
  /^Estado inválido alcançado\./ { count[state " (unusable)"]++; total++; judged = 1 }
  /^INFO: Starting sample number / { judged = 0 }
  / could not complete$/ { if (!judged) { count["(dropped while preparing)"]++; total++ } }
  END {
    if (total == 0) { print "no judged samples found (was the commentary on?)"; exit 1 }
    for (s in count) printf "%-28s %6d  %5.1f%%\n", s, count[s], 100 * count[s] / total | "sort"
    close("sort")
    printf "%-28s %6d\n", "samples", total
  }' "$@"

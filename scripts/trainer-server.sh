#!/usr/bin/env bash
# Starts a soccer server (rcssserver) set up for a trainer's series:
#   server::coach_w_referee=1   the server takes a trainer while its referee runs (without it, a
#                               trainer is refused: connected_offline_coach_without_coach_mode)
#   server::synch_mode=true     a cycle lasts as long as its clients take to answer, so a series
#                               runs as fast as the machine allows
#   server::use_offside=false   no offside call cuts a pass experiment short
# Further server::key=value settings follow these (the server takes the last value of a key),
# for instance the ports: server::port=P server::coach_port=P+1 server::olcoach_port=P+2.
# usage: scripts/trainer-server.sh SERVER [server::key=value ...]
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 SERVER [server::key=value ...]" >&2
  exit 2
fi
server=$1
shift
exec "$server" server::coach_w_referee=1 server::synch_mode=true server::use_offside=false "$@"

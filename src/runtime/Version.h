#pragma once

// Name and version of the client, printed by the executables.
const char* coachProgramName();
const char* coachVersionString();
// The repository this build was made from, as `git describe --always --dirty` said at build
// time ("unknown" when built outside a git checkout): the coach_version of the provenance
// records.
const char* coachBuildDescription();

#pragma once

// Name and version of the client, printed by the executables.
const char* coachProgramName();
const char* coachVersionString();

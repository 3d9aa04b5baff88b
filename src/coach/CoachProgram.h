#pragma once

// The whole run of the coach client, from the command line to the exit status: reads the
// options, builds every long-lived object in a fixed order, loads the registered laboratory
// experiments into the coach, starts the reception thread, runs what the start mode asks for
// and shuts down. The experiments are those registered in the process-wide registry before the
// call (the executable registers the laboratory's series).
//
// Threads: the calling thread runs the start-up, the coach's main loop (mode 0) and the
// shutdown; the reception thread receives for the whole run; the console thread reads the
// standard input in modes 1 to 8; a watcher thread takes SIGINT and SIGTERM. The shutdown
// stops all of them before any object they use goes.
//
// Exit statuses: 0 after a run (also one ended by a signal), after -help and after an option
// without its argument; 1 when the server never sent a global view; 2 for a refused argument.
int runCoachProgram(int argc, const char* const argv[]);

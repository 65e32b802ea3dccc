#pragma once

// Makes standard output and standard error reach the terminal the program
// was started from, before the command line is answered there.
void reachTerminal();

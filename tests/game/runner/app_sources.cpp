// The runner's sources are part of the twang program, not of a library; the tests build them in.
#include "app/DumpState.cpp"
#include "app/Options.cpp"
#include "app/Replay.cpp"
#include "app/Runner.cpp"

// The replay reader is part of the twang program, not of a library; the corpus builds it in.
#include "app/Replay.cpp"

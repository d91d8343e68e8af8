// The hooks through which a folder calls the program above it. A forwarder
// whose hook was never set stops the program at once, naming the hook: a
// stand-in answer would let it run on without, say, redrawing or updating
// linked valves, and nobody would know why.
#pragma once

#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void HOOK_NOT_SET(const char* NAME) {
  std::fprintf(stderr, "Velmor stopped: the hook %s is not set (REGISTER_HOOKS was not called)\n", NAME);
  std::fflush(stderr);
  std::abort();
}

// The hook itself, once it is known to be set.
template <typename F>
F* SET_HOOK(F* hook, const char* NAME) {
  if (hook == nullptr) HOOK_NOT_SET(NAME);
  return hook;
}

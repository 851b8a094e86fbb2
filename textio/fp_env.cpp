/*
 * Turns invalid operations, divisions by zero and overflows into an orderly end of the process.
 * Arming sets the flush modes, unmasks the three exceptions and installs the SIGFPE handler, which
 * runs the registered hook, if there is one, before it writes its message. QuietFloatingPoint
 * masks the traps for a scope and puts the saved environment back.
 */
#include "textio/fp_env.hpp"

#include <cfenv>
#include <csignal>
#include <cstring>
#include <unistd.h>
#include <xmmintrin.h>
#include <pmmintrin.h>

namespace brevanto::platform {

namespace {
volatile TrapFlushHook g_flush_hook = nullptr;

constexpr int kTrapped = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

void write_all(int fd, const char* s) {
  std::size_t n = std::strlen(s);
  while (n > 0) {
    // write may take fewer bytes than asked, so the loop goes on from where it stopped; an error
    // or a zero count gives up.
    ssize_t w = ::write(fd, s, n);
    if (w <= 0) return;
    s += w;
    n -= static_cast<std::size_t>(w);
  }
}

// Must not return, since the faulting instruction would run again and trap again.
void on_sigfpe(int, siginfo_t* info, void*) {
  if (TrapFlushHook hook = g_flush_hook) hook();
  write_all(2, "Program ended: floating-point exception: ");
  write_all(2, trap_message(info != nullptr ? info->si_code : 0));
  write_all(2, "\n");
  ::_exit(kTrapExitStatus);
}
}  // namespace

const char* trap_message(int fpe_code) {
  switch (fpe_code) {
    case FPE_FLTDIV:
    case FPE_INTDIV: return "division by zero";
    case FPE_FLTINV: return "invalid operation";
    case FPE_FLTOVF:
    case FPE_INTOVF: return "overflow";
    case FPE_FLTUND: return "underflow";
    case FPE_FLTRES: return "inexact result";
    default: return "unknown arithmetic exception";
  }
}

void arm_floating_point_traps() {
  // Flush-to-zero for results, denormals-are-zero for operands.
  _MM_SET_FLUSH_ZERO_MODE(_MM_FLUSH_ZERO_ON);
  _MM_SET_DENORMALS_ZERO_MODE(_MM_DENORMALS_ZERO_ON);
  // Stale flags go first: once unmasked, one already set could trap at a later x87 instruction.
  std::feclearexcept(FE_ALL_EXCEPT);
  feenableexcept(kTrapped);

  struct sigaction sa {};
  sa.sa_sigaction = on_sigfpe;
  sa.sa_flags = SA_SIGINFO;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGFPE, &sa, nullptr);
}

void set_trap_flush_hook(TrapFlushHook hook) { g_flush_hook = hook; }

static_assert(sizeof(std::fenv_t) <= 64, "fenv_t larger than the saved buffer");
static_assert(alignof(std::fenv_t) <= 16, "fenv_t more strictly aligned than the saved buffer");

QuietFloatingPoint::QuietFloatingPoint() {
  std::fenv_t* env = reinterpret_cast<std::fenv_t*>(saved_);
  std::feholdexcept(env);  // saves the environment, clears flags, masks traps
}

QuietFloatingPoint::~QuietFloatingPoint() {
  std::feclearexcept(FE_ALL_EXCEPT);
  std::fesetenv(reinterpret_cast<std::fenv_t*>(saved_));
}

}  // namespace brevanto::platform

// Floating-point environment of the program and of every test.
//
// arm_floating_point_traps(): flushes subnormal results to zero and reads
// subnormal operands as zero, and makes an invalid operation, a division by
// zero or an overflow raise SIGFPE.  The SIGFPE handler completes every open
// file through the hook registered with set_trap_flush_hook, writes one line
// naming the exception to standard error ("Program ended: floating-point
// exception: division by zero" and the like) and ends the process with exit
// status 3.  Calling it again re-arms the same state.
//
// QuietFloatingPoint: a scope in which the traps are held and the exception
// flags are cleared on exit, for code that must test a value without trapping
// (the strict number reader); the previous environment is restored on exit.
#pragma once

namespace brevanto::platform {

void arm_floating_point_traps();

using TrapFlushHook = void (*)();
// The hook runs inside the signal handler: it must only write out buffered
// records of already open files.
void set_trap_flush_hook(TrapFlushHook hook);

// The message for a SIGFPE code (FPE_FLTDIV, ...), as written by the handler.
const char* trap_message(int fpe_code);

constexpr int kTrapExitStatus = 3;

class QuietFloatingPoint {
 public:
  QuietFloatingPoint();
  ~QuietFloatingPoint();
  QuietFloatingPoint(const QuietFloatingPoint&) = delete;
  QuietFloatingPoint& operator=(const QuietFloatingPoint&) = delete;

 private:
  alignas(16) unsigned char saved_[64];  // the saved environment (a fenv_t)
};

}  // namespace brevanto::platform

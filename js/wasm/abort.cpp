// The core reaches abort only where a check it makes cannot fail (libc++'s
// range check in string_view's substr); a trap ends the call without the
// import of WASI's proc_exit that libc's abort would bring.
extern "C" [[noreturn]] void abort() { __builtin_trap(); }

#pragma once

namespace quillmora::native {

// Holds off the user's interrupts (Ctrl+C, SIGINT, SIGTERM, SIGHUP) while a file is put in
// place, so that the last step is never cut in two; one that came meanwhile then takes effect.
// Made beside the temporary file's own interrupt cleanup, which answers the same signals.
class InterruptsHeld {
  public:
    InterruptsHeld();
    ~InterruptsHeld();
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;

  private:
    unsigned held_ = 0;  // which of them this holds, so that only those are let go again
};

}  // namespace quillmora::native

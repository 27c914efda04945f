#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace quillmora {

// Progress on a terminal for runs longer than a second. The run tells how far it has come every
// few thousand candidates; the clock is looked at only then.
class Progress {
  public:
    Progress(bool enabled, std::uint64_t total) : enabled_(enabled), total_(total) {}
    // Ends the progress line, if one was shown.
    void finish() {
        if (shown_) {
            show();
            std::fputc('\n', stderr);
            shown_ = false;
        }
    }
    void visited(std::uint64_t candidates) {
        seen_ = candidates;
        if (!enabled_) {
            return;
        }
        const auto now = Clock::now();
        if (now - start_ >= std::chrono::seconds(1) &&
            now - lastShown_ >= std::chrono::milliseconds(200)) {
            lastShown_ = now;
            shown_ = true;
            show();
        }
    }

  private:
    using Clock = std::chrono::steady_clock;
    void show() const {
        const double percent =
            total_ == 0 ? 100.0 : 100.0 * static_cast<double>(seen_) / static_cast<double>(total_);
        std::fprintf(stderr, "\rquillmora-cli: %llu of %llu candidates (%.0f%%)",
                     static_cast<unsigned long long>(seen_),
                     static_cast<unsigned long long>(total_), percent);
    }
    bool enabled_;
    std::uint64_t total_;
    std::uint64_t seen_ = 0;
    bool shown_ = false;
    Clock::time_point start_ = Clock::now();
    Clock::time_point lastShown_ = start_;
};

}  // namespace quillmora

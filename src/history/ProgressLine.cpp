// The progress line of `download`.
#include "history/ProgressLine.h"

#include <cmath>

#include "history/HistoryDownload.h"

namespace durarodi {

// Builds and prints the download's progress. progressLineText starts from progressText, adds the
// block count, and adds a records-per-second rate and an h:mm:ss estimate once a block is done and
// time has passed. ProgressLine prints every block as its own line, or on a terminal rewrites one
// line and records that it is open so finish() can end it. total() must come before blockDone() so
// the total and the clock are set.
std::string progressLineText(int done, int total, long long records, double elapsed) {
    std::string text = progressText(done, total);
    text += "  " + std::to_string(done) + "/" + std::to_string(total) + " blocks";
    if (done <= 0 || elapsed < 0.001)
        return text;
    text +=
        "  " + std::to_string(std::llround(static_cast<double>(records) / elapsed)) + " records/s";
    if (done < total) {
        // The time left is the mean time per block times the blocks still to do: 30 s for 10 of 40
        // blocks gives 3 s x 30 = 90 s, shown as 0:01:30.
        const auto left = std::llround(elapsed / done * (total - done));
        char clock[64];
        std::snprintf(clock, sizeof clock, "  %lld:%02lld:%02lld left", left / 3600, left / 60 % 60,
                      left % 60);
        text += clock;
    }
    return text;
}

void ProgressLine::started() {
    std::fprintf(stream_, "%s\n", kProgressStartText);
}

void ProgressLine::total(int blockCount) {
    total_ = blockCount;
    start_ = std::chrono::steady_clock::now();
}

void ProgressLine::blockDone(int done, long long records) {
    if (!terminal_) {
        std::fprintf(stream_, "%s\n", progressText(done, total_).c_str());
        return;
    }
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    // "\r" returns to the start of the line, and "\033[K" erases whatever a longer earlier text
    // left behind; the flush shows the line without waiting for a newline.
    std::fprintf(stream_, "\r%s\033[K", progressLineText(done, total_, records, elapsed).c_str());
    std::fflush(stream_);
    open_ = true;
}

void ProgressLine::finish() {
    if (open_)
        std::fputc('\n', stream_);
    open_ = false;
}

}  // namespace durarodi

// The download's progress on a terminal (durarodi-cli): one line rewritten in place with the
// percentage, the blocks, the records per second and the time left.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace durarodi {

// What the line shows after `done` of `total` blocks, `records` rows decoded, `elapsed` seconds
// since the block count was known:
//   "数据下载进度：12.5%  15/120 blocks  1234 records/s  0:01:23 left"
// The rate and the time left are left out until a block has taken measurable time; the last block
// gives "下载完毕，初始化中  120/120 blocks  1234 records/s".
std::string progressLineText(int done, int total, long long records, double elapsed);

// Writes progress to a stream. On a terminal the line is rewritten in place ("\r", the text,
// erase to the end of the line) and ended by finish(); elsewhere (a pipe, a file) every text of
// the progress dialog is a line of its own, as before.
class ProgressLine {
public:
    ProgressLine(std::FILE* stream, bool terminal) : stream_(stream), terminal_(terminal) {}

    void started();                               // "数据开始下载"
    void total(int blockCount);                   // the block count is known: the clock starts
    void blockDone(int done, long long records);  // after each block
    void finish();                                // ends a line left open on a terminal

private:
    std::FILE* stream_;
    bool terminal_;
    int total_ = 0;
    bool open_ = false;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace durarodi

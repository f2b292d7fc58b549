// FrameBlocks: the per-frame figure of a benchmark that times its frames one at a time. The
// frames' times are summed in blocks of a fixed number of frames and the figure is the median
// block's milliseconds per frame, so that other work on a shared machine moves it less than a
// plain mean would. Times are taken as the thread's CPU time: the time the thread waits for a
// core does not count either.
#pragma once

#include <time.h>

#include <algorithm>
#include <vector>

class FrameBlocks {
  public:
    explicit FrameBlocks(int framesPerBlock) : _perBlock(framesPerBlock) {}

    // The CPU time of this thread in seconds.
    static double threadSeconds() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    }

    // Adds one frame's time in seconds; a full block is closed.
    void add(double seconds) {
        _seconds += seconds;
        if (++_inBlock < _perBlock) return;
        _blocks.push_back(_seconds * 1000.0 / _perBlock);
        _seconds = 0;
        _inBlock = 0;
    }

    // Milliseconds per frame of the median full block; 0 before the first block is full.
    double medianMs() const {
        if (_blocks.empty()) return 0.0;
        std::vector<double> sorted = _blocks;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }

  private:
    int _perBlock;
    int _inBlock = 0;
    double _seconds = 0;
    std::vector<double> _blocks;
};

// ChapterWalk: what the world map draws for each chapter, worked out from the chapter list of
// the map configuration and the chapters' save rows. A chapter is locked unless it is the one
// with tag 0, its row says it was opened by other means, or all five battles of the chapter
// before it in the list are won at difficulty 0. A city gate is open when its chapter entry says
// so or all five of its own battles are won at difficulty 0 (locked chapters count too). An
// open chapter after the first has a road; the last such chapter with no battle won yet whose
// unlock animation has not played is the pending unlock, whose road fills and whose button
// stays disabled until the animation has played.
#pragma once

#include <functional>
#include <vector>

class ChapterWalk {
  public:
    struct Entry {
        int tag = 0;
        int type = 0;  // 1: the city gate is open from the start
        bool hasCity = false;
    };
    struct Row {
        int unlock = 0;  // 1: opened by other means
        int dlv0 = 0;    // battles won at difficulty 0
    };
    struct Chapter {
        bool locked = false;
        bool gateOpen = false;
        bool hasRoad = false;
    };

    // `played(i)`: the unlock animation of list position i has already played.
    static ChapterWalk walk(const std::vector<Entry>& entries, const std::vector<Row>& rows,
                            const std::function<bool(int)>& played);

    std::vector<Chapter> chapters;
    int openCityCount = 0;
    int pending = -1;  // list position of the pending unlock, or -1
};

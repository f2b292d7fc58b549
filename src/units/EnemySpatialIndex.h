// EnemySpatialIndex: the enemies of a battle list on a grid of the map, so that the scans of the
// list (bullets, splashes, targeting) look only at the enemies near a place. A query gives the
// enemies whose box (hit area and foot point) meets a rectangle, in list order; the caller then
// applies the exact test it would apply in a scan of the whole list, so the results are those of
// the linear scan. Each enemy's hit area is computed once while it stays unchanged: moves,
// teleports, scale and sprite changes mark it, spawns and removals change the list's stamp, and
// the next query brings the grid up to date. Entries that are not Enemy nodes are left out.
//
// One index serves the list it was last asked about; switching it off makes every query give the
// whole list (the plain scans, for comparison). Engine thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "base/Geometry.h"

namespace engine {
class Array;
}

class Enemy;

class EnemySpatialIndex {
  public:
    static EnemySpatialIndex* getInstance();
    // Scans all of the list when off (tests compare both ways).
    static void setEnabled(bool enabled);
    static bool isEnabled();

    // The enemies of `list` (in list order) whose box meets `area`.
    void query(engine::Array* list, const engine::Rect& area, std::vector<Enemy*>& out);
    // The same for the square around a circle.
    void queryCircle(engine::Array* list, const engine::Vec2& centre, float radius, std::vector<Enemy*>& out);
    // Every enemy of the list, in order.
    static void all(engine::Array* list, std::vector<Enemy*>& out);

    // An enemy's outline changed (it is placed again at the next query).
    void markMoved(Enemy* enemy);
    // An enemy goes away.
    void forget(Enemy* enemy);
    // Drops the grid (the next query rebuilds it).
    void reset();

    // For tests and measurements: full rebuilds and single updates done so far.
    uint64_t rebuilds() const { return _rebuilds; }
    uint64_t updates() const { return _updates; }

  private:
    struct Entry {
        Enemy* enemy = nullptr;
        engine::Rect box;
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1; // covered cells, inclusive
    };
    void sync(engine::Array* list);
    void rebuild(engine::Array* list);
    void place(int slot);
    void unplace(int slot);
    void cellRange(const engine::Rect& box, int& x0, int& y0, int& x1, int& y1) const;

    const engine::Array* _list = nullptr;
    uint64_t _stamp = 0;
    std::vector<Entry> _entries;
    std::vector<std::vector<int>> _cells;
    int _columns = 1, _rows = 1;
    engine::Vec2 _origin;
    float _cellSize = 128.0f;
    std::vector<Enemy*> _dirty;
    std::vector<uint32_t> _seen;
    std::vector<int> _scratch; // slots found by one query
    uint32_t _queryMark = 0;
    uint64_t _rebuilds = 0, _updates = 0;
};

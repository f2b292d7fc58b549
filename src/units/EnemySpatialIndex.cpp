// EnemySpatialIndex: a grid of the map holding each enemy of one list by its box.
#include "units/EnemySpatialIndex.h"

#include <algorithm>
#include <cmath>

#include "base/Array.h"
#include "battle/BattleContext.h"
#include "render/tmx/TMXTiledMap.h"
#include "units/Enemy.h"

namespace {
// Answers area queries from a lazily updated grid. markMoved only queues an enemy; the next query
// runs sync, which rebuilds everything for a new list or stamp, and otherwise re-places the queued
// enemies alone. Cells hold slots, meaning indices into _entries handed out in list order, so
// sorting the slots found restores that order. With this switch off, query copies the whole list
// and markMoved queues nothing.
bool gEnabled = true;
// The grid covers the battle map; boxes beyond it fall into its border cells.
constexpr float kCellSize = 128.0f;
// Used when there is no battle, no map or no positive map size: 2048 / 128 gives 16 columns and 16
// rows.
constexpr float kFallbackExtent = 2048.0f;

// The hit area together with the foot point: targeting measures the one, bullets test the other.
engine::Rect boxOf(Enemy* e) {
    const engine::Rect hit = e->collisionRect();
    const engine::Vec2 foot = e->getPosition();
    return hit.unionWithRect(engine::Rect(foot, engine::Size::ZERO));
}
} // namespace

EnemySpatialIndex* EnemySpatialIndex::getInstance() {
    static EnemySpatialIndex instance;
    return &instance;
}

void EnemySpatialIndex::setEnabled(bool enabled) {
    gEnabled = enabled;
    // Moves are not queued while the index is off, so a grid kept across the switch would hold
    // outdated boxes.
    getInstance()->reset();
}

bool EnemySpatialIndex::isEnabled() {
    return gEnabled;
}

void EnemySpatialIndex::all(engine::Array* list, std::vector<Enemy*>& out) {
    out.clear();
    if (!list) return;
    out.reserve(static_cast<std::size_t>(list->count()));
    for (engine::Ref* r : *list)
        if (auto* e = dynamic_cast<Enemy*>(r)) out.push_back(e);
}

void EnemySpatialIndex::markMoved(Enemy* enemy) {
    // The flag keeps an enemy in _dirty at most once, however often it moves between two queries.
    if (!gEnabled || !enemy || enemy->indexDirty) return;
    enemy->indexDirty = true;
    _dirty.push_back(enemy);
}

// Must run before the enemy is destroyed, since _dirty and _entries hold plain pointers. The entry
// is emptied, not erased, because erasing would shift the slots stored in the cells.
void EnemySpatialIndex::forget(Enemy* enemy) {
    if (enemy->indexDirty) {
        _dirty.erase(std::remove(_dirty.begin(), _dirty.end(), enemy), _dirty.end());
        enemy->indexDirty = false;
    }
    const int slot = enemy->indexSlot;
    // indexSlot may date from an earlier grid, where the same number now belongs to another enemy,
    // so the pointer is compared too.
    if (slot >= 0 && slot < static_cast<int>(_entries.size()) && _entries[static_cast<std::size_t>(slot)].enemy == enemy)
        _entries[static_cast<std::size_t>(slot)].enemy = nullptr;
}

void EnemySpatialIndex::reset() {
    // A flag left set would make markMoved ignore that enemy from then on.
    for (Enemy* e : _dirty)
        e->indexDirty = false;
    _dirty.clear();
    _entries.clear();
    _cells.clear();
    // No list passed to sync is null, so the next one differs and forces a rebuild.
    _list = nullptr;
    _stamp = 0;
}

// Gives inclusive cell bounds: with the origin at 0, x from -10 to 300 gives columns 0 to 2. Boxes
// and query areas are clamped alike, so two that overlap beyond the map still share a border cell.
void EnemySpatialIndex::cellRange(const engine::Rect& box, int& x0, int& y0, int& x1, int& y1) const {
    auto clampX = [this](float v) {
        return std::clamp(static_cast<int>(std::floor((v - _origin.x) / _cellSize)), 0, _columns - 1);
    };
    auto clampY = [this](float v) {
        return std::clamp(static_cast<int>(std::floor((v - _origin.y) / _cellSize)), 0, _rows - 1);
    };
    x0 = clampX(box.getMinX());
    x1 = clampX(box.getMaxX());
    y0 = clampY(box.getMinY());
    y1 = clampY(box.getMaxY());
}

void EnemySpatialIndex::place(int slot) {
    Entry& entry = _entries[static_cast<std::size_t>(slot)];
    if (!entry.enemy) return;
    entry.box = boxOf(entry.enemy);
    cellRange(entry.box, entry.x0, entry.y0, entry.x1, entry.y1);
    // A box over several cells is listed in each of them; query removes the repeats.
    for (int y = entry.y0; y <= entry.y1; ++y)
        for (int x = entry.x0; x <= entry.x1; ++x)
            _cells[static_cast<std::size_t>(y * _columns + x)].push_back(slot);
}

// Relies on the range stored by the last place, so it has to run before place overwrites it.
void EnemySpatialIndex::unplace(int slot) {
    Entry& entry = _entries[static_cast<std::size_t>(slot)];
    for (int y = entry.y0; y <= entry.y1; ++y)
        for (int x = entry.x0; x <= entry.x1; ++x) {
            std::vector<int>& cell = _cells[static_cast<std::size_t>(y * _columns + x)];
            auto it = std::find(cell.begin(), cell.end(), slot);
            if (it != cell.end()) {
                *it = cell.back();
                // Moving the last slot into the gap changes the order within the cell, which is
                // harmless because query sorts.
                cell.pop_back();
            }
        }
    // Leaves an empty range, so a second unplace would find no cells to visit.
    entry.x1 = entry.x0 - 1;
}

void EnemySpatialIndex::rebuild(engine::Array* list) {
    ++_rebuilds;
    for (Enemy* e : _dirty)
        e->indexDirty = false;
    _dirty.clear();
    _list = list;
    _stamp = list->getStamp();
    engine::Size extent(kFallbackExtent, kFallbackExtent);
    if (BattleContext* battle = Enemy::activeGameLayer())
        if (engine::TMXTiledMap* map = battle->getTiledMap())
            if (map->getContentSize().width > 0 && map->getContentSize().height > 0) extent = map->getContentSize();
    _cellSize = kCellSize;
    _origin = engine::Vec2::ZERO;
    // Rounds up so that a partial cell is covered: a width of 1000 gives 8 columns. At least 1
    // keeps the clamp bounds in cellRange valid.
    _columns = std::max(1, static_cast<int>(std::ceil(extent.width / _cellSize)));
    _rows = std::max(1, static_cast<int>(std::ceil(extent.height / _cellSize)));
    _cells.assign(static_cast<std::size_t>(_columns * _rows), {});
    _entries.clear();
    _entries.reserve(static_cast<std::size_t>(list->count()));
    for (engine::Ref* r : *list) {
        auto* e = dynamic_cast<Enemy*>(r);
        if (!e) continue;
        // Other nodes take no slot: enemy, other, enemy gives slots 0 and 1.
        e->indexSlot = static_cast<int>(_entries.size());
        Entry entry;
        entry.enemy = e;
        _entries.push_back(entry);
    }
    // Marks restart together with the counter; the first query uses 1, so no slot looks visited.
    _seen.assign(_entries.size(), 0);
    _queryMark = 0;
    for (int slot = 0; slot < static_cast<int>(_entries.size()); ++slot)
        place(slot);
}

void EnemySpatialIndex::sync(engine::Array* list) {
    if (list != _list || list->getStamp() != _stamp) {
        rebuild(list);
        return;
    }
    for (Enemy* e : _dirty) {
        e->indexDirty = false;
        const int slot = e->indexSlot;
        // A queued enemy may have no entry in this grid, for instance when it belongs to another
        // list.
        if (slot < 0 || slot >= static_cast<int>(_entries.size()) || _entries[static_cast<std::size_t>(slot)].enemy != e)
            continue;
        ++_updates;
        Entry& entry = _entries[static_cast<std::size_t>(slot)];
        const engine::Rect box = boxOf(e);
        int x0, y0, x1, y1;
        cellRange(box, x0, y0, x1, y1);
        if (x0 == entry.x0 && y0 == entry.y0 && x1 == entry.x1 && y1 == entry.y1) {
            // Still in the same cells (the common case for a walking enemy).
            entry.box = box;
            continue;
        }
        unplace(slot);
        place(slot);
    }
    _dirty.clear();
}

// Clears `out` first, so a null list or an empty grid gives no enemies. The result may hold more
// than the exact matches, above all when the index is off.
void EnemySpatialIndex::query(engine::Array* list, const engine::Rect& area, std::vector<Enemy*>& out) {
    out.clear();
    if (!list) return;
    if (!gEnabled) {
        all(list, out);
        return;
    }
    sync(list);
    if (_entries.empty()) return;
    // A new mark for each query saves clearing _seen every time. When the counter wraps to 0, old
    // marks could match again, so they are wiped and counting restarts at 1.
    if (++_queryMark == 0) {
        std::fill(_seen.begin(), _seen.end(), 0);
        _queryMark = 1;
    }
    // A little wider than asked, so rounding never drops an enemy that the exact test would take.
    const float slack = 0.01f + 1e-5f * (std::fabs(area.getMidX()) + std::fabs(area.getMidY()) + area.size.width);
    const engine::Rect wide(area.getMinX() - slack, area.getMinY() - slack, area.size.width + 2 * slack,
                            area.size.height + 2 * slack);
    int x0, y0, x1, y1;
    cellRange(wide, x0, y0, x1, y1);
    // Shared between calls to keep its capacity, so queries must not overlap.
    std::vector<int>& slots = _scratch;
    slots.clear();
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            for (int slot : _cells[static_cast<std::size_t>(y * _columns + x)]) {
                uint32_t& seen = _seen[static_cast<std::size_t>(slot)];
                if (seen == _queryMark) continue;
                seen = _queryMark;
                const Entry& entry = _entries[static_cast<std::size_t>(slot)];
                // Skips entries emptied by forget, and enemies that share a cell with the area
                // without touching it.
                if (entry.enemy && entry.box.intersectsRect(wide)) slots.push_back(slot);
            }
    std::sort(slots.begin(), slots.end());
    out.reserve(slots.size());
    for (int slot : slots)
        out.push_back(_entries[static_cast<std::size_t>(slot)].enemy);
}

void EnemySpatialIndex::queryCircle(engine::Array* list, const engine::Vec2& centre, float radius,
                                    std::vector<Enemy*>& out) {
    // A negative radius counts as 0. The square also takes in its corners: with radius 50, a
    // corner lies about 70.7 from the centre, so callers still need their distance test.
    const float r = std::max(0.0f, radius);
    query(list, engine::Rect(centre.x - r, centre.y - r, 2 * r, 2 * r), out);
}

// ChapterWalk: locks, gates, roads and the pending unlock of the world map's chapters.
#include "screens/campaign/ChapterWalk.h"

// Walks the list once, carrying the previous chapter's difficulty 0 wins forward to decide each
// lock; gates, roads and the pending unlock follow from the same row. A chapter without a row
// counts as all zeros.
ChapterWalk ChapterWalk::walk(const std::vector<Entry>& entries, const std::vector<Row>& rows,
                              const std::function<bool(int)>& played) {
    ChapterWalk result;
    int previousDlv0 = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        const Row row = i < rows.size() ? rows[i] : Row();
        Chapter chapter;
        // Must run before previousDlv0 is overwritten: 5 wins in the previous row open this
        // chapter, 4 keep it locked.
        chapter.locked = previousDlv0 <= 4 && entry.tag != 0 && row.unlock != 1;
        previousDlv0 = row.dlv0;
        if (entry.hasCity) {
            chapter.gateOpen = entry.type == 1 || row.dlv0 > 4;
            if (chapter.gateOpen) ++result.openCityCount;
        }
        chapter.hasRoad = !chapter.locked && i > 0;
        if (chapter.hasRoad && row.dlv0 == 0 && !(played && played(static_cast<int>(i))))
            result.pending = static_cast<int>(i);
        result.chapters.push_back(chapter);
    }
    return result;
}

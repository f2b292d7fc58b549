// SpriteFrameCache: named frames, mostly from sprite-sheet property lists.
//
// A sheet is a plist with "frames" (name -> frame description; the usual formats 0-3, with
// rotated and trimmed frames) and "metadata" (format, textureFileName, size). The texture is
// resolved relative to the sheet's own path. Loads are counted per sheet file: loading again
// adds no frames (beyond putting back those an unused-frame sweep dropped), and removing a
// sheet's frames only takes them away when its count returns to zero, so screens sharing a
// sheet can load and unload it independently.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"
#include "base/Value.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // Loads a sheet (texture from its metadata, else the sheet's name with ".png").
    void addSpriteFramesWithFile(const std::string& plist);
    // Loads a sheet with an explicit texture file.
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    // Loads the sheet's texture in `format` (the texture cache's default is restored after).
    void addSpriteFramesWithFile(const std::string& plist, Texture2D::PixelFormat format);
    // Frames from an already parsed sheet dictionary and texture (not counted per file).
    void addSpriteFramesWithDictionary(const ValueMap& dict, Texture2D* texture);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    // Times the sheet is currently loaded (0 when not).
    int getLoadCount(const std::string& plist) const;

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    // Decrements the sheet's count; its frames go when it reaches zero. Unknown / empty: no-op.
    void removeSpriteFramesFromFile(const std::string& plist);
    // Drops frames only the cache still holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();
    std::size_t getSpriteFrameCount() const { return _frames.size(); }

private:
    struct Sheet {
        int count = 0;
        std::vector<std::string> names;
        // False once some of its frames were dropped on their own (unused-frame sweeps, removal
        // by name): the next load of the sheet puts them back.
        bool complete = true;
    };
    std::string sheetKey(const std::string& plist) const;
    // Reads the sheet at `key` and adds its frames; false when the sheet or texture is unusable.
    bool loadSheet(const std::string& key, const std::string& plist, const std::string& textureFile,
                   std::vector<std::string>& added);
    // The names added; `rejected` (optional) counts the descriptions that were bad.
    std::vector<std::string> addFrames(const ValueMap& dict, Texture2D* texture, std::size_t* rejected = nullptr);
    std::unordered_map<std::string, RefPtr<SpriteFrame>> _frames;
    std::unordered_map<std::string, Sheet> _sheets;
};

}  // namespace engine

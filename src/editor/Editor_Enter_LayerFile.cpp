// Editor_Enter_Layer: the level file (reading it while a view is built, writing it on a save)
// and the banners that report a save or a file that cannot be used.
#include <filesystem>

#include "editor/EditorBanner.h"
#include "editor/Editor_Enter_Layer.h"
#include "foundation/CommonUtiles.h"
#include "render/Label.h"

using namespace enterEditor;

// Connects the editor to the level file through _level and reports the result on screen. readFile
// loads the file for the current scene and level, and reportRead raises a banner only for a
// malformed file or numbers out of range. writeFile goes the other way: it first pulls the wave
// view's field texts into _level, then writes, and shows the success banner only if the write
// succeeded.
void Editor_Enter_Layer::readFile() {
    _level.read(SceneNumber, LevelNumber);
    reportRead();
}

void Editor_Enter_Layer::reportRead() {
    switch (_level.getStatus()) {
    case EditorLevelData::Status::Malformed:
        showBanner("文件格式错误, 用默认数值打开, 不保存: " +
                   std::filesystem::path(_level.getSourcePath()).filename().string());
        break;
    case EditorLevelData::Status::OutOfRange:
        showBanner(
            CommonUtiles::formatString("场景 %d 关卡 %d 超出范围, 不读不写", SceneNumber, LevelNumber));
        break;
    default:
        break;
    }
}

void Editor_Enter_Layer::fillWavesFromFields() {
    const auto fill = [](std::vector<std::string>& to, const std::vector<engine::TextFieldTTF*>& fields) {
        // Stops at the shorter of the two lists, so a field without an entry in the level data is
        // ignored.
        for (std::size_t i = 0; i < fields.size() && i < to.size(); ++i)
            to[i] = fields[i]->getString();
    };
    fill(_level.durations, _intervalFields);
    fill(_level.scales, _strengthFields);
    fill(_level.goldScales, _goldFields);
    fill(_level.ways, _routeFields);
}

bool Editor_Enter_Layer::writeFile() {
    // The wave view's edits live in its text fields until this copy; from another view _level is
    // written as it stands.
    if (_view == kWaveView) fillWavesFromFields();
    if (!_level.write()) return false;
    addSaveTitle();
    return true;
}

void Editor_Enter_Layer::showBanner(const std::string& text) {
    EditorBanner::show(this, text, xScale, yScale, minScale);
}

void Editor_Enter_Layer::addSaveTitle() {
    showBanner("保存成功");
}

void Editor_Enter_Layer::addreadTitle() {
    showBanner("数据读入成功");
}

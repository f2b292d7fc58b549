// ObstacleEditor: its factory.
#include "editor/ObstacleEditor.h"

// Creates a layer that only remembers the file name it is given; initWithFile stores the name
// without opening the file.
ObstacleEditor* ObstacleEditor::create(const std::string& file) {
    auto* editor = new ObstacleEditor();
    return engine::finishCreate(editor, editor->initWithFile(file));
}

bool ObstacleEditor::initWithFile(const std::string& file) {
    if (!Layer::init()) return false;
    _fileName = file;
    return true;
}

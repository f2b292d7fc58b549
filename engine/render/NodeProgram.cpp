// The node's shader-program members (declared in scene/Node.h, kept here beside the effects).
#include "base/Log.h"
#include "render/Effects.h"
#include "scene/Node.h"

namespace engine {

// Keeps a program state on the node: setting a program stores the state obtained for it, while
// setting null clears that state. Reading the program then falls back to a default from the cache,
// so a cleared node still reports one.
void Node::setGLProgram(GLProgram* program) {
    if (!program) {
        _glProgramState.reset();
        return;
    }
    setGLProgramState(GLProgramState::getOrCreateWithGLProgram(program));
}

GLProgram* Node::getGLProgram() const {
    GLProgramState* s = getGLProgramState();
    return s ? s->getGLProgram() : GLProgramCache::getInstance()->getGLProgram(
                                       GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
}

void Node::setGLProgramState(GLProgramState* state) { _glProgramState.reset(state); }

GLProgramState* Node::getGLProgramState() const { return static_cast<GLProgramState*>(_glProgramState.get()); }

}  // namespace engine
